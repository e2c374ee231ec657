// Every window of the program walked by keyboard, as the program starts and wires it: each row of
// the main menu that the operator can choose is chosen, without a customer and with one open, and
// each window it opens is walked; then each button of that window is pressed in turn and the
// windows those open are walked the same way (a window that a button closed is opened again for
// the buttons after it). The main window is walked on each node with its panel, and the panel's
// buttons pressed. No window is listed here: a new dialog behind a menu row or a button is walked
// by itself. Not pressed: "Afslut" (it ends the program the walk runs in), the buttons of a
// message box (they answer it; Escape closes it) and those inside Qt's own dialogs.
//
// The rules each window is held to, on each page of its tab bars and once more with its boxes
// ticked where that shows or enables controls; every fault is named by the window and the
// control:
// - A stop is on screen (no other control covers it).
// - Tab from the first control reaches every enabled, shown control that takes the focus and
//   comes back to the first without a trap; a grid or a row list is one stop (Tab leaves it and
//   leaves its current row as it was); Shift+Tab walks the same chain back.
// - No Alt letter is claimed twice (buttons, boxes, labels with a buddy, group boxes, tab pages
//   and the menu bar).
// - Enter in a text field runs the button the window declared its default when it was shown,
//   or nothing when it declared none; a dialog that declares none keeps Qt from making the first
//   button after the focus its default.
// - Tab (and Shift+Tab) enters a radio group at its checked button.
// - F1 on every stop asks for a help page that exists; a window's own help context belongs to
//   that window alone (F1 there names its own page, not another window's).
// - A window with entry fields opens with the focus in one of them, not on a button.
// - Each Alt letter of a button presses that button alone (no other command claims the key,
//   hidden ones included).
//
// The customer the walk opens has shares of both persons, a sale, a bond, a dividend and
// modified prices, so that each dialog of the panels opens with rows; the trade panels' buttons
// are pressed standing on a paper line and again on a movement line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/helppages.h"
#include "app/core/mainmenu.h"
#include "app/core/messages.h"
#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "app/ui/custdialogs.h"
#include "app/ui/programmain.h"
#include "app/ui/treemain.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/testing/customer_builder.h"
#include "holdings/testing/fakegrid.h"
#include "holdings/testing/tradecustomer.h"
#include "holdings/ui/holdingspanels.h"
#include "holdings/ui/tableex.h"
#include "holdings/ui/tradepanel.h"
#include "program/programparts.h"
#include "reports/ui/savefiledialog.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/edition.h"
#include "store/util/port.h"
#include "window/basedlg.h"
#include "window/taborder.h"
#include "window/testing/modal.h"

