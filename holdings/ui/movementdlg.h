#pragma once
// The base of the share and bond movement dialogs (TfKSAktie, TfKSObl): what the two have in
// common on top of TfZazDlg. The ISIN and name combos over the paper list (a missing paper is
// made on the fly through the paper's master data dialog), the owner, voucher number, currency,
// trade date and time with the duplicate-moment check (CheckTime), the empty-ISIN message, OK
// and "Ny" (result 4), Annuller removing the papers made here that got no movements. Every
// field control is on the binding list, which tracks the changes; a control's exit handling and
// the ISIN fields' run queued after the focus change, so no dialog opens inside a focus event;
// OK, "Ny" and Annuller finish the field typed in last where it stands (the form base's
// FinishFieldEdit) and run what is queued first.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/fieldtypes.h"
#include "app/ui/busianc.h"
#include "holdings/core/ports.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;

namespace lyro {
class TBevagelse;
class TKunde;
class TZuvedoZoruz;
}  // namespace lyro

namespace lyro::app {
class TDateEd;
class TPBEdit;
class TPBMaskEdit;
class TPBNumEdit;
}  // namespace lyro::app

namespace lyro::holdings {

class DataDialogTable;

// The date/time check's error box: OK and Hjælp at this help context.
inline constexpr int kTimeHelpContext = 14555;

class TfMovementDlg : public app::TfZazDlg {
  public:
    // Set by the host before the dialog is shown.
    TBusinessObjList* Papers = nullptr;
    bool EditMode = false;
    // Found out while the dialog runs.
    std::string ChosenIsin;
    bool NyPressed = false;
    std::vector<std::string> NewIsins;
    bool IsinExitSkipped = false;

    QFrame* panelIsinkode;
    QComboBox* cbIsinkode;
    QComboBox* cbIsinnavn;
    QFrame* panelPerson;
    QComboBox* cbPerson;
    app::TPBEdit* pbBilagsnr;
    app::TPBEdit* pbValuta;
    app::TPBNumEdit* pbValKurs;
    app::TPBMaskEdit* pbTime;
    QPushButton* bNomBelob;
    app::TPBNumEdit* pbKurs;
    app::TPBNumEdit* pbOmkostninger;
    app::TPBNumEdit* pbSubtotal;

    // "hh:mm" in pbTime, and no other movement of the owner at the moment typed (the movement
    // itself when it keeps its moment and owner); else the error is shown and pbTime focused.
    bool CheckTime();
    // What the host gets back.
    TMovementReport Report(int modalResult);
    // Runs the exit handling still queued (a test does so after moving the focus).
    void RunQueuedExits();

    // The fields of finishOnModified_ are finished first when they have the focus. Only
    // Modified counts: the dialog fills bound fields itself after loading (the paper's currency,
    // the unit size, the accrued interest), which is no change by the user.
    bool IsModified() override;
    // A bound control entered records its value; left (not for a popup or a message box) with
    // another value, it marks the dialog modified; its exit handling is queued either way.
    void InputFieldEnter(QWidget* control) override;
    void InputFieldExit(QWidget* control) override;
    void HelpClick() override;
    void done(int r) override;

  protected:
    TfMovementDlg(QWidget* parent, bool shares);

    // The trade-date edit (dePDato or deHandelsDato).
    app::TDateEd* tradeDate_;
    QGridLayout* grid_;
    int rows_ = 0;
    // A row of the client: its label (with a note beside the fields when given) and fields.
    void AddRow(const QString& label, const std::vector<QWidget*>& fields,
                const QString& note = QString());
    // What runs queued after the bound control was left, with whether its value changed.
    void OnExit(QWidget* control, std::function<void(bool changed)> onExit);
    // The fields IsModified finishes first when they have the focus.
    std::vector<QWidget*> finishOnModified_;
    // Annuller clears Modified when the paper shown was made in the dialog (shares).
    bool cancelClearsModified_ = true;
    std::string isinEntered_;

