// The main window's menu table with each row's command and rules, the tool buttons, the
// enabling rules and the tool-bar layout.
#include "app/core/mainmenu.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/autoarr.h"
#include "app/core/calccommands.h"
#include "app/core/commandprovider.h"
#include "app/core/constants.h"
#include "app/core/customertree.h"
#include "app/core/maincommands.h"
#include "app/core/messages.h"
#include "app/core/setup.h"
#include "app/core/startup.h"
#include "app/core/subgroupeditor.h"
#include "app/core/support.h"
#include "app/core/transfer.h"
#include "bridge/avancexml.h"
#include "bridge/calldll.h"
#include "bridge/dlltest.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/userinteraction.h"
#include "store/util/edition.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

using K = MenuEntryKind;
using E = EnableRule;
using S = ShowRule;
using H = MainCommandHost;

// Gives a menu's heading row. An empty parent makes it a top-level menu; with a parent it becomes
// a submenu, as "mmiAktier" under "mmiRediger". The rows below refer to it by name, so a renamed
// menu needs its rows' parent changed too.
MenuEntry Menu(const char* name, const char* caption, int help, const char* parent = "") {
    MenuEntry e;
    e.Kind = K::Menu;
    e.Name = name;
    e.Parent = parent;
    e.Caption = caption;
    e.HelpContext = help;
    return e;
}
// Leaves Kind at its default, unlike Menu and Sep. The caption is a std::string because some
// captions are put together at run time. Hidden rows stay in the table, and so in the rules, but
// UnsuppliedRows passes over them.
MenuEntry Item(const char* parent, const char* name, const std::string& caption,
               const char* key = "", int help = 0, bool hidden = false) {
    MenuEntry e;
    e.Name = name;
    e.Parent = parent;
    e.Caption = caption;
    e.Shortcut = key;
    e.HelpContext = help;
    e.Hidden = hidden;
    return e;
}
// A separator needs a name only when a rule is to act on it, as with "mmiKursSeparator";
// ApplyRules skips nameless rows.
MenuEntry Sep(const char* parent, const char* name = "") {
    MenuEntry e;
    e.Kind = K::Separator;
    e.Name = name;
    e.Parent = parent;
    return e;
}
// An entry with its command and rules.
MenuEntry With(MenuEntry e, MainCommand run, E enable = E::Free, S show = S::Always) {
    e.Run = std::move(run);
    e.Enable = enable;
    e.Show = show;
    return e;
}
// For rows without a command of their own, such as menus and named separators. It replaces both
// rules, so a show rule left out becomes Always.
MenuEntry Rules(MenuEntry e, E enable, S show = S::Always) {
    e.Enable = enable;
    e.Show = show;
    return e;
}

// The command of another part: the installed provider runs it on the host, nothing without
// one.
MainCommand Provided(CommandKey key) {
    // Only the key is captured, so the provider is looked for when the command runs and not when
    // the table is built.
    return [key](H& h) { RunProvidedCommand(key, h); };
}
// Supplied records the key beside the command, since a key inside the closure cannot be read back;
// UnsuppliedRows needs it to find rows that nobody serves.
MenuEntry ProvidedItem(MenuEntry e, CommandKey key, E enable = E::Free, S show = S::Always) {
    e.Provided = true;
    e.Supplied = key;
    return With(std::move(e), Provided(key), enable, show);
}
// A row the panel's choice decides.
MenuEntry Switched(MenuEntry e, PanelSwitch s) {
    e.Switch = s;
    return e;
}
// A provided command that the window does by itself when nobody provides it.
MainCommand ProvidedOr(CommandKey key, MainCommand own) {
    return [key, own = std::move(own)](H& h) {
        // The result tells whether a provider took the command; only a false one starts the
        // window's own version, so the two do not both run.
        if (!RunProvidedCommand(key, h)) own(h);
    };
}
// A calculation or output command; a failure that reaches here goes to the application's
// handler.
MainCommand CalcCommand(void (*run)(TMainCalcCommands&)) {
    // Takes a plain function pointer, so the lambdas passed in the tables must capture nothing; a
    // page or person number is written into the lambda itself.
    return [run](H& h) {
        try {
            run(h.Calc());
        } catch (const std::exception& e) {
            h.ReportUncaught(e);
        }
    };
}
MainCommand Help(const char* name) {
    // The topic is looked up once, while the table is built. A name missing from HelpTopicOf would
    // give topic 0.
    return [topic = HelpTopicOf(name)](H& h) { h.ShowHelp(topic); };
}
MainCommand Node(TreeNodeKind node) {
    return [node](H& h) { h.GoToNode(node); };
}

std::string TaxCaption(const char* text) {
    return std::string(text) + kTaxProgramName + " " + kIncomeYearText;
}

// --- The commands that are more than one call ---

void EditSubgroups(H& h) {
    SubgroupEditor* editor = InstalledSubgroupEditor();
    TKunde* kunde = h.Core().Kunde();
    // The commit stands last in the condition, so the panel is left alone when there is no
    // customer or no editor to go on with. A refused commit keeps the editor closed, because it
    // would otherwise work on a customer without the latest edits.
    if (kunde && editor && h.CommitPanel(false, true)) editor->EditSubgroups(*kunde);
}

void TransferCommand(H& h) {
    // The panel's edits must be in the customer before the transfer reads or changes it; a refused
    // commit ends the command.
    if (h.CommitPanel(false, true))
        TransferFromEarlierYear(h.Setup(), h.Core().CustomerFiles(), h.Transfer(),
                                h.Core().Kunde());
}

