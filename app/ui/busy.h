#pragma once
// The two busy windows: TfMessage, the frameless one-line window of the main window's long
// operations ("Beregner..."), and TfPopup, the titled popup of savings and loads. Both set the
// hourglass while shown.
#include <QString>

#include "app/ui/basedlg.h"

class QFrame;
class QLabel;

namespace lyro::app {

class TfMessage : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfMessage(QWidget* parent = nullptr);
    // Shows the window with the text, text width + 50 wide (at least 300), painted at once.
    void ShowText(const QString& text);
    // Hides it; the cursor becomes the default arrow.
    void HideText();

    QFrame* Panel;
    QLabel* lblMessage;
};

class TfPopup : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfPopup(QWidget* parent = nullptr);
    ~TfPopup() override;
    // Shows the text, widening the popup in steps of 10 pixels until its title fits.
    void ShowMessage(const QString& text);
    // Hides it and puts the cursor back as it was before ShowMessage.
    void HideMessage();

    QFrame* Bevel1;
    QLabel* Label1;

  protected:
    void changeEvent(QEvent* e) override;

  private:
    bool cursorSet_ = false;
    bool wasActive_ = false;
};

}  // namespace lyro::app