    TKunde* Customer() const;
    TZuvedoZoruz* PaperOf(const std::string& isin) const;
    // The paper of the ISIN shown; nullptr when unknown.
    TZuvedoZoruz* CurrentPaper() const;
    std::string IsinText() const;
    // 0 person 1, 1 person 2.
    std::uint8_t SelectedOwner() const;
    // The trade date with pbTime's time; 0 when either is not valid.
    double Moment() const;
    void FillPaperCombos(const std::string& isin);

    // Binds the currency code and rate to the movement's own currency (each kind holds one).
    template <class O>
    void BindCurrency() {
        Bind(
            pbValuta, +[](const O& m) { return m.Valuta->ValutaKode; },
            +[](O& m, std::string v) { m.Valuta->ValutaKode = std::move(v); });
        Bind(
            pbValKurs, +[](const O& m) { return m.Valuta->ValutaKurs; },
            +[](O& m, double v) { m.Valuta->ValutaKurs = v; }, -1, app::kExchangeRateType);
    }

    // The common part of the movement shown and stored that no binding can say.
    void CommonToControls(TBevagelse& m);
    void CommonToObj(TBevagelse& m);
    // The ISIN field was left (by Tab, a click or OK) for target.
    void IsinExit(QWidget* left, QWidget* target);
    // The paper kind's own: its master data dialog, making, adding and deleting a paper.
    virtual TDataDialog PaperDialog() const = 0;
    virtual const char* PaperCaption() const = 0;
    virtual std::unique_ptr<TZuvedoZoruz> NewPaper(TKunde& customer) const = 0;
    virtual void AddPaper(TKunde& customer, std::unique_ptr<TZuvedoZoruz> paper) const = 0;
    virtual void DeletePaper(TKunde& customer, TZuvedoZoruz* paper) const = 0;
    // After the ISIN was left; Created: a paper was made and kept.
    virtual void AfterIsinExit(bool created) = 0;
    // The settlement amount (and what follows it).
    virtual void Recalc() = 0;
    // The date fields are valid (each shows its own message).
    virtual bool DatesValid();
    // "Ny" closes through OK's checks (shares) or through the close question (bonds).
    virtual bool NyThroughOk() const { return true; }

    // Annuller: the papers made here that got no movement are deleted again.
    virtual void CancelCleanUp();
    // Queued after the focus change; RunQueuedExits runs it at once.
    void Queue(std::function<void()> exit);
    // Finishes the field that has the focus as leaving it for `towards` would (nullptr: for
    // no control), the focus staying there, and runs the exit handling queued; false when the
    // field refused what it holds (the error shown unless silent).
    bool FinishTypedField(bool silent, QWidget* towards);
    // The control the field is being left for: the one finishing names, else the focus.
    QWidget* LeavingFor() const;
    // The ISIN combos' exit, queued as their leaving does.
    void FieldLeft(QWidget* control) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void btnOKClick() override;
    void bNyClick() override;

  private:
    bool shares_;
    // The value of the bound control last entered (the ISIN combos keep their own, as their
    // exit handling runs after the next control was entered).
    std::string entered_;
    // Set while the focus goes to another window: no field is left.
    bool otherWindow_ = false;
    std::vector<std::pair<QWidget*, std::function<void(bool)>>> onExit_;
    std::vector<std::function<void()>> queued_;
    bool exiting_ = false;
    bool closing_ = false;
    bool isinExitPending_ = false;
    // While FinishTypedField runs: whether it names a control, and which.
    bool finishing_ = false;
    QWidget* towards_ = nullptr;
    // OK's checks after the field typed in last was finished.
    void CheckAndClose();
    QPointer<QWidget> lastLeft_;
};

// Registers TfKSAktie and TfKSObl as the ShareMovement and BondMovement rows of the table.
void RegisterMovementDialogs(DataDialogTable& table);

}  // namespace lyro::holdings
