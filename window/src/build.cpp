// The main window the data dialogs open over, and the shared builders of controls.
#include "window/build.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace lyro {
namespace {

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

QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* main = ProgramMainWindow();
    return main && main->isVisible() ? main : nullptr;
}

QFrame* PanelAround(QWidget* parent, const char* name, QWidget* child) {
    auto* panel = Named(new QFrame(parent), name);
    child->setParent(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    return panel;
}

QAction* MenuAction(QWidget* owner, QMenu* menu, const char* name, const QString& caption) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    return action;
}

QGroupBox* ColumnGroup(QWidget* parent, const char* name, const QString& caption) {
    auto* group = Named(new QGroupBox(caption, parent), name);
    new QVBoxLayout(group);
    parent->layout()->addWidget(group);
    return group;
}

QRadioButton* ColumnRadio(QGroupBox* group, const char* name, const QString& caption) {
    auto* radio = Named(new QRadioButton(caption, group), name);
    group->layout()->addWidget(radio);
    return radio;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace lyro
