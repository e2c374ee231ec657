// The main window the data dialogs open over, and the button row.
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

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

}  // namespace lyro
