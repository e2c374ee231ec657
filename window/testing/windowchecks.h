#pragma once
// The checks every window's table test makes as the operator meets the window: the help key
// pressed where the focus is asks for one help context; the window with its frame fits the
// smallest screen and every control that Tab reaches lies inside it; no key is claimed by two
// commands of the window.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "window/basedlg.h"
#include "window/testing/recordingprompts.h"

namespace lyro::testing {

// F1 pressed on the control with the focus (the window itself when none has it): the help
// contexts asked for (one, when the key works). HasPage tells which contexts the help has a
// page for (the program's pages); unset, every context above 0 has.
inline std::vector<int> HelpContextsOfHelpKey(QWidget* window,
                                              std::function<bool(int)> hasPage = {}) {
    ScopedRecordingPrompts prompts;
    prompts.hasPage = std::move(hasPage);
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != window->window()) focus = window;
    QTest::keyClick(focus, Qt::Key_F1);
    QCoreApplication::processEvents();
    return prompts.helped;
}

// What keeps the window from the smallest screen: "" when the window, brought down to that
// screen with its frame as the window base does on such a screen (KeepOnScreen), fits it, and
// every enabled control that takes the focus by Tab lies inside it then.
inline std::string ScreenFitFault(QWidget* window) {
    const QSize room = LargestClientSize();
    std::string fault;
    auto name = [](const QWidget* w) { return w->objectName().toStdString(); };
    auto size = [](QSize s) {
        return std::to_string(s.width()) + "x" + std::to_string(s.height());
    };
    if (window->width() > room.width() || window->height() > room.height()) {
        window->resize(window->size().boundedTo(room.expandedTo(window->minimumSize())));
        QCoreApplication::processEvents();
    }
    if (window->width() > room.width() || window->height() > room.height())
        fault += name(window) + " is " + size(window->size()) + "; ";
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > room.width() || least.height() > room.height())
        fault += name(window) + " needs " + size(least) + "; ";
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r.center()) || r.bottom() > inside.bottom() ||
            r.right() > inside.right())
            fault += name(w) + " lies outside; ";
    }
    return fault;
}

// Each key that two or more enabled commands of the window claim (menu items, actions and
// short-cuts of its visible controls), with the names of the claimants.
inline std::map<std::string, std::vector<std::string>> KeysClaimedTwice(QWidget* window) {
    std::map<std::string, std::vector<std::string>> claims;
    auto claim = [&](const QKeySequence& key, const QObject* by) {
        if (!key.isEmpty())
            claims[key.toString().toStdString()].push_back(by->objectName().toStdString());
    };
    // As Qt matches an action's key: through a widget of the window that is shown, or through
    // a menu that such a widget (the menu bar, a shown menu) opens.
    std::function<bool(const QAction*)> reaches = [&](const QAction* a) {
        for (const QObject* o : a->associatedObjects()) {
            if (const auto* m = qobject_cast<const QMenu*>(o)) {
                if (reaches(m->menuAction())) return true;
            } else if (const auto* w = qobject_cast<const QWidget*>(o)) {
                if (w == window || w->isVisibleTo(window)) return true;
            }
        }
        return false;
    };
    for (const QAction* a : window->findChildren<QAction*>()) {
        if (a->isEnabled() && !a->isSeparator() && reaches(a))
            for (const QKeySequence& key : a->shortcuts()) claim(key, a);
    }
    for (const QShortcut* s : window->findChildren<QShortcut*>()) {
        const auto* w = qobject_cast<const QWidget*>(s->parent());
        if (s->isEnabled() && (w == nullptr || w == window || w->isVisibleTo(window)))
            claim(s->key(), s);
    }
    for (auto it = claims.begin(); it != claims.end();)
        it = it->second.size() > 1 ? std::next(it) : claims.erase(it);
    return claims;
}

// The lines that a message box's text beside its icon does not show on one line, as its label
// wraps the text (within its contents less its indent); empty when each line fits.
inline std::vector<std::string> LinesWrappedBesideTheIcon(const QWidget& box,
                                                          const std::vector<std::string>& lines) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) return lines;
    const QFontMetrics fm(label->font());
    const int textWidth = label->contentsRect().width() - std::max(0, label->indent());
    std::vector<std::string> wrapped;
    for (const std::string& line : lines)
        if (fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap,
                            QString::fromStdString(line))
                .height() > fm.height())
            wrapped.push_back(line);
    return wrapped;
}

}  // namespace lyro::testing
