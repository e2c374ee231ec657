#pragma once
// The shell's dialogs on the window base (window/basedlg.h): the shell's button bar, a sunken
// panel with OK, Annuller and Hjælp at 75 x 25 from the left; TfKVMothr and TfKVDlg, the
// dialogs that load and save their own data, with the question "Gem ændringer?" when they
// close with unsaved changes and the busy popup while they save.
#include <QDialog>

#include "window/basedlg.h"
#include "window/build.h"

class QFrame;
class QPushButton;

namespace lyro::app {

// A button of the standard size, 75 x 25 times the screen factor; by default it does not become
// the default button when it has the focus.
QPushButton* StandardButton(QWidget* parent, const char* name, const QString& caption,
                            EnterPresses enter = EnterPresses::DefaultButton);
// The button "Gennemse..." that opens a file or folder chooser: 82 x `height` times the screen
// factor (the caption needs more than the standard 75), not the default button with the focus.
QPushButton* BrowseButton(QWidget* parent, const char* name, int height = 25);
// The same placed at left, top (a button bar without a layout); not of fixed size.
QPushButton* MakeStandardButton(QWidget* parent, const char* name, const QString& caption, int left,
                                int top);

// The shell's dialog layout: Client over the shell's button bar, a sunken panel 33 high with the
// buttons 75 x 25 at 8, 88 and 168 from its left, 4 from its top (times the screen factor).
TButtonBar LayOutShellDialog(TfGABaseDialog& dlg, QWidget* client, const TButtonBarNames& names);

class TfKVMothr : public TfGABaseDialog {
    Q_OBJECT
  public:
    using TfGABaseDialog::TfGABaseDialog;
};

class TfKVDlg : public TfKVMothr {
    Q_OBJECT
  public:
    explicit TfKVDlg(QWidget* parent = nullptr);

    bool OKPressed = false;
    bool LoadOnShow = true;

    virtual void LoadData() {}
    virtual void SaveData() {}
    virtual bool IsModified() { return false; }
    virtual bool CanSave() { return true; }

    QFrame* pnBottom;
    QPushButton* bnxOK;
    QPushButton* bnxCancel;
    QPushButton* bnxHelp;
    // The area for the descendant's controls.
    QWidget* ClientArea;

    void done(int r) override;
    void reject() override { done(mrCancel); }

  protected:
    void showEvent(QShowEvent* e) override;
    void bnxOKClick();
};

}  // namespace lyro::app
