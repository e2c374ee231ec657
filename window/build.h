#pragma once
// Building a window's controls and showing a data dialog: a control named and given its help
// context, a dialog's button, a named panel around one control or with an empty row or column
// to fill, a notebook's page, a menu's action, a group box with a column of radio buttons, a
// masked line edit, the label of a field, the row of buttons at a dialog's bottom right, and the
// one way a data dialog is shown (over the window in front, bound, captioned, prepared, run and
// reported).
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <utility>

#include "window/basedlg.h"

namespace lyro {

// The program's main window, the parent of the data dialogs; nullptr before it is made (a
// dialog then opens centred on the screen).
QWidget* ProgramMainWindow();
void SetProgramMainWindow(QWidget* window);
// The window a dialog or box opened now belongs over: the program's dialog in front (the active
// modal window), else the main window; nullptr when neither is shown. A dialog opened from
// another dialog stands over it, and when it closes the focus goes back to that dialog.
QWidget* FrontWindow();

// `w` with its object name (the system's control name) and, above 0, its help context.
template <class W>
W* Named(W* w, const QString& name, int helpContext = 0) {
    w->setObjectName(name);
    if (helpContext > 0) SetHelpContext(w, helpContext);
    return w;
}
template <class W>
W* Named(W* w, const char* name, int helpContext = 0) {
    return Named(w, QString::fromLatin1(name), helpContext);
}

// Whether Qt's auto-default is on for the button (FocusedButton: Qt presses the focused button
// itself and may make it the default while it has the focus). In a window of the dialog base
// Enter on a focused button presses that button either way; elsewhere Enter goes to the
// window's default.
enum class EnterPresses { DefaultButton, FocusedButton };

// A button of class B (QPushButton or derived) named `name` with its caption and, above 0, its
// help context; by default Enter presses it only when it is made the dialog's default.
template <class B = QPushButton>
B* DialogButton(QWidget* parent, const char* name, const QString& caption, int helpContext = 0,
                EnterPresses enter = EnterPresses::DefaultButton) {
    auto* b = Named(new B(parent), name, helpContext);
    b->setText(caption);
    b->setAutoDefault(enter == EnterPresses::FocusedButton);
    return b;
}

// A frame named `name` in parent with an empty row (Layout QHBoxLayout) or column
// (QVBoxLayout) without margins, for the controls the caller adds to it.
template <class Layout = QHBoxLayout>
QFrame* BarePanel(QWidget* parent, const char* name) {
    auto* panel = Named(new QFrame(parent), name);
    (new Layout(panel))->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// A page named `name` with an empty column without margins, added to notebook as the tab
// `caption`.
QWidget* NotebookPage(QTabWidget* notebook, const char* name, const QString& caption);

// A frame named `name` in parent holding `child` alone, without margins (the child moves into
// it): what enables, disables or colours a field with its surroundings.
QFrame* PanelAround(QWidget* parent, const char* name, QWidget* child);

// An action named `name` of owner at the foot of menu with, above 0, its help context; a
// shortcut given works in owner also while the menu is closed.
QAction* MenuAction(QWidget* owner, QMenu* menu, const char* name, const QString& caption,
                    int helpContext = 0, const QKeySequence& shortcut = {});

// A group box named `name` with a column layout, added to the layout of parent.
QGroupBox* ColumnGroup(QWidget* parent, const char* name, const QString& caption);
// A radio button named `name` at the foot of the group box's column.
QRadioButton* ColumnRadio(QGroupBox* group, const char* name, const QString& caption = {});

// A line edit named `name` in parent taking its text through the input mask `mask`, at most
// `maxWidth` wide (a width already scaled to the screen).
QLineEdit* MaskedEdit(QWidget* parent, const QString& name, const QString& mask, int maxWidth);

// A label of `text` in parent for the field `buddy`: its Alt letter focuses the field, and it
// starts enabled as the field is.
QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy);

// The buttons in a row at the right (a stretch before them).
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);

// A row of a grid of fields: the plain label `text` in column 0, then each of `cells` in the
// next column; the last cell spans `lastSpan` columns.
void LabelledGridRow(QGridLayout* grid, int row, const QString& text,
                     std::initializer_list<QWidget*> cells, int lastSpan = 1);

// Shows a data dialog of class Dlg for `request` (its Obj, AssignMode, CompareMode when it is
// on an object, and its Caption): made over the window in front (FrontWindow: the dialog it is
// opened from, else the main window), bound to the object, captioned when the request gives a
// caption, given the rest by `prepare(dlg)`, run modally; returns `report(dlg, result)`.
template <class Dlg, class Request, class Prepare, class Report>
auto ShowDataDialog(const Request& request, Prepare&& prepare, Report&& report) {
    Dlg dlg(FrontWindow() ? FrontWindow() : ProgramMainWindow());
    if constexpr (requires { request.Obj; })
        dlg.SetBusinessObj(request.Obj, request.AssignMode, request.CompareMode);
    if (!request.Caption.empty()) dlg.setWindowTitle(QString::fromStdString(request.Caption));
    std::forward<Prepare>(prepare)(dlg);
    const int result = dlg.exec();
    return std::forward<Report>(report)(dlg, result);
}

}  // namespace lyro
