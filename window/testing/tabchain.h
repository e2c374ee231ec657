#pragma once
// Walks a window's Tab chain as the operator does: from the control that has the focus, Tab
// pressed until the focus comes back, each control named by its objectName (an editable
// combo's line edit by its combo). At most `limit` presses. BacktabChain walks it with Shift+Tab.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

namespace lyro::testing {

inline QWidget* FocusedControl() {
    QWidget* w = QApplication::focusWidget();
    if (w != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) != nullptr &&
        w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    return w;
}

inline std::vector<std::string> TabChain(int limit = 80, Qt::Key key = Qt::Key_Tab) {
    std::vector<std::string> names;
    QWidget* first = FocusedControl();
    if (first == nullptr) return names;
    names.push_back(first->objectName().toStdString());
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        QWidget* now = FocusedControl();
        if (now == nullptr || now == first) break;
        names.push_back(now->objectName().toStdString());
    }
    return names;
}

// The same walk with Shift+Tab: the chain backwards.
inline std::vector<std::string> BacktabChain(int limit = 80) {
    return TabChain(limit, Qt::Key_Backtab);
}

}  // namespace lyro::testing
