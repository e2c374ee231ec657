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

}  // namespace lyro
