#pragma once
// The run-number dialogs: "Vælg løbenummer" (TfLbNrValg) with its list of a customer's run
// numbers and comments, "Opret løbenummer" (TfLbNrNew) and "Rediger kommentar til løbenummer"
// (TfLbNrEdit); the Qt form of the core's run-number dialog port; and the main window's
// "Løbenummer" command, which runs them for the open customer centred on the main window.
#include <functional>
#include <optional>
#include <string>

#include "app/core/lbnr.h"
#include "window/basedlg.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lyro::app {

class TfLbNrNew : public TfGABaseDialog {
    Q_OBJECT
  public:
    // The free numbers offered, the preselected one.
    TfLbNrNew(QWidget* parent, const std::vector<int>& offered, int preselected);
    // The chosen number (0 when the text is no number).
    int Number() const;
    std::string Comment() const;

    QComboBox* cbxLbNr;
    QLineEdit* edKommentar;
    QPushButton* OKBtn;

  private:
    std::vector<int> offered_;
};

class TfLbNrEdit : public TfGABaseDialog {
    Q_OBJECT
  public:
    TfLbNrEdit(QWidget* parent, int number, const std::string& comment);
    std::string Comment() const;
    // Runs at OK with the typed comment: false keeps the dialog open with the text typed (a
    // write that failed, for another try). Unset: OK closes.
    std::function<bool(const std::string&)> Commit;

    QLineEdit* edLbNr;
    QLineEdit* edKommentar;
};

class TfLbNrValg : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfLbNrValg(QWidget* owner = nullptr, TLbNrOperations operations = {});
    // The caption, the nine run numbers read, the list filled, Name's run number selected.
    void SetFileName(const std::string& name);
    std::string GetFileName() const { return core_.GetFileName(); }
    const TLbNrValgCore& Core() const { return core_; }
    // Where the dialog and its sub-dialogs open (kPositionScreenCenter or
    // kPositionMainFormCenter).
    int Position = kPositionScreenCenter;
    // Places a dialog at Position.
    void PlaceAtPosition(TfGABaseDialog& dlg) const;

    QListWidget* lbLbNr;
    QPushButton* bNy;
    QPushButton* bRediger;
    QPushButton* bSlet;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

  private:
    void Fill();
    void SetButtons();
    void NewClick();
    void EditClick();
    // "Rediger kommentar til løbenummer" for number, opened with text.
    void EditComment(int number, const std::string& text);
    void DeleteClick();
    // The buttons' writes of the customer's files run here, each as a user action of its own
    // (app/core/useraction.h), also while the command that opened the dialog waits for it.
    void RunDialogCommand(const std::function<void()>& command);

    TLbNrValgCore core_;
    bool filling_ = false;
};

// The dialog port: TfLbNrValg over the main window.
class QtRunNumberDialogRunner : public RunNumberDialogRunner {
  public:
    std::optional<std::string> Run(const std::string& fileName, const TLbNrOperations& operations,
                                   int position) override;
};

// "Løbenummer": the run-number dialog for fileName in the data-year folder, centred on the
// main window; the chosen file's name, or "" when cancelled.
std::string RunNumberCommand(const std::string& fileName, const std::string& dataYearPath);

}  // namespace lyro::app