void ShowFileVersions(H& h) {
    // The provider shows the list in the log window first.
    RunProvidedCommand(CommandKey::FileVersions, h);
    ShowMessageDlgCentered(FileVersionsText(), mtInformation, mbOK);
}

// "Reset fil": the library's text log in the current folder emptied.
void EmptyTextLog(H&) {
    // The error_code forms do not throw on a file system error. A missing log is not created
    // either, since resize_file runs only on one that exists.
    std::error_code error;
    // A log that cannot be seen is not emptied: it is only a log.
    if (std::filesystem::exists(kTextCallLogFile, error))
        std::filesystem::resize_file(kTextCallLogFile, 0, error);
}

// Names the XML after the customer file: "1234.5D1" gives "1234" and then "1234.xml", handed on
// without a folder. A customer not yet saved has no file name, and nothing is written.
void CustomerToXml(H& h) {
    TKunde* kunde = h.Core().Kunde();
    if (!kunde) return;
    const std::string file = CopyBefore(FileNamePart(h.Setup().GetCustomerFileName()), ".");
    if (!file.empty()) SaveAvanceXml(*kunde, file + ".xml");
}

// The window's own version, used through ProvidedOr when no provider takes the key. Without an
// installed library it does nothing.
void FreeLibraryGlobals(H&) {
    if (TCallDll* dll = InstalledPort<TCallDll>()) dll->Api().FreeGlobals(3);
}

void TestTransfer(H& h) {
    TKunde* kunde = h.Core().Kunde();
    TCallDll* dll = InstalledPort<TCallDll>();
    // Both are needed, so the command silently does nothing without a customer or a library. An
    // exception from the test is reported here and does not reach the caller.
    if (!kunde || !dll) return;
    try {
        dll->TestOverfoersel(*kunde);
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
    }
}

// The menu "Fil" with its rows.
std::vector<MenuEntry> FileMenu() {
    // A single row marks the place of the recent files between the last separator and "Afslut". It
    // is filled in by hand because none of the builders sets this kind.
    MenuEntry recent;
    recent.Kind = K::RecentFiles;
    recent.Name = "mmiRecentFiles";
    recent.Parent = "mmiFile";
    return {
        Menu("mmiFile", "&Fil", 1027),
        With(
            Item("mmiFile", "mmiNew", "&Ny", "Ctrl+N", 1381), [](H& h) { h.Core().NewCustomer(); },
            E::Free, S::StandAlone),
        With(
            Item("mmiFile", "mmiOpen", "&Åbn...", "Ctrl+O", 1058),
            [](H& h) { h.Core().OpenCommand(""); }, E::Free, S::StandAlone),
        With(
            Item("mmiFile", "mmiClose", "Lu&k", "F4", 1369), [](H& h) { h.Core().CloseCommand(); },
            E::Customer, S::StandAlone),
        Sep("mmiFile"),
        With(
            Item("mmiFile", "mmiSave", "&Gem", "Ctrl+G", 1343),
            [](H& h) { h.Core().SaveCustomerCommand(false); }, E::Customer, S::StandAlone),
        With(
            Item("mmiFile", "mmiSaveAs", "G&em som...", "", 1344),
            [](H& h) { h.Core().SaveCustomerCommand(true); }, E::Customer, S::StandAlone),
        Sep("mmiFile"),
        With(Item("mmiFile", "mmiPrint", "&Udskriv...", "Ctrl+P", 1024),
             CalcCommand([](TMainCalcCommands& c) { c.Print(); }), E::Customer),
        Sep("mmiFile"),
        With(Item("mmiFile", "Definerprinthoved1", "&Toptekster", "Ctrl+T", 4500),
             [](H& h) { h.EditPageTexts(true); }),
        With(Item("mmiFile", "Definerprintfod1", "&Bundtekster", "Ctrl+B", 4550),
             [](H& h) { h.EditPageTexts(false); }),
        With(Item("mmiFile", "mmiPrinterSetup", "&Printervalg...", "", 1025),
             ProvidedOr(CommandKey::PrinterSetup, [](H& h) { h.PrinterSetup(); })),
        ProvidedItem(Item("mmiFile", "mmiPrintPreview", "&Vis udskrift...", "", 0, true),
                     CommandKey::PrintPreview),
        Sep("mmiFile"),
        recent,
        With(Item("mmiFile", "mmiExit", "&Afslut", "", 1311), [](H& h) { h.CloseWindow(); }),
    };
}

