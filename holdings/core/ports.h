#pragma once
// The holdings' two seams to the windows around them, as ports. DialogRunner opens one of the
// data dialogs (movement, paper, partial sale, exchange...) modally on the request of its own
// kind and hands back its modal result and what it found out; until a dialog exists, or with
// nothing installed, the answer is Annuller. MainWindowState is what the panels need of the main
// window: which persons' items are ticked, the tree's counts, and the movement menu's
// "&Rediger" and "&Slet"; with nothing installed Person 1 is ticked and the rest does nothing.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "app/core/panelports.h"
#include "store/util/dialogtypes.h"
#include "store/util/port.h"

namespace lyro {
class TBusinessObj;
class TBusinessObjList;
class TAktie;
}  // namespace lyro

namespace lyro::holdings {

// The data dialogs the panels open.
enum class TDataDialog : std::uint8_t {
    ShareMovement,  // fKSAktie
    BondMovement,   // fKSObl
    Share,          // fAktie
    Bond,           // fObligat
    PartialSale,    // fDelSalg
    ShareExchange,  // fAktOmb
    Dividend,       // fUdbytte: the 25 % dividend parts of one annual record
    ModiPrices,     // fTabModiLager: prices under the modified stock principle
    ListingChange,  // fAkNoter: a share's change of listing
    ShareSaleInfo,  // fAkYdObl: extra facts for a share's sale
    BondSaleInfo,   // fObYdObl: extra facts for a bond's sale
    Count,          // not a dialog: how many there are (a new dialog goes above)
};

// What every data dialog reports when it closes: its modal result and whether it changed its
// object (or its values).
struct TDialogOutcome {
    int ModalResult = mrCancel;
    bool IsModified = false;
};
// fKSAktie, fKSObl.
struct TMovementReport : TDialogOutcome {
    std::string ChosenIsin;       // the paper chosen for a new movement
    bool RecalcInterest = false;  // a bond movement's nominal amount or trade time changed
};
// fAktie, fObligat.
struct TPaperReport : TDialogOutcome {
    bool InterestChanged = false;  // a bond's rate, crediting period or due date changed
};
// fUdbytte: the eight amounts in the request's order (those it was given after Annuller).
struct TDividendReport : TDialogOutcome {
    std::array<double, 8> Amounts{};
};

// What a data dialog on a bound object is shown with: the object, bound with
// SetBusinessObj(Obj, AssignMode, CompareMode), and the caption (none: the dialog's own); it
// reports the outcome alone unless its request names another report.
struct TDialogOn {
    using Report = TDialogOutcome;
    TBusinessObj* Obj = nullptr;
    std::uint8_t AssignMode = 0;
    std::int32_t CompareMode = 0;
    std::string Caption;
};

// Each dialog's request: what it is shown on, what it needs besides and (Report) what it
// reports. Where one request serves several dialogs it says which; else the request's type does.

// The share exchange (fAktOmb), the modified stock principle's prices (fTabModiLager) and a
// share's change of listing (fAkNoter): the object alone.
struct TObjectRequest : TDialogOn {
    TDataDialog Dialog = TDataDialog::ShareExchange;
};
// fKSAktie, fKSObl: a movement of one of the papers.
struct TMovementRequest : TDialogOn {
    using Report = TMovementReport;
    TDataDialog Dialog = TDataDialog::ShareMovement;
    TBusinessObjList* Papers = nullptr;  // the paper list the dialog chooses from
    bool EditMode = false;               // an existing movement is edited
};
// fAktie, fObligat: a paper's master data.
struct TPaperRequest : TDialogOn {
    using Report = TPaperReport;
    TDataDialog Dialog = TDataDialog::Share;
    TBusinessObjList* Papers = nullptr;  // the list whose ISINs the paper's may not repeat
    // The first control: 1 the ISIN, 2 the name, 3 "Noteret", 4 "Hovedaktionær" (a share
    // made from a new ISIN starts at its name).
    int InitialFocus = 1;
};
// fDelSalg: the share split in two.
struct TPartialSaleRequest : TDialogOn {
    static constexpr TDataDialog Dialog = TDataDialog::PartialSale;
    TAktie* NewShare = nullptr;  // the new share (not yet in a list)
    double SetupValue = 0;
};
// fAkYdObl: the earliest date of the holding (a day number) and the main-shareholder mark.
struct TShareSaleInfoRequest : TDialogOn {
    static constexpr TDataDialog Dialog = TDataDialog::ShareSaleInfo;
    double FirstDate = 0;
    bool MainShareholder = false;
};
// fObYdObl: which of the three prices are needed.
struct TBondSaleInfoRequest : TDialogOn {
    static constexpr TDataDialog Dialog = TDataDialog::BondSaleInfo;
    bool Need311297 = false;
    bool Need160692 = false;
    bool Need311290 = false;
};
// fUdbytte, on no object: the amounts KI, AI, dividend tax, without tax, then their 25 % parts
// in the same order, and whether the share is an investment certificate.
struct TDividendRequest {
    using Report = TDividendReport;
    static constexpr TDataDialog Dialog = TDataDialog::Dividend;
    std::string Caption;
    std::array<double, 8> Amounts{};
    bool InvestmentCertificate = false;
};

using TDialogRequest =
    std::variant<TObjectRequest, TMovementRequest, TPaperRequest, TPartialSaleRequest,
                 TShareSaleInfoRequest, TBondSaleInfoRequest, TDividendRequest>;

// The dialog a request is for.
TDataDialog DialogOf(const TDialogRequest& request);
// What the dialog is shown on; nullptr for the dividend dialog.
const TDialogOn* ShownOn(const TDialogRequest& request);

// What a dialog reported, of its request's Report kind.
using TDialogReport = std::variant<TDialogOutcome, TMovementReport, TPaperReport, TDividendReport>;

// The report as a Report: itself when it is one, else (the neutral answer, a report of another
// kind) its modal result and change mark with the rest blank.
template <class Report>
Report ReportAs(const TDialogReport& report) {
    if (const Report* own = std::get_if<Report>(&report)) return *own;
    Report out;
    static_cast<TDialogOutcome&>(out) =
        std::visit([](const TDialogOutcome& r) { return r; }, report);
    return out;
}

class DialogRunner {
  public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally; may raise what the dialog raised.
    virtual TDialogReport Run(const TDialogRequest& request) = 0;
};

// Through the installed runner; Annuller when none is installed.
TDialogReport RunDialog(const TDialogRequest& request);
// The same for a request of one kind, reporting its own kind.
template <class Request>
typename Request::Report RunDialog(const Request& request) {
    return ReportAs<typename Request::Report>(RunDialog(TDialogRequest(request)));
}

// What the panels need of the main window, declared below the shell that implements it.
using app::MainWindowState;
using app::Person1Checked;
using app::Person2Checked;
using app::SetMovementEditEnabled;
using app::UpdateNodeCounts;

}  // namespace lyro::holdings
