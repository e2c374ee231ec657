#pragma once
// The two dialogs that name earlier years' customer files: TfOverfoerData ("Valg af fil
// hvorfra overførsel skal ske"), where the user picks the file to transfer last year's data
// from, and TfTidligereFiler ("Tidligere års kundefiler"), where the locations of the last two
// years' files are recorded in the customer file (through TTidligereFiler.Execute). Both
// browse with the open dialogs of the installed factory (app/core/opendialog.h).
#include <memory>
#include <optional>
#include <string>

#include "app/core/earlieryear.h"
#include "app/core/opendialog.h"
#include "window/basedlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace lyro::app {

class TfOverfoerData : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfOverfoerData(QWidget* parent = nullptr);
    ~TfOverfoerData() override;

    // The open customer file, whose OVERFOERSEL block presets the edit when the dialog shows.
    void SetCustomerFile(const std::string& fileName) { customerFile_ = fileName; }
    // The file chosen with OK; empty otherwise.
    const std::string& ChosenFile() const { return chosenFile_; }

    QGroupBox* gbPlacering;
    QLineEdit* eFil;
    QPushButton* btnGennemse;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void UpdateOk();
    void Browse();

    std::string customerFile_;
    std::string chosenFile_;
    std::unique_ptr<TOpenPreviewDialog> openDialog_;
    bool activated_ = false;
};

class TfTidligereFiler : public TfGABaseDialog {
    Q_OBJECT
  public:
    // year: the customer file's income year; openDialog (not owned, may be nullptr: each browse
    // then makes a plain one) is what the browse buttons use.
    TfTidligereFiler(int year, EarlierYearValidator validator, TOpenPreviewDialog* openDialog,
                     QWidget* parent = nullptr);
    ~TfTidligereFiler() override;

    void SetFiles(const EarlierYearFiles& files);
    EarlierYearFiles Files() const;

    QGroupBox* gbPlacering;
    QLabel* labSidste;
    QLineEdit* edSidste;
    QPushButton* btnSidste;
    QLabel* labForrige;
    QLineEdit* edForrige;
    QPushButton* btnForrige;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void UpdateOk();
    void Browse(QLineEdit* edit, int yearOffset);

    int year_;
    EarlierYearValidator validator_;
    TOpenPreviewDialog* openDialog_;
    std::unique_ptr<TOpenPreviewDialog> ownDialog_;
};

// The transfer's file chooser (app/core/transfer.h, TransferWindow::ChooseEarlierFile):
// TfOverfoerData preset from the open customer file, shown modally over parent; the chosen
// file, or nothing when cancelled.
std::optional<std::string> ChooseEarlierYearFile(const std::string& customerFile,
                                                 QWidget* parent = nullptr);

// The earlier-year files of a customer file, recorded through TfTidligereFiler.
class TTidligereFiler : public TLYTidligereFiler {
  public:
    // The income year's data folder, where the open dialog starts.
    std::string DataYearPath;

    // The open dialog with the customer preview, starting in DataYearPath.
    std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog() override;
    // False at once when the customer file does not exist; true when OK stored the files.
    bool Execute(const std::string& fileName, int year) override;
};

}  // namespace lyro::app