// The menu "Redigér" with its rows and its menus "Aktier" and "Obligationer".
std::vector<MenuEntry> EditMenu() {
    // Insert, edit, delete and price fetch carry a PanelSwitch, so the choice of tree node decides
    // them. The two submenus stand after the rows of "Redigér" itself, each heading followed by
    // its own rows. Most rows are Free and rely on the menu's Customer rule.
    return {
        Rules(Menu("mmiRediger", "&Redigér", 1030), E::Customer),
        Switched(With(Item("mmiRediger", "mmiBevInsert", "&Indsæt", "Ctrl+I", 1352),
                      [](H& h) { h.InsertMovement(); }),
                 PanelSwitch::Insert),
        Switched(With(Item("mmiRediger", "mmiBevRediger", "&Rediger", "Ctrl+R", 1386),
                      [](H& h) { h.EditMovement(); }),
                 PanelSwitch::EditDelete),
        Switched(With(Item("mmiRediger", "mmiBevSlet", "&Slet", "Ctrl+D", 1393),
                      [](H& h) { h.DeleteMovement(); }),
                 PanelSwitch::EditDelete),
        Sep("mmiRediger"),
        With(Item("mmiRediger", "mmiRetKunde1", "&Ret kundestamdata", "F5", 1011),
             Node(TreeNodeKind::Customer), E::Customer, S::StandAlone),
        ProvidedItem(Item("mmiRediger", "mmiVurderingsprincip", "&Vurderingsprincip"),
                     CommandKey::ValuationPrinciple),
        Sep("mmiRediger"),
        // Off without a customer, on with one: no node's choice switches it on again.
        With(Item("mmiRediger", "mmiKursAarlig", "&Download data"),
             CalcCommand([](TMainCalcCommands& c) { c.DownloadData(); }), E::Customer,
             S::PriceLibrary),
        Switched(With(Item("mmiRediger", "mmiKursOpdatFraDB", "Hent &kurser fra database"),
                      CalcCommand([](TMainCalcCommands& c) { c.PricesFromDatabase(); }),
                      E::PriceFetch, S::PriceLibrary),
                 PanelSwitch::PriceFetch),
        Rules(Sep("mmiRediger", "mmiKursSeparator"), E::Free, S::PriceLibrary),
        Menu("mmiAktier", "&Aktier", 1014, "mmiRediger"),
        With(Item("mmiAktier", "mmiAktierKS", "&Køb og salg", "", 1362),
             Node(TreeNodeKind::SharesTrades)),
        With(Item("mmiAktier", "mmiAktierAaropl", "Årlige &oplysninger", "", 1413),
             Node(TreeNodeKind::SharesAnnual)),
        With(Item("mmiAktier", "mmiAktieEkstrakurser", "Indgang&sværdier (kurser)", "", 1459),
             TableCommandOf(TableCommand::EntryPrices)),
        Menu("mmiObligationer", "&Obligationer", 1015, "mmiRediger"),
        With(Item("mmiObligationer", "mmiOblKS", "&Køb og salg", "", 1365),
             Node(TreeNodeKind::BondsTrades)),
        With(Item("mmiObligationer", "mmiOblAaropl", "Årlige &oplysninger", "", 1416),
             Node(TreeNodeKind::BondsAnnual)),
    };
}

// The menu "Vis" with its rows.
std::vector<MenuEntry> ViewMenu() {
    // Both rows are Free, so it is the menu's own Customer rule that closes them off without a
    // customer. They share TableCommandOf with other callers of these commands.
    return {
        Rules(Menu("Vis1", "&Vis", 1055), E::Customer),
        With(Item("Vis1", "mmiPerson1", "Person 1", "Ctrl+1"),
             TableCommandOf(TableCommand::Person1)),
        With(Item("Vis1", "mmiPerson2", "Person 2", "Ctrl+2"),
             TableCommandOf(TableCommand::Person2)),
    };
}

// The menu "Beregning" with its rows and its menu "Avance aktier".
std::vector<MenuEntry> CalculationMenu() {
    // "Genberegn" has no enabling rule of its own: the panel's switch alone decides it, while the
    // menu above it follows the customer.
    return {
        Rules(Menu("mmiBeregning", "&Beregning", 1017), E::Customer),
        Switched(With(Item("mmiBeregning", "mmiGenberegn", "&Genberegn", "F9"),
                      CalcCommand([](TMainCalcCommands& c) { c.Recalculate(); })),
                 PanelSwitch::Recalculate),
        Sep("mmiBeregning"),
        Menu("mmiAvanceAktier", "Avance a&ktier", 1018, "mmiBeregning"),
        // The notice first; its link runs the entry-prices command.
        With(Item("mmiAvanceAktier", "mmiIndgangsvrdierkurser1", "&Indgangsværdier (kurser)", "",
                  1459),
             [](H& h) { h.ShowEntryValuesNotice(); }),
        // One key belongs to one command: Ctrl+B is Bundtekster's, so this item has none.
        With(Item("mmiAvanceAktier", "mmiAvanceaktier1", "Avance&beregning"),
             CalcCommand([](TMainCalcCommands& c) { c.ShareGains(); })),
        With(Item("mmiBeregning", "mmiAvanceObl", "Avance ob&ligationer", "Ctrl+L", 1019),
             CalcCommand([](TMainCalcCommands& c) { c.BondGains(); })),
        With(Item("mmiBeregning", "mmiAvanceSimulering", "Avance si&mulering", "Ctrl+M", 1022),
             CalcCommand([](TMainCalcCommands& c) { c.Simulation(); })),
    };
}

// The menu "System" with its rows.
std::vector<MenuEntry> SystemMenu() {
    // This menu is open without a customer, unlike "Redigér" or "Beregning", so a row that needs
    // one, such as "Undergrupper", must carry the Customer rule itself.
    return {
        Menu("mmiSystem", "&System", 1039),
        With(
            Item("mmiSystem", "mmiSystemopstning", "&Systemopsætning...", "", 51300),
            [](H& h) { h.SystemSetup(); }, E::Free, S::StandAlone),
        With(
            Item("mmiSystem", "mmiStihenvisninger", "Sti&henvisninger...", "", 1040),
            [](H& h) { h.EditPaths(); }, E::Free, S::CustomerListMode),
        ProvidedItem(Item("mmiSystem", "mmiProgramplacering", "&Programplacering", "", 0, true),
                     CommandKey::ProgramLocation),
        ProvidedItem(Item("mmiSystem", "mmiFirmaoplysninger", "&Firmaoplysninger", "", 0, true),
                     CommandKey::CompanyDetails),
        ProvidedItem(Item("mmiSystem", "Brugerhndtering1", "&Brugerhåndtering..."),
                     CommandKey::Operators),
        Sep("mmiSystem"),
        With(Item("mmiSystem", "mmiUnderGrp", "&Undergrupper"), EditSubgroups, E::Customer),
        Sep("mmiSystem"),
        ProvidedItem(Item("mmiSystem", "Visregistreringsdatabase1", "Vis &registreringsdatabase"),
                     CommandKey::RegistryView),
        With(Item("mmiSystem", "FejlrapportMenu", "&Fejlrapport...", "", 1340),
             ProvidedOr(CommandKey::FaultReport, [](H& h) { h.ErrorReport(); })),
    };
}

