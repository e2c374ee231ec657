#pragma once
// The holdings' two seams to the windows around them, as ports. DialogRunner opens one of the
// data dialogs (movement, paper, partial sale, exchange) modally on a bound object and hands
// back its modal result and what it found out; until a dialog exists, or with nothing
// installed, the answer is Annuller. MainWindowState is what the panels need of the main
// window: which persons' items are ticked, the tree's counts, and the movement menu's
// "&Rediger" and "&Slet"; with nothing installed Person 1 is ticked and the rest does nothing.
#include <array>
#include <cstdint>
#include <string>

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
};

// What the dialog is shown on.
struct TDialogRequest {
    TDataDialog Dialog = TDataDialog::ShareMovement;
    TBusinessObj* Obj = nullptr;  // bound with SetBusinessObj(Obj, AssignMode, CompareMode)
    std::uint8_t AssignMode = 0;
    std::int32_t CompareMode = 0;
    std::string Caption;
    TBusinessObjList* Papers = nullptr;  // the paper list the dialog chooses from
    bool EditMode = false;               // an existing movement is edited
    TAktie* NewShare = nullptr;          // the partial sale's new share (not yet in a list)
    double SetupValue = 0;               // the partial sale's set-up value
    // The sale-information dialogs: fAkYdObl's earliest date of the holding (a day number)
    // and main-shareholder mark; fObYdObl's three prices needed.
    double FirstDate = 0;
    bool MainShareholder = false;
    bool Need311297 = false;
    bool Need160692 = false;
    bool Need311290 = false;
    // The dividend dialog: the amounts KI, AI, dividend tax, without tax, then their 25 %
    // parts in the same order, and whether the share is an investment certificate.
    std::array<double, 8> Amounts{};
    bool InvestmentCertificate = false;
    // The master data dialogs' first control: 1 the ISIN, 2 the name, 3 "Noteret", 4
    // "Hovedaktionær" (a share made from a new ISIN starts at its name).
    int InitialFocus = 1;
};

// What the dialog reports when it closes.
struct TDialogReport {
    int ModalResult = mrCancel;
    std::string ChosenIsin;        // the paper chosen for a new movement
    bool IsModified = false;       // the bound object was changed
    bool RecalcInterest = false;   // a bond movement's nominal amount or trade time changed
    bool InterestChanged = false;  // a bond's rate, crediting period or due date changed
    // The dividend dialog's eight amounts (those it was given after Annuller).
    std::array<double, 8> Amounts{};
};

class DialogRunner {
  public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally; may raise what the dialog raised.
    virtual TDialogReport Run(const TDialogRequest& request) = 0;
};

// Through the installed runner; Annuller when none is installed.
TDialogReport RunDialog(const TDialogRequest& request);

// What the panels need of the main window, declared below the shell that implements it.
using app::MainWindowState;
using app::Person1Checked;
using app::Person2Checked;
using app::SetMovementEditEnabled;
using app::UpdateNodeCounts;

}  // namespace lyro::holdings