namespace lyro {
namespace {

namespace fs = std::filesystem;
using lyro::testing::Settle;

// LYRO_KEYWALK_TRACE=1 names each window as the walk comes to it.
bool Trace() {
    static const bool on = qEnvironmentVariableIsSet("LYRO_KEYWALK_TRACE");
    return on;
}

QElapsedTimer& WalkClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

std::string Name(const QObject* o) {
    if (o == nullptr) return "(none)";
    const std::string name = o->objectName().toStdString();
    return name.empty() ? std::string(o->metaObject()->className()) : name;
}

// Qt's own dialogs: walked by the rules as the program shows them, their inner buttons not
// pressed (they browse folders, make folders, pick colours).
bool IsQtDialog(const QWidget* w) {
    return qobject_cast<const QFileDialog*>(w) || qobject_cast<const QFontDialog*>(w) ||
           qobject_cast<const QColorDialog*>(w) || w->inherits("QPrintDialog") ||
           w->inherits("QPageSetupDialog") || w->inherits("QPrintPreviewDialog");
}

// Whether W is shown in WINDOW, or would be once the tab page it lies on were turned to.
bool OnItsPage(const QWidget* w, const QWidget* window) {
    if (!window->isVisible()) return false;
    for (const QWidget* p = w; p != nullptr && p != window; p = p->parentWidget()) {
        if (!p->isHidden()) continue;
        const QWidget* stack = p->parentWidget();
        if (stack == nullptr || qobject_cast<const QTabWidget*>(stack->parentWidget()) == nullptr)
            return false;
    }
    return true;
}

// Turns each tab widget around W to the page W lies on.
void TurnToPageOf(QWidget* w) {
    for (QWidget* p = w; p != nullptr && !p->isWindow(); p = p->parentWidget())
        if (QWidget* stack = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
                tabs != nullptr && tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
    Settle();
}

// The control the focus stands for: the edit of an editable combo or a spin box is its box.
QWidget* Stop(QWidget* w) {
    while (qobject_cast<QLineEdit*>(w) != nullptr && w->parentWidget() != nullptr &&
           w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    return w;
}

QWidget* FocusedStop() {
    return Stop(QApplication::focusWidget());
}

// Inside a grid's cell editor or another control (a spin box's edit): not a stop of its own.
bool InsideAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

// The radio buttons one choice is made among: the button's exclusive group, else its
// auto-exclusive siblings.
std::vector<QAbstractButton*> RadioGroupOf(QAbstractButton* b) {
    if (qobject_cast<QRadioButton*>(b) == nullptr) return {};
    if (QButtonGroup* g = b->group(); g != nullptr && g->exclusive()) {
        const QList<QAbstractButton*> all = g->buttons();
        return {all.begin(), all.end()};
    }
    if (!b->autoExclusive() || b->parentWidget() == nullptr) return {b};
    std::vector<QAbstractButton*> group;
    for (QObject* o : b->parentWidget()->children())
        if (auto* r = qobject_cast<QRadioButton*>(o); r && r->autoExclusive() && !r->group())
            group.push_back(r);
    return group;
}

bool IsTextField(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// The help the walk's F1 presses asked for: through the window base (a help context) and
// through the desktop launcher (a help page's file); every other address is kept as asked.
class HelpAndUrls : public WindowPrompts, public app::UrlLauncher {
  public:
    explicit HelpAndUrls(WindowPrompts* real) : real_(real) {}
    int Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* over,
            int helpContext) override {
        return real_ != nullptr ? real_->Ask(text, type, buttons, over, helpContext)
                                : DefaultModalResult(buttons);
    }
    void ShowHelp(int helpContext) override {
        asked.push_back(app::HasHelpPage(helpContext)
                            ? ""
                            : "help context " + std::to_string(helpContext) + " has no page");
    }
    bool HasHelpPage(int helpContext) const override { return app::HasHelpPage(helpContext); }
    bool OpenUrl(const std::string& url) override {
        const QUrl u(QString::fromStdString(url));
        if (u.isLocalFile()) {
            const std::string page = QFileInfo(u.toLocalFile()).fileName().toStdString();
            asked.push_back(fs::exists(fs::path(LYRO_HELP_DIR) / page) ? "" : "no page " + page);
        }
        return true;
    }
    // One entry per request: "" for a page that exists, else what was wrong.
    std::vector<std::string> asked;

  private:
    WindowPrompts* real_;
};

// The button each window declared its default when it was shown (before Qt picks one for a
// dialog that declared none).
class DeclaredDefaults : public QObject {
  public:
    std::map<const QWidget*, std::vector<QPointer<QPushButton>>> declared;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow()) {
            auto* w = static_cast<QWidget*>(o);
            std::vector<QPointer<QPushButton>>& d = declared[w];
            d.clear();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->window() == w && b->isDefault()) d.emplace_back(b);
            // A dialog that declared none gets one from Qt once shown (the first button after
            // the focus), unless its buttons take no default.
            picked.erase(w);
            if (d.empty() && qobject_cast<QDialog*>(w) != nullptr) {
                const QPointer<QWidget> window(w);
                QTimer::singleShot(0, this, [this, window] {
                    if (!window) return;
                    for (QPushButton* b : window->findChildren<QPushButton*>())
                        if (b->window() == window && b->isDefault() &&
                            QApplication::focusWidget() != b)
                            picked[window] = Name(b);
                });
            }
        }
        return false;
    }

  public:
    // The button Qt made the default of a window that declared none.
    std::map<const QWidget*, std::string> picked;
};

// The shortcut events a key sends while it is watched, swallowed so that nothing runs.
class ShortcutCatcher : public QObject {
  public:
    struct Sent {
        QPointer<QObject> to;
        bool ambiguous;
    };
    std::vector<Sent> sent;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        sent.push_back({o, static_cast<QShortcutEvent*>(e)->isAmbiguous()});
        return true;
    }
};

class KeyWalker {
  public:
    KeyWalker(QWidget& main, HelpAndUrls& help) : main_(main), help_(help) {
        QApplication::instance()->installEventFilter(&defaults_);
    }
    ~KeyWalker() { QApplication::instance()->removeEventFilter(&defaults_); }

    std::vector<std::string> faults;
    std::set<std::string> windows;
    int controls = 0;

