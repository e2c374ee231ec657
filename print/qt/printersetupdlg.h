#pragma once
// The printer setup dialog "Printervalg": the printer object's list of printers and the paper
// orientation (Stående / Liggende). OK selects the chosen printer with the chosen orientation
// in the printer object; Annuller changes nothing. The window first opens centred across the
// screen and a third down its free height, later where it was closed.
#include <functional>

#include "window/basedlg.h"

class QListWidget;
class QRadioButton;
class QPushButton;

namespace lyro {

// Base of the program's own common dialogs.
class TCommonDialog {
  public:
    virtual ~TCommonDialog() = default;
    int HelpContext = 0;
    std::function<void()> OnShow;
    std::function<void()> OnClose;
    virtual bool Execute() = 0;
};

// The dialog window (object name "TfPrinterSetup"); controls "lbPrintere", "rbStaaende",
// "rbLiggende", "btnOK", "btnAnnuller".
class TfPrinterSetup : public TfGABaseDialog {
  public:
    explicit TfPrinterSetup(QWidget* parent = nullptr);
    // Reads the printer object into the controls.
    void LoadFromPrinter();
    // Writes the choice into the printer object.
    void StoreToPrinter();
    // The place of a window of this size on a screen: centred across, a third down.
    static QPoint PlaceOnScreen(const QRect& screen, const QSize& window);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool placed_ = false;
    QListWidget* list_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    int loadedIndex_ = -1;
};

// Shows the window with this dialog's help context, which F1 opens.
class TPrinterSetupDlg : public TCommonDialog {
  public:
    bool Execute() override;
};

// Runs the printer setup (help context 1025); true when the user pressed OK.
bool RunPrinterSetup();

}  // namespace lyro
