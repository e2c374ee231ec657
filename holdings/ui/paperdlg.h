#pragma once
// TfPaperDlg: what the share and bond master data dialogs share. Two pages, "&Stamoplysninger"
// (filled by each dialog) and "&Beregningsprincip (skattemæssigt) " with the two persons'
// principles, the switch to mark-to-market with its first year and the §19 company's income
// year with its "Kurser" button; the ISIN, name, subgroup and currency edits; the ISIN
// uniqueness check on leaving; the bindings of the fields both papers have (the form's one
// binding list also tracks changes) and the key filters; and the price-database lookups, whose
// failures are shown and leave the stored values. The rules themselves are holdings/core's
// (masterrules.h).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/busianc.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"
#include "holdings/core/masterrules.h"

namespace lyro {
class TKunde;
class TZuvedoZoruz;
}  // namespace lyro

namespace lyro::holdings {

inline constexpr const char* kDuplicateIsin =
    "ISIN-koden kan ikke tildeles den ønskede værdi, da denne findes i forvejen.";
inline constexpr const char* kEmptyIsin =
    "Der er indtastet en tom ISIN-kode. Denne skal angives for at komme videre.";
inline constexpr const char* kSameIncomeYear =
    "§19-selskabets/-foreningens indkomstår er sammenfaldende med skatteyderens indkomstår,\r\n"
    "hvorfor ultimokurser tages fra de årlige oplysninger og dermed ikke skal angives her.";

// Which control gets the focus after binding.
enum TInitialFocus { ifIsin = 1, ifNavn = 2, ifNoteret = 3, ifHovedaktionaer = 4 };

// One person's group on the principle page.
struct TPersonControls {
    QGroupBox* Group = nullptr;
    QRadioButton* Realisation = nullptr;
    QRadioButton* Lager = nullptr;
    QRadioButton* Modificeret = nullptr;
    QCheckBox* Switch = nullptr;
    app::TPBMaskEdit* Year = nullptr;
};

class TfPaperDlg : public app::TfZazDlg {
  public:
    explicit TfPaperDlg(QWidget* parent = nullptr);

    // The papers in which a changed ISIN must be unique; none: every ISIN is.
    const TBusinessObjList* IsinList = nullptr;
    int InitialFocus = ifIsin;
    std::string EnterText;

    QTabWidget* pcPages;
    QWidget* tsStamdata;
    QWidget* tsPrincip;
    app::TPBEdit* pbIsinkode;
    app::TPBEdit* pbNavn;
    QComboBox* cbUndergruppe;
    app::TPBEdit* pbValuta;
    TPersonControls P1, P2;
    app::TDateEd* deFra;
    app::TDateEd* deTil;
    QPushButton* bKurser;

    // Fills the subgroup list, then every bound control.
    void ObjToControls(TBusinessObj& obj) override;
    void InputFieldEnter(QWidget* control) override;
    // Leaving the ISIN (and the bond's rate and currency) checks the ISIN; "Fra" runs its own
    // exit (deFraExit) once the field took its date; every bound control then counts a change.
    void InputFieldExit(QWidget* control) override;
    // The page of the failing field's control, then the control.
    void FocusField(int fieldId) override;

    // The handlers, public so that the opener's tests can run them as the controls do.
    // The ISIN check, run on leaving the ISIN (and the bond's rate and currency).
    void pbIsinkodeExit(QWidget* sender = nullptr);
    void rbPrincipClick();
    void cbLagerprincipClick(TPersonControls& person);
    void deFraExit();
    void bKurserClick();

  protected:
    TZuvedoZoruz& Paper() const;
    TKunde* Customer() const;
    // Binds the fields both papers have; isinFieldId is the id the paper's checks report for
    // its ISIN.
    void BindCommon(std::int32_t isinFieldId);
    // After the bound fill: the switches from the years, the principle rules' enabling.
    void PrinciplesToControls();
    void FocusInitial();
    // Raises EBusinessObjError with the duplicate message when the ISIN text is another
    // paper's.
    void CheckIsinUnique() const;
    bool IsinTaken() const;
    // Runs a price-database call; a failure is shown as an error and false returned.
    bool PriceDbCall(const std::function<void()>& call);

    // The controls whose exit also runs the ISIN check.
    std::vector<QWidget*> isinExits_;
    // An empty first mark-to-market year keeps the stored one (the bond) or clears it.
    bool yearEmptyKeeps_ = false;
    bool eventFilter(QObject* watched, QEvent* e) override;

    std::uint8_t civilstand_ = 0;
    std::uint8_t beskatning_ = 0;

  private:
    void BuildPrinciplePage();
    TPersonControls BuildPerson(QWidget* parent, int person);
    template <std::uint8_t TZuvedoZoruz::*Principle, std::int32_t TZuvedoZoruz::*Year>
    void BindPerson(TPersonControls& c);
    TPrinciplePage ReadPage() const;
    void WritePerson(const TPersonPrinciple& p, TPersonControls& c);
};

}  // namespace lyro::holdings
