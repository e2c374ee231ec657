#pragma once
// The table tests of bound forms: what they leave in a control, as an operator would (each
// returns the step that sets one control's value: a text, a number, a date, a tick, a list
// item), and the one run that fills every bound control of a form, stores and checks each field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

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
// in it, and the test that the object then holds it.
template <class Obj>
struct BoundRow {
    const char* control;
    Fill fill;
    std::function<bool(const Obj&)> holds;
};

// Runs a form's table over the shown form: the form binds exactly the rows' controls (a binding
// without its row, or a row whose control is missing or unbound, fails); then row by row the
// control is filled, `beforeStore(obj)` runs (what blanks the fields the form is to give back),
// the form stores into obj (ControlsToObj) and the row's test must hold.
template <class Obj, class Form>
void FillEachBoundControl(Form& form, std::type_identity_t<Obj>& obj,
                          const std::vector<BoundRow<Obj>>& rows,
                          const std::function<void(std::type_identity_t<Obj>&)>& beforeStore = {}) {
    const auto& bound = form.Bindings();
    EXPECT_EQ(bound.size(), rows.size()) << "a bound control without its row";
    for (const BoundRow<Obj>& r : rows) {
        auto* control = form.template findChild<QWidget*>(QString::fromLatin1(r.control));
        ASSERT_NE(control, nullptr) << r.control;
        EXPECT_TRUE(std::any_of(bound.begin(), bound.end(),
                                [control](const auto& b) { return b.Control == control; }))
            << r.control << " is not bound";
    }
    for (const BoundRow<Obj>& r : rows) {
        r.fill(form.template findChild<QWidget*>(QString::fromLatin1(r.control)));
        if (beforeStore) beforeStore(obj);
        form.ControlsToObj(obj);
        EXPECT_TRUE(r.holds(obj)) << r.control << " did not reach its field";
    }
}

}  // namespace lyro::testing
