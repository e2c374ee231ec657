// The main window's calculation and output commands.
#include "app/core/calccommands.h"

#include <filesystem>
#include <optional>

#include "app/core/constants.h"
#include "app/core/fieldchecks.h"
#include "app/core/messages.h"
#include "app/core/resultwindows.h"
#include "app/core/startup.h"
#include "bridge/calcerror.h"
#include "bridge/calldll.h"
#include "bridge/pricedb.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/results.h"
#include "domain/runcontext.h"
#include "store/settings/appfolders.h"
#include "store/util/edition.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

constexpr const char* kBusyText = "Beregner...";
constexpr const char* kEntryPricesRequired =
    "Aktier - indgangsværdier (kurser) (skal udfyldes først!)";
constexpr const char* kPricesStillMissing = "Flere kurser mangler at blive udfyldt.";
// The help context of the price library's download dialog.
constexpr std::int32_t kDownloadHelpContext = 1058;
// The field groups the gain commands check and warn about.
const std::vector<std::uint8_t> kCustomerGroups = {0, 1, 2};

// The hourglass for the lifetime of the object.
class HostHourglass {
  public:
    explicit HostHourglass(CalcCommandsHost& host) : host_(host) { host_.SetHourglass(true); }
    ~HostHourglass() { host_.SetHourglass(false); }
    // A copy would switch the hourglass off a second time when it is destroyed, so copying is
    // barred.
    HostHourglass(const HostHourglass&) = delete;
    HostHourglass& operator=(const HostHourglass&) = delete;

  private:
    CalcCommandsHost& host_;
};

