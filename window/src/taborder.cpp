// The reading-order Tab chain of a window (see taborder.h).
#include "window/taborder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lyro {
namespace {

// A button of a group of which one is checked at a time (a radio button).
bool IsExclusive(const QAbstractButton* b) {
    if (!b->isCheckable()) return false;
    if (const QButtonGroup* group = b->group()) return group->exclusive();
    return b->autoExclusive();
}

// Whether W is shown within TOP, or would be once the tab page it lies on were turned to.
bool VisibleOnItsPage(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w; p != nullptr && p != top; p = p->parentWidget()) {
        if (!p->isHidden()) continue;
        // A tab widget's stack hides the pages not shown.
        const QWidget* stack = p->parentWidget();
        if (stack == nullptr || qobject_cast<const QTabWidget*>(stack->parentWidget()) == nullptr)
            return false;
    }
    return true;
}

// The group an exclusive button belongs to: its button group, else its parent.
const QObject* GroupOf(const QAbstractButton* b) {
    if (const QButtonGroup* group = b->group()) return group;
    return b->parentWidget();
}

class ReadingOrder {
  public:
    explicit ReadingOrder(std::vector<QWidget*>& out) : out_(out) {}

    // The window's own controls (a window inside it, a dialog it owns, is not entered).
    void Window(QWidget* window) {
        seen_.insert(window);
        Contents(window);
    }

    void Widget(QWidget* w) {
        if (w == nullptr || !seen_.insert(w).second || w->isWindow()) return;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            Widget(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i) Widget(tabs->widget(i));
            return;
        }
        // A control is a stop of its own; its inner parts (a combo's line edit) are not.
        if (IsControl(w)) {
            out_.push_back(w);
            return;
        }
        Contents(w);
    }

  private:
    void Contents(QWidget* w) {
        if (w->layout() != nullptr) Layout(w->layout());
        Unplaced(w);
    }

    static bool IsControl(QWidget* w) {
        if (qobject_cast<QTabBar*>(w) != nullptr) return (w->focusPolicy() & Qt::TabFocus) != 0;
        if (qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr)
            return true;
        // A radio button keeps its place whether or not it is its group's stop just now.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && IsExclusive(b))
            return w->focusPolicy() != Qt::NoFocus;
        return (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr;
    }

    void Item(QLayoutItem* item) {
        if (item == nullptr) return;
        if (QWidget* w = item->widget())
            Widget(w);
        else if (QLayout* l = item->layout())
            Layout(l);
    }

    void Layout(QLayout* layout) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            std::vector<std::tuple<int, int, QLayoutItem*>> cells;
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, col = 0, rows = 0, cols = 0;
                grid->getItemPosition(i, &row, &col, &rows, &cols);
                cells.emplace_back(row, col, grid->itemAt(i));
            }
            std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
                return std::tie(std::get<0>(a), std::get<1>(a)) <
                       std::tie(std::get<0>(b), std::get<1>(b));
            });
            for (const auto& cell : cells) Item(std::get<2>(cell));
            return;
        }
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            for (int row = 0; row < form->rowCount(); ++row)
                for (auto role :
                     {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                    Item(form->itemAt(row, role));
            return;
        }
        for (int i = 0; i < layout->count(); ++i) Item(layout->itemAt(i));
    }

    // Children of w that no layout placed, top to bottom and left to right.
    void Unplaced(QWidget* w) {
        std::vector<QWidget*> rest;
        for (QObject* o : w->children())
            if (auto* child = qobject_cast<QWidget*>(o); child && !seen_.count(child))
                rest.push_back(child);
        std::stable_sort(rest.begin(), rest.end(), [](QWidget* a, QWidget* b) {
            return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
        });
        for (QWidget* child : rest) Widget(child);
    }

    std::vector<QWidget*>& out_;
    std::set<QWidget*> seen_;
};

}  // namespace

std::vector<QWidget*> ControlsInReadingOrder(QWidget* window) {
    std::vector<QWidget*> out;
    if (window != nullptr) ReadingOrder(out).Window(window);
    return out;
}

void OrderTabsByLayout(QWidget* window) {
    const std::vector<QWidget*> controls = ControlsInReadingOrder(window);
    // A tab widget's bar is the stop. The tab widget itself keeps the place in the chain where
    // it was made and would take Tab there, handing the focus on to its bar out of turn.
    for (QWidget* w : controls)
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget());
            tabs != nullptr && tabs->tabBar() == w) {
            tabs->setFocusProxy(nullptr);
            tabs->setFocusPolicy(Qt::NoFocus);
        }
    for (std::size_t i = 0; i + 1 < controls.size(); ++i)
        QWidget::setTabOrder(controls[i], controls[i + 1]);
}

void MakeViewsOneTabStop(QWidget* window) {
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->window() == window->window()) view->setTabKeyNavigation(false);
}

void MakeRadioGroupsOneTabStop(QWidget* window) {
    QWidget* top = window->window();
    std::map<const QObject*, std::vector<QAbstractButton*>> groups;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == top && IsExclusive(b) && b->focusPolicy() != Qt::NoFocus)
            groups[GroupOf(b)].push_back(b);
    if (groups.empty()) return;
    // Each widget's place in the window's Tab chain.
    std::map<const QWidget*, int> place;
    QWidget* w = top;
    do {
        place.emplace(w, static_cast<int>(place.size()));
        w = w->nextInFocusChain();
    } while (w != nullptr && w != top && !place.count(w));
    for (const auto& [group, buttons] : groups) {
        QAbstractButton* stop = nullptr;
        for (QAbstractButton* b : buttons) {
            // A group on a tab page not shown yet is placed too: the page is entered by its
            // bar, and Tab there must find the checked button already the stop.
            if (!b->isEnabled() || !VisibleOnItsPage(b, top)) continue;
            if (b->isChecked()) {
                stop = b;
                break;
            }
            if (stop == nullptr || place[b] < place[stop]) stop = b;
        }
        if (stop == nullptr) continue;
        for (QAbstractButton* b : buttons) {
            const int flags =
                b == stop ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus;
            const auto policy = static_cast<Qt::FocusPolicy>(flags);
            if (policy != b->focusPolicy()) b->setFocusPolicy(policy);
        }
    }
}

bool IsEntryField(const QWidget* w) {
    if (w == nullptr || !w->isVisible() || !w->isEnabled() ||
        (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (qobject_cast<const QComboBox*>(w) != nullptr) return true;
    if (qobject_cast<const QAbstractItemView*>(w) != nullptr) return true;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isCheckable();
    return false;
}

QWidget* FirstEntryField(QWidget* window) {
    QWidget* first = nullptr;
    bool data = false;
    for (QWidget* w : ControlsInReadingOrder(window)) {
        if (!IsEntryField(w)) continue;
        if (first == nullptr) first = w;
        // A notice's "don't show again" box makes no data dialog.
        if (qobject_cast<QCheckBox*>(w) == nullptr) data = true;
        if (data) break;
    }
    return data ? first : nullptr;
}

}  // namespace lyro
