#pragma once
// What the table tests of bound forms leave in a control, as an operator would: each returns
// the step that sets one control's value (a text, a number, a date, a tick, a list item).
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <functional>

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

}  // namespace lyro::testing