// The hourglass and the busy window "Beregner..." for the lifetime of the object.
class BusyWindow {
  public:
    // The hourglass member is built before this body runs and destroyed after the destructor body,
    // so the cursor is set before the busy window appears and reset after it is hidden. If
    // ShowBusy throws, the hourglass is still switched off.
    explicit BusyWindow(CalcCommandsHost& host) : host_(host), hourglass_(host) {
        host_.ShowBusy(kBusyText);
    }
    ~BusyWindow() { host_.HideBusy(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

  private:
    CalcCommandsHost& host_;
    HostHourglass hourglass_;
};

// The user's answer is dropped, so passing other buttons changes what is displayed but not what
// the caller does next.
void ShowCalcError(const std::string& text, TMsgDlgButtons buttons = mbOK) {
    ShowMessageDlgCentered(text, mtError, buttons);
}

std::string GainsCaption(const char* papers) {
    return std::string("Avanceoversigt for ") + papers + " i året " + std::to_string(kIncomeYear);
}

// Binds a results window of the kind to the object, captions it and shows it; its modal
// result (0 without a factory: no window).
int ShowResult(TBusinessObj& bound, ResultKind kind, const std::string& caption,
               bool* recalculate = nullptr) {
    // Without a factory the function leaves before touching recalculate, so callers have to
    // initialise that flag themselves.
    ResultWindowFactory* factory = InstalledResultWindows();
    if (!factory) return 0;
    const std::unique_ptr<ResultWindow> window = factory->MakeResult(bound, kind);
    window->SetCaption(caption);
    // Blocks until the user closes the window. The recalculate flag has to be read afterwards and
    // before the return, which destroys the window.
    const int result = window->ShowModal();
    if (recalculate) *recalculate = window->Recalculate();
    return result;
}

// The person whose share limits the entry-price window shows: person 2 only for a cohabiting
// customer with person 2 selected.
int EntryPricesPerson(const TKunde& kunde) {
    // The result is an index from 0. Civilstand 2 with PersonValgt 1 gives 1, while Civilstand 0
    // with PersonValgt 1 gives 0.
    return kunde.Civilstand == 2 && kunde.PersonValgt == 1 ? 1 : 0;
}

}  // namespace

// --- The program's calculation ---

std::unique_ptr<CalculationScope> TCallDllCalculation::KeepShareTransfers() {
    // Wraps the library's own scope object in the general CalculationScope type, so the commands
    // can hold it without knowing TCallDll. The transfers are kept for as long as the caller holds
    // the returned pointer; without an installed library that pointer is null and nothing is kept.
    struct Kept final : CalculationScope {
        explicit Kept(TCallDll& dll) : Transfers(dll) {}
        TCallDll::KeepShareTransfers Transfers;
    };
    TCallDll* dll = InstalledPort<TCallDll>();
    return dll ? std::make_unique<Kept>(*dll) : nullptr;
}

int TCallDllCalculation::LimitCheck(TKunde& kunde) {
    TCallDll* dll = InstalledPort<TCallDll>();
    // The commands compare the answer with 1 alone, which they treat as prices missing. The 0
    // given without a library therefore lets them carry on.
    return dll ? RunGranseKontrol(*dll, kunde) : 0;
}

void TCallDllCalculation::ShareGains(TKunde& kunde) {
    // Without a library this does nothing and throws nothing, so CalculateShareGains still returns
    // true and the results window opens on the figures already there.
    if (TCallDll* dll = InstalledPort<TCallDll>()) dll->BeregnAvanceAktie(kunde, true);
}

void TCallDllCalculation::BondGains(TKunde& kunde) {
    if (TCallDll* dll = InstalledPort<TCallDll>()) dll->BeregnAvanceObligation(kunde, true, false);
}

void TCallDllCalculation::SimulatedSale(TKunde& kunde, int shareIndex) {
    if (TCallDll* dll = InstalledPort<TCallDll>()) dll->BeregnSimAvance(kunde, shareIndex);
}

// Unlike the other calculations here, this one does not ask for the library port: the customer
// object does the work itself.
void TCallDllCalculation::AnnualAll(TKunde& kunde, bool shares) {
    if (shares)
        kunde.BeregnAarlAktieAlle();
    else
        kunde.BeregnAarlObligationAlle();
}

void TCallDllCalculation::ReportError(const std::exception& error) {
    ReportCalcError(error);
}

// --- Gains ---

bool TMainCalcCommands::PrepareGains(TKunde& kunde) {
    // The dates are cleared before anything can refuse, so they stay 0 even when the commit or the
    // validation below stops the command.
    kunde.BeregnFraDato = 0;
    kunde.BeregnTilDato = 0;
    // With no panel open there is nothing to commit and the call is skipped. An open panel is
    // committed before the validation, so that the check runs on the customer after the edits are
    // handed over.
    if (host_.CurrentPanelKind() != PanelKind::None && !host_.CommitPanel(false, false))
        return false;
    int errorField = -1;
    // A validation failure stops the command, whereas the warnings collected next have no result
    // that is looked at and cannot stop it.
    if (!ValidateFieldGroups(kunde, kCustomerGroups, 1, 0, false, errorField)) return false;
    CollectFieldWarnings(kunde, kCustomerGroups, 1, 0, false);
    return true;
}

// Turns an exception into a reported error plus false, so callers need no handler of their own and
// know not to open the results window.
bool TMainCalcCommands::CalculateShareGains(TKunde& kunde) {
    try {
        calc_.ShareGains(kunde);
        return true;
    } catch (const std::exception& e) {
        calc_.ReportError(e);
        return false;
    }
}

void TMainCalcCommands::ShowShareGains(TKunde& kunde) {
    ShowResult(*kunde.AktieList, ResultKind::ShareGains, GainsCaption("aktier"));
}

void TMainCalcCommands::ComputeShareGains(TKunde& kunde) {
    if (CalculateShareGains(kunde)) ShowShareGains(kunde);
}

void TMainCalcCommands::ShareGains() {
    RunGains(true);
}

void TMainCalcCommands::BondGains() {
    RunGains(false);
}

// Shared path for both paper kinds. A missing customer or a refused preparation leaves at once
// without the tree update; after that point the update at the end runs whether the gains were
// shown, failed or had no sales to work on.
void TMainCalcCommands::RunGains(bool shares) {
    TKunde* kunde = host_.Kunde();
    if (!kunde || !PrepareGains(*kunde)) return;
    // Tested before the hourglass and the calculation, so a person without sales gets an
    // explanation instead of an empty results window.
    if (!(shares ? kunde->HasAktieAvance() : kunde->HasObligationAvance())) {
        ShowCalcError(
            std::string("Der findes ingen ") + (shares ? "aktier" : "obligationer") +
            " med salg for den valgte person. Derfor kan avanceberegningen ikke udføres.");
    } else {
        const HostHourglass hourglass(host_);
        if (shares)
            ShareGainsAfterLimitCheck(*kunde);
        else
            ComputeBondGains(*kunde);
    }
    host_.TreeViewChanging();
}

// The optional carries three outcomes out of the inner block. Empty means LimitCheck returned 1
// and the gains were not tried; false means they failed and the error is already reported; true
// means they can be shown. Only the empty case goes on to ask for entry prices.
void TMainCalcCommands::ShareGainsAfterLimitCheck(TKunde& kunde) {
    std::optional<bool> computed;  // whether the gains were computed; none: prices missing
    {
        // The limit check and the gains right after it send the same shares: built once for
        // both. The result window comes after, the entry-price window between calls a new check.
        const std::unique_ptr<CalculationScope> kept = calc_.KeepShareTransfers();
        if (calc_.LimitCheck(kunde) != 1) computed = CalculateShareGains(kunde);
    }
    if (computed) {
        if (*computed) ShowShareGains(kunde);
        return;
    }
    int result = 0;
    // False from ShowEntryPrices means no window could be offered, and its explanation, if there
    // is one, has already been shown. Closing the window with anything but OK also ends the
    // command without a calculation.
    if (!ShowEntryPrices(kEntryPricesRequired, 0, true, result) || result != mrOk) return;
    // The entered prices need a fresh check. If it still returns 1 the command stops with a
    // message; the user is not sent back to the price window.
    if (calc_.LimitCheck(kunde) == 1)
        ShowCalcError(kPricesStillMissing);
    else
        ComputeShareGains(kunde);
}

void TMainCalcCommands::ComputeBondGains(TKunde& kunde) {
    int errorField = -1;
    // Checks the bond list itself, in addition to the customer groups already validated by
    // PrepareGains. A failure here opens no results window, unlike a failure in the calculation
    // below.
    if (!ValidateFieldGroups(*kunde.ObligationList, {1, 2}, 1, 0, false, errorField)) return;
    try {
        calc_.BondGains(kunde);
    } catch (const std::exception& e) {
        calc_.ReportError(e);
    }
    // Shown also after a failure: the figures as they were.
    ShowResult(*kunde.ObligationList, ResultKind::BondGains, GainsCaption("obligationer"));
}

// --- The sale simulation ---

void TMainCalcCommands::Simulation() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    {
        const HostHourglass hourglass(host_);
        // The second check runs only if the price window was actually shown. When it could not be,
        // showMessage is false, so the simulation continues without a word.
        if (calc_.LimitCheck(*kunde) == 1) {
            int result = 0;
            if (ShowEntryPrices(kEntryPricesRequired, 1, false, result) &&
                calc_.LimitCheck(*kunde) == 1)
                // The simulation goes on whatever the answer.
                ShowCalcError(kPricesStillMissing, mbOKCancel);
        }
        ResultWindowFactory* factory = InstalledResultWindows();
        const std::unique_ptr<SimulationDialog> dialog =
            factory ? factory->MakeSimulation(*kunde->AktieList, "Simulation efter avance")
                    : nullptr;
        // Starting at mrNy makes the loop open the dialog at least once. Without a factory there
        // is no dialog, and mrCancel skips the loop so that the pointer is not used.
        int result = dialog ? mrNy : mrCancel;
        // One dialog object serves all rounds. OK in it runs a simulation and shows the result;
        // mrNy, from either window, opens the dialog again; any other answer ends the loop.
        while (result == mrNy) {
            result = dialog->ShowModal();
            // The continue goes back to the loop condition, so mrNy shows the dialog again and a
            // cancel leaves the loop.
            if (result != mrOk) continue;
            try {
                calc_.SimulatedSale(*kunde,
                                    TKunde::IndexOfIsin(*kunde->AktieList, dialog->ChosenIsin()));
            } catch (const std::exception& e) {
                calc_.ReportError(e);
                // The window names the share just chosen: a failed run shows no figures
                // rather than those of the simulation before.
                kunde->GetSimAvance().Clear();
            }
            // Bound after the computation: it replaces the customer's simulation result.
            bool recalculate = false;
            result = ShowResult(kunde->GetSimAvance(), ResultKind::Simulation,
                                "Avancesimulation - " + dialog->Title(), &recalculate);
            // A recalculation request overrides the button that closed the window: closing with
            // mrOk and the flag set becomes mrNy, and the user is back at the choice of share.
            if (recalculate) result = mrNy;
        }
    }
    host_.TreeViewChanging();
}

