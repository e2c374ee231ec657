#pragma once
// The table tests of bound forms: what they leave in a control, as an operator would (each
// returns the step that sets one control's value: a text, a number, a date, a tick, a list
// item), and the one run that fills every bound control of a form, stores and checks each
// field, then shows the object and checks that each control shows its field again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/ui/commonui.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"

namespace lyro::testing {

using Fill = std::function<void(QWidget*)>;

inline Fill FillText(const char* text) {
    return [text](QWidget* w) { dynamic_cast<QLineEdit*>(w)->setText(QString::fromUtf8(text)); };
}
inline Fill FillNumber(double value) {
    return [value](QWidget* w) { dynamic_cast<app::TPBNumEdit*>(w)->SetValue(value); };
}
inline Fill FillDate(double day) {
    return [day](QWidget* w) { dynamic_cast<app::TDateEd*>(w)->SetDate(day); };
}
inline Fill FillTick(bool on) {
    return [on](QWidget* w) { dynamic_cast<QAbstractButton*>(w)->setChecked(on); };
}
inline Fill FillIndex(int index) {
    return [index](QWidget* w) { dynamic_cast<QComboBox*>(w)->setCurrentIndex(index); };
}

// One row of a form's table test: the bound control (its object name), what the operator leaves
// in it, the test that the object then holds it, and whether the form shows the field back in
// the control (false for a field the form shows by another rule than it stores; the row says
// which).
template <class Obj>
struct BoundRow {
    const char* control = nullptr;
    Fill fill = {};
    std::function<bool(const Obj&)> holds = {};
    bool showsBack = true;
};

// Sets a bound control away from what it shows: an edit emptied, no list item chosen, a radio
// button unchecked (no button of its group stays checked), a check box toggled.
inline void Unset(QWidget* w) {
    if (auto* e = dynamic_cast<QLineEdit*>(w)) {
        e->clear();
    } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
        c->setCurrentIndex(-1);
    } else if (auto* r = dynamic_cast<QRadioButton*>(w)) {
        QButtonGroup* group = r->group();
        const bool exclusive = group != nullptr && group->exclusive();
        const bool autoExclusive = r->autoExclusive();
        if (group != nullptr) group->setExclusive(false);
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(autoExclusive);
        if (group != nullptr) group->setExclusive(exclusive);
    } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
        b->setChecked(!b->isChecked());
    }
}

// Runs a form's table over the shown form: the form binds exactly the rows' controls (a binding
// without its row, or a row whose control is missing or unbound, fails); then row by row the
// control is filled, `beforeStore(obj)` runs (what blanks the fields the form is to give back),
// the form stores into obj (ControlsToObj) and the row's test must hold. Then the show
// direction, while obj holds the row's value (one that differs from the other fields' and from
// the object's own): the control is unset (Unset), the form shows obj (`show(obj)`, by default
// ObjToControls) and the control must show again what the row left in it, so a binding that
// shows another field, or none, fails its row (a row that does not show back is skipped).
template <class Obj, class Form>
void FillEachBoundControl(Form& form, std::type_identity_t<Obj>& obj,
                          const std::vector<BoundRow<Obj>>& rows,
                          const std::function<void(std::type_identity_t<Obj>&)>& beforeStore = {},
                          const std::function<void(std::type_identity_t<Obj>&)>& show = {}) {
    const auto& bound = form.Bindings();
    EXPECT_EQ(bound.size(), rows.size()) << "a bound control without its row";
    const auto control = [&form](const BoundRow<Obj>& r) {
        return form.template findChild<QWidget*>(QString::fromLatin1(r.control));
    };
    for (const BoundRow<Obj>& r : rows) {
        QWidget* c = control(r);
        ASSERT_NE(c, nullptr) << r.control;
        EXPECT_TRUE(
            std::any_of(bound.begin(), bound.end(), [c](const auto& b) { return b.Control == c; }))
            << r.control << " is not bound";
    }
    for (const BoundRow<Obj>& r : rows) {
        QWidget* c = control(r);
        r.fill(c);
        if (beforeStore) beforeStore(obj);
        form.ControlsToObj(obj);
        EXPECT_TRUE(r.holds(obj)) << r.control << " did not reach its field";
        if (!r.showsBack) continue;

        const std::string left = app::GetVisualControlStr(c);
        Unset(c);
        if (show)
            show(obj);
        else
            form.ObjToControls(obj);
        EXPECT_EQ(app::GetVisualControlStr(c), left) << r.control << " does not show its field";
    }
}

}  // namespace lyro::testing
