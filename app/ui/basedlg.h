#pragma once
// Every dialog's base, TfGABaseDialog: it holds the dialog-position component (registry) and
// a help context, restores its place when first shown and saves it when it goes. TfKVMothr
// and TfKVDlg: the dialogs that load and save their own data, with the question "Gem
// ændringer?" when they close with unsaved changes and the busy popup while they save.
#include <QDialog>

#include "app/ui/basecomp.h"

class QFrame;
class QPushButton;

namespace lyro::app {

class TfGABaseDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TfGABaseDialog(QWidget* parent = nullptr, TFormBorderStyle border = bsSizeable);
    ~TfGABaseDialog() override;

    TDialogPos* DialogPos() const { return dialogPos_; }
    // Placed in the middle of the screen when first shown (before a stored place applies).
    bool ScreenCentred = false;
    TFormBorderStyle BorderStyle() const { return border_; }
    int HelpContext = 0;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    TFormBorderStyle border_;
    TDialogPos* dialogPos_;
    bool restored_ = false;
};

// Standard button size: 75 x 25 times the screen factor.
QPushButton* MakeStandardButton(QWidget* parent, const char* name, const QString& caption, int left,
                                int top);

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
    void reject() override { done(2); }

  protected:
    void showEvent(QShowEvent* e) override;
    void bnxOKClick();
    void bnxHelpClick();
};

// The help context of the first widget from W up through its parents that has one above 0.
int NearestHelpContext(const QWidget* w);

}  // namespace lyro::app