// --- Entry prices ---

bool TMainCalcCommands::ShowEntryPrices(const std::string& title, int mode, bool showMessage,
                                        int& modalResult) {
    // The return value tells whether a window was offered, not what the user answered; the answer
    // goes to modalResult. That is left untouched when false is returned, which is why callers set
    // it to 0 first.
    TKunde* kunde = host_.Kunde();
    if (!kunde) return false;
    std::string message;
    TAktieGranserPerson& limits = kunde->GetGraenser();
    // The index is compared with the number of limit sets before use: person 1 with a single set
    // gives 1 >= 1, so no window is opened.
    const int person = EntryPricesPerson(*kunde);
    // A person without limits of its own has no window (never an index error).
    if (!kunde->IndgangsvaerdierRelevante(message, mode != 0) ||
        person >= limits.AktieGraenseAllCount()) {
        // Some callers want silence, and a person without limits may leave no text, so an empty
        // error box is avoided.
        if (showMessage && !message.empty()) ShowCalcError(message);
        return false;
    }
    modalResult = ShowResult(*limits.GetAktieGraenseAll(person), ResultKind::EntryPrices, title);
    return true;
}

void TMainCalcCommands::EditEntryPrices() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    if (host_.CurrentPanelKind() != PanelKind::None && !host_.CommitPanel(false, true)) return;
    // With no share or only one for the person, the command explains itself and stops before
    // running the limit check.
    if (kunde->AktieCountForPerson(kunde->PersonValgt) <= 1) {
        ShowCalcError(
            "Indgangsværdier er ikke relevante for den valgte person, idet antallet af aktier "
            "(før 31/12 2005) er 0 eller 1 (for lavt).");
        return;
    }
    // The limit check that follows is run before the limits are looked at, and its answer is
    // ignored: what decides between window and warning is whether the person has any limit entries
    // afterwards.
    const HostHourglass hourglass(host_);
    (void)calc_.LimitCheck(*kunde);
    // A married couple's limits are person 1's.
    const int person = kunde->Civilstand == 0 ? 0 : kunde->PersonValgt;
    const TAktieGranserPerson& limits = kunde->GetGraenser();
    if (person < limits.AktieGraenseAllCount() &&
        limits.GetAktieGraenseAll(person)->AktieGranserCount() > 0) {
        int result = 0;
        // The modal result is not used, since no calculation follows from this command. Mode 2
        // acts like mode 1 in ShowEntryPrices, which only tells zero from non-zero.
        ShowEntryPrices("Aktier - indgangsværdier (kurser)", 2, true, result);
    } else {
        ShowMessageDlgCentered(
            "Der er ikke beregnet ekstra kurser for den valgte person. Dette kan skyldes, at "
            "personen ikke har nogle noterede aktier eller at disse mangler bevægelser for køb "
            "og evt. salg.",
            mtWarning, mbOK);
    }
}

