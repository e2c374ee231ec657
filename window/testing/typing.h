#pragma once
// Typing into a window as the operator does: the focus arrives by Tab, the text replaces what
// the field held, and leaving the field lets the exit checks it queued run; and a click on a
// box's indicator.
#include <QString>

class QWidget;

namespace lyro::testing {

// Gives `field` the focus as Tab does and settles what the focus change queued.
void Enter(QWidget* field);

// Moves the focus on to `to` as Tab does and lets the queued exit checks run.
void Leave(QWidget* to);

// Enters `field` and types `text` over what it holds (a line edit, the edit of an editable
// combo box, or any control taking keys) and settles; the focus stays in the field.
void Type(QWidget* field, const QString& text);

// A click on the indicator of a check box or radio button, at its left end (the middle of a
// box wider than its caption takes no click).
void ClickIndicator(QWidget* box);

}  // namespace lyro::testing