// The menu "Datahåndtering" with its rows.
std::vector<MenuEntry> DataMenu() {
    // "Løbenummer" asks for a set customer file instead of a loaded customer, as a new customer
    // that was not saved has no file yet.
    return {
        Rules(Menu("mmiDatahndtering", "&Datahåndtering", 1053), E::Customer),
        With(
            Item("mmiDatahndtering", "mmiLoebeNr", "&Løbenummer", "", 1062),
            [](H& h) { h.RunNumbers(); }, E::CustomerFile, S::StandAlone),
        Sep("mmiDatahndtering"),
        With(Item("mmiDatahndtering", "mmiOverfoer", "Overfør &data fra tidligere år", "", 10100),
             TransferCommand, E::Customer),
        ProvidedItem(Item("mmiDatahndtering", "mmiTidligere", "Placering af tidligere års filer...",
                          "", 0, true),
                     CommandKey::EarlierYearFiles),
    };
}

// The portal's menu, captioned with the web address, with its rows.
std::vector<MenuEntry> PortalMenu() {
    const std::string web = WebAddress();
    // Menu takes a plain character pointer, so the address held in a std::string is put in
    // afterwards. The menu shows when there is an address or a portal host, and each row below
    // when its own one is there.
    MenuEntry portal = Menu("mmiPortal", "", 0);
    portal.Caption = web;
    return {
        Rules(portal, E::Free, S::WebAddressOrPortalHost),
        With(
            Item("mmiPortal", "mmiWebPage", web), [](H&) { OpenUrl(WebAddress()); }, E::Free,
            S::WebAddress),
        With(
            Item("mmiPortal", "mmiTavlundSoeg", "Tavlund Søg..."), [](H& h) { h.PortalSearch(); },
            E::Free, S::PortalHost),
    };
}

// The menu "Hjælp" with its rows.
std::vector<MenuEntry> HelpMenu() {
    // These three captions are also given by RunTimeCaptions; a changed text must be changed in
    // both places.
    const std::string helpContents = std::string("&Hjælp til ") + kApplicationTitle;
    const std::string hlpSkat = TaxCaption("Overførsel af &data til ");
    const std::string skatBem = TaxCaption("&Begrænsninger vedr. overførsler til ");
    return {
        Menu("mmiHelp", "&Hjælp", 1029),
        With(Item("mmiHelp", "mmiHelpContents", helpContents, "", 5000), Help("mmiHelpContents")),
        With(Item("mmiHelp", "mmiSupport", "&Support", "", 1397), Help("mmiSupport")),
        With(Item("mmiHelp", "mmiHlpSkat", hlpSkat, "", 53210), Help("mmiHlpSkat")),
        With(Item("mmiHelp", "mmiSidstenyt", "Sidste &nyt", "", 1450), Help("mmiSidstenyt")),
        Sep("mmiHelp"),
        With(
            Item("mmiHelp", "mmiOverfrslertilLYSkat", skatBem),
            [](H& h) { h.ShowTransferNotice(); }, E::Free, S::Integrated),
        ProvidedItem(Item("mmiHelp", "Hjlptilaktietyper1", "Hjælp til &aktietyper"),
                     CommandKey::ShareTypesHelp),
        Rules(Sep("mmiHelp", "mmiSkatBemSeparator"), E::Free, S::Integrated),
        With(Item("mmiHelp", "mmiHelpFAQ", "&FAQ", "", 1001), Help("mmiHelpFAQ")),
        With(Item("mmiHelp", "Kontaktsupport1", "&Kontakt support"),
             [](H&) { OpenUrl("mailto:" + SupportMail()); }),
        Sep("mmiHelp"),
        ProvidedItem(Item("mmiHelp", "mmiSysteminformation", "S&ysteminformation", "", 1047),
                     CommandKey::SystemInformation),
        Sep("mmiHelp"),
        ProvidedItem(Item("mmiHelp", "Tjekversion1", "O&pdateringskontrol"),
                     CommandKey::VersionCheck),
        ProvidedItem(
            Item("mmiHelp", "Versionstjekopstning1", "&Indstillinger for opdateringskontrol"),
            CommandKey::VersionCheckSettings),
        With(Item("mmiHelp", "mmiAbout", "&Om programmet...", "", 1059),
             [](H& h) { h.ShowAbout(); }),
    };
}