void TMainCalcCommands::EntryPricesCommand() {
    // Checked here as well as in EditEntryPrices, so that without a customer the tree update is
    // skipped too. With one, the update runs even if the editing stopped early.
    if (!host_.Kunde()) return;
    EditEntryPrices();
    host_.TreeViewChanging();
}

// --- Annual data, printing, export, rows ---

void TMainCalcCommands::Recalculate() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    // Only an open annual panel is committed, and a refusal cancels the recalculation. Other
    // panels are left as they are.
    if (host_.CurrentPanelKind() == PanelKind::Annual && !host_.CommitPanel(false, true)) return;
    {
        const BusyWindow busy(host_);
        // Read once, so the calculation and the refresh concern the same node. On nodes other than
        // the two annual ones nothing is calculated and the panel is just refreshed.
        const TreeNodeKind node = host_.CurrentNodeKind();
        if (node == TreeNodeKind::SharesAnnual) calc_.AnnualAll(*kunde, true);
        if (node == TreeNodeKind::BondsAnnual) calc_.AnnualAll(*kunde, false);
        host_.RefreshPanel(node);
    }
    host_.TreeViewChanging();
}

void TMainCalcCommands::Print() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    if (host_.CurrentPanelKind() != PanelKind::None && !host_.CommitPanel(false, true)) return;
    {
        const HostHourglass hourglass(host_);
        int errorField = -1;
        // Only group 1 can block printing, while warnings are gathered for all the customer
        // groups. A failed check skips the dialog but not the person and tree updates at the end.
        if (ValidateFieldGroups(*kunde, {1}, 1, 0, false, errorField)) {
            CollectFieldWarnings(*kunde, kCustomerGroups, 1, 0, false);
            std::uint8_t person = 0;
            {
                // The inner block closes the busy window before the print dialog opens. Pending
                // events are handled before the person is read, so a click still waiting in the
                // queue can count.
                const BusyWindow busy(host_);
                host_.ProcessPendingEvents();
                person = host_.Person1Down() ? 0 : 1;
            }
            host_.RunPrintDialog(*kunde, person);
        }
    }
    // The dialog may have changed the customer's person.
    kunde->SetPersonValgt(host_.Person1Down() ? 0 : 1);
    host_.TreeViewChanging();
}