    // Runs `open` and walks each window it opens: a modal one while it is open, one shown
    // without waiting once `open` has returned. A window closed before all its buttons were
    // pressed is opened again the same way, and its walk goes on from the next button.
    void Open(const std::function<void()>& open, const std::string& via) {
        if (Trace()) std::cerr << WalkClock().elapsed() << " open " << via << std::endl;
        std::map<std::string, int> resume;
        for (int round = 0; round < 40; ++round) {
            const std::set<QWidget*> before = Shown();
            std::multiset<QWidget*> handled;
            bool again = false;
            const auto take = [&](QWidget* w) {
                handled.insert(w);
                const std::string id = Identity(w);
                const int next = Visit(w, via, resume.count(id) ? resume[id] : 0);
                if (next >= 0) again = true;
                resume[id] = next;
                Close(w);
            };
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // (A window shown again after its walk, as a dialog whose OK was refused, is
                // taken again.)
                QWidget* w = QApplication::activeModalWidget();
                if (w == nullptr || before.count(w) || handled.size() > 20) return;
                poll.stop();
                take(w);
                poll.start(2);
            });
            poll.start(2);
            open();
            poll.stop();
            Settle();
            for (QWidget* w : Shown())
                if (!before.count(w) && !handled.count(w) && w != &main_) take(w);
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (!again) return;
        }
        Fault(via, "the walk of its windows did not end");
    }

    // Walks the windows shown besides the main window, as the start left them.
    void VisitShown(const std::string& via) {
        for (QWidget* w : Shown())
            if (w != &main_) {
                Visit(w, via, 0);
                Close(w);
            }
    }

    // The rules for one window as it stands (the main window with its panel shown). A window
    // that a key opens on the way (a field's check) is walked too and closed.
    void CheckRules(QWidget* w, const std::string& name) {
        stack_.push_back(w);
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || std::find(stack_.begin(), stack_.end(), m) != stack_.end()) return;
            guard.stop();
            Visit(m, name + " > keys", 0);
            Close(m);
            guard.start(2);
        });
        guard.start(2);
        CheckWindow(w, name);
        guard.stop();
        stack_.pop_back();
    }

  private:
    void CheckWindow(QWidget* w, const std::string& name) {
        Settle();
        if (auto it = defaults_.picked.find(w); it != defaults_.picked.end())
            Fault(name, "declares no default button: Enter runs " + it->second +
                            ", the first button after the focus when it opened");
        std::vector<QTabBar*> bars;
        for (QTabBar* bar : w->findChildren<QTabBar*>())
            if (bar->window() == w && bar->isVisible() && bar->count() > 1) bars.push_back(bar);
        CheckPage(w, name);
        // Each other page of a tab bar, as the operator turns to it.
        for (QTabBar* bar : bars) {
            const int current = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (i == current || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
                bar->setCurrentIndex(i);
                Settle();
                CheckPage(w, name + " (" + bar->tabText(i).remove('&').toStdString() + ")");
            }
            bar->setCurrentIndex(current);
            Settle();
        }
        // With its boxes ticked, when that shows or enables controls (a choice's own fields):
        // the window as the operator fills it in.
        if (qobject_cast<QMessageBox*>(w) != nullptr || IsQtDialog(w) || !w->isVisible()) return;
        std::vector<QPointer<QCheckBox>> ticked;
        const std::vector<QWidget*> before = Stops(w);
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            if (box->window() == w && box->isVisible() && box->isEnabled() && !box->isChecked()) {
                box->click();
                ticked.emplace_back(box);
            }
        Settle();
        if (!ticked.empty() && w->isVisible() && Stops(w) != before)
            CheckPage(w, name + " (ticked)");
        for (const QPointer<QCheckBox>& box : ticked)
            if (box && box->isChecked() && box->isVisible() && box->isEnabled()) box->click();
        Settle();
        // A box ticked when the window opened is unticked once and ticked again, as the
        // operator does: what unticking opens (a listed share's listing change) is walked too.
        std::vector<QPointer<QCheckBox>> wasTicked;
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            if (box->window() == w && box->isVisible() && box->isEnabled() && box->isChecked())
                wasTicked.emplace_back(box);
        for (const QPointer<QCheckBox>& box : wasTicked) {
            if (!box || !w->isVisible() || !box->isVisible() || !box->isEnabled()) continue;
            box->click();
            Settle();
            if (box && !box->isChecked() && box->isVisible() && box->isEnabled()) box->click();
            Settle();
        }
    }

    static std::set<QWidget*> Shown() {
        std::set<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                shown.insert(w);
        return shown;
    }

    // Closes the window as Escape does; a question it asks on the way (keep the changes?) is
    // answered No, and a window that still stands is hidden.
    static void Close(QWidget* w) {
        QPointer<QWidget> window(w);
        const std::set<QWidget*> before = Shown();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || before.count(m)) return;
            if (auto* box = qobject_cast<QMessageBox*>(m)) {
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::NoRole) return b->click();
                return box->reject();
            }
            m->hide();
        });
        answer.start(2);
        for (int i = 0; i < 3 && window && window->isVisible(); ++i) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
            Settle();
        }
        if (window && window->isVisible()) window->hide();
        Settle();
        if (Trace() && window)
            std::cerr << WalkClock().elapsed() << " closed " << Name(window) << " "
                      << window->isVisible() << " modal " << Name(QApplication::activeModalWidget())
                      << std::endl;
    }

    static std::string Identity(QWidget* w) {
        std::string id = w->metaObject()->className() + std::string(":") + Name(w);
        if (qobject_cast<QMessageBox*>(w) != nullptr) id += ":" + w->windowTitle().toStdString();
        return id;
    }

    void Fault(const std::string& window, const std::string& text) {
        faults.push_back(window + ": " + text);
    }

    // Walks the window once (the rules) and presses its buttons from `from` on; the index of
    // the button to go on from when one closed the window, -1 when all were pressed.
    int Visit(QWidget* w, const std::string& via, int from) {
        const std::string id = Identity(w);
        if (Trace())
            std::cerr << WalkClock().elapsed() << " visit " << id << " via " << via << " from "
                      << from << std::endl;
        std::string name = Name(w);
        if (qobject_cast<QMessageBox*>(w) != nullptr)
            name += " \"" + w->windowTitle().toStdString() + "\"";
        if (from < 0) return -1;
        if (windows.insert(id).second) {
            SCOPED_TRACE(via);
            CheckFirstFocus(w, name);
            NoteOwnHelp(w, name);
            CheckRules(w, name);
            if (!w->isVisible()) return 0;
        } else if (from == 0) {
            return -1;  // walked already, from another way in
        }
        if (qobject_cast<QMessageBox*>(w) != nullptr || IsQtDialog(w)) return -1;
        const std::vector<QAbstractButton*> buttons = Buttons(w);
        for (std::size_t i = static_cast<std::size_t>(from); i < buttons.size(); ++i) {
            if (!w->isVisible()) return static_cast<int>(i);
            QPointer<QAbstractButton> b = buttons[i];
            if (b && !b->isVisible()) TurnToPageOf(b);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            Open(
                [b] {
                    if (b) b->click();
                },
                via + " > " + Name(w) + "/" + Name(b));
        }
        return -1;
    }

  public:
    // A help context that two windows carry as their own: F1 in one names the other's page.
    void CheckHelpOwners() {
        for (const auto& [context, owners] : helpOwners_)
            if (owners.size() > 1) {
                std::string names;
                for (const std::string& n : owners) names += (names.empty() ? "" : " and ") + n;
                Fault(names, "share help context " + std::to_string(context) + " (" +
                                 app::HelpPageOf(context) + "): no window has a page of its own");
            }
    }

    // Presses each button inside `area` of the main window and walks what opens.
    void PressButtons(QWidget* area, const std::string& via) {
        for (QAbstractButton* b : Buttons(&main_)) {
            if (!area->isAncestorOf(b)) continue;
            QPointer<QAbstractButton> button(b);
            Open(
                [button] {
                    if (button && button->isVisible() && button->isEnabled()) button->click();
                },
                via + "/" + Name(b));
        }
    }

  private:
    // The buttons a walk presses: each shown push and tool button that opens something of
    // its own (not a menu, not a check box).
    // (Those on a tab page not shown too: the page is turned to before the button is pressed.)
    static std::vector<QAbstractButton*> Buttons(QWidget* w) {
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->window() != w || !OnItsPage(b, w) || b->isCheckable()) continue;
            if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue;
            if (auto* t = qobject_cast<QToolButton*>(b); t && (t->menu() || t->defaultAction()))
                continue;
            if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
                buttons.push_back(b);
        }
        return buttons;
    }

    // The controls of the shown page that Tab must reach.
    static std::vector<QWidget*> Stops(QWidget* w) {
        std::vector<QWidget*> stops;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->window() != w || !c->isVisible() || !c->isEnabled()) continue;
            if ((c->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || c->focusProxy() != nullptr)
                continue;
            if (InsideAControl(c, w)) continue;
            QWidget* stop = Stop(c);
            if (std::find(stops.begin(), stops.end(), stop) == stops.end()) stops.push_back(stop);
        }
        return stops;
    }

    void CheckPage(QWidget* w, const std::string& name) {
        const std::vector<QWidget*> stops = Stops(w);
        controls += static_cast<int>(stops.size());
        CheckMnemonics(w, name);
        // A stop that another control covers is not on screen: Tab would go where the
        // operator sees nothing.
        for (QWidget* s : stops) {
            const QWidget* at = w->childAt(s->mapTo(w, s->rect().center()));
            if (at != nullptr && at != s && !s->isAncestorOf(at))
                Fault(name, Name(s) + " takes a Tab stop but is not on screen (" + Name(at) +
                                " covers it)");
        }
        if (stops.empty()) {
            CheckHelp(w, w, name);
            return;
        }
        // From the control the window put the focus on, else its first.
        QWidget* first = FocusedStop();
        if (first == nullptr || first->window() != w ||
            std::find(stops.begin(), stops.end(), first) == stops.end())
            first = stops.front();
        // (A key may make controls anew: each is looked at only while it lives.)
        const QPointer<QWidget> start(first);
        const std::vector<QPointer<QWidget>> all(stops.begin(), stops.end());
        const std::vector<QWidget*> forth = Walk(w, name, first, Qt::Key_Tab, stops.size());
        const std::vector<QPointer<QWidget>> reached(forth.begin(), forth.end());
        if (start) Walk(w, name, start, Qt::Key_Backtab, stops.size());
        // Every stop reached; of a radio group one button (the checked one) is enough.
        for (QWidget* s : all) {
            if (s == nullptr || std::find(forth.begin(), forth.end(), s) != forth.end()) continue;
            bool groupReached = false;
            if (auto* b = qobject_cast<QAbstractButton*>(s))
                for (QAbstractButton* m : RadioGroupOf(b))
                    groupReached |= std::find(forth.begin(), forth.end(), m) != forth.end();
            if (!groupReached) Fault(name, Name(s) + " is never reached by Tab");
        }
        for (QWidget* s : reached)
            if (s != nullptr && s->isVisible() && w->isVisible()) CheckHelp(w, s, name);
        for (QWidget* s : reached)
            if (s != nullptr && IsTextField(s) && w->isVisible()) CheckEnter(w, s, name);
    }

    // Tab (or Shift+Tab) from `first` until the focus comes back; the stops in turn.
    std::vector<QWidget*> Walk(QWidget* w, const std::string& name, QWidget* first, Qt::Key key,
                               std::size_t count) {
        const char* keyName = key == Qt::Key_Tab ? "Tab" : "Shift+Tab";
        const std::string firstName = Name(first);
        // (A box that a key opened and closed may have left another window active.)
        if (!w->isActiveWindow()) {
            w->activateWindow();
            Settle();
        }
        first->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        Settle();
        std::vector<QWidget*> walked{FocusedStop()};
        if (walked.front() != first) {
            Fault(name, Name(first) + " takes no focus");
            return walked;
        }
        for (std::size_t press = 0; press < 2 * count + 4; ++press) {
            QWidget* from = FocusedStop();
            const std::string fromName = Name(from);
            const QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(from);
            // (Followed through rows a list adds as it loads: only a move is a fault.)
            const QPersistentModelIndex row(view ? view->currentIndex() : QModelIndex());
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr || target->window() != w) break;
            QTest::keyClick(target, key);
            Settle();
            if (!w->isVisible()) return walked;
            QWidget* now = FocusedStop();
            if (now == nullptr || now->window() != w) {
                Fault(name, std::string(keyName) + " in " + fromName + " leaves the window");
                return walked;
            }
            if (now == from && count > 1) {
                Fault(name, std::string(keyName) + " stays in " + fromName + " (a trap)");
                return walked;
            }
            if (view && row.isValid() && view->currentIndex() != QModelIndex(row))
                Fault(name, std::string(keyName) + " moves the current row of " + Name(view));
            if (auto* b = qobject_cast<QAbstractButton*>(now)) {
                const std::vector<QAbstractButton*> group = RadioGroupOf(b);
                const bool fromInside = std::find(group.begin(), group.end(), from) != group.end();
                for (QAbstractButton* m : group)
                    if (!fromInside && m->isChecked() && m != b && m->isVisible())
                        Fault(name, std::string(keyName) + " enters the radio group at " + Name(b) +
                                        ", not at the checked " + Name(m));
            }
            if (now == first) return walked;
            if (std::find(walked.begin(), walked.end(), now) != walked.end()) {
                Fault(name, std::string(keyName) + " circles back to " + Name(now) + " after " +
                                fromName + ", never to " + firstName);
                return walked;
            }
            walked.push_back(now);
        }
        Fault(name, std::string(keyName) + " from " + firstName + " never comes back");
        return walked;
    }

    // The window as it opened: a window with an entry field has the focus in one.
    void CheckFirstFocus(QWidget* w, const std::string& name) {
        if (w == &main_ || qobject_cast<QMessageBox*>(w) != nullptr || IsQtDialog(w)) return;
        Settle();
        QWidget* first = FirstEntryField(w);
        if (first == nullptr || !w->isVisible()) return;
        QWidget* focus = w->focusWidget() != nullptr ? Stop(w->focusWidget()) : nullptr;
        if (!IsEntryField(focus))
            Fault(name, "opens with the focus on " + Name(focus) +
                            ", not in an entry field (the first is " + Name(first) + ")");
    }

    // The help context the window carries as its own, by the window's name.
    void NoteOwnHelp(QWidget* w, const std::string& name) {
        if (qobject_cast<QMessageBox*>(w) != nullptr || IsQtDialog(w)) return;
        const int own = w->property(kHelpContextProperty).toInt();
        if (own > 0) helpOwners_[own].insert(name);
    }

    // Alt and the letter, with the shortcut it sends caught: the button alone gets it, and
    // not as one of several claims (which only moves the focus).
    void CheckAltLetter(QWidget* w, const std::string& name, QAbstractButton* b) {
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        ShortcutCatcher catcher;
        QApplication::instance()->installEventFilter(&catcher);
        QWidget* target = QApplication::focusWidget();
        QTest::keySequence(target != nullptr && target->window() == w ? target : w, key);
        QApplication::instance()->removeEventFilter(&catcher);
        bool pressed = false;
        std::string others;
        for (const ShortcutCatcher::Sent& s : catcher.sent) {
            if (s.to == b && !s.ambiguous) pressed = true;
            if (s.ambiguous)
                others += " (claimed by another command too)";
            else if (s.to != b)
                others += " (goes to " + Name(s.to) + ")";
        }
        if (!pressed)
            Fault(name, key.toString().toStdString() + " does not press " + Name(b) +
                            (catcher.sent.empty() ? " (nothing takes it)" : others));
    }

    void CheckMnemonics(QWidget* w, const std::string& name) {
        std::map<QString, std::vector<std::string>> claims;
        std::map<QString, QAbstractButton*> buttons;
        auto claim = [&](const QString& text, const std::string& by) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty()) claims[key.toString()].push_back(by);
        };
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->window() != w || !c->isVisible() || !c->isEnabled()) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                claim(b->text(), Name(b));
                if (const QKeySequence key = QKeySequence::mnemonic(b->text()); !key.isEmpty())
                    buttons[key.toString()] = b;
            }
            if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) claim(l->text(), Name(l));
            if (auto* g = qobject_cast<QGroupBox*>(c)) claim(g->title(), Name(g));
            if (auto* bar = qobject_cast<QTabBar*>(c))
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabEnabled(i) && bar->isTabVisible(i))
                        claim(bar->tabText(i), Name(bar) + "[" + std::to_string(i) + "]");
            if (auto* menu = qobject_cast<QMenuBar*>(c))
                for (QAction* a : menu->actions())
                    if (a->isVisible() && a->isEnabled()) claim(a->text(), Name(a));
        }
        for (const auto& [key, by] : claims)
            if (by.size() > 1) {
                std::string names;
                for (const std::string& n : by) names += (names.empty() ? "" : " and ") + n;
                Fault(name, key.toStdString() + " is claimed by " + names);
            } else if (auto it = buttons.find(key); it != buttons.end() && w->isVisible()) {
                CheckAltLetter(w, name, it->second);
            }
    }

    void CheckHelp(QWidget* w, QWidget* at, const std::string& name) {
        if (at != w) {
            at->setFocus(Qt::TabFocusReason);
            Settle();
        }
        help_.asked.clear();
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr && target->window() == w ? target : w, Qt::Key_F1);
        Settle();
        if (help_.asked.empty())
            Fault(name, "F1 in " + Name(at) + " asks for no help page");
        else if (!help_.asked.front().empty())
            Fault(name, "F1 in " + Name(at) + ": " + help_.asked.front());
    }

    // Enter in the field, with every push button of the window made to keep a press instead
    // of running it: the buttons pressed must be the declared default or none.
    void CheckEnter(QWidget* w, QWidget* field, const std::string& name) {
        field->setFocus(Qt::TabFocusReason);
        Settle();
        struct Kept {
            QPointer<QPushButton> button;
            bool checkable, checked, blocked;
        };
        std::vector<Kept> kept;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->window() != w) continue;
            kept.push_back({b, b->isCheckable(), b->isChecked(), b->signalsBlocked()});
            b->blockSignals(true);
            b->setCheckable(true);
        }
        QWidget* target = QApplication::focusWidget();
        if (target != nullptr && target->window() == w) QTest::keyClick(target, Qt::Key_Return);
        std::vector<std::string> pressed;
        for (Kept& k : kept) {
            if (!k.button) continue;
            if (k.button->isChecked() != k.checked) pressed.push_back(Name(k.button));
            k.button->setChecked(k.checked);
            k.button->setCheckable(k.checkable);
            k.button->blockSignals(k.blocked);
        }
        Settle();
        if (Trace())
            std::cerr << "enter " << name << " " << Name(field) << " pressed " << pressed.size()
                      << std::endl;
        std::string declared;
        if (auto it = defaults_.declared.find(w); it != defaults_.declared.end())
            for (const QPointer<QPushButton>& d : it->second)
                if (d && d->isVisible()) declared = Name(d);
        for (const std::string& p : pressed)
            if (p != declared)
                Fault(name, "Enter in " + Name(field) + " runs " + p + ", not " +
                                (declared.empty() ? "nothing (no default declared)"
                                                  : "the default " + declared));
    }

    QWidget& main_;
    HelpAndUrls& help_;
    DeclaredDefaults defaults_;
    std::vector<QWidget*> stack_;
    std::map<int, std::set<std::string>> helpOwners_;
};

