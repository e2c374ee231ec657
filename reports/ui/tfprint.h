#pragma once
// The report-selection dialog "Valg af udskrifter": the operator ticks report kinds on the
// share and bond tabs, chooses the person, the years and dates and the print switches, and
// prints, previews or exports the selected reports. The rules (selection, checks, dispatch,
// settings, codes) live in reports/selection; this window shows the controls, applies the
// boxes' enabling rules and owns the print components the report programs lay their
// sections on.
//
// RunPrintDialog is the one entry for the main window's print command.
#include <QFontDialog>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/qt/preview.h"
#include "reports/programs/reportframe.h"
#include "reports/selection/dispatch.h"
#include "reports/selection/prvalg.h"
#include "store/objstream/values.h"
#include "window/basedlg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace lyro {

namespace app {
class TDateEd;
}
class TKunde;
class TMSExcel;

// Shows the report-selection dialog modally for the customer, with person 0 (person 1) or 1
// (person 2) chosen, and afterwards gives the customer back its selected person (person).
// Answers the dialog's modal result.
int RunPrintDialog(TKunde& kunde, std::uint8_t person);

class TfPrint : public TfGABaseDialog {
  public:
    explicit TfPrint(TKunde& kunde, QWidget* parent = nullptr);
    ~TfPrint() override;

    // The controls of one tab; the bond tab has no entry-value button.
    struct TabControls {
        QCheckBox *StamOplChk, *StatusChk, *DetailChk, *RegnskabsnoteChk, *RegnskabsnoteAlleChk,
            *AnlaegsnoteChk, *AnlaegsnoteAlleChk, *BevaegNomChk, *BevaegKursChk, *BevaegTotalChk,
            *BevaegTotalAlleChk, *AvanceChk, *AvanceDetailChk, *Noter;
        QLineEdit *StatusPrEd, *BevaegFraEd, *BevaegTilEd, *BevaegKursFraEd, *BevaegKursTilEd,
            *AvanceFraEd, *AvanceTilEd;
        app::TDateEd *DetailFraEd, *DetailTilEd;
        QComboBox* cbPrincip;
        QPushButton* bIndgangsvrdi = nullptr;
        // The control of each row of the box table (SelectionBoxes()), in its order.
        std::vector<QWidget*> Rows;
    };
    TabControls A{}, O{};
    QTabWidget* Notebook;
    QCheckBox *GrafikChk, *UndertrykZeroChk;
    QComboBox* cbDec;
    QLabel* labUndergrupper;
    QPushButton *Button1, *Button5;
    QRadioButton *rbPerson1, *rbPerson2;
    QPushButton *PrintBtn, *ViewBtn, *ExcelEksportBtn, *LukBtn, *HelpBtn, *bSetup, *Button3,
        *Button4, *bSkrifttype;
    QFontDialog* FontDialog1;

    // State besides the controls.
    TPrValgListObj SelectionList;
    bool RememberSelections = false;
    bool Restoring = false;
    std::uint8_t Person = 0;
    // What every report run of the dialog is given: the switches of the controls and the
    // report font.
    TReportSwitches Switches;

    // The print components the report programs and the list window use.
    TProgPrint ProgPrint;
    TTablePrint TablePrint;
    TViewPrint ViewPrint;
    THiPrintNT HiPrintNT;
    THiPrintNT HiPrintNTFormHeader;  // part of the form; nothing uses it
    std::unique_ptr<TPrintHeaderDlg> PrintHeaderDlg;
    std::unique_ptr<TPrintFooterDlg> PrintFooterDlg;

    TKunde& Kunde() const { return kunde_; }
    // What RunReport runs a kind's program with; nullptr: the registry's programs.
    const TReportRunner* Runner = nullptr;

    // The controls as the selection reads them.
    TPrintValgState ControlState() const;
    // Builds and checks the selection; on failure shows the message over the dialog.
    bool PrintValider();
    // Resets the section layer and runs the report program of the kind's row in the registry (to
    // the print components, or with excel into that workbook); nothing for a kind without a row
    // (nullptr). A program's exception passes on.
    void RunReport(int kind, TMSExcel* excel);
    void RunReport(const TReportKindInfo* row, TMSExcel* excel);
    // RunReport, then the kind's orientation, then the print (the kind's row looked up once).
    void PrintKind(int kind);
    // RunReport, then the kind's orientation, then the preview; printed when the preview's
    // print button closed it. True when printed.
    bool PreviewKind(int kind);

    // Handlers (the controls call them; tests may too).
    void FormShow();
    void FormActivate();
    void ChkBoxClick(QCheckBox* box);
    void PrintBtnClick();
    void ViewBtnClick();
    void ExcelEksportBtnClick();
    void FormCloseQuery();
    void cbDecChange();
    void bSkrifttypeClick();
    void Button1Click();
    void EditPageTexts(bool header);
    void SetSubgroupLabel();

    void done(int r) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // RunReport to the print components, then the kind's orientation.
    void LayKind(int kind);
    // The print components, linked and bound to the section layer.
    void SetUpPrintComponents();
    // The tabs, the groups below them and the command buttons, laid out.
    void BuildControls();
    QGroupBox* BuildGraphicsGroup();
    QGroupBox* BuildLimitGroup();
    QVBoxLayout* BuildCommandButtons();
    void WireControls();
    // One tab: its controls (in the order Tab visits them), then their layout.
    QWidget* BuildTab(TabControls& t, const QString& prefix, bool shares);
    QGroupBox* BuildTabControls(TabControls& t, QWidget* page, const QString& prefix, bool shares);
    void LayOutMovementGroup(TabControls& t, QGroupBox* grp, QWidget* page);
    void LayOutTab(TabControls& t, QWidget* page, QGroupBox* grp);
    void WireTab(TabControls& t, bool shares);
    // Finds the tab's control of each row of the box table; the controls a box switches start
    // off, the date edits and the list greyed.
    void BindTabRows(TabControls& t, QWidget* page, const QString& prefix);
    // The rules of what a switched box switches.
    void ApplyBoxRule(TabControls& t, QCheckBox* box, bool on);
    void EnableYearEdit(QLineEdit* edit, bool on);
    void EnableDateEdit(app::TDateEd* edit, double defaultDate, bool on);
    void EnableSubCheckBox(QCheckBox* box, bool on);
    void EnablePrincipCombo(QComboBox* combo, bool on);
    void RestoreSelections();
    void SaveSelections();
    void SetSwitchesFromControls();
    // Runs an action of a button; an exception goes to the program's handler.
    template <class F>
    void Guarded(F&& action);

    TKunde& kunde_;
    bool shown_ = false;
    std::map<const QWidget*, QLabel*> labels_;  // the label switched with each year/date edit
};

}  // namespace lyro
