#pragma once
// The Tab order of a window in reading order: its controls as its layouts place them (a box
// layout's items in turn, a grid's by row and then column, a form's rows label before field, a
// tab widget's bar and then its pages in turn), children placed without a layout after those of
// their parent's layout, top to bottom and left to right. Controls that take no Tab focus
// (labels, frames, buttons set to take the focus only by click) are skipped; a container is
// entered. Disabled and hidden controls keep their place: Tab passes over them while they are.
//
// Around the chain, the stops every window keeps (the window base applies them): a grid or a
// list is one stop (Tab leaves it and never moves its current row or cell; arrows move inside
// it), and a group of radio buttons is one stop, entered at its checked button.
#include <vector>

class QWidget;

namespace lyro {

// The controls of `window` that take Tab focus, in reading order.
std::vector<QWidget*> ControlsInReadingOrder(QWidget* window);
// Chains the Tab order of `window` through ControlsInReadingOrder: call once every control of
// the window is made and laid out in its layouts.
void OrderTabsByLayout(QWidget* window);

// Every grid, list and tree view of `window` becomes one Tab stop: Tab and Shift+Tab leave it
// instead of walking its cells.
void MakeViewsOneTabStop(QWidget* window);
// Each group of radio buttons of `window` (the exclusive buttons of one parent or one button
// group) is one Tab stop: its checked button, or its first in the Tab chain while none that
// can take the focus is checked; the group's other buttons take no Tab (arrows move to them).
void MakeRadioGroupsOneTabStop(QWidget* window);

// Whether W is a field the operator enters or chooses data in, shown, enabled and reached by
// Tab: a text, number or date field that is not read-only, a combo box, a check box, a radio
// button, a grid or a list. Buttons, tab bars and read-only fields are not.
bool IsEntryField(const QWidget* w);
// The first entry field of `window` in reading order; nullptr when it has none, or none but
// check boxes (a notice's "don't show again" makes no data dialog). A dialog opens with the
// focus there (the window base moves it off a button it would otherwise open on).
QWidget* FirstEntryField(QWidget* window);

}  // namespace lyro