class KeyWalk : public app::test::CoreTest {
  protected:
    KeyWalk() {
        Write(ProgramDir() / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (Root() / "sys").string() +
                  "\r\nDefaultDataSti=" + (Root() / "data").string() +
                  "\r\nDefaultArkivSti=" + (Root() / "arkiv").string() + "\r\n");
        fs::create_directories(Root() / "data" / "2009");
        fs::create_directories(Root() / "arkiv" / "2009");
        WriteIntToRegDB(0, RegDBAppKey("VersionKontrol"), "Runtime", 1);
        WriteIntToRegDB(0, RegDBAppKey("VersionKontrol"), "Schedule", 5);
        Write(ProgramDir() / kCalcLibraryFile);
        fs::copy(LYRO_HELP_DIR, ProgramDir() / "help", fs::copy_options::recursive);
        Write(Root() / "sys" / "pbk2007.xml", "<postnumre/>");
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(Root().string()));
    }
    ~KeyWalk() override { QDir::setCurrent(previousDir_); }

    int Run(const app::ProgramOptions& options) {
        std::string program = "LyRo09", operatorSwitch = "/O=ABC";
        char* argv[] = {program.data(), operatorSwitch.data()};
        return app::ProgramMain(2, argv, options);
    }

  private:
    QString previousDir_;
};