void TMainCalcCommands::ExportToExcel() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    const HostHourglass hourglass(host_);
    // The trades nodes export the same list as their parent nodes; only the annual nodes use the
    // other export. No panel is committed first, in contrast to Print.
    switch (host_.CurrentNodeKind()) {
        case TreeNodeKind::Shares:
        case TreeNodeKind::SharesTrades:
            host_.ExportMovements(*kunde->AktieList);
            break;
        case TreeNodeKind::Bonds:
        case TreeNodeKind::BondsTrades:
            host_.ExportMovements(*kunde->ObligationList);
            break;
        case TreeNodeKind::SharesAnnual:
            host_.ExportAnnualData(*kunde->AktieList);
            break;
        case TreeNodeKind::BondsAnnual:
            host_.ExportAnnualData(*kunde->ObligationList);
            break;
        case TreeNodeKind::None:
        case TreeNodeKind::Customer:
            break;
    }
}

void TMainCalcCommands::ExpandAllRows(bool expanded) {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    {
        const BusyWindow busy(host_);
        const TreeNodeKind node = host_.CurrentNodeKind();
        // The paper kind (1 shares, 2 bonds) and table (0 movements, 1 annual data) of a node.
        int kind = 0, table = 0;
        switch (node) {
            case TreeNodeKind::Shares:
            case TreeNodeKind::SharesTrades:
                kind = 1;
                break;
            case TreeNodeKind::Bonds:
            case TreeNodeKind::BondsTrades:
                kind = 2;
                break;
            case TreeNodeKind::SharesAnnual:
                kind = 1;
                table = 1;
                break;
            case TreeNodeKind::BondsAnnual:
                kind = 2;
                table = 1;
                break;
            case TreeNodeKind::None:
            case TreeNodeKind::Customer:
                break;
        }
        // Kind 0 marks a node without rows to expand. Expanding on the annual shares node calls
        // SetExpandedAlle(1, 1, 1), while the customer node skips the call and only has its panel
        // refreshed.
        if (kind != 0) kunde->SetExpandedAlle(kind, table, expanded ? 1 : 0);
        host_.RefreshPanel(node);
    }
    host_.TreeViewChanging();
}

