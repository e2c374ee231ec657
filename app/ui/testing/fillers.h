#pragma once
// The table tests of bound forms: what they leave in a control, as an operator would (each
// returns the step that sets one control's value: a text, a number, a date, a tick, a list
// item), and the one run that checks that every control of a form an operator types into or
// toggles is bound or named as left unbound with its reason, fills every bound control, stores
// and checks each field, then shows the object and checks that each control shows its field
// again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "app/ui/busianc.h"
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

// A control of a form that an operator types into or toggles and that no binding stores, with
// the reason: a search box, a choice that only steers the form, a control the form fills by
// code.
struct UnboundControl {
    const char* control = nullptr;
    const char* reason = nullptr;
};

// Whether an operator types into or toggles the widget: an edit, a list, a spin or date box, a
// check or radio box (a checkable button), a text box, a grid whose cells edit.
inline bool IsInputControl(const QWidget* w) {
    if (dynamic_cast<const QLineEdit*>(w) != nullptr) return true;
    if (dynamic_cast<const QComboBox*>(w) != nullptr) return true;
    if (dynamic_cast<const QAbstractSpinBox*>(w) != nullptr) return true;
    if (dynamic_cast<const QTextEdit*>(w) != nullptr) return true;
    if (dynamic_cast<const QPlainTextEdit*>(w) != nullptr) return true;
    if (const auto* b = dynamic_cast<const QAbstractButton*>(w)) return b->isCheckable();
    if (const auto* v = dynamic_cast<const QAbstractItemView*>(w))
        return v->editTriggers() != QAbstractItemView::NoEditTriggers;
    return false;
}

// The input controls that are the form's own: not a part of another input control (a list's or
// a spin box's edit, a grid's cell editor), not inside another bound form or another window.
inline std::vector<QWidget*> OwnInputControls(QWidget& form) {
    std::vector<QWidget*> own;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!IsInputControl(w)) continue;
        bool mine = true;
        for (QWidget* up = w->parentWidget(); up != nullptr && up != &form;
             up = up->parentWidget()) {
            if (IsInputControl(up) || up->isWindow() ||
                dynamic_cast<app::TfBusinessAnc*>(up) != nullptr) {
                mine = false;
                break;
            }
        }
        if (mine) own.push_back(w);
    }
    return own;
}

// The form as a failure names it: its object name, else its class.
inline std::string FormName(const QWidget& form) {
    if (!form.objectName().isEmpty()) return form.objectName().toStdString();
    return typeid(form).name();
}

// A control as a failure names it: its object name, else its class and that it has none.
inline std::string ControlName(const QWidget& control) {
    if (!control.objectName().isEmpty()) return control.objectName().toStdString();
    return std::string("a ") + control.metaObject()->className() + " without an object name";
}

// Runs a form's table over the shown form. First the controls: every input control of the form
// (IsInputControl, OwnInputControls) must be bound or named in `unbound` with its reason, so a
// control whose binding and row are both forgotten fails, naming the form and the control; an
// unbound entry must name a control of the form that is not bound; the form binds exactly the
// rows' controls (a binding without its row, or a row whose control is missing or unbound,
// fails). Then row by row the control is filled, `beforeStore(obj)` runs (what blanks the fields
// the form is to give back), the form stores into obj (ControlsToObj) and the row's test must
// hold. Then the show direction, while obj holds the row's value (one that differs from the other
// fields' and from the object's own): the control is unset (Unset), the form shows obj
// (`show(obj)`, by default ObjToControls) and the control must show again what the row left in
// it, so a binding that shows another field, or none, fails its row (a row that does not show
// back is skipped).
template <class Obj, class Form>
void FillEachBoundControl(Form& form, std::type_identity_t<Obj>& obj,
                          const std::vector<BoundRow<Obj>>& rows,
                          const std::vector<UnboundControl>& unbound,
                          const std::function<void(std::type_identity_t<Obj>&)>& beforeStore = {},
                          const std::function<void(std::type_identity_t<Obj>&)>& show = {}) {
    const std::string formName = FormName(form);
    const auto& bound = form.Bindings();
    const auto isBound = [&bound](const QWidget* c) {
        return std::any_of(bound.begin(), bound.end(),
                           [c](const auto& b) { return b.Control == c; });
    };
    const auto named = [](const QWidget* c, const char* name) {
        return c->objectName() == QString::fromLatin1(name);
    };

    for (const UnboundControl& u : unbound) {
        const auto* c = form.template findChild<QWidget*>(QString::fromLatin1(u.control));
        EXPECT_NE(c, nullptr) << formName << ": " << u.control
                              << " is listed as unbound but the form has no such control";
        EXPECT_TRUE(u.reason != nullptr && std::strlen(u.reason) > 0)
            << formName << ": " << u.control << " is listed as unbound without a reason";
        if (c != nullptr) {
            EXPECT_FALSE(isBound(c))
                << formName << ": " << u.control << " is listed as unbound but is bound";
        }
    }
    for (const QWidget* c : OwnInputControls(form)) {
        if (isBound(c)) continue;
        const bool exempt =
            std::any_of(unbound.begin(), unbound.end(),
                        [&](const UnboundControl& u) { return named(c, u.control); });
        EXPECT_TRUE(exempt) << formName << ": the input control " << ControlName(*c)
                            << " is neither bound nor listed as unbound with its reason";
    }

    for (const auto& b : bound) {
        const bool hasRow = std::any_of(rows.begin(), rows.end(), [&](const BoundRow<Obj>& r) {
            return named(b.Control, r.control);
        });
        EXPECT_TRUE(hasRow) << formName << ": the bound control " << ControlName(*b.Control)
                            << " has no row in the table";
    }
    EXPECT_EQ(bound.size(), rows.size()) << formName << ": the form binds " << bound.size()
                                         << " controls, the table has " << rows.size() << " rows";
    const auto control = [&form](const BoundRow<Obj>& r) {
        return form.template findChild<QWidget*>(QString::fromLatin1(r.control));
    };
    for (const BoundRow<Obj>& r : rows) {
        QWidget* c = control(r);
        ASSERT_NE(c, nullptr) << formName << ": the table's row " << r.control
                              << " names no control of the form";
        EXPECT_TRUE(isBound(c)) << formName << ": the table's row " << r.control
                                << " has no binding";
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
