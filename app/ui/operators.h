#pragma once
// The operator windows: the identification at start-up TfStartValg ("Opstart"), the
// create/edit dialog of one operator TfBruger, and the operator list TfBrugLst
// ("Brugerhåndtering"). The rules, questions and file writes are app/core's operators.h.
#include <QDialog>
#include <optional>
#include <string>

#include "app/core/operators.h"
#include "app/ui/busianc.h"
#include "window/basedlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lyro::app {

class TAnSetupObj;
class TKVBmpBtn;

// The create/edit dialog of one operator: the initials shown only, the name edited.
class TfBruger : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfBruger(QWidget* parent = nullptr);
    // The dialog's caption ("Brugeroprettelse" or "Brugerrettelse").
    void Setdata(const std::string& caption);

    QFrame* pnlId;
    QLineEdit* edId;
    QLineEdit* edNavn;
    TKVBmpBtn* KVOk1;
    TKVBmpBtn* KVCancel1;
    TKVBmpBtn* KVHelp1;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void OkClick();
};

// The dialog the operator rules open: TfBruger modal, centred over the main window or on the
// screen; the name typed on OK.
std::optional<std::string> RunOperatorDialog(const std::string& caption,
                                             const std::string& initials, const std::string& name,
                                             bool centredOnMain);

// The identification at start-up.
class TfStartValg : public TfModalAnc {
    Q_OBJECT
  public:
    // The operator file in the system folder; identification gives setup (nullptr: none) its
    // initials.
    TfStartValg(const std::string& systemPath, TAnSetupObj* setup, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* UserId;
    QCheckBox* cbGem;

  protected:
    void showEvent(QShowEvent* e) override;
    void btnOKClick() override;

  private:
    TAnSetupObj* setup_;
    OperatorService service_;
};

// The operator list "Brugerhåndtering".
class TfBrugLst : public TfGABaseDialog {
    Q_OBJECT
  public:
    // The operator file in the system folder.
    TfBrugLst(const std::string& systemPath, QWidget* parent = nullptr);

    QListWidget* OprList;
    TKVBmpBtn* KVOk1;
    TKVBmpBtn* KVHelp1;
    QPushButton* RetBtn;
    QPushButton* DelBtn;

    void RetBtnClick();
    void DelBtnClick();

  private:
    void SelectFirst();
    const std::string* Selected(std::string& holder) const;
    OperatorService service_;
};

}  // namespace lyro::app
