// Typing as the operator does.
#include "window/testing/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "window/testing/modal.h"

namespace lyro::testing {

void Enter(QWidget* field) {
    field->setFocus(Qt::TabFocusReason);
    Settle();
}

void Leave(QWidget* to) {
    to->setFocus(Qt::TabFocusReason);
    Settle();
}

void Type(QWidget* field, const QString& text) {
    Enter(field);
    QWidget* target = field;
    if (auto* c = qobject_cast<QComboBox*>(field); c != nullptr && c->lineEdit() != nullptr)
        target = c->lineEdit();
    // With everything selected, the first key typed replaces the old text; an empty `text` sends
    // no key and leaves the old text standing.
    if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
    QTest::keyClicks(target, text);
    Settle();
}

void ClickIndicator(QWidget* box) {
    // Six pixels from the left at mid-height, or the middle if the box is narrower than 12: 100 by
    // 20 gives (6, 10), 8 by 20 gives (4, 10).
    QTest::mouseClick(box, Qt::LeftButton, {},
                      QPoint(std::min(6, box->width() / 2), box->height() / 2));
}

}  // namespace lyro::testing