// The test run's menu "Tavlund" with its rows.
std::vector<MenuEntry> TestMenu() {
    // The show rule on the heading keeps the whole menu to test mode. Rows with CustomerInTest are
    // also disabled outside it, which matters where a command is reached by name and not through
    // the menu.
    return {
        Rules(Menu("mmiDllkald", "Tav&lund", 0), E::Free, S::TestMode),
        With(Item("mmiDllkald", "Resetfil1", "Reset fil", "", 0, true), EmptyTextLog),
        ProvidedItem(Item("mmiDllkald", "Visfil1", "Vis fil", "", 0, true),
                     CommandKey::TextCallLog),
        ProvidedItem(Item("mmiDllkald", "sbSkatNqtest", "Zira/Nq test"), CommandKey::ZiraNqTest,
                     E::Customer),
        ProvidedItem(Item("mmiDllkald", "sbTestalle", "Test alle"), CommandKey::TestAll,
                     E::CustomerInTest),
        ProvidedItem(Item("mmiDllkald", "sbTestAktieGranserAll", "Se aktiegrænse struktur"),
                     CommandKey::ShareLimitTree, E::CustomerInTest),
        ProvidedItem(Item("mmiDllkald", "Recordsize1", "&Recordsize"), CommandKey::RecordSizes),
        With(Item("mmiDllkald", "Sefilversioner1", "Se &filversioner"), ShowFileVersions),
        With(
            Item("mmiDllkald", "GemXMLfil1", "Gem (reset) XML fil"),
            [](H& h) { h.SaveXmlLog(false); }, E::CustomerInTest),
        With(
            Item("mmiDllkald", "Visxmlfil1", "Vis (reset) XML fil"),
            [](H& h) { h.SaveXmlLog(true); }, E::CustomerInTest),
        With(Item("mmiDllkald", "Kunde2XML1", "Kunde2XML"), CustomerToXml, E::CustomerInTest),
        With(Item("mmiDllkald", "DllFreeGlobals1", "DllFreeGlobals"),
             ProvidedOr(CommandKey::FreeLibraryGlobals, FreeLibraryGlobals)),
        With(Item("mmiDllkald", "est1", "Test"), ProvidedOr(CommandKey::TestTransfer, TestTransfer),
             E::CustomerInTest),
    };
}

// The whole table: the top-level menus in the window's order, each followed by its rows.
std::vector<MenuEntry> RawTable() {
    std::vector<MenuEntry> t;
    // Walks plain function pointers, so a new menu is added by its function's name at the place it
    // shall have in the window. The rows are moved out of each menu's temporary vector.
    for (std::vector<MenuEntry> (*menu)() :
         {FileMenu, EditMenu, ViewMenu, CalculationMenu, SystemMenu, DataMenu, PortalMenu, HelpMenu,
          TestMenu}) {
        std::vector<MenuEntry> rows = menu();
        t.insert(t.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    }
    return t;
}

// The provider's own items, each after the last entry of its menu.
void AddProvidedItems(std::vector<MenuEntry>& table) {
    MainCommandProvider* provider = InstalledPort<MainCommandProvider>();
    if (!provider) return;
    for (MenuEntry e : provider->AddedItems()) {
        // A name already in the table wins over the provider's item, so an added item needs a name
        // of its own. Among the provider's items the first of a name is kept.
        if (FindMenuEntry(table, e.Name)) continue;
        e.Provided = true;
        // Searches from the end for the last row that belongs to the menu or is its heading, so an
        // empty menu works too. With rows mmiFile, mmiNew, mmiRediger and an item for mmiFile, the
        // search stops at mmiNew, index 1; base() is then index 2, and the item goes in before
        // mmiRediger. Further items of that menu follow in the provider's order, as each finds the
        // one before it.
        const auto last = std::find_if(table.rbegin(), table.rend(), [&e](const MenuEntry& x) {
            return x.Parent == e.Parent || x.Name == e.Parent;
        });
        table.insert(last.base(), std::move(e));
    }
}

}  // namespace

bool RuleHolds(EnableRule rule, const CommandContext& c) {
    switch (rule) {
        case E::Free:
            return true;
        case E::Customer:
        // Gives the same answer as Customer; the difference lies in ApplyRules, which writes this
        // rule's answer only when there is no customer.
        case E::OffWithoutCustomer:
            return c.HasCustomer;
        case E::MarriedCustomer:
            return c.HasCustomer && !c.Unmarried;
        case E::CustomerInTest:
            return c.HasCustomer && c.TestMode;
        // All three must hold: a customer, a price database that was found, and an annual node as
        // the current one in the tree.
        case E::PriceFetch:
            return c.HasCustomer && c.PriceDbFound && c.AnnualNodeCurrent;
        case E::CustomerFile:
            return c.CustomerFileSet;
    }
    // Reached only by a value outside the enumeration, which then restricts nothing.
    return true;
}

// Works from the context alone, like the enabling rules, and holds no state; ApplyRules decides
// which of the answers are written and when.
bool RuleHolds(ShowRule rule, const CommandContext& c) {
    switch (rule) {
        case S::Always:
            return true;
        case S::StandAlone:
            return c.StandAlone;
        case S::Integrated:
            return !c.StandAlone;
        case S::CustomerListMode:
            return c.CustomerListMode;
        case S::PriceLibrary:
            return c.PriceLibrary;
        case S::TestMode:
            return c.TestMode;
        case S::WebAddress:
            return c.HasWebAddress;
        case S::PortalHost:
            return c.HasPortalHost;
        case S::WebAddressOrPortalHost:
            return c.HasWebAddress || c.HasPortalHost;
    }
    return true;
}

// The table as the window shows it: the fixed rows, the provider's items, and the portal's rows
// hidden where their setting is blank. It is built anew at each call, so a changed address or
// provider is seen next time, whereas TableRules keeps its rows.
std::vector<MenuEntry> MainMenuTable() {
    std::vector<MenuEntry> table = RawTable();
    AddProvidedItems(table);
    // An address of blanks alone counts as none.
    const bool noWeb = TrimBoth(WebAddress()).empty();
    const bool noPortal = TrimBoth(PortalHost()).empty();
    for (MenuEntry& e : table) {
        if (e.Name == "mmiWebPage" && noWeb) e.Hidden = true;
        if (e.Name == "mmiTavlundSoeg" && noPortal) e.Hidden = true;
        // The heading goes only when both rows below it are gone; with one of the two left it must
        // stay, or that row could not be reached.
        if (e.Name == "mmiPortal" && noWeb && noPortal) e.Hidden = true;
    }
    return table;
}