// Whether the operator can choose the row: it and each menu it sits in shown and enabled.
bool Reachable(app::TfTreeMain& main, const std::vector<app::MenuEntry>& table,
               const app::MenuEntry& row) {
    QAction* a = main.Action(row.Name);
    if (a == nullptr || !a->isVisible() || !a->isEnabled()) return false;
    for (std::string parent = row.Parent; !parent.empty();) {
        QMenu* menu = main.Menu(parent);
        if (menu == nullptr || !menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
            return false;
        const app::MenuEntry* entry = app::FindMenuEntry(table, parent);
        parent = entry != nullptr ? entry->Parent : "";
    }
    return true;
}

// The customer the walk opens: the trade customer's shares of both persons and its bond, with a
// sale, a dividend and year-end prices on the first share, which person 1 is taxed on by the
// modified mark-to-market principle with its prices.
void FillWalkCustomer(TKunde& k) {
    lyro::testing::FillTradeCustomer(k);
    TAktie& a = *k.FindAktie(lyro::testing::kTradeIsinA);
    auto share = lyro::testing::ShareOf(a);
    share.Bev(0, lyro::testing::Day(2009, 6, 1), -2.5)
        .Nominel(-2.5 * 100)
        .Kurs(170)
        .AarligUltimo(2009)
        .AarligKurs(160);
    share.LastAarlig().UdbytteKI = 120;
    a.BeregningsPrincipP1 = 2;
    a.FraDato = lyro::testing::Day(2008, 7, 1);
    a.TilDato = lyro::testing::Day(2009, 6, 30);
    for (const int year : {2007, 2008, 2009}) {
        auto price = a.NewModifKurs();
        price->Dato = lyro::testing::Day(year, 6, 30);
        price->Kurs = 100 + year - 2007;
        a.AddModifKurs(std::move(price));
    }
}

// Puts the trade panel's cursor on its first paper line, or on its first movement line.
void StandOn(holdings::TfTabKS& panel, bool movement) {
    panel.miUdfold->trigger();
    Settle();
    holdings::TTableManager& m = panel.Manager();
    for (int line = 1; line < m.LineCount(); ++line) {
        const std::vector<std::string> texts = lyro::testing::LineTexts(m, line);
        const bool isMovement = texts.size() > 1 && texts[1].find(", kl. ") != std::string::npos;
        if (isMovement == movement) {
            panel.Grid()->SetActiveCell(line, movement ? 1 : 0);
            Settle();
            return;
        }
    }
}

// Saves the open customer under `number` through the number dialog.
void SaveAs(app::TfTreeMain& main, const std::string& number, const std::string& name) {
    main.Core().Kunde()->GetPerson1().Navn = name;
    lyro::testing::OnNextModalOf<app::TfNytKundeNr>([number](app::TfNytKundeNr& dlg) {
        QTest::keyClicks(dlg.NytKundeNr, QString::fromStdString(number));
        QTest::mouseClick(dlg.KVOk1, Qt::LeftButton);
    });
    main.Action("mmiSave")->trigger();
    Settle();
}

TEST_F(KeyWalk, EveryWindowOfTheMenuAndItsButtonsKeepsTheKeyboardRules) {
    const holdings::HoldingsPanels panels;
    QtSaveFileChooser saveDialog;
    const ScopedPort<SaveFileChooser> saveDialogInstalled(&saveDialog);
    app::ProgramOptions options;
    options.SplashMs = 0;
    options.AddHooks = AddProgramHooks;
    options.AddCommands = AddProgramCommands;
    std::vector<std::string> faults;
    int windows = 0, controls = 0;
    qint64 ms = 0;
    options.OnMainWindow = [&](app::TfTreeMain& main) {
        QElapsedTimer clock;
        clock.start();
        HelpAndUrls help(InstalledPort<WindowPrompts>());
        const ScopedPort<WindowPrompts> prompts(&help);
        const app::ScopedUrlLauncher urls(&help);
        KeyWalker walker(main, help);
        // What the start showed (the start dialog).
        walker.VisitShown("start");
        // The main window with its start page.
        walker.CheckRules(&main, "fTreeMain (start)");
        // Two saved customers for the lists, the second one left open with a share and a bond.
        main.Core().NewCustomer();
        SaveAs(main, "2001", "Jens Hansen");
        main.Core().NewCustomer();
        FillWalkCustomer(*main.Core().Kunde());
        SaveAs(main, "3001", "Hanne Holm");
        const std::string customer = (Root() / "data" / "2009" / "3001.9D1").string();
        const std::vector<app::MenuEntry> table = app::MainMenuTable();
        for (const bool withCustomer : {false, true}) {
            const auto state = [&] {
                main.Core().CloseWithoutQuery = true;
                // The walk's customer with its papers, not a new one a command made (Ny).
                if (withCustomer && main.Core().Kunde() != nullptr &&
                    main.Core().Kunde()->AktieCount() == 0)
                    walker.Open([&] { main.Core().CloseCustomer(); }, "close");
                if (withCustomer && main.Core().Kunde() == nullptr)
                    walker.Open([&] { main.Core().OpenCommand(customer); }, "open");
                if (!withCustomer && main.Core().Kunde() != nullptr)
                    walker.Open([&] { main.Core().CloseCustomer(); }, "close");
                main.Core().CloseWithoutQuery = false;
            };
            state();
            for (const app::MenuEntry& row : table) {
                // Afslut ends the program the walk runs in.
                if (row.Kind != app::MenuEntryKind::Item || row.Name == "mmiExit") continue;
                QAction* a = main.Action(row.Name);
                if (a == nullptr || !Reachable(main, table, row)) continue;
                walker.Open([a] { a->trigger(); }, row.Name);
                state();
            }
            if (withCustomer) {
                // Person 1's papers (the menu's last row chose person 2, who has no bond).
                main.Action("mmiPerson1")->trigger();
                Settle();
                // The main window itself, on each node with its panel, and the panels' buttons.
                for (QTreeWidgetItem* node : {main.CustomerNode, main.SharesTradesNode,
                                              main.SharesAnnualNode, main.BondsTradesNode}) {
                    main.TreeView->setCurrentItem(node);
                    Settle();
                    main.activateWindow();
                    const std::string at = "fTreeMain (" + node->text(0).toStdString() + ")";
                    walker.CheckRules(&main, at);
                    // The panel's own buttons (a paper's and a movement's dialogs), standing
                    // on a paper line and on a movement line of a trade panel.
                    if (auto* trades = dynamic_cast<holdings::TfTabKS*>(main.CurrentPanel)) {
                        for (const bool movement : {false, true}) {
                            StandOn(*trades, movement);
                            walker.PressButtons(main.pnlMain,
                                                at + (movement ? " on a movement" : " on a paper"));
                            state();
                            if (main.CurrentPanel != trades) break;
                        }
                    } else {
                        walker.PressButtons(main.pnlMain, at);
                        state();
                    }
                }
            }
        }
        walker.CheckHelpOwners();
        faults = walker.faults;
        windows = static_cast<int>(walker.windows.size());
        for (const std::string& w : walker.windows) std::cout << "  window " << w << "\n";
        controls = walker.controls;
        ms = clock.elapsed();
        main.Core().CloseWithoutQuery = true;
        main.close();
    };
    EXPECT_EQ(Run(options), 0);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
    std::cout << "walked " << windows << " windows and " << controls << " controls in " << ms
              << " ms\n";
    EXPECT_GT(windows, 20);
}

}  // namespace
}  // namespace lyro
