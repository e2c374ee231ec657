// The main window the data dialogs open over, the panel around one control and the button row.
#include "window/build.h"

#include <QPointer>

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

QFrame* PanelAround(QWidget* parent, const char* name, QWidget* child) {
    auto* panel = Named(new QFrame(parent), name);
    child->setParent(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    return panel;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace lyro