// One source for commands that are not bound to the menu alone, so a menu row and another caller
// run the same thing with the same handling of failures. A value outside the enumeration gives an
// empty command, which must not be called.
MainCommand TableCommandOf(TableCommand key) {
    switch (key) {
        case TableCommand::EntryPrices:
            return CalcCommand([](TMainCalcCommands& c) { c.EntryPricesCommand(); });
        case TableCommand::Person1:
            return CalcCommand([](TMainCalcCommands& c) { c.ShowPerson(1); });
        case TableCommand::Person2:
            return CalcCommand([](TMainCalcCommands& c) { c.ShowPerson(2); });
    }
    return {};
}

std::string FileVersionsText() {
    return std::string("Version ") + kProgramVersion + " build " + kProgramBuild + ": filversion " +
           std::to_string(kCustomerFileVersion);
}

// The pointer leads into the table passed in and is good only until that table is changed or
// destroyed; a temporary must not be passed. The first row of the name is found, and an absent
// name gives null.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& table, const std::string& name) {
    for (const MenuEntry& e : table)
        if (e.Name == name) return &e;
    return nullptr;
}

int HelpTopicOf(const std::string& name) {
    static const std::map<std::string, int> topics = {
        {"mmiHelpContents", 5000}, {"mmiSupport", 1397}, {"mmiHlpSkat", 53210},
        {"mmiSidstenyt", 1451},    {"mmiHelpFAQ", 1001},
    };
    const auto it = topics.find(name);
    // Zero stands for no topic; MenuHelpPage treats it likewise and gives no page.
    return it == topics.end() ? 0 : it->second;
}

std::string MenuHelpPage(const MenuEntry& entry) {
    // "Sidste nyt" carries 1450 as its help context in the menu, while its page is 1451, as in
    // HelpTopicOf. The two places must agree, or the menu command and the help page would differ.
    const int topic = entry.Name == "mmiSidstenyt" ? 1451 : entry.HelpContext;
    return topic > 0 ? HelpFile(topic) : std::string();
}

const std::vector<ToolButtonDef>& ToolButtonTable() {
    using H = MainCommandHost;
    // Buttons that name a menu command carry no function of their own; those with an empty command
    // name, such as "sbExcel", bring their own in run. The switch starts as None, and switched
    // sets it where the panel decides.
    const auto def = [](const char* name, const char* hint, const char* command, int group,
                        EnableRule enable = EnableRule::Free, ShowRule show = ShowRule::Always,
                        MainCommand run = {}) {
        return ToolButtonDef{name,           hint,   command, group,
                             std::move(run), enable, show,    PanelSwitch::None};
    };
    // Takes the button by value and returns the altered one, so it can be wrapped around def
    // inside the list.
    const auto switched = [](ToolButtonDef b, PanelSwitch s) {
        b.Switch = s;
        return b;
    };
    // Catches as the menu's CalcCommand does, so a failure ends in the host's handler whether it
    // came from a menu row or a button.
    const auto calc = [](void (*run)(TMainCalcCommands&)) -> MainCommand {
        return [run](H& h) {
            try {
                run(h.Calc());
            } catch (const std::exception& e) {
                h.ReportUncaught(e);
            }
        };
    };
    using E = EnableRule;
    using S = ShowRule;
    // Built at the first call and shared by reference afterwards. Buttons of one group must stand
    // together, because ArrangeToolButtons starts a new group whenever the number changes; order
    // here is order on the bar.
    static const std::vector<ToolButtonDef> buttons = {
        def("sbNew", "Opret ny (Ctrl+N)", "mmiNew", 0, E::Free, S::StandAlone),
        def("sbOpen", "Åbn (Ctrl+O)", "mmiOpen", 0, E::Free, S::StandAlone),
        def("sbCloseFil", "Luk (F4)", "mmiClose", 0, E::Customer, S::StandAlone),
        def("sbSave", "Gem (Ctrl+G)", "mmiSave", 0, E::Customer, S::StandAlone),
        def("sbPrint", "Udskriv (Ctrl+P)", "mmiPrint", 0, E::Customer),
        def("sbPerson1", "Vis tal for person 1 (Ctrl+1)", "mmiPerson1", 1, E::Customer),
        def("sbPerson2", "Vis tal for person 2 (Ctrl+2)", "mmiPerson2", 1, E::MarriedCustomer),
        switched(def("sbBeregn", "Genberegn årlige oplysninger (F9)", "mmiGenberegn", 2,
                     E::OffWithoutCustomer),
                 PanelSwitch::Recalculate),
        switched(def("sbExcel", "Eksport data til Excel", "", 2, E::OffWithoutCustomer, S::Always,
                     calc([](TMainCalcCommands& c) { c.ExportToExcel(); })),
                 PanelSwitch::Export),
        switched(def("sbPlus", "Udfold alle (Ctrl+U)", "", 2, E::OffWithoutCustomer, S::Always,
                     calc([](TMainCalcCommands& c) { c.ExpandAllRows(true); })),
                 PanelSwitch::Export),
        switched(def("sbMinus", "Sammenfold alle (Ctrl+S)", "", 2, E::OffWithoutCustomer, S::Always,
                     calc([](TMainCalcCommands& c) { c.ExpandAllRows(false); })),
                 PanelSwitch::Export),
        def("sbKursAarlig", "Download data", "mmiKursAarlig", 3, E::Customer, S::PriceLibrary),
        switched(def("sbKursOpdatFraDB", "Hent kurser fra database", "mmiKursOpdatFraDB", 3,
                     E::PriceFetch, S::PriceLibrary),
                 PanelSwitch::PriceFetch),
        def("sbContents", "Hjælp (F1)", "mmiHelpContents", 4),
        def("sbTavlundSearch", "Tavlund Søg...", "mmiTavlundSoeg", 4, E::Free, S::PortalHost),
        def("sbExit", "Afslut program (Alt+F4)", "mmiExit", 4),
    };
    return buttons;
}

