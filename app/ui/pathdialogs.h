#pragma once
// The two path dialogs over the core's path rules (app/core/datapaths.h): TfDataPlac
// ("Vedligeholdelse af stihenvisninger"), where the user keeps the data and archive paths, and
// TfRetStihenvisninger ("Kontrol af stihenvisninger"), the start-up comparison with the paths
// of the family's programs up to 2004. Also the functions the setup object and the start-up
// comparison call to show them.
#include <string>

#include "app/core/datapaths.h"
#include "app/ui/busianc.h"
#include "app/ui/historyctl.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace lyro::app {

class TAnSetupObj;
class TKVBmpBtn;

class TfDataPlac : public TfModalAnc {
    Q_OBJECT
  public:
    explicit TfDataPlac(QWidget* parent = nullptr);

    // The INI file that keeps the path combos' history (read at once).
    void SetIniFile(const std::string& name);
    const std::string& IniFile() const { return iniFile_; }
    // Shows the record's paths: each combo selects its history entry equal to the path, or
    // shows the path when the history has none.
    void Init(const TGlobalRec& rec, const std::string& year, const std::string& productName);
    // The edited data and archive paths into the record and the registry.
    void Store(TGlobalRec& rec);

    QGroupBox* gbStier;
    THistoryCombo* coData;
    THistoryCombo* coArkiv;
    QLineEdit* edSys;
    QPushButton* Hent1Btn;
    QPushButton* Hent2Btn;

  protected:
    void btnOKClick() override;

  private:
    void CheckDataPath();
    void CheckArkivPath();
    void Check(QComboBox* combo, bool checkArchive);
    void Browse(QComboBox* combo);

    std::string year_;
    std::string productName_;
    std::string iniFile_;
};

class TfRetStihenvisninger : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfRetStihenvisninger(QWidget* parent = nullptr);

    // The four paths, whether the archives differ and whether KVDATA.INI may be written; the
    // radio group starts at "Foretag intet".
    void Init(const std::string& oldArchive, const std::string& currentArchive,
              const std::string& currentData, const std::string& oldData, bool archivesDiffer,
              bool writeAccess);
    // The combos' texts and the check box.
    OldPathsChoice Choice() const;
    // Sets the combos by the chosen action and enables them for "Ret stihenvisninger".
    void rgActionClick();
    // The form's height: 470 less the hidden panels.
    int ShownHeight() const;

    QLabel* lblHeading;
    QFrame* pnlWarning;
    QGroupBox* gbDatasti;
    THistoryCombo* cbData2004;
    THistoryCombo* cbData2005;
    QPushButton* btnData2004;
    QPushButton* btnData2005;
    QFrame* pnlArkivsti;
    THistoryCombo* cbArkiv2004;
    THistoryCombo* cbArkiv2005;
    QPushButton* btnArkiv2004;
    QPushButton* btnArkiv2005;
    QGroupBox* rgAction;
    QButtonGroup* rgActionItems;
    QCheckBox* cbAskAgain;
    TKVBmpBtn* KVOk1;
    TKVBmpBtn* KVHelp1;
    TKVBmpBtn* KVCancel1;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void BrowseFolder(QComboBox* combo, bool oldForm);
    void CheckOk();

    OldPathsChoice initial_;
    bool archivesDiffer_ = true;
    bool writeAccess_ = true;
};

// The setup object's path dialog (its EditPaths hook): TfDataPlac over the setup's paths with
// the history in the Windows folder's "LyRo09.INI"; OK stores in a stand-alone run only.
bool ShowPathDialog(TAnSetupObj& setup);
// The start-up comparison's dialog (CheckOldPaths' OldPathsDialog).
bool ShowOldPathsDialog(OldPathsChoice& choice, bool archivesDiffer, bool writeAccess);

}  // namespace lyro::app
