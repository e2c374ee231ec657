#pragma once
// The about box TfAboutNy ("Om LY:Duderuvavo 2009..."), the notice on the transfers to the tax
// program TfSkatBem with its "don't show again" setting, and the notice on entry values
// TfIndVrdi, whose link runs the main window's entry-prices command through a port.
#include <QLabel>
#include <string>

#include "app/ui/busianc.h"
#include "window/linklabel.h"

class QCheckBox;
class QGroupBox;
class QPixmap;
class QTextEdit;

namespace lyro::app {

// The about box's links and the entry-values link: links that Tab reaches and a click, Space
// or Enter follows.
using TClickLabel = TLinkLabel;

class TfAboutNy : public TfGABaseDialog {
    Q_OBJECT
  public:
    // versionText: the program's and the calculation library's version (the bridge's version
    // text); fileVersion: the data-file version the open customer file was loaded from.
    TfAboutNy(const std::string& versionText, const std::string& fileVersion,
              QWidget* parent = nullptr);

    QLabel* Image1;  // the background picture
    QLabel* labVersion;
    QLabel* Label4;
    QLabel* labTelefonnr;
    QLabel* Label1;
    TClickLabel* labEmail;
    TClickLabel* WWWlINK;
    QLabel* Image2;
    QLabel* ImageHint;
};

// Shows the about box modally.
void ShowAboutBox(const std::string& versionText, const std::string& fileVersion);
// The program's own background picture of the about box ("SPLASH"), width x height pixels.
QPixmap SplashPicture(int width, int height);

class TfSkatBem : public TfModalAnc {
    Q_OBJECT
  public:
    explicit TfSkatBem(QWidget* parent = nullptr);

    QLabel* lblIntro;
    QTextEdit* reNotice;
    QCheckBox* chkVisIkke;

  protected:
    void btnOKClick() override;
};

// The setting DefaultSetting\AfslutningsinfoVedOpstartViaSkat: the notice is not shown at the
// exit of an integrated run.
bool SkatBemHidden();

// The main window's command for the entry prices (the principle and the synthetic prices).
// Neutral answer: nothing runs.
class EntryPricesCommand {
  public:
    virtual ~EntryPricesCommand() = default;
    virtual void Run() = 0;
};

class TfIndVrdi : public TfModalAnc {
    Q_OBJECT
  public:
    explicit TfIndVrdi(QWidget* parent = nullptr);

    QLabel* lblHeading;
    QTextEdit* reText;
    QGroupBox* gbPrincip;
    TClickLabel* labPrincip;
};

}  // namespace lyro::app