// A name never written counts as enabled. Rows with the Free rule rely on this, since ApplyRules
// stores nothing for them.
bool TCommandStates::Enabled(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() || it->second.Enabled;
}

// Unknown names are visible, which is what a row with the Always rule needs, as no state is
// written for it.
bool TCommandStates::Visible(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() || it->second.Visible;
}

namespace {

// Divides the show rules between the two passes: these three are applied by
// SetFileCommandsVisible, the others by UpdateCommandStates. A new rule about how the program was
// started or which file mode it runs in must be added here to move to the first.
bool IsFileRule(ShowRule rule) {
    return rule == ShowRule::StandAlone || rule == ShowRule::Integrated ||
           rule == ShowRule::CustomerListMode;
}

// One row's rules into the states: the enabling and the showing rules (the file commands' or
// the others', as asked). OffWithoutCustomer only switches off.
void ApplyRules(const std::string& name, EnableRule enable, ShowRule show, bool fileRules,
                const CommandContext& c, TCommandStates& s) {
    if (name.empty()) return;
    // With a customer present OffWithoutCustomer writes nothing, so the panel's last choice
    // stands. "sbExcel" is thus switched off when the customer closes but is not switched on here
    // when one opens, while a row with Customer, such as "mmiSave", is written both ways.
    if (!fileRules && enable != EnableRule::Free &&
        (enable != EnableRule::OffWithoutCustomer || !c.HasCustomer))
        s.Enable(name, RuleHolds(enable, c));
    // The comparison lets a rule through in just one of the two passes: StandAlone when fileRules
    // is true, PriceLibrary when it is false. Always is never written.
    if (show != ShowRule::Always && IsFileRule(show) == fileRules) s.Show(name, RuleHolds(show, c));
}

// The rules of the table's rows and buttons, taken once (the rules depend on no setting).
struct RuleRow {
    std::string Name;
    EnableRule Enable;
    ShowRule Show;
    PanelSwitch Switch;
};
const std::vector<RuleRow>& TableRules() {
    static const std::vector<RuleRow> rows = [] {
        std::vector<RuleRow> r;
        // Uses RawTable and not MainMenuTable, so no provider's items are frozen into the static
        // rows; AllRules adds them at each call. Rows and buttons share one list because their
        // states are kept by name in the same way.
        for (const MenuEntry& e : RawTable()) r.push_back({e.Name, e.Enable, e.Show, e.Switch});
        for (const ToolButtonDef& b : ToolButtonTable())
            r.push_back({b.Name, b.Enable, b.Show, b.Switch});
        return r;
    }();
    return rows;
}

// The table's rules with those of the installed provider's items.
std::vector<RuleRow> AllRules() {
    // A copy, so the shared static rows stay untouched when the provider's are added. Asking for
    // the provider each time means that one installed later is still taken in.
    std::vector<RuleRow> rows = TableRules();
    if (const MainCommandProvider* provider = InstalledPort<MainCommandProvider>())
        for (const MenuEntry& e : provider->AddedItems())
            rows.push_back({e.Name, e.Enable, e.Show, e.Switch});
    return rows;
}

void ApplyTableRules(const CommandContext& c, TCommandStates& s, bool fileRules) {
    for (const RuleRow& r : AllRules()) ApplyRules(r.Name, r.Enable, r.Show, fileRules, c, s);
}

}  // namespace

// Writes the enabling rules and the show rules that are not about files. States it has no say over
// keep their former value, so the same object must be passed on from call to call.
void UpdateCommandStates(const CommandContext& c, TCommandStates& s) {
    ApplyTableRules(c, s, false);
}

// Touches visibility only: in this pass ApplyRules leaves the enabling alone.
void SetFileCommandsVisible(const CommandContext& c, TCommandStates& s) {
    ApplyTableRules(c, s, true);
}

// Gives a state only to names whose switch the choice has an opinion on; a name missing from the
// map is to be left as it is, not switched off.
std::map<std::string, bool> PanelSwitchStates(const PanelChoice& choice, bool excelInstalled) {
    std::map<std::string, bool> states;
    for (const RuleRow& r : AllRules())
        if (const std::optional<bool> on = SwitchState(choice, r.Switch, excelInstalled))
            if (!r.Name.empty()) states[r.Name] = *on;
    return states;
}

std::vector<std::string> SwitchedCommands(PanelSwitch s) {
    std::vector<std::string> names;
    // Without this, None would match every row that has no switch at all.
    if (s == PanelSwitch::None) return names;
    for (const RuleRow& r : AllRules())
        if (r.Switch == s && !r.Name.empty()) names.push_back(r.Name);
    return names;
}

