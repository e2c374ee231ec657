#pragma once
// Moving through a print window by the keyboard as the operator does: the window made active,
// Tab pressed until the focus is on a control, and the name of the control with the focus.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "window/testing/tabchain.h"

namespace lyro::testing {

// The objectName of the control with the focus ("" when none has it).
inline std::string FocusedName() {
    QWidget* w = FocusedControl();
    return w ? w->objectName().toStdString() : std::string();
}

// Tab pressed, at most `limit` times, until the focus is on `name`: true when it got there.
inline bool TabTo(const std::string& name, int limit = 40) {
    for (int i = 0; i < limit && FocusedName() != name && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    return FocusedName() == name;
}

// Makes the shown window the active one and paints it once (a preview builds its document on
// its first paint). False when it did not become active.
inline bool Activate(QWidget& w) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    (void)w.grab();
    QApplication::processEvents();
    return true;
}

}  // namespace lyro::testing
