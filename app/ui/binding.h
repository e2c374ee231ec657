#pragma once
// How a form's bound control shows a field and gives it back. Each control class has one value
// type: text for the plain, masked and CPR edits, a number for the numeric edit, the picture
// field and the date edit (the OLE date), checked or not for check and radio boxes, the item
// index for a combo box. A field of another arithmetic type converts on the way (a whole-number
// field takes the control's number rounded half away from zero). TFieldBinding is one entry of
// a form's binding list (busianc.h).
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "app/core/fieldtypes.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "app/ui/picturefield.h"

namespace lyro {
class TBusinessObj;
}

namespace lyro::app {

// One bound control: the control, the field's way to the control and back (both empty for a
// control the form fills and stores by hand), and the field id the object's Validate reports
// for the field (-1: none).
struct TFieldBinding {
    QWidget* Control = nullptr;
    std::int32_t FieldId = -1;
    std::function<void(const TBusinessObj&)> ToControl;
    std::function<void(TBusinessObj&)> ToObject;
};

namespace binding {

inline std::string Read(const QLineEdit* c) {
    return c->text().toStdString();
}
inline void Write(QLineEdit* c, const std::string& v) {
    c->setText(QString::fromStdString(v));
}
inline std::string Read(const TCPREdit* c) {
    return c->CprText();
}
inline void Write(TCPREdit* c, const std::string& v) {
    c->SetCprText(v);
}
inline double Read(const TPBNumEdit* c) {
    return c->Value();
}
inline void Write(TPBNumEdit* c, double v) {
    c->SetValue(v);
}
inline double Read(const TOvcPictureFieldEx* c) {
    return c->AsFloat();
}
inline void Write(TOvcPictureFieldEx* c, double v) {
    c->SetAsFloat(v);
}
inline double Read(const TDateEd* c) {
    return c->Date();
}
inline void Write(TDateEd* c, double v) {
    c->SetDate(v);
}
inline bool Read(const QAbstractButton* c) {
    return c->isChecked();
}
inline void Write(QAbstractButton* c, bool v) {
    c->setChecked(v);
}
inline int Read(const QComboBox* c) {
    return c->currentIndex();
}
inline void Write(QComboBox* c, int v) {
    c->setCurrentIndex(v);
}

// The edit types of the edits that have them; other controls take none. No type: the control
// keeps the one it was made with.
void ApplyEditType(QWidget* control, std::optional<TFieldType> editType);

// V as a To: whole numbers from a floating value rounded half away from zero.
template <class To, class From>
To Convert(const From& v) {
    if constexpr (std::is_integral_v<To> && !std::is_same_v<To, bool> &&
                  std::is_floating_point_v<From>)
        return static_cast<To>(std::llround(v));
    else
        return static_cast<To>(v);
}

// The control's value type.
template <class C>
using ValueOf = std::decay_t<decltype(Read(static_cast<const C*>(nullptr)))>;

template <class O, class C, class Get, class Set>
TFieldBinding Make(C* control, Get get, Set set, std::int32_t fieldId) {
    using V = ValueOf<C>;
    TFieldBinding b;
    b.Control = control;
    b.FieldId = fieldId;
    b.ToControl = [control, get](const TBusinessObj& obj) {
        const auto& o = static_cast<const O&>(obj);
        Write(control, Convert<V>(get(o)));
    };
    b.ToObject = [control, set](TBusinessObj& obj) { set(static_cast<O&>(obj), Read(control)); };
    return b;
}

}  // namespace binding
}  // namespace lyro::app