// A check of the tables: it returns one text for each row that could stay switched off for good,
// and an empty list when there is none.
std::vector<std::string> CommandsThePanelNeverEnables(const std::vector<MenuEntry>& rows,
                                                      const std::vector<ToolButtonDef>& buttons) {
    // Whether some node's choice switches the switch on.
    const auto switchedOn = [](PanelSwitch s) {
        // Tries each node with and without papers and with and without a price database, four
        // combinations a node, with Excel taken as installed. Both paper arguments get the same
        // value. The first combination that switches on ends the search.
        for (const TreeNodeDef& node : CustomerTreeNodes())
            for (const bool papers : {false, true})
                for (const bool priceDb : {false, true})
                    if (SwitchState(ChoosePanel(node.Kind, papers, papers, priceDb), s, true)
                            .value_or(false))
                        return true;
        return false;
    };
    std::vector<std::string> faults;
    const auto check = [&](const std::string& name, EnableRule enable, PanelSwitch s) {
        if (s == PanelSwitch::None) {
            // Such a row would be switched off when the customer closes, and nothing would switch
            // it on again, as the rule itself never does.
            if (enable == EnableRule::OffWithoutCustomer)
                faults.push_back(name +
                                 ": the panel decides, but the row carries no switch of the "
                                 "panel's choice");
        } else if (!switchedOn(s)) {
            faults.push_back(name + ": no node's choice switches it on");
        }
    };
    for (const MenuEntry& e : rows) check(e.Name, e.Enable, e.Switch);
    for (const ToolButtonDef& b : buttons) check(b.Name, b.Enable, b.Switch);
    return faults;
}

// Checks only rows made with a key of their own in Supplied. Commands built by ProvidedOr leave it
// empty and are not reported, since the window can do them itself. The caller passes the test, so
// the check does not depend on an installed provider.
std::vector<std::string> UnsuppliedRows(const std::vector<MenuEntry>& rows,
                                        const std::function<bool(CommandKey)>& supplied) {
    std::vector<std::string> faults;
    for (const MenuEntry& e : rows)
        if (e.Supplied && !e.Hidden && !supplied(*e.Supplied))
            faults.push_back(e.Name + ": nothing supplies " + CommandKeyName(*e.Supplied));
    return faults;
}

// Rows without a key are left out, or all of them would clash on the empty text. Hidden rows are
// included.
std::vector<KeyClaim> MenuKeyClaims(const std::vector<MenuEntry>& rows) {
    std::vector<KeyClaim> claims;
    for (const MenuEntry& e : rows)
        if (!e.Shortcut.empty()) claims.push_back({e.Name, e.Shortcut});
    return claims;
}

std::vector<std::string> KeyClashes(const std::vector<KeyClaim>& claims) {
    std::map<std::string, std::string> owner;
    std::vector<std::string> clashes;
    for (const KeyClaim& c : claims) {
        // emplace leaves an existing entry alone, so the first claim keeps the key and the later
        // ones are reported against it. Three rows A, B and C with one key give two lines, "A and
        // B" and "A and C". Upper case makes "ctrl+b" and "Ctrl+B" the same key.
        const auto [at, first] = owner.emplace(UpperStr(c.Key), c.Name);
        if (!first) clashes.push_back(c.Key + ": " + at->second + " and " + c.Name);
    }
    return clashes;
}

// The captions keyed by row name, for callers that need them without the whole table. The texts
// must match those put together in HelpMenu.
std::map<std::string, std::string> RunTimeCaptions() {
    return {{"mmiHlpSkat", TaxCaption("Overførsel af &data til ")},
            {"mmiOverfrslertilLYSkat", TaxCaption("&Begrænsninger vedr. overførsler til ")},
            {"mmiHelpContents", std::string("&Hjælp til ") + kApplicationTitle}};
}

namespace {

// A tool button as the layout object sees it.
class ButtonGeometry : public TLayoutControl {
  public:
    // Holds a button's place while the layout is worked out and touches no real control; left_
    // stays 0 until the layout sets it.
    ButtonGeometry(std::string name, bool visible, int width)
        : name_(std::move(name)), visible_(visible), width_(width) {}
    int Left() const override { return left_; }
    int Top() const override { return 4; }
    int Width() const override { return width_; }
    // The buttons are square, so a new width changes the height with it.
    int Height() const override { return width_; }
    bool Visible() const override { return visible_; }
    void SetLeft(int left) override { left_ = left; }
    void SetWidth(int width) override { width_ = width; }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    bool visible_;
    int width_;
    int left_ = 0;
};

}  // namespace

std::map<std::string, int> ArrangeToolButtons(const TCommandStates& states, int buttonWidth) {
    // Held by pointer because the layout refers to the buttons by reference: the vector may move
    // its pointers as it grows, but the buttons stay where they are. Declared before the layout,
    // they also outlive it.
    std::vector<std::unique_ptr<ButtonGeometry>> buttons;
    TAutoArrControlsObj layout;
    int group = 0;
    for (const ToolButtonDef& b : ToolButtonTable()) {
        // The first button has group 0, the starting value, so no empty group is opened in front.
        // With groups 0, 0, 1, 2 there are two calls, before the third and the fourth button.
        if (b.Group != group) {
            layout.NextGroup();
            group = b.Group;
        }
        // Hidden buttons are handed over too, with their visibility, so the layout object can take
        // account of it.
        buttons.push_back(
            std::make_unique<ButtonGeometry>(b.Name, states.Visible(b.Name), buttonWidth));
        layout.AddControl(*buttons.back());
    }
    layout.Layout(true, true);
    std::map<std::string, int> lefts;
    // Hidden buttons are missing from the result, so a caller must not expect a position for every
    // name in the table.
    for (const auto& b : buttons)
        if (b->Visible()) lefts[b->Name()] = b->Left();
    return lefts;
}

}  // namespace lyro::app
