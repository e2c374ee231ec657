#pragma once
// The Tab order of a window in reading order: its controls as its layouts place them (a box
// layout's items in turn, a grid's by row and then column, a form's rows label before field, a
// tab widget's bar and then its pages in turn), children placed without a layout after those of
// their parent's layout, top to bottom and left to right. Controls that take no Tab focus
// (labels, frames, buttons set to take the focus only by click) are skipped; a container is
// entered. Disabled and hidden controls keep their place: Tab passes over them while they are.
#include <vector>

class QWidget;

namespace lyro {

// The controls of `window` that take Tab focus, in reading order.
std::vector<QWidget*> ControlsInReadingOrder(QWidget* window);
// Chains the Tab order of `window` through ControlsInReadingOrder: call once every control of
// the window is made and laid out in its layouts.
void OrderTabsByLayout(QWidget* window);

}  // namespace lyro
