// The main window the data dialogs open over, and the shared builders of controls.
#include "window/build.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace lyro {
namespace {

// The static is made on the first call, so start-up order does not matter. The QPointer turns null
// when the window is destroyed, so no dangling pointer is handed out.
QPointer<QWidget>& MainWindowRef() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

QWidget* ProgramMainWindow() {
    return MainWindowRef().data();
}

void SetProgramMainWindow(QWidget* window) {
    MainWindowRef() = window;
}

// A visible modal window comes before the main window. With neither on screen the result is
// nullptr, which callers must allow for.
QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* main = ProgramMainWindow();
    return main && main->isVisible() ? main : nullptr;
}

QFrame* PanelAround(QWidget* parent, const char* name, QWidget* child) {
    QFrame* panel = BarePanel(parent, name);
    child->setParent(panel);
    // Relies on BarePanel having given the panel a layout; the pointer is not tested.
    panel->layout()->addWidget(child);
    return panel;
}

// The page gets a layout without margins, so it can serve as the parent of ColumnGroup, which adds
// to its parent's layout.
QWidget* NotebookPage(QTabWidget* notebook, const char* name, const QString& caption) {
    auto* page = Named(new QWidget(notebook), name);
    (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    notebook->addTab(page, caption);
    return page;
}

QAction* MenuAction(QWidget* owner, QMenu* menu, const char* name, const QString& caption,
                    int helpContext, const QKeySequence& shortcut) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    // Zero or less leaves the property unset, which reads back as 0, no context.
    if (helpContext > 0) action->setProperty(kHelpContextProperty, helpContext);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // A shortcut works through the widgets its action is added to; on the owner it also
        // answers while the menu is closed.
        owner->addAction(action);
    }
    menu->addAction(action);
    return action;
}

QGroupBox* ColumnGroup(QWidget* parent, const char* name, const QString& caption) {
    auto* group = Named(new QGroupBox(caption, parent), name);
    new QVBoxLayout(group);
    parent->layout()->addWidget(group);
    return group;
}

// Radios made here share the group as parent, so Qt keeps one checked at a time. The group needs
// the layout ColumnGroup sets.
QRadioButton* ColumnRadio(QGroupBox* group, const char* name, const QString& caption) {
    auto* radio = Named(new QRadioButton(caption, group), name);
    group->layout()->addWidget(radio);
    return radio;
}

QLineEdit* MaskedEdit(QWidget* parent, const QString& name, const QString& mask, int maxWidth) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setInputMask(mask);
    edit->setMaximumWidth(maxWidth);
    return edit;
}

QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // Copied once: a buddy enabled or disabled later does not take its label along.
    label->setEnabled(buddy->isEnabled());
    return label;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right.
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

void LabelledGridRow(QGridLayout* grid, int row, const QString& text,
                     std::initializer_list<QWidget*> cells, int lastSpan) {
    grid->addWidget(new QLabel(text, grid->parentWidget()), row, 0);
    int column = 1;
    for (QWidget* cell : cells) {
        // Columns count from 1, after the label, so the last cell's column equals the number of
        // cells: of three cells, the one in column 3 takes lastSpan.
        const bool last = column == static_cast<int>(cells.size());
        grid->addWidget(cell, row, column++, 1, last ? lastSpan : 1);
    }
}

}  // namespace lyro