// --- Persons ---

void TMainCalcCommands::ShowPerson(int person) {
    // The commit comes before the person is switched, while the customer still has the earlier
    // person selected. Its answer is ignored, so a refused commit does not hold back the switch;
    // the customer panel is not committed at all.
    const PanelKind panel = host_.CurrentPanelKind();
    if (panel != PanelKind::None && panel != PanelKind::Customer)
        (void)host_.CommitPanel(false, true);
    host_.SelectPerson(person);
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    // The argument counts persons from 1 and PersonValgt from 0: 2 becomes 1, and any other value
    // becomes 0.
    kunde->SetPersonValgt(person == 2 ? 1 : 0);
    // Must follow SelectPerson, because the node kind is asked for anew and may differ after the
    // switch.
    host_.RefreshPanel(host_.SelectedNodeKind());
    host_.UpdateNodeCounts();
}

// --- The price database ---

void TMainCalcCommands::PricesFromDatabase() {
    TKunde* kunde = host_.Kunde();
    if (!kunde) return;
    if (host_.CurrentPanelKind() != PanelKind::None) (void)host_.CommitPanel(true, false);
    // Every node other than the annual shares node is treated as bonds, both in the question and
    // in the update.
    const bool shares = host_.CurrentNodeKind() == TreeNodeKind::SharesAnnual;
    const std::string question = std::string("Skal kurserne på ") +
                                 (shares ? "aktiernes" : "obligationernes") +
                                 " årlige oplysninger opdateres ud fra databasen?";
    // No and Cancel have the same effect: prices stay as they are and only the tree update
    // follows.
    if (ShowMessageDlgCentered(question, mtConfirmation, mbYesNoCancel) == mrYes) {
        if (shares)
            UpdateShareYearEndPrices(*kunde->AktieList);
        else
            UpdateBondYearEndPrices(*kunde->ObligationList);
    }
    host_.TreeViewChanging();
}

std::string TMainCalcCommands::PriceDbTarget() {
    // An empty, relative or missing path all fall through to the program folder, so the download
    // always gets a target.
    const std::string known = Ctx().PriceDatabasePath();
    // A known database that cannot be seen gives the program folder's: only where a download
    // goes is chosen here.
    if (!known.empty() && std::filesystem::path(known).is_absolute() && ExistFile(known))
        return known;
    return ResolvePath(::lyro::ProgramFolder() + kPriceDbFile);
}

bool TMainCalcCommands::PriceCommandsShown() {
    const std::string library = PriceDbLibraryPath();
    std::error_code ec;
    // The overload with an error code makes a failed file query count as not found instead of
    // throwing, so the commands are simply not shown.
    return !library.empty() && std::filesystem::is_regular_file(library, ec);
}

void TMainCalcCommands::DownloadData() {
    if (host_.CurrentPanelKind() != PanelKind::None) (void)host_.CommitPanel(true, false);
    // Fixed before the dialog opens, so the file looked for afterwards is the one the download was
    // pointed at. The later test asks only whether that file exists, so a database that was there
    // before is reported to the host as well.
    const std::string target = PriceDbTarget();
    ShowDownload(host_.DialogOwner(), target, HelpFile(), kDownloadHelpContext);
    // A database that cannot be seen after the download is not taken up now; nothing is lost.
    if (ExistFile(target)) host_.PriceDbFound(target);
}

}  // namespace lyro::app
