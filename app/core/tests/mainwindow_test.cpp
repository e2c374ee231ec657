// The main window's rules without a window: the menu table, which commands are enabled and
// shown, the tool bar's layout, the panel dispatcher, the caption, and the customer-file
// commands and the close of the program against real files with a recording window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/caption.h"
#include "app/core/commandprovider.h"
#include "app/core/custfile.h"
#include "app/core/custnumber.h"
#include "app/core/customerfileops.h"
#include "app/core/customerlist.h"
#include "app/core/customertree.h"
#include "app/core/faultlog.h"
#include "app/core/maincommands.h"
#include "app/core/mainmenu.h"
#include "app/core/setup.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/recording_host.h"
#include "app/core/tests/customerfiles.h"
#include "app/core/useraction.h"
#include "bridge/anlaegblock.h"
#include "bridge/calldll.h"
#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/testing/unreadableblocks.h"
#include "bridge/transferslot.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "domain/testing/recording_calc.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/stamdata.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/worddate.h"

namespace lyro::app::test {
namespace {

// --- The menu table ---

// Every key the table gives more than once, each as "key: first item and second item".
std::vector<std::string> TableKeyClashes(const std::vector<MenuEntry>& table) {
    return app::KeyClashes(MenuKeyClaims(table));
}

TEST(MainMenuTable, ItemsCarryTheirCaptionShortcutAndHelp) {
    const std::vector<MenuEntry> table = MainMenuTable();
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        int help;
    };
    const Row rows[] = {
        {"mmiNew", "&Ny", "Ctrl+N", 1381},
        {"mmiOpen", "&Åbn...", "Ctrl+O", 1058},
        {"mmiClose", "Lu&k", "F4", 1369},
        {"mmiSave", "&Gem", "Ctrl+G", 1343},
        {"mmiSaveAs", "G&em som...", "", 1344},
        {"Definerprintfod1", "&Bundtekster", "Ctrl+B", 4550},
        // Ctrl+B is Bundtekster's alone: one key, one command.
        {"mmiAvanceaktier1", "Avance&beregning", "", 0},
        {"mmiBevSlet", "&Slet", "Ctrl+D", 1393},
        {"mmiRetKunde1", "&Ret kundestamdata", "F5", 1011},
        {"mmiGenberegn", "&Genberegn", "F9", 0},
        {"mmiAvanceSimulering", "Avance si&mulering", "Ctrl+M", 1022},
        {"mmiOverfoer", "Overfør &data fra tidligere år", "", 10100},
        {"mmiHelpContents", "&Hjælp til LY:Duderuvavo 2009", "", 5000},
        {"mmiHlpSkat", "Overførsel af &data til LY:Zira 2009", "", 53210},
        {"mmiSidstenyt", "Sidste &nyt", "", 1450},
        {"mmiDllkald", "Tav&lund", "", 0},
    };
    for (const Row& r : rows) {
        const MenuEntry* e = FindMenuEntry(table, r.name);
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->Caption, r.caption) << r.name;
        EXPECT_EQ(e->Shortcut, r.shortcut) << r.name;
        EXPECT_EQ(e->HelpContext, r.help) << r.name;
    }
    // Every short-cut is carried once.
    EXPECT_EQ(TableKeyClashes(table), std::vector<std::string>{});
    // "Sidste nyt" opens topic 1451, not its own context.
    EXPECT_EQ(HelpTopicOf("mmiSidstenyt"), 1451);
    EXPECT_EQ(HelpTopicOf("mmiHelpContents"), 5000);
}

TEST(MainMenuTable, FileMenuOrderSeparatorsAndHiddenItems) {
    const std::vector<MenuEntry> table = MainMenuTable();
    std::vector<std::string> file;
    std::vector<std::string> top;
    for (const MenuEntry& e : table) {
        if (e.Parent == "mmiFile")
            file.push_back(e.Kind == MenuEntryKind::Separator ? "-" : e.Name);
        if (e.Kind == MenuEntryKind::Menu && e.Parent.empty()) top.push_back(e.Name);
    }
    EXPECT_EQ(file, (std::vector<std::string>{
                        "mmiNew", "mmiOpen", "mmiClose", "-", "mmiSave", "mmiSaveAs", "-",
                        "mmiPrint", "-", "Definerprinthoved1", "Definerprintfod1",
                        "mmiPrinterSetup", "mmiPrintPreview", "-", "mmiRecentFiles", "mmiExit"}));
    EXPECT_EQ(
        top, (std::vector<std::string>{"mmiFile", "mmiRediger", "Vis1", "mmiBeregning", "mmiSystem",
                                       "mmiDatahndtering", "mmiPortal", "mmiHelp", "mmiDllkald"}));
    for (const char* hidden : {"mmiPrintPreview", "mmiProgramplacering", "mmiFirmaoplysninger",
                               "mmiTidligere", "Resetfil1", "Visfil1"})
        EXPECT_TRUE(FindMenuEntry(table, hidden)->Hidden) << hidden;
    // No web address and no portal host set: the portal menu and its items are hidden.
    EXPECT_TRUE(FindMenuEntry(table, "mmiPortal")->Hidden);
    EXPECT_TRUE(FindMenuEntry(table, "mmiTavlundSoeg")->Hidden);
    EXPECT_TRUE(FindMenuEntry(table, "mmiWebPage")->Hidden);
}

// --- Enabling and the tool bar ---

CommandContext Context(bool customer, bool standAlone, bool test = false) {
    CommandContext c;
    c.HasCustomer = customer;
    c.StandAlone = standAlone;
    c.TestMode = test;
    c.CustomerFileSet = customer;
    return c;
}

TEST(MainCommandStates, WithAndWithoutACustomer) {
    struct Row {
        const char* name;
        bool withCustomer;
        bool without;
    };
    const Row rows[] = {
        {"mmiRediger", true, false},
        {"mmiBeregning", true, false},
        {"mmiDatahndtering", true, false},
        {"Vis1", true, false},
        {"mmiClose", true, false},
        {"mmiSave", true, false},
        {"mmiSaveAs", true, false},
        {"mmiRetKunde1", true, false},
        {"mmiOverfoer", true, false},
        {"mmiPrint", true, false},
        {"mmiUnderGrp", true, false},
        {"sbSave", true, false},
        {"sbPerson1", true, false},
        {"sbPrint", true, false},
        {"sbCloseFil", true, false},
        {"sbPerson2", true, false},
        {"sbBeregn", true, false},
        {"sbExcel", true, false},
        // Download data: off without a customer and on again with one (no panel choice
        // switches it).
        {"mmiKursAarlig", true, false},
        {"sbKursAarlig", true, false},
        {"mmiLoebeNr", true, false},
        {"sbSkatNqtest", true, false},
        {"mmiNew", true, true},
        {"mmiOpen", true, true},
        // Without "/test" the developer's customer commands stay off.
        {"sbTestalle", false, false},
        {"Kunde2XML1", false, false},
    };
    for (const Row& r : rows) {
        TCommandStates with, without;
        UpdateCommandStates(Context(true, true), with);
        UpdateCommandStates(Context(false, true), without);
        EXPECT_EQ(with.Enabled(r.name), r.withCustomer) << r.name;
        EXPECT_EQ(without.Enabled(r.name), r.without) << r.name;
    }
    TCommandStates s;
    CommandContext unmarried = Context(true, true, true);
    unmarried.Unmarried = true;
    UpdateCommandStates(unmarried, s);
    EXPECT_FALSE(s.Enabled("sbPerson2"));
    for (const char* name :
         {"sbTestalle", "sbTestAktieGranserAll", "GemXMLfil1", "Visxmlfil1", "Kunde2XML1", "est1"})
        EXPECT_TRUE(s.Enabled(name)) << name;
    EXPECT_TRUE(s.Visible("mmiDllkald"));
    TCommandStates plain;
    UpdateCommandStates(Context(true, true), plain);
    EXPECT_FALSE(plain.Visible("mmiDllkald"));
    // The price commands are shown only with the price database's library.
    EXPECT_FALSE(plain.Visible("sbKursAarlig"));
    EXPECT_FALSE(plain.Visible("mmiKursSeparator"));
}

TEST(MainCommandStates, StandAloneAndIntegratedFileCommands) {
    for (bool standAlone : {true, false}) {
        TCommandStates s;
        CommandContext c = Context(true, standAlone);
        c.CustomerListMode = false;
        SetFileCommandsVisible(c, s);
        for (const char* name :
             {"mmiOpen", "mmiClose", "mmiRetKunde1", "mmiNew", "mmiSave", "mmiSaveAs",
              "mmiSystemopstning", "mmiLoebeNr", "sbSave", "sbOpen", "sbCloseFil", "sbNew"})
            EXPECT_EQ(s.Visible(name), standAlone) << name;
        EXPECT_FALSE(s.Visible("mmiStihenvisninger"));
        EXPECT_EQ(s.Visible("mmiOverfrslertilLYSkat"), !standAlone);
        EXPECT_EQ(s.Visible("mmiSkatBemSeparator"), !standAlone);
    }
}

TEST(MainCommandStates, ToolBarLayout) {
    struct Row {
        bool standAlone;
        bool portal;
        std::vector<std::pair<const char*, int>> lefts;
    };
    const Row rows[] = {
        {false,
         true,
         {{"sbPrint", 8},
          {"sbPerson1", 49},
          {"sbPerson2", 78},
          {"sbBeregn", 119},
          {"sbExcel", 148},
          {"sbPlus", 177},
          {"sbMinus", 206},
          {"sbContents", 247},
          {"sbTavlundSearch", 276},
          {"sbExit", 305}}},
        {false, false, {{"sbPrint", 8}, {"sbContents", 247}, {"sbExit", 276}}},
        {true,
         false,
         {{"sbNew", 8},
          {"sbOpen", 37},
          {"sbCloseFil", 66},
          {"sbSave", 95},
          {"sbPrint", 124},
          {"sbPerson1", 165}}},
    };
    for (const Row& r : rows) {
        TCommandStates s;
        CommandContext c = Context(true, r.standAlone);
        c.HasPortalHost = r.portal;
        UpdateCommandStates(c, s);
        SetFileCommandsVisible(c, s);
        const std::map<std::string, int> lefts = ArrangeToolButtons(s);
        for (const auto& [name, left] : r.lefts) {
            ASSERT_TRUE(lefts.count(name)) << name;
            EXPECT_EQ(lefts.at(name), left) << name << " standAlone " << r.standAlone;
        }
        EXPECT_EQ(lefts.count("sbKursAarlig"), 0u);
        EXPECT_EQ(lefts.count("sbTavlundSearch"), r.portal ? 1u : 0u);
    }
}

// --- The table's commands ---

// The window as the table's commands see it: each call recorded.
using RecordingHost = testing::RecordingCommandHost;

// A provider that records the commands it was asked for, with an item of its own.
class RecordingProvider : public MainCommandProvider {
  public:
    bool RunCommand(CommandKey key, MainCommandHost& host) override {
        ran.push_back(key);
        hosts.push_back(&host);
        return true;
    }
    std::vector<MenuEntry> AddedItems() const override { return added; }
    std::vector<CommandKey> ran;
    // The host each command was given.
    std::vector<const MainCommandHost*> hosts;
    std::vector<MenuEntry> added;
};

// Every item and tool button has its command, once per object name; a button names an item
// of the table or has its own command; no key is given twice, not even by a provider's item.
TEST(MainMenuTable, EveryItemAndButtonHasOneCommandAndEveryKeyOneItem) {
    const std::vector<MenuEntry> table = MainMenuTable();
    std::set<std::string> names;
    for (const MenuEntry& e : table) {
        if (!e.Name.empty()) {
            EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
        }
        EXPECT_EQ(static_cast<bool>(e.Run), e.Kind == MenuEntryKind::Item) << e.Name;
        if (e.Kind != MenuEntryKind::Item) {
            EXPECT_FALSE(e.Provided) << e.Name;
        }
    }
    for (const ToolButtonDef& b : ToolButtonTable()) {
        EXPECT_TRUE(names.insert(b.Name).second) << b.Name;
        if (b.Command.empty()) {
            EXPECT_TRUE(static_cast<bool>(b.Run)) << b.Name;
        } else {
            const MenuEntry* item = FindMenuEntry(table, b.Command);
            ASSERT_NE(item, nullptr) << b.Name;
            EXPECT_EQ(item->Kind, MenuEntryKind::Item) << b.Name;
            EXPECT_FALSE(static_cast<bool>(b.Run)) << b.Name << ": one command, the item's";
        }
    }

    // No key is given twice.
    EXPECT_EQ(TableKeyClashes(table), std::vector<std::string>{});

    // A provider's item asking for a key the table gives already keeps it, so the clash
    // shows, naming the key and both items; the table drops nothing without a word.
    RecordingProvider provider;
    MenuEntry extra;
    extra.Name = "mmiEkstra";
    extra.Parent = "mmiHelp";
    extra.Caption = "&Ekstra";
    extra.Shortcut = "ctrl+p";
    provider.added = {extra};
    ScopedPort<MainCommandProvider> installed(&provider);
    const std::vector<MenuEntry> provided = MainMenuTable();
    EXPECT_EQ(TableKeyClashes(provided),
              std::vector<std::string>{"ctrl+p: mmiPrint and mmiEkstra"});
    EXPECT_EQ(FindMenuEntry(provided, "mmiEkstra")->Shortcut, "ctrl+p");
    EXPECT_EQ(FindMenuEntry(provided, "mmiPrint")->Shortcut, "Ctrl+P");
}

// The rows' commands on the window: a row, the call it makes.
TEST(MainMenuTable, RowsRunTheirCommandOnTheWindow) {
    const std::vector<MenuEntry> table = MainMenuTable();
    const auto node = [](TreeNodeKind kind) {
        return "GoToNode " + std::to_string(static_cast<int>(kind));
    };
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"Definerprinthoved1", {"Header"}},
        {"Definerprintfod1", {"Footer"}},
        {"mmiPrinterSetup", {"PrinterSetup"}},
        {"mmiExit", {"CloseWindow"}},
        {"mmiBevInsert", {"InsertMovement"}},
        {"mmiBevRediger", {"EditMovement"}},
        {"mmiBevSlet", {"DeleteMovement"}},
        {"mmiRetKunde1", {node(TreeNodeKind::Customer)}},
        {"mmiAktierKS", {node(TreeNodeKind::SharesTrades)}},
        {"mmiAktierAaropl", {node(TreeNodeKind::SharesAnnual)}},
        {"mmiOblKS", {node(TreeNodeKind::BondsTrades)}},
        {"mmiOblAaropl", {node(TreeNodeKind::BondsAnnual)}},
        {"mmiSystemopstning", {"SystemSetup"}},
        {"mmiStihenvisninger", {"EditPaths"}},
        {"mmiLoebeNr", {"RunNumbers"}},
        {"FejlrapportMenu", {"ErrorReport"}},
        {"mmiTavlundSoeg", {"PortalSearch"}},
        {"mmiAbout", {"ShowAbout"}},
        {"mmiIndgangsvrdierkurser1", {"EntryValuesNotice"}},
        {"mmiOverfrslertilLYSkat", {"TransferNotice"}},
        {"mmiHelpContents", {"Help 5000"}},
        {"mmiSupport", {"Help 1397"}},
        {"mmiHlpSkat", {"Help 53210"}},
        {"mmiSidstenyt", {"Help 1451"}},
        {"mmiHelpFAQ", {"Help 1001"}},
        {"GemXMLfil1", {"SaveXmlLog"}},
        {"Visxmlfil1", {"ShowXmlLog"}},
        // The calculation commands: a failure goes to the application's handler.
        {"mmiPrint", {"Uncaught Calc"}},
        {"mmiGenberegn", {"Uncaught Calc"}},
        {"mmiPerson2", {"Uncaught Calc"}},
        {"mmiAvanceaktier1", {"Uncaught Calc"}},
    };
    for (const auto& [name, calls] : rows) {
        const MenuEntry* e = FindMenuEntry(table, name);
        ASSERT_NE(e, nullptr) << name;
        RecordingHost host;
        e->Run(host);
        EXPECT_EQ(host.calls, calls) << name;
    }
    // The buttons of their own.
    for (const ToolButtonDef& b : ToolButtonTable()) {
        if (!b.Run) continue;
        RecordingHost host;
        b.Run(host);
        EXPECT_EQ(host.calls, std::vector<std::string>{"Uncaught Calc"}) << b.Name;
    }
}

// A provided row asks the installed provider for the command of its key, on the host it runs
// on, and does nothing without one; a row the window does by itself unless provided (the
// printer setup, the fault report) leaves it to the provider when there is one.
TEST(MainMenuTable, ProvidedRowsRunTheProvidersCommand) {
    const std::vector<MenuEntry> table = MainMenuTable();
    using K = CommandKey;
    const std::pair<const char*, CommandKey> rows[] = {
        {"mmiPrintPreview", K::PrintPreview},
        {"mmiVurderingsprincip", K::ValuationPrinciple},
        {"mmiProgramplacering", K::ProgramLocation},
        {"mmiFirmaoplysninger", K::CompanyDetails},
        {"Brugerhndtering1", K::Operators},
        {"Visregistreringsdatabase1", K::RegistryView},
        {"mmiTidligere", K::EarlierYearFiles},
        {"Hjlptilaktietyper1", K::ShareTypesHelp},
        {"mmiSysteminformation", K::SystemInformation},
        {"Tjekversion1", K::VersionCheck},
        {"Versionstjekopstning1", K::VersionCheckSettings},
        {"Visfil1", K::TextCallLog},
        {"sbSkatNqtest", K::ZiraNqTest},
        {"sbTestalle", K::TestAll},
        {"sbTestAktieGranserAll", K::ShareLimitTree},
        {"Recordsize1", K::RecordSizes},
    };
    std::vector<std::string> provided;
    for (const MenuEntry& e : table)
        if (e.Provided) provided.push_back(e.Name);
    std::vector<std::string> names;
    for (const auto& [name, key] : rows) names.push_back(name);
    EXPECT_EQ(provided, names);
    for (const auto& [name, key] : rows)
        EXPECT_EQ(FindMenuEntry(table, name)->Supplied, key) << name;
    for (const std::string& name : provided) {
        RecordingHost host;
        FindMenuEntry(table, name)->Run(host);  // nothing installed: nothing happens
        EXPECT_TRUE(host.calls.empty()) << name;
    }
    // The rows the window does by itself without a provider.
    const std::pair<const char*, CommandKey> own[] = {
        {"mmiPrinterSetup", K::PrinterSetup},
        {"FejlrapportMenu", K::FaultReport},
        {"DllFreeGlobals1", K::FreeLibraryGlobals},
        {"est1", K::TestTransfer},
    };
    RecordingProvider provider;
    ScopedPort<MainCommandProvider> installed(&provider);
    RecordingHost host;
    std::vector<CommandKey> expected;
    for (const auto& [name, key] : rows) {
        FindMenuEntry(table, name)->Run(host);
        expected.push_back(key);
    }
    for (const auto& [name, key] : own) {
        FindMenuEntry(table, name)->Run(host);
        expected.push_back(key);
    }
    EXPECT_EQ(provider.ran, expected);
    EXPECT_EQ(provider.hosts, std::vector<const MainCommandHost*>(expected.size(), &host));
    EXPECT_TRUE(host.calls.empty());
}

// A command added through the provider: its item stands at the end of its menu, before the
// next menu, it runs the provider's command, and its rules take part in the enabling.
TEST(MainMenuTable, AProvidersNewCommandAppearsAndRuns) {
    TCommandProvider commands;
    int runs = 0;
    MenuEntry item;
    item.Name = "mmiEkstra";
    item.Parent = "mmiHelp";
    item.Caption = "&Ekstra";
    item.Shortcut = "Ctrl+E";
    item.HelpContext = 1001;
    item.Enable = EnableRule::Customer;
    const MainCommandHost* given = nullptr;
    commands.AddItem(item, [&runs, &given](MainCommandHost& h) {
        ++runs;
        given = &h;
    });
    commands.Add(CommandKey::ShareTypesHelp, [&runs](MainCommandHost&) { runs += 10; });
    EXPECT_EQ(FindMenuEntry(MainMenuTable(), "mmiEkstra"), nullptr) << "not installed yet";
    ScopedPort<MainCommandProvider> installed(&commands);

    const std::vector<MenuEntry> table = MainMenuTable();
    const auto at = std::find_if(table.begin(), table.end(),
                                 [](const MenuEntry& e) { return e.Name == "mmiEkstra"; });
    ASSERT_NE(at, table.end());
    EXPECT_EQ(std::prev(at)->Name, "mmiAbout");
    EXPECT_EQ(std::next(at)->Name, "mmiDllkald");
    EXPECT_EQ(at->Kind, MenuEntryKind::Item);
    EXPECT_EQ(at->Shortcut, "Ctrl+E");
    EXPECT_TRUE(at->Provided);
    RecordingHost host;
    at->Run(host);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(given, &host) << "the command acts on the host it runs on";
    FindMenuEntry(table, "Hjlptilaktietyper1")->Run(host);
    EXPECT_EQ(runs, 11);
    EXPECT_TRUE(host.calls.empty());

    TCommandStates with, without;
    UpdateCommandStates(Context(true, true), with);
    UpdateCommandStates(Context(false, true), without);
    EXPECT_TRUE(with.Enabled("mmiEkstra"));
    EXPECT_FALSE(without.Enabled("mmiEkstra"));
}

// Each row's rules in each state of the run: the table's states are the rules' answers (a
// command the panel choice enables is only ever switched off here), and a command the table
// leaves alone keeps what it had.
TEST(MainCommandStates, EveryRowsRulesHoldInEveryState) {
    struct State {
        const char* name;
        CommandContext context;
    };
    std::vector<State> states;
    const auto add = [&states](const char* name, auto change) {
        CommandContext c = Context(false, true);
        change(c);
        states.push_back({name, c});
    };
    add("no customer", [](CommandContext&) {});
    add("customer open", [](CommandContext& c) { c.HasCustomer = true; });
    add("unmarried customer", [](CommandContext& c) { c.HasCustomer = c.Unmarried = true; });
    add("customer in a test run", [](CommandContext& c) { c.HasCustomer = c.TestMode = true; });
    add("test run, no customer", [](CommandContext& c) { c.TestMode = true; });
    add("integrated", [](CommandContext& c) {
        c.HasCustomer = true;
        c.StandAlone = false;
    });
    add("customer list, file named",
        [](CommandContext& c) { c.HasCustomer = c.CustomerListMode = c.CustomerFileSet = true; });
    add("prices on an annual node", [](CommandContext& c) {
        c.HasCustomer = c.PriceLibrary = c.PriceDbFound = c.AnnualNodeCurrent = true;
    });
    add("web address and portal",
        [](CommandContext& c) { c.HasWebAddress = c.HasPortalHost = true; });
    struct Row {
        std::string name;
        EnableRule enable;
        ShowRule show;
    };
    std::vector<Row> rows;
    for (const MenuEntry& e : MainMenuTable())
        if (!e.Name.empty()) rows.push_back({e.Name, e.Enable, e.Show});
    for (const ToolButtonDef& b : ToolButtonTable()) rows.push_back({b.Name, b.Enable, b.Show});
    for (const State& st : states) {
        TCommandStates s;
        // What the panel choice set before: off.
        for (const Row& r : rows) s.Enable(r.name, false);
        UpdateCommandStates(st.context, s);
        SetFileCommandsVisible(st.context, s);
        for (const Row& r : rows) {
            const bool free =
                r.enable == EnableRule::Free ||
                (r.enable == EnableRule::OffWithoutCustomer && st.context.HasCustomer);
            EXPECT_EQ(s.Enabled(r.name), free ? false : RuleHolds(r.enable, st.context))
                << st.name << ": " << r.name;
            EXPECT_EQ(s.Visible(r.name), RuleHolds(r.show, st.context))
                << st.name << ": " << r.name;
        }
    }
    // The rules as the window's states name them, in one state each.
    const CommandContext none = Context(false, true);
    const CommandContext open = Context(true, true);
    EXPECT_FALSE(RuleHolds(EnableRule::Customer, none));
    EXPECT_TRUE(RuleHolds(EnableRule::Customer, open));
    EXPECT_FALSE(RuleHolds(EnableRule::CustomerInTest, open));
    EXPECT_TRUE(RuleHolds(EnableRule::CustomerInTest, Context(true, true, true)));
    EXPECT_FALSE(RuleHolds(ShowRule::Integrated, open));
    EXPECT_TRUE(RuleHolds(ShowRule::Integrated, Context(true, false)));
}

// --- The dispatcher ---

TEST(MainPanelDispatcher, NodeToPanel) {
    using N = TreeNodeKind;
    using P = PanelKind;
    struct Row {
        N node;
        bool shares, bonds;
        P panel;
        bool insert, editDelete, recalc, exportAllowed, showData;
    };
    const Row rows[] = {
        {N::Customer, true, true, P::Customer, false, false, false, false, true},
        {N::Shares, false, false, P::ShareTrades, true, false, false, true, true},
        {N::Shares, true, false, P::ShareTrades, true, true, false, true, true},
        {N::SharesTrades, true, false, P::ShareTrades, true, true, false, true, true},
        {N::BondsTrades, true, false, P::BondTrades, true, false, false, true, true},
        {N::Bonds, false, true, P::BondTrades, true, true, false, true, true},
        {N::SharesAnnual, true, true, P::Annual, false, false, true, true, false},
        {N::BondsAnnual, true, true, P::Annual, false, false, true, true, false},
        {N::None, true, true, P::None, false, false, false, true, false},
    };
    for (const Row& r : rows) {
        const PanelChoice c = ChoosePanel(r.node, r.shares, r.bonds, false);
        const int n = static_cast<int>(r.node);
        EXPECT_EQ(c.Panel, r.panel) << n;
        EXPECT_EQ(c.InsertEnabled, r.insert) << n;
        EXPECT_EQ(c.EditDeleteEnabled, r.editDelete) << n;
        EXPECT_EQ(c.RecalcAllowed, r.recalc) << n;
        EXPECT_EQ(c.ExportAllowed, r.exportAllowed) << n;
        EXPECT_EQ(c.ShowData, r.showData) << n;
    }
    EXPECT_EQ(ChoosePanel(N::BondsAnnual, false, false, false).AnnualMode, 1);
    EXPECT_TRUE(ChoosePanel(N::SharesAnnual, false, false, true).PriceFetchEnabled);
    EXPECT_EQ(SharesNodeText(true, 3), "Aktie (3)");
    EXPECT_EQ(BondsNodeText(false, 3), "Obligation");
}

// What a node's choice makes of the rows and buttons it decides, by the switch each carries:
// the movement commands only where a panel results, the rest always.
TEST(MainPanelDispatcher, EachNodesChoiceSetsTheCommandsOfItsSwitches) {
    using N = TreeNodeKind;
    struct Row {
        N node;
        bool papers, priceDb, excel;
        std::map<std::string, bool> states;
    };
    const auto all = [](bool insert, bool editDelete, bool recalc, bool exportOn, bool fetch) {
        return std::map<std::string, bool>{
            {"mmiBevInsert", insert},     {"mmiBevRediger", editDelete},
            {"mmiBevSlet", editDelete},   {"mmiGenberegn", recalc},
            {"sbBeregn", recalc},         {"sbExcel", exportOn},
            {"sbPlus", exportOn},         {"sbMinus", exportOn},
            {"mmiKursOpdatFraDB", fetch}, {"sbKursOpdatFraDB", fetch},
        };
    };
    std::map<std::string, bool> none = all(false, false, false, true, false);
    none.erase("mmiBevInsert");
    none.erase("mmiBevRediger");
    none.erase("mmiBevSlet");
    const Row rows[] = {
        {N::Customer, true, true, true, all(false, false, false, false, false)},
        {N::SharesTrades, true, false, true, all(true, true, false, true, false)},
        {N::Bonds, false, true, true, all(true, false, false, true, false)},
        {N::BondsTrades, true, false, false, all(true, true, false, false, false)},
        {N::SharesAnnual, true, false, true, all(false, false, true, true, false)},
        {N::BondsAnnual, false, true, true, all(false, false, true, true, true)},
        {N::None, true, true, true, none},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PanelSwitchStates(ChoosePanel(r.node, r.papers, r.papers, r.priceDb), r.excel),
                  r.states)
            << static_cast<int>(r.node);
    EXPECT_EQ(SwitchedCommands(PanelSwitch::PriceFetch),
              (std::vector<std::string>{"mmiKursOpdatFraDB", "sbKursOpdatFraDB"}));
}

// --- The guards over the tables ---

MenuEntry PlantedRow(const char* name, EnableRule enable, PanelSwitch s = PanelSwitch::None) {
    MenuEntry e;
    e.Name = name;
    e.Parent = "mmiRediger";
    e.Caption = "&Plantet";
    e.Run = [](MainCommandHost&) {};
    e.Enable = enable;
    e.Switch = s;
    return e;
}

// Every row and button left to the panel's choice is one some node's choice switches on; a
// row given the rule "the panel decides" without the choice naming it (a switch of its own)
// is named, as Download data was when it had that rule.
TEST(MainMenuGuards, ThePanelsChoiceSwitchesOnEveryCommandLeftToIt) {
    const std::vector<MenuEntry> table = MainMenuTable();
    const std::vector<ToolButtonDef>& buttons = ToolButtonTable();
    EXPECT_EQ(CommandsThePanelNeverEnables(table, buttons), std::vector<std::string>{});

    // The maintainer's mistakes, each a throwaway row or button fed to the same check.
    const std::string never =
        ": the panel decides, but the row carries no switch of the "
        "panel's choice";
    ToolButtonDef button;
    button.Name = "sbPlanted";
    button.Enable = EnableRule::OffWithoutCustomer;
    struct Planted {
        std::vector<MenuEntry> rows;
        std::vector<ToolButtonDef> buttons;
        std::vector<std::string> faults;
    } planted[] = {
        {{PlantedRow("mmiPlanted", EnableRule::OffWithoutCustomer)}, {}, {"mmiPlanted" + never}},
        {{PlantedRow("mmiKursAarlig", EnableRule::OffWithoutCustomer)},
         {},
         {"mmiKursAarlig" + never}},
        {{}, {button}, {"sbPlanted" + never}},
        // With its switch the row is the choice's: no fault.
        {{PlantedRow("mmiPlanted", EnableRule::OffWithoutCustomer, PanelSwitch::Recalculate)},
         {},
         {}},
        {{PlantedRow("mmiPlanted", EnableRule::Customer)}, {}, {}},
    };
    for (const Planted& p : planted) {
        std::vector<MenuEntry> rows = table;
        rows.insert(rows.end(), p.rows.begin(), p.rows.end());
        std::vector<ToolButtonDef> bar = buttons;
        bar.insert(bar.end(), p.buttons.begin(), p.buttons.end());
        EXPECT_EQ(CommandsThePanelNeverEnables(rows, bar), p.faults);
    }
}

// --- The caption ---

TEST(MainCaption, FitCaptionCutsLeadingFoldersAndKeepsTheRoot) {
    const TextWidth chars = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
    const std::string prefix = "LY:Duderuvavo 2009    Fil: ";
    const std::string path = "/folder01/folder02/folder03/12345.9D1";
    const std::string file = path + " (Jens Hansen)";
    struct Row {
        int less;  // pixels less than the whole text needs
        const char* expected;
    };
    const int full = static_cast<int>((file + prefix).size()) * 10 + 225;
    // The first cut saves 5 characters ("folder01" becomes "..."), every further one 9.
    const Row rows[] = {
        {0, "/folder01/folder02/folder03/12345.9D1 (Jens Hansen)"},
        {50, "/.../folder02/folder03/12345.9D1 (Jens Hansen)"},
        {60, "/.../folder03/12345.9D1 (Jens Hansen)"},
        {150, "/.../12345.9D1 (Jens Hansen)"},
        // Cutting folders is not enough: the shortest form, name and prefix whole.
        {1000, "/.../12345.9D1 (Jens Hansen)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FitCaption(prefix, file, path.size(), full - r.less, chars), prefix + r.expected)
            << r.less;
    EXPECT_EQ(FitCaption("", file, path.size(), 100, chars), file);
    EXPECT_EQ(CompactPath("C:\\folder01\\folder02\\12345.9D1", 30, 260, chars),
              "C:\\...\\folder02\\12345.9D1");
}

TEST(MainCaption, ComposedTitles) {
    EXPECT_EQ(ComposeTitle("", true, "", false, false, 0).Caption, "LY:Duderuvavo 2009");
    EXPECT_EQ(ComposeTitle("", true, "", true, false, 0).Caption, "LY:Duderuvavo 2009 [NY]");
    EXPECT_EQ(ComposeTitle("/d/2009/12345.9D1", true, "Jens Hansen", true, false, 0).Caption,
              "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    const TitleParts fit = ComposeTitle("/d/2009/12345.9D1", false, "", true, false, 0);
    EXPECT_TRUE(fit.Fit);
    EXPECT_EQ(fit.TitleFile, "/d/2009/12345.9D1");
    EXPECT_EQ(fit.Caption, "LY:Duderuvavo 2009    Fil: /d/2009/12345.9D1");
    const std::string test = ComposeTitle("/d/2009/1.9D1", true, "", true, true, 680).Caption;
    EXPECT_TRUE(test.ends_with(" .. Filversion: 680 (Aktuel program filversion: 680)")) << test;
}

// --- The commands against files ---

class RecordingView : public MainWindowView {
  public:
    bool HasPanel() const override { return customerShown; }
    bool CommitPanel(bool, bool) override { return commitAnswer; }
    void ShowCustomerTree() override {
        customerShown = true;
        events.push_back("tree");
    }
    void ShowStartDialog() override {
        customerShown = false;
        events.push_back("start");
    }
    void ShowTitle(const TitleParts& title) override { caption = title.Caption; }
    std::string AskNewCustomerNumber() override { return newNumber; }
    std::string AskCustomerNumber() override { return openNumber; }
    bool ValidateCustomer(TKunde&) override { return validates; }
    void ShowSkatBem() override { events.push_back("skatbem"); }
    void AddRecentFile(const std::string& file) override { recent.push_back(file); }

    bool customerShown = false;
    bool commitAnswer = true;
    bool validates = true;
    std::string newNumber = "12345.9D1";
    std::string openNumber = "12345.9D1";
    std::string caption;
    std::vector<std::string> events, recent;
};

class MainCoreTest : public CustomerFilesTest {
  protected:
    MainCoreTest() { core = std::make_unique<TMainWindowCore>(*setup, view); }
    ~MainCoreTest() override {
        core.reset();
        setup.reset();
    }
    std::string CustomerFile() const { return (Root() / "data" / "2009" / "12345.9D1").string(); }
    std::string LockFile() const { return (Root() / "data" / "2009" / "12345.LCK").string(); }
    // Ny, person 1 named, Gem as 12345.
    void SaveNewCustomer() {
        core->NewCustomer();
        core->Kunde()->GetPerson1().Navn = "Jens Hansen";
        ASSERT_TRUE(core->SaveCustomerCommand(false));
    }
    bool Shown(const std::string& text) const {
        for (const std::string& t : ui.Texts())
            if (t == text) return true;
        return false;
    }

    RecordingView view;
    std::unique_ptr<TMainWindowCore> core;
};

// Closing the customer gives back the memory the calculation library keeps for its next
// cycles (a free of no block kind); with no customer shown nothing is called.
TEST_F(MainCoreTest, ClosingTheCustomerGivesBackTheLibrarysKeptMemory) {
    static std::vector<std::int32_t> freed;
    freed.clear();
    RO2009Api api{};
    api.FreeGlobals = [](std::int32_t kind) { freed.push_back(kind); };
    TCallDll dll(api);
    ScopedCallDll installed(dll);
    core->NewCustomer();
    EXPECT_TRUE(freed.empty());
    core->CloseCommand();
    EXPECT_EQ(core->Kunde(), nullptr);
    EXPECT_EQ(freed, std::vector<std::int32_t>{kGlobalsIngen});
    core->CloseCommand();
    EXPECT_EQ(freed.size(), 1u);
}

TEST_F(MainCoreTest, NewSaveCloseOpen) {
    core->NewCustomer();
    EXPECT_EQ(view.caption, "LY:Duderuvavo 2009 [NY]");
    EXPECT_FALSE(core->IsCustomerModified());
    core->Kunde()->GetPerson1().Navn = "Jens Hansen";
    EXPECT_TRUE(core->IsCustomerModified());
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_TRUE(fs::exists(CustomerFile()));
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(view.caption, "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    EXPECT_FALSE(core->IsCustomerModified());
    EXPECT_EQ(view.recent.back(), CustomerFile());

    core->CloseCommand();
    EXPECT_EQ(core->Kunde(), nullptr);
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_EQ(view.caption, "LY:Duderuvavo 2009");

    core->OpenCommand("");
    ASSERT_NE(core->Kunde(), nullptr);
    EXPECT_EQ(core->Kunde()->GetPerson1().Navn, "Jens Hansen");
    EXPECT_EQ(view.caption, "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    EXPECT_TRUE(fs::exists(LockFile()));
}

// What an open leaves to the window, the window does: a missing number the operator wants
// created becomes a new customer saved under that number; a missing run number closes the
// customer shown.
TEST_F(MainCoreTest, AnOpenThatLeavesTheWindowToActIsFollowedUp) {
    view.openNumber = "55555.9D1";
    ui.Script({mrYes});
    core->OpenCommand("");
    EXPECT_TRUE(Shown("Kundenummer findes ikke. Ønsker du at oprette kunden?"));
    ASSERT_NE(core->Kunde(), nullptr);
    const std::string created = (Root() / "data" / "2009" / "55555.9D1").string();
    EXPECT_TRUE(fs::exists(created));
    EXPECT_EQ(setup->GetCustomerFileName(), created);
    EXPECT_FALSE(core->IsCustomerModified());

    view.openNumber = "55555.9D3";
    ui.Messages.clear();
    core->OpenCommand("");
    EXPECT_TRUE(
        Shown("Kundenummer findes ikke med dette løbenummer i dette indkomstår (2009). "
              "Du bør genopbygge kundelisten."));
    EXPECT_EQ(core->Kunde(), nullptr);
    EXPECT_EQ(setup->GetCustomerFileName(), "");
}

// A customer another user has moved to the archive or deleted since it was last opened: the
// open from the recent-file list or by number says the file is gone and, when the archive list
// holds the customer, that it lies in the archive; nothing is made under its number.
TEST_F(MainCoreTest, AnOpenOfACustomerGoneSaysWhereItWent) {
    const std::string archived =
        "Kunde 12345 findes ikke længere i det lokale dataområde, fordi kunden er lagt i "
        "arkivet. Kunden kan hentes fra arkivet.";
    const std::string deleted =
        "Kunde 12345 findes ikke længere i det lokale dataområde, fordi kunden er slettet.";
    const std::string askToCreate = "Kundenummer findes ikke. Ønsker du at oprette kunden?";
    const fs::path archiveList = Root() / "arkiv" / "ARKIVLST.LST";
    struct Case {
        const char* what;
        bool byNumber;
        std::string run;  // the run number typed
        bool toArchive;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"recent file, archived", false, "1", true, {archived}},
        {"recent file, deleted", false, "1", false, {deleted}},
        {"by number, archived", true, "1", true, {archived}},
        {"by number and run number, archived", true, "2", true, {archived}},
        // A number nobody knows any more may be made anew, as any unknown number.
        {"by number, deleted", true, "1", false, {askToCreate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveNewCustomer();
        core->CloseCommand();
        // Another user's archive or delete.
        fs::remove(archiveList);
        if (c.toArchive) {
            Write(Root() / "arkiv" / "2009" / "12345.9D1", Read(CustomerFile()));
            lyro::testing::WriteList(archiveList.string(),
                                     lyro::testing::ListEntry("12345", "Jens"));
        }
        fs::remove(CustomerFile());
        ui.Messages.clear();
        if (!c.byNumber) {
            core->OpenCommand(CustomerFile());
        } else {
            view.openNumber = "12345.9D" + c.run;
            ui.Script({mrNo});
            core->OpenCommand("");
        }
        EXPECT_EQ(ui.Texts(), c.shown);
        EXPECT_EQ(core->Kunde(), nullptr);
        EXPECT_FALSE(fs::exists(CustomerFile()));
        EXPECT_FALSE(fs::exists(LockFile()));
        fs::remove_all(Root() / "arkiv" / "2009");
    }
}

TEST_F(MainCoreTest, TestModeCaptionShowsTheFileVersion) {
    SaveNewCustomer();
    core->CloseCommand();
    core->TestMode = true;
    core->OpenCommand("");
    EXPECT_TRUE(view.caption.ends_with(" .. Filversion: 680 (Aktuel program filversion: 680)"))
        << view.caption;
}

TEST_F(MainCoreTest, CloseQuestions) {
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    // "Afslut programmet?" No: the program runs.
    ui.Script({mrNo});
    EXPECT_FALSE(core->CloseQuery());
    // Yes, then Cancel at the save question: open and still locked.
    ui.Script({mrYes, mrCancel});
    EXPECT_FALSE(core->CloseQuery());
    EXPECT_NE(core->Kunde(), nullptr);
    EXPECT_TRUE(fs::exists(LockFile()));
    // Yes, Yes: the gains of the customer shown are computed and it is saved; the lock goes.
    calc.Calls.clear();
    calc.Kunder.clear();
    const TKunde* shown = core->Kunde();
    ui.Script({mrYes, mrYes});
    EXPECT_TRUE(core->CloseQuery());
    for (const char* gains : {"BeregnAvanceAktie(1)", "BeregnAvanceObligation(1,0)"}) {
        const auto at = std::find(calc.Calls.begin(), calc.Calls.end(), gains);
        ASSERT_NE(at, calc.Calls.end()) << gains;
        EXPECT_EQ(calc.Kunder[at - calc.Calls.begin()], shown) << gains;
    }
    EXPECT_FALSE(fs::exists(LockFile()));
    EXPECT_FALSE(core->IsCustomerModified());
}

TEST_F(MainCoreTest, ValidationFailureKeepsTheLock) {
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    view.validates = false;
    ui.Script({mrYes, mrYes});
    EXPECT_FALSE(core->CloseQuery());
    EXPECT_TRUE(fs::exists(LockFile()));
}

TEST_F(MainCoreTest, IntegratedCloseComputesSavesAndShowsTheNotice) {
    SaveNewCustomer();
    setup->RunStandAlone = false;
    const auto before = fs::last_write_time(CustomerFile());
    calc.Calls.clear();
    ui.Script({mrYes});
    EXPECT_TRUE(core->CloseQuery());
    EXPECT_NE(std::find(calc.Calls.begin(), calc.Calls.end(), "BeregnAvanceAktie(1)"),
              calc.Calls.end());
    EXPECT_NE(fs::last_write_time(CustomerFile()), before);
    EXPECT_EQ(view.events.back(), "skatbem");
    // The notice switched off: not shown.
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "AfslutningsinfoVedOpstartViaSkat", true);
    view.events.clear();
    ui.Script({mrYes});
    EXPECT_TRUE(core->CloseQuery());
    EXPECT_TRUE(view.events.empty());
}

TEST_F(MainCoreTest, AFailedSaveKeepsEverythingAndRefusesTheClose) {
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    // The data folder becomes a file: nothing can be written there.
    const fs::path year = Root() / "data" / "2009";
    const fs::path moved = Root() / "data" / "moved";
    fs::rename(year, moved);
    Write(year, "not a folder");
    ui.Messages.clear();
    EXPECT_FALSE(core->SaveCustomerCommand(false));
    // One box, saying what is wrong; no "Kunden blev ikke gemt." after it.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "Filen kan ikke gemmes idet datastien ikke eksisterer, denne skal "
                              "rettes under 'System' menuen og derefter 'Stihenvisninger...'."});
    EXPECT_TRUE(core->IsCustomerModified());
    EXPECT_EQ(setup->GetCustomerFileName(), CustomerFile());
    EXPECT_EQ(core->CustomerFiles().LockedFile(), CustomerFile());
    ui.Script({mrYes, mrYes});
    EXPECT_FALSE(core->CloseQuery());
    // Luk answered Yes to saving: the save fails, the customer stays open.
    ui.Script({mrYes});
    core->CloseCommand();
    EXPECT_NE(core->Kunde(), nullptr);
    fs::remove(year);
    fs::rename(moved, year);
}

// A Gem that cannot write the file (the folder refuses the new file, the disk is full) says so
// in one box naming the file and the cause in Danish, and the file stays as it was.
TEST_F(MainCoreTest, AFailedWriteIsToldOnceWithItsCause) {
    SaveNewCustomer();
    const std::string before = Read(CustomerFile());
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    struct Case {
        int createErrno;
        const char* cause;
    } cases[] = {
        {EACCES,
         "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden "
         "rettigheder)"},
        {EROFS,
         "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden "
         "rettigheder)"},
        {ENOSPC, "disken er fuld eller ikke kan skrives"},
        {ENOENT, "filen eller mappen ikke findes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        lyro::testing::CountingOps ops;
        ops.failCreate = true;
        ops.createErrno = c.createErrno;
        ui.Messages.clear();
        {
            ScopedFileOps failing(ops);
            EXPECT_FALSE(core->SaveCustomerCommand(false));
        }
        EXPECT_EQ(ui.Texts(),
                  std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + CustomerFile() +
                                           ", fordi " + c.cause + "."});
        EXPECT_EQ(Read(CustomerFile()), before);
        EXPECT_TRUE(core->IsCustomerModified());
    }
    // The disk filling up while the file is written.
    lyro::testing::CountingOps ops;
    ops.failWrite = 1;
    ops.writeErrno = ENOSPC;
    ui.Messages.clear();
    {
        ScopedFileOps failing(ops);
        EXPECT_FALSE(core->SaveCustomerCommand(false));
    }
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + CustomerFile() +
                                       ", fordi disken er fuld eller ikke kan "
                                       "skrives."});
    EXPECT_EQ(Read(CustomerFile()), before);
}

// A Gem into a customer file that is itself read-only or immutable (its folder writable) names
// that cause, as for a read-only folder, under the Danish locale the program runs with; the
// file stays as it was and the customer modified. Root writes a file of mode 0444 all the same,
// so the refusal comes from the file-system seam; the real mode is tried when not run as root.
TEST_F(MainCoreTest, AGemIntoAFileItsUserMayNotWriteNamesTheCause) {
    lyro::testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    SaveNewCustomer();
    const std::string before = Read(CustomerFile());
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    const std::string expected = "Kunden kunne ikke gemmes i filen " + CustomerFile() +
                                 ", fordi der ikke er adgang til filen eller mappen "
                                 "(skrivebeskyttet eller uden rettigheder).";
    for (const int err : {EACCES, EPERM}) {
        SCOPED_TRACE(err);
        lyro::testing::CountingOps ops;
        ops.failOpenOf = CustomerFile();
        ops.openErrno = err;
        ui.Messages.clear();
        {
            ScopedFileOps refusing(ops);
            EXPECT_FALSE(core->SaveCustomerCommand(false));
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{expected});
        EXPECT_EQ(Read(CustomerFile()), before);
        EXPECT_TRUE(core->IsCustomerModified());
        EXPECT_EQ(ops.renames, 0);
    }
    // The file's own mode.
    if (::geteuid() != 0) {
        fs::permissions(CustomerFile(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ui.Messages.clear();
        EXPECT_FALSE(core->SaveCustomerCommand(false));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{expected});
        EXPECT_EQ(Read(CustomerFile()), before);
        fs::permissions(CustomerFile(), fs::perms::owner_write, std::filesystem::perm_options::add);
    }
    // Writable again: the Gem goes through.
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_NE(Read(CustomerFile()), before);
}

// Opening a customer file its user may not read says so, not that another user has it.
TEST_F(MainCoreTest, AnOpenOfAFileItsUserMayNotReadNamesTheCause) {
    SaveNewCustomer();
    core->CloseCommand();
    lyro::testing::CountingOps ops;
    ops.failOpenOf = CustomerFile();
    ops.failReadOpen = true;
    ui.Messages.clear();
    {
        ScopedFileOps refusing(ops);
        EXPECT_FALSE(core->CustomerFiles().OpenCustomerFile(CustomerFile(), true));
    }
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "Kundefilen " + CustomerFile() +
                              " kan ikke læses, fordi der ikke er adgang til filen eller mappen "
                              "(skrivebeskyttet eller uden rettigheder)."});
}

// Another user holding the customer file: an exclusive flock of an open of its own, until the
// object is destroyed or the program's waits have slept releaseAfterMs (-1: never). It stands
// in for the sleeper, so the waits cost no time and are counted (its steady time is what they
// slept).
class BusyFile : public Sleeper {
  public:
    BusyFile(const std::string& path, int releaseAfterMs)
        : fd_(::open(path.c_str(), O_RDWR)), releaseAfterMs_(releaseAfterMs), installed_(this) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~BusyFile() override { Release(); }
    BusyFile(const BusyFile&) = delete;
    BusyFile& operator=(const BusyFile&) = delete;
    void SleepMs(int ms) override {
        sleptMs_ += ms;
        if (releaseAfterMs_ >= 0 && sleptMs_ >= releaseAfterMs_) Release();
    }
    long long SteadyMs() const override { return sleptMs_; }
    bool Held() const { return held_; }
    long SleptMs() const { return sleptMs_; }

  private:
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
    int releaseAfterMs_;
    bool held_ = false;
    long sleptMs_ = 0;
    ScopedSleeper installed_;
};

// A Gem while another user holds the customer file waits once, as long as one read may wait:
// when the file comes free within that time the Gem writes exactly what it writes meeting no
// one, the master data carried over byte for byte; otherwise it names the cause in one box,
// the file as it was and the customer still changed. The master data are never rebuilt from a
// new customer's defaults, and the steps of the Gem never add their waits up.
TEST_F(MainCoreTest, AGemWhileAnotherUserHoldsTheFileWaitsOnceThenSavesOrNamesTheCause) {
    const lyro::testing::ScopedProcessLocale danish;
    SaveNewCustomer();
    const std::string start = Read(CustomerFile());
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    const std::string normal = Read(CustomerFile());
    ASSERT_NE(normal, start);
    const struct {
        const char* what;
        int releaseAfterMs;
        bool saved;
    } cases[] = {
        {"held for part of the wait", 2000, true},
        {"held past the wait", 7000, false},
        {"held throughout", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->Kunde()->GetPerson1().Navn = "Jens Hansen";
        ASSERT_TRUE(core->SaveCustomerCommand(false));
        Write(CustomerFile(), start);
        core->Kunde()->GetPerson1().Navn = "Hans Jensen";
        ASSERT_TRUE(core->IsCustomerModified());
        ui.Messages.clear();
        BusyFile busy(CustomerFile(), c.releaseAfterMs);
        ASSERT_TRUE(busy.Held());
        EXPECT_EQ(core->SaveCustomerCommand(false), c.saved);
        EXPECT_LE(busy.SleptMs(), kPrvdLockWaitMs);
        if (c.saved) {
            EXPECT_GE(busy.SleptMs(), c.releaseAfterMs);
            EXPECT_TRUE(ui.Texts().empty());
            EXPECT_EQ(Read(CustomerFile()), normal);
            EXPECT_EQ(lyro::testing::BlockRegion(Read(CustomerFile()), "STAMDATA"),
                      lyro::testing::BlockRegion(normal, "STAMDATA"));
            EXPECT_FALSE(core->IsCustomerModified());
        } else {
            // It waited (fewer polls count when the machine is slow: a read spends the time
            // passed).
            EXPECT_GT(busy.SleptMs(), kPrvdLockWaitMs / 5);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Kunden kunne ikke gemmes i filen " +
                                                           CustomerFile() +
                                                           ", fordi filen er i brug af en anden."});
            EXPECT_EQ(Read(CustomerFile()), start);
            EXPECT_TRUE(core->IsCustomerModified());
            EXPECT_EQ(setup->GetCustomerFileName(), CustomerFile());
        }
    }
}

// Other users holding files: each its own open with an exclusive flock, the customer file until
// the program's waits have slept releaseAfterMs, the others until the object goes. It stands in
// for the sleeper, so the waits cost no time and are counted (its steady time is what they slept).
class BusyFiles : public Sleeper {
  public:
    BusyFiles(const std::string& customerFile, int releaseAfterMs,
              const std::vector<std::string>& others)
        : releaseAfterMs_(releaseAfterMs), installed_(this) {
        held_ = Hold(customerFile);
        for (const std::string& other : others) held_ = Hold(other) && held_;
    }
    ~BusyFiles() override {
        for (const int fd : fds_) ::close(fd);
    }
    BusyFiles(const BusyFiles&) = delete;
    BusyFiles& operator=(const BusyFiles&) = delete;
    void SleepMs(int ms) override {
        sleptMs_ += ms;
        if (sleptMs_ >= releaseAfterMs_ && fds_.front() >= 0) {
            ::close(fds_.front());
            fds_.front() = -1;
        }
    }
    long long SteadyMs() const override { return sleptMs_; }
    bool Held() const { return held_; }
    long SleptMs() const { return sleptMs_; }

  private:
    bool Hold(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR);
        fds_.push_back(fd);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    std::vector<int> fds_;
    int releaseAfterMs_;
    bool held_ = false;
    long sleptMs_ = 0;
    ScopedSleeper installed_;
};

// The main window as the menu's commands see it, with this core.
class CoreHost : public lyro::testing::RecordingCommandHost {
  public:
    explicit CoreHost(TMainWindowCore& core) : core_(core) {}
    TMainWindowCore& Core() override { return core_; }

  private:
    TMainWindowCore& core_;
};

// Gem from the menu, run as the window runs every command, while another user holds the
// customer file for more than half a wait and the customer list throughout: the master data
// carried over, the customer block and the list entry each meet the other user, and together
// they wait once, as long as one read may wait. The customer is saved; the list that stays
// busy is told, not waited for again.
TEST_F(MainCoreTest, TheStepsOfAGemWaitOnceTogether) {
    lyro::testing::CoreListWindows lists;
    ScopedPort<CustomerListWindows> useLists(&lists);
    SaveNewCustomer();
    const std::string list = (Root() / "data" / "KUNDELST.LST").string();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    ui.Messages.clear();
    const std::vector<MenuEntry> table = MainMenuTable();
    const MenuEntry* gem = FindMenuEntry(table, "mmiSave");
    ASSERT_NE(gem, nullptr);
    CoreHost host(*core);
    BusyFiles busy(CustomerFile(), kPrvdLockWaitMs * 6 / 10, {list});
    ASSERT_TRUE(busy.Held());
    RunUserAction([&] { gem->Run(host); });
    EXPECT_LE(busy.SleptMs(), kPrvdLockWaitMs) << "the steps' waits added up";
    EXPECT_GE(busy.SleptMs(), kPrvdLockWaitMs * 6 / 10);
    EXPECT_FALSE(core->IsCustomerModified());
    EXPECT_EQ(ReadCustomerFile(CustomerFile())->GetPerson1().Navn, "Hans Jensen");
    EXPECT_FALSE(ui.Texts().empty()) << "the list that stayed busy is told";
}

// The open waits for another user's save in progress, once, as long as one read may wait: it
// opens the file when it comes free within that time, and says it is busy only after it.
TEST_F(MainCoreTest, AnOpenWaitsOnceForAnotherUsersSave) {
    SaveNewCustomer();
    core->CloseCommand();
    const struct {
        const char* what;
        int releaseAfterMs;
        bool opened;
    } cases[] = {
        {"a save that ends within the wait", 1000, true},
        {"a save that outlasts the wait", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Messages.clear();
        BusyFile busy(CustomerFile(), c.releaseAfterMs);
        ASSERT_TRUE(busy.Held());
        const OpenResult opened = core->CustomerFiles().OpenCustomerFile(CustomerFile(), true);
        EXPECT_EQ(static_cast<bool>(opened), c.opened);
        EXPECT_LE(busy.SleptMs(), kPrvdLockWaitMs);
        if (c.opened) {
            EXPECT_GE(busy.SleptMs(), c.releaseAfterMs);
            EXPECT_TRUE(ui.Texts().empty());
            EXPECT_EQ(opened.Kunde->GetPerson1().Navn, "Jens Hansen");
        } else {
            // It waited (fewer polls count when the machine is slow: a read spends the time
            // passed).
            EXPECT_GT(busy.SleptMs(), kPrvdLockWaitMs / 5);
            EXPECT_EQ(ui.Texts(),
                      std::vector<std::string>{"Kundefilen " + CustomerFile() +
                                               " er optaget af en anden bruger og kan ikke "
                                               "åbnes nu."});
        }
    }
}

// Someone else changes the customer file while it is open. A file that the next open calls
// damaged refuses the Gem naming that cause; a newer edition's customer block refuses it as not
// saved. Either way nothing is written (the master data neither) and the customer stays changed.
TEST_F(MainCoreTest, AFileChangedByOthersWhileOpenRefusesTheGemWritingNothing) {
    const lyro::testing::ScopedProcessLocale danish;
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    const std::string whole = Read(CustomerFile());
    std::int32_t tp = 0;
    std::vector<lyro::testing::Mark> marks;
    for (const auto& [name, pos] : lyro::testing::BookMarks(whole, &tp))
        marks.push_back({name, pos, 0});
    std::vector<lyro::testing::Mark> twice = marks;
    for (const auto& m : marks)
        if (m.name == "ANLAEG") twice.push_back(m);
    const std::string head = whole.substr(0, static_cast<std::size_t>(tp));
    std::string countTooHigh = whole;
    countTooHigh[static_cast<std::size_t>(tp) + 6] += 1;  // the tail's bookmark count
    std::string tooNew = whole;
    const std::size_t version = tooNew.find(std::string("\x83\x00\xA8\x02\x00\x00", 6));
    ASSERT_NE(version, std::string::npos);
    tooNew[version + 2] = '\xA9';  // the customer block's header version 680 becomes 681
    const std::string damaged =
        "Kunden kunne ikke gemmes i filen " + CustomerFile() + ", fordi filen er beskadiget.";
    const struct {
        const char* what;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"a name twice in the tail", head + lyro::testing::tail(twice, tp), damaged},
        {"the tail cut", whole.substr(0, whole.size() - 20), damaged},
        {"the bookmark count one too high", countTooHigh, damaged},
        {"no bytes", "", damaged},
        {"a newer customer block", tooNew, "Kunden blev ikke gemt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(CustomerFile(), c.bytes);
        ui.Messages.clear();
        EXPECT_FALSE(core->SaveCustomerCommand(false));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.shown});
        EXPECT_EQ(Read(CustomerFile()), c.bytes);
        EXPECT_TRUE(core->IsCustomerModified());
        EXPECT_EQ(setup->GetCustomerFileName(), CustomerFile());
    }
    // The sound file back: the Gem goes through.
    Write(CustomerFile(), whole);
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_FALSE(core->IsCustomerModified());
}

// A transfer block the Gem replaces (either one) that cannot be read in the layout of its
// version, the block right behind it having lost its tail entry: each newer version with the
// master data, the run-number comment or another program's block lost, each damaged byte of its
// header and first fields with another program's block lost. Where the transfer block ends is
// not known from what was read, so the Gem cuts nothing: it answers that nothing was saved, in
// one box naming the cause in Danish, writes no fault log entry and leaves the file byte for
// byte as it was, with nothing beside it.
TEST_F(MainCoreTest, AGemCutsNoBlockBehindATransferBlockItCannotRead) {
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    const auto names = [&] {
        std::set<std::string> in;
        for (const auto& e : fs::directory_iterator(Root() / "data" / "2009"))
            in.insert(e.path().filename().string());
        return in;
    };
    const std::set<std::string> before = names();
    fs::create_directories(UserDir());
    fs::remove(FaultLogPath());
    int tried = 0;
    for (const lyro::testing::UnreadableReplacedFile& c :
         lyro::testing::UnreadableReplacedFiles()) {
        SCOPED_TRACE(c.What());
        Write(CustomerFile(), c.file);
        ui.Messages.clear();
        EXPECT_FALSE(core->SaveCustomerCommand(false)) << "reported as saved";
        EXPECT_EQ(ui.Texts(),
                  std::vector<std::string>{"Kunden kunne ikke gemmes i filen " + CustomerFile() +
                                           ", fordi " + c.Cause() + "."});
        EXPECT_EQ(Read(CustomerFile()), c.file) << "the file changed";
        EXPECT_EQ(names(), before);
        EXPECT_TRUE(core->IsCustomerModified());
        ++tried;
    }
    EXPECT_FALSE(fs::exists(FaultLogPath())) << Read(FaultLogPath());
    RecordProperty("tried", tried);
}

// A tax-program block of a newer edition with every tail entry in place: its tail entry proves
// where it ends, so the Gem saves the customer with the edit made since the open, writes the block
// as this program writes it and says so once, in one box; the next Gem says nothing.
TEST_F(MainCoreTest, AGemReplacesANewerTransferBlockAndSaysSoOnce) {
    SaveNewCustomer();
    std::string file = Read(CustomerFile());
    std::int32_t skAt = -1;
    for (const auto& [name, at] : lyro::testing::BookMarks(file))
        if (name == "ANLAEG2SK") skAt = at;
    ASSERT_GE(skAt, 0);
    const auto skVersion = [&] {
        const std::string now = Read(CustomerFile());
        return now.substr(static_cast<std::size_t>(skAt) + 2, 4);
    };
    ASSERT_EQ(skVersion(), lyro::testing::le32(101));
    file.replace(static_cast<std::size_t>(skAt) + 2, 4, lyro::testing::le32(102));
    Write(CustomerFile(), file);
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, mtInformation);
    EXPECT_EQ(ui.Messages[0].Text,
              "Kunden er gemt i filen " + CustomerFile() +
                  ". Filen havde blokken ANLAEG2SK i version 102 fra en nyere udgave. Den er "
                  "erstattet af blokken i version 101, som dette program skriver.");
    EXPECT_FALSE(core->IsCustomerModified());
    EXPECT_EQ(skVersion(), lyro::testing::le32(101));
    auto back = ReadCustomerFile(CustomerFile());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPerson1().Navn, "Hans Jensen");

    core->Kunde()->GetPerson1().Navn = "Hans Jensen II";
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_TRUE(ui.Texts().empty());
}

// Opening a customer in a folder its user may not write (read-only, no rights, a read-only
// file system) makes no lock file: the box names that cause and the lock file, not that another
// user has the customer, under the Danish locale the program runs with. Root may write any
// folder, so the refusal comes from the file-system seam; the real mode is tried when not run
// as root.
TEST_F(MainCoreTest, AnOpenInAFolderItsUserMayNotWriteNamesTheCause) {
    lyro::testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    SaveNewCustomer();
    core->CloseCommand();
    ASSERT_FALSE(fs::exists(LockFile()));
    const std::vector<std::string> expected = {
        "Kunde nr. 12345.9D1 kan ikke låses, fordi der ikke er adgang til filen eller mappen "
        "(skrivebeskyttet eller uden rettigheder). Låsefilen " +
        LockFile() + " kan ikke oprettes."};
    for (const int err : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(err);
        lyro::testing::CountingOps ops;
        ops.failOpenOf = LockFile();
        ops.openErrno = err;
        ui.Messages.clear();
        {
            ScopedFileOps refusing(ops);
            EXPECT_FALSE(core->CustomerFiles().OpenCustomerFile(CustomerFile(), true));
        }
        EXPECT_EQ(ui.Texts(), expected);
        EXPECT_FALSE(fs::exists(LockFile()));
    }
    // The folder's own mode.
    if (::geteuid() != 0) {
        const fs::path folder = fs::path(CustomerFile()).parent_path();
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        ui.Messages.clear();
        EXPECT_FALSE(core->CustomerFiles().OpenCustomerFile(CustomerFile(), true));
        EXPECT_EQ(ui.Texts(), expected);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
    // Writable again: the customer opens and is locked.
    ui.Messages.clear();
    EXPECT_TRUE(core->CustomerFiles().OpenCustomerFile(CustomerFile(), true));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(fs::exists(LockFile()));
}

// Two users saving new customers under one number at once: the number was free when each was
// asked for it, so the Gem decides under the customer's lock, before anything is written. A
// number another user has taken since (saved and let go) is refused with the number dialog's
// text; one another user is saving now gives the lock's busy text. The other user's file is
// untouched, no lock file is left behind and the customer stays unsaved; a free number saves.
TEST_F(MainCoreTest, ANewNumberTakenByAnotherUserMeanwhileIsNotWrittenInto) {
    const struct {
        const char* what;
        bool othersFile;
        bool othersLock;
        std::string told;
    } cases[] = {
        {"saved by the other user", true, false,
         "Kunde med kundenummer '12345' er allerede oprettet. Indtast et andet kundenummer for "
         "at gemme."},
        {"being saved by the other user", false, true,
         "Kunde nr. 12345.9D1 er optaget. Vælg en anden kunde, eller vent til kunden er ledig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(CustomerFile());
        if (c.othersFile) MakeCustomerFile(2009, "12345.9D1", "Anden Kunde");
        const std::string before = c.othersFile ? Read(CustomerFile()) : std::string();
        int held = -1;
        if (c.othersLock) {
            held = ::open(LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0);
        }
        core->NewCustomer();
        core->Kunde()->GetPerson1().Navn = "Jens Hansen";
        ui.Messages.clear();
        EXPECT_FALSE(core->SaveCustomerCommand(false));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(fs::exists(CustomerFile()), c.othersFile);
        if (c.othersFile) {
            EXPECT_EQ(Read(CustomerFile()), before);
        }
        EXPECT_EQ(setup->GetCustomerFileName(), "");
        EXPECT_TRUE(core->IsCustomerModified());
        if (held >= 0) {
            ::unlink(LockFile().c_str());
            ::close(held);
        }
        EXPECT_FALSE(fs::exists(LockFile()));
        ui.Script({mrNo});  // the changes are not to be saved
        core->CloseCommand();
        EXPECT_EQ(core->Kunde(), nullptr);
    }
    // A number nobody has taken: saved and locked.
    fs::remove(CustomerFile());
    core->NewCustomer();
    core->Kunde()->GetPerson1().Navn = "Jens Hansen";
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(ReadStamdata(CustomerFile())->GetPerson1Navn(), "Jens Hansen");
}

// A save whose transfer computation the library refuses is a save: the new customer gets its
// file name in the caption, its lock and its list entry, and an integrated run can end.
TEST_F(MainCoreTest, ASaveWithAFailedTransferComputationIsASave) {
    ScopedTransferComputation failing{[](TKunde&, TAPData2NqObj&, TASData2SkObj&) {
        throw std::runtime_error("DllBeregnOverfoerNQSkat: Ugyldig periode");
    }};
    core->NewCustomer();
    core->Kunde()->Beskatning = bPerson;
    core->Kunde()->GetPerson1().Navn = "Jens Hansen";
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_FALSE(Shown("Kunden blev ikke gemt."));
    EXPECT_EQ(ui.CalcErrors, std::vector<std::string>{"DllBeregnOverfoerNQSkat: Ugyldig periode"});
    EXPECT_EQ(view.caption, "LY:Duderuvavo 2009    Fil: 12345.9D1 (Jens Hansen)");
    EXPECT_EQ(setup->GetCustomerFileName(), CustomerFile());
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_FALSE(core->IsCustomerModified());
    setup->RunStandAlone = false;
    ui.Script({mrYes});
    EXPECT_TRUE(core->CloseQuery());
}

// A new customer records the operator signed in when it was made, whether by the switch
// before the start or by the start's question after it, and not the creator of a file that
// was open before.
TEST_F(MainCoreTest, ANewCustomerRecordsTheOperatorSignedIn) {
    for (const char* initials : {"ABC", "XYZ"}) {
        SCOPED_TRACE(initials);
        setup->CurrentInitials = initials;
        fs::remove(CustomerFile());
        SaveNewCustomer();
        const std::unique_ptr<TPrvdStamdataObj> master = ReadStamdata(CustomerFile());
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->GetOprOpr(), initials);
        EXPECT_EQ(master->GetRetOpr(), initials);
        core->CloseCommand();
    }
}

TEST_F(MainCoreTest, SaveAsOntoAnExistingNumberAndRunNumbers) {
    SaveNewCustomer();
    ASSERT_FALSE(core->SaveCustomerCommand(true));
    EXPECT_TRUE(Shown("Kataloget " + (Root() / "data" / "2009").string() +
                      " indeholder allerede filen 12345.9D1. Indtast et andet kundenummer for "
                      "at gemme."));
    EXPECT_TRUE(core->RunNumbersAllowed());
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    EXPECT_FALSE(core->RunNumbersAllowed());
    EXPECT_TRUE(Shown("Kunden skal gemmes, før du kan oprette nye løbenumre."));
}

TEST_F(MainCoreTest, ConfirmCloseCustomer) {
    const std::string question =
        "Kunden skal lukkes før du kan ændre stihenvisninger. Luk kunden nu?";
    EXPECT_TRUE(core->ConfirmCloseCustomer(question));
    EXPECT_TRUE(ui.Messages.empty());
    SaveNewCustomer();
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    ui.Script({mrNo});
    EXPECT_FALSE(core->ConfirmCloseCustomer(question));
    ui.Script({mrYes, mrCancel});
    EXPECT_FALSE(core->ConfirmCloseCustomer(question));
    EXPECT_NE(core->Kunde(), nullptr);
    ui.Script({mrYes, mrNo});
    EXPECT_TRUE(core->ConfirmCloseCustomer(question));
    EXPECT_EQ(core->Kunde(), nullptr);
    EXPECT_FALSE(fs::exists(LockFile()));
}

// A customer's stored fields, the reserved ones included, come back as they were read after
// Åbn and Gem through the main window: the customer block written by the save holds the
// bytes the file held.
TEST_F(MainCoreTest, OpenAndSaveKeepEveryStoredField) {
    lyro::testing::CustomerShape shape;
    shape.Aktier = 2;
    shape.BevagelserPrAktie = 3;
    std::unique_ptr<TKunde> stored = lyro::testing::BuildCustomer(shape);
    stored->ReservInt1 = 123456;
    for (int i = 0; i < 16; ++i) stored->ReservBlok[static_cast<std::size_t>(i)] = i + 1;
    stored->ReservInt2 = 7;
    stored->SetReservTekst("reserveret");
    stored->GetPerson1().Navn = "Jens Hansen";
    fs::create_directories(Root() / "data" / "2009");
    bool failed = false;
    WriteCustomerFile(CustomerFile(), *stored, false, failed);
    // The customer block from its class id on: the header before it carries the time of writing.
    auto customerBlock = [this] {
        const lyro::testing::Bytes region =
            lyro::testing::BlockRegion(lyro::testing::readFile(CustomerFile()), "ANLAEG");
        const std::size_t at =
            region.find(std::string("\xE8\x30\x00\x06"
                                    "ANLAEG",
                                    10));
        return at == std::string::npos ? lyro::testing::Bytes() : region.substr(at);
    };
    const lyro::testing::Bytes before = customerBlock();
    ASSERT_FALSE(before.empty());

    core->OpenCommand("");
    ASSERT_NE(core->Kunde(), nullptr);
    EXPECT_EQ(core->Kunde()->ReservInt1, 123456);
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";  // a change, so that Gem has work to do
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    core->Kunde()->GetPerson1().Navn = "Jens Hansen";
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_EQ(customerBlock(), before);
    std::unique_ptr<TKunde> back = ReadCustomerFile(CustomerFile());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ReservInt1, 123456);
    EXPECT_EQ(back->ReservBlok, stored->ReservBlok);
}

// Gem writes the customer the window shows as it stands now, into the file it came from: after
// an open and changes to it, and after the open of a damaged file, which leaves the shown
// customer and its file in place.
TEST_F(MainCoreTest, ASaveWritesTheCustomerTheWindowShows) {
    SaveNewCustomer();
    const std::string other = MakeCustomerFile(2009, "22222.9D1", "Anden", 2);
    view.openNumber = "22222.9D1";
    core->OpenCommand("");
    ASSERT_NE(core->Kunde(), nullptr);
    ASSERT_EQ(core->Kunde()->AktieCount(), 2);
    core->Kunde()->ReservInt1 = 4711;
    core->Kunde()->KundeTekst = "Ændret";
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    std::unique_ptr<TKunde> back = ReadCustomerFile(other);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ReservInt1, 4711);
    EXPECT_EQ(back->KundeTekst, "Ændret");
    EXPECT_EQ(back->AktieCount(), 2);
    EXPECT_EQ(ReadCustomerFile(CustomerFile())->ReservInt1, 0);

    core->Kunde()->ReservInt1 = 4712;
    const std::string damaged = FileOf(2009, "33333.9D1");
    Write(damaged, "no customer file at all");
    view.openNumber = "33333.9D1";
    ui.Messages.clear();
    ui.Script({mrNo});  // the changes are not saved before the open
    core->OpenCommand("");
    ASSERT_NE(core->Kunde(), nullptr);
    EXPECT_EQ(core->Kunde()->ReservInt1, 4712);
    ASSERT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_EQ(ReadCustomerFile(other)->ReservInt1, 4712);
    EXPECT_EQ(Read(damaged), "no customer file at all");
}

// A file whose tail lost the customer's bookmark, or whose bookmark lost both its name and its
// place, still holds the customer: Åbn refuses it with one Danish box naming the file, shows no
// empty customer, and Gem afterwards writes nothing into it. Over the file of four blocks the
// program writes and over one of the customer block alone.
TEST_F(MainCoreTest, AFileWhoseTailLostTheCustomerIsRefusedAndNeverSaved) {
    namespace t = lyro::testing;
    const std::string four = Read(MakeCustomerFile(2009, "22222.9D1", "Anden", 2));
    std::unique_ptr<TKunde> kunde = ReadCustomerFile(FileOf(2009, "22222.9D1"));
    ASSERT_NE(kunde, nullptr);
    const std::string alone = FileOf(2009, "alone.9D1");
    {
        TAnlaegDataBlockObj block;
        block.LendKunde(kunde.get());
        ASSERT_TRUE(WriteAnlaegData(alone, block));
    }
    const std::string one = Read(alone);
    fs::remove(alone);

    // The file's objects under a new tail of the bookmarks, built from the layout.
    auto retailed = [](const std::string& f, const std::vector<std::pair<t::Bytes, int>>& marks) {
        std::int32_t tp = 0;
        t::BookMarks(f, &tp);
        std::vector<t::Mark> out;
        for (const auto& [name, pos] : marks) out.push_back({name, pos, 0});
        return f.substr(0, static_cast<std::size_t>(tp)) + t::tail(out, tp);
    };
    struct Case {
        std::string what;
        std::string bytes;
        // The block the message names: the customer block the tail lost, or the tail itself.
        std::string where;
    };
    std::vector<Case> cases;
    for (const auto& [what, f] :
         {std::pair<std::string, std::string>{"four blocks", four}, {"one block", one}}) {
        std::vector<std::pair<t::Bytes, int>> marks;
        for (const auto& [name, pos] : t::BookMarks(f)) marks.emplace_back(name, pos);
        std::size_t anlaeg = 0;
        while (anlaeg < marks.size() && marks[anlaeg].first != "ANLAEG") ++anlaeg;
        ASSERT_LT(anlaeg, marks.size());
        auto without = marks;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(anlaeg));
        cases.push_back({what + ": no entry", retailed(f, without), "blokken ANLAEG"});
        for (const int pos : {0, marks[anlaeg].second + 1}) {
            auto moved = marks;
            moved[anlaeg] = {"ANLAEX", pos};
            cases.push_back({what + ": renamed and moved to " + std::to_string(pos),
                             retailed(f, moved), pos == 0 ? "filens slutning" : "blokken ANLAEG"});
        }
    }

    const std::string damaged = FileOf(2009, "33333.9D1");
    view.openNumber = "33333.9D1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(damaged, c.bytes);
        ui.Messages.clear();
        core->OpenCommand("");
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        EXPECT_EQ(ui.Messages[0].Text, "Kundefilen " + damaged +
                                           " er beskadiget og kan ikke åbnes (" + c.where +
                                           " kan ikke læses).");
        EXPECT_EQ(core->Kunde(), nullptr);
        core->SaveCustomerCommand(false);  // Gem: no customer shown, nothing to write
        EXPECT_EQ(Read(damaged), c.bytes);
        EXPECT_FALSE(fs::exists(YearDir(2009) / "33333.LCK"));
    }
}

using lyro::testing::CoreListWindows;

// Counts the files put in place, by their names.
class RenameCounter : public lyro::testing::CountingOps {
  public:
    int Rename(const char* from, const char* to) override {
        ++byName[fs::path(to).filename().string()];
        return CountingOps::Rename(from, to);
    }
    std::map<std::string, int> byName;
};

// One Åbn and one Gem through the main window put the customer file and the customer list in
// place once each; the settings are rewritten only where a value changes, so opening the same
// file again writes none.
TEST_F(MainCoreTest, OpenAndSaveWriteEachFileOnce) {
    CoreListWindows lists;
    ScopedPort<CustomerListWindows> useLists(&lists);
    SaveNewCustomer();
    core->CloseCommand();
    core->OpenCommand("");  // the file version noted once
    core->CloseCommand();

    RenameCounter ops;
    {
        ScopedFileOps counting(ops);
        core->OpenCommand("");
        ASSERT_NE(core->Kunde(), nullptr);
        EXPECT_TRUE(ops.byName.empty()) << ops.byName.begin()->first;
        core->Kunde()->GetPerson1().Navn = "Hans Jensen";
        ASSERT_TRUE(core->SaveCustomerCommand(false));
    }
    EXPECT_EQ(ops.byName, (std::map<std::string, int>{{"12345.9D1", 1}, {"KUNDELST.LST", 1}}));
    EXPECT_EQ(ops.fileSyncs, 2);
    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile((Root() / "data" / "KUNDELST.LST").string(), {}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Navn, "Hans Jensen");
    // The caption's file version is that of the file opened.
    core->TestMode = true;
    core->UpdateTitle();
    EXPECT_TRUE(view.caption.ends_with(" .. Filversion: 680 (Aktuel program filversion: 680)"));
}

// Gem beside a damaged customer list: the customer is saved, and the list's damage is told
// once, by name, as the list is read; the list is left as it was.
TEST_F(MainCoreTest, ASaveBesideADamagedListTellsTheDamageOnce) {
    CoreListWindows lists;
    ScopedPort<CustomerListWindows> useLists(&lists);
    SaveNewCustomer();
    const std::string list = (Root() / "data" / "KUNDELST.LST").string();
    const std::string bytes = Read(list);
    ASSERT_GT(bytes.size(), 10u);
    const std::string cut = bytes.substr(0, bytes.size() - 10);
    Write(list, cut);
    core->Kunde()->GetPerson1().Navn = "Hans Jensen";
    ui.Messages.clear();
    EXPECT_TRUE(core->SaveCustomerCommand(false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{KundeListDamagedText(list)});
    EXPECT_EQ(ReadCustomerFile(CustomerFile())->GetPerson1().Navn, "Hans Jensen");
    EXPECT_EQ(Read(list), cut);
}

// A status call that fails (a broken disk, a network share that lost the file's handle, no
// right to look) cannot tell whether the customer is there. At each status call of the open in
// turn, by number and by path with the customer list on, by path with it off, for each cause, and
// answering Ja to any question: the open reads the customer (the failing call was a lookup that
// keeps the name as spelt) or names the read fault with the file and its cause, in one box; it
// never says the customer is missing or deleted, never offers to make it, never opens an empty
// customer under its name, and the file stays byte for byte.
TEST_F(MainCoreTest, AStatusCallThatFailsAtTheOpenIsNamedAndChangesNothing) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens", 4);
    const std::string bytes = Read(path);
    struct Cause {
        int err;
        int code;
    };
    const Cause causes[] = {{EIO, kIoReadFault}, {ESTALE, ESTALE}, {EACCES, kIoAccessDenied}};
    enum class How { ByNumber, ByPath, ByPathWithoutList };
    int opened = 0, named = 0;
    for (const How how : {How::ByNumber, How::ByPath, How::ByPathWithoutList}) {
        if (how == How::ByPathWithoutList) WriteLyIni("[Kundeliste]\r\nBrugKundeliste=0\r\n");
        for (const Cause& cause : causes) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(::testing::Message() << "how " << static_cast<int>(how) << ", errno "
                                                  << cause.err << ", status call " << n);
                lyro::testing::CountingOps ops;
                ops.failStatusOf = path;
                ops.failStatusNth = n;
                ops.statusErrno = cause.err;
                ui.Messages.clear();
                ui.Script({mrYes, mrYes, mrYes});
                {
                    ScopedFileOps install(ops);
                    core->OpenCommand(how == How::ByNumber ? "" : path);
                }
                EXPECT_EQ(Read(path), bytes);
                if (core->Kunde() != nullptr) {
                    ++opened;
                    EXPECT_TRUE(ui.Messages.empty()) << ::testing::PrintToString(ui.Texts());
                    EXPECT_EQ(ReadStamdata(path)->GetPerson1Navn(), "Jens");
                    EXPECT_EQ(core->Kunde()->AktieCount(), 4);
                } else {
                    ++named;
                    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Kundefilen " + path +
                                                                   " kan ikke læses, fordi " +
                                                                   IoCodeText(cause.code) + "."});
                }
                core->CloseCommand();
                EXPECT_EQ(Read(path), bytes);
                if (ops.statusesOf < n) break;  // no n-th status call of the file: all tried
            }
        }
    }
    EXPECT_GT(named, 0);
    EXPECT_GT(opened, 0);
}

// Making a customer: a number whose file cannot be seen is not free (the new number's check,
// the Gem of a new customer and Gem som), and a new customer the open offered to make is saved
// only where no file is, never over one another user made meanwhile. The file stays byte for
// byte, and the box names the read fault.
TEST_F(MainCoreTest, ANewCustomerIsMadeOnlyWhereNoFileIs) {
    const std::string path = MakeCustomerFile(2009, "12345.9D1", "Jens", 4);
    const std::string bytes = Read(path);
    const std::string readFault =
        "Kundefilen " + path + " kan ikke læses, fordi " + IoCodeText(kIoReadFault) + ".";
    const std::string taken =
        "Kunde med kundenummer '12345' er allerede oprettet. Indtast et andet kundenummer for "
        "at gemme.";
    // The check of a typed new number.
    {
        lyro::testing::CountingOps ops;
        ops.failStatusOf = path;
        ScopedFileOps install(ops);
        const NewNumberCheck check =
            ValidateNewCustomerNumber("12345", YearDir(2009).string(), "9");
        EXPECT_FALSE(check.Ok);
        EXPECT_EQ(check.Message, readFault);
    }
    // The Gem of a new customer under the number, and Gem som, at each status call of the file.
    for (const bool saveAs : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(::testing::Message() << "save as " << saveAs << ", status call " << n);
            core->NewCustomer();
            core->Kunde()->GetPerson1().Navn = "Ny Kunde";
            lyro::testing::CountingOps ops;
            ops.failStatusOf = path;
            ops.failStatusNth = n;
            ui.Messages.clear();
            ui.Script({mrYes});
            bool saved = true;
            {
                ScopedFileOps install(ops);
                saved = core->SaveCustomerCommand(saveAs);
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(Read(path), bytes);
            ASSERT_EQ(ui.Messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
            const std::string told = ui.Texts()[0];
            EXPECT_TRUE(told == readFault || told == taken ||
                        told.starts_with("Kataloget " + YearDir(2009).string() +
                                         " indeholder allerede filen 12345.9D1"))
                << told;
            ui.Script({mrNo});
            core->CloseCommand();
            if (ops.statusesOf < n) break;
        }
    }
    // A number not found this year, with a later year's folder that cannot be seen: the
    // customer may be there, so it is neither made nor taken from an earlier year.
    {
        fs::create_directories(YearDir(2010));
        lyro::testing::CountingOps ops;
        ops.failStatusOf = YearDir(2010).string();
        view.openNumber = "55555.9D1";
        ui.Messages.clear();
        ui.Script({mrYes});
        {
            ScopedFileOps install(ops);
            core->OpenCommand("");
        }
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Mappen " + YearDir(2010).string() +
                                                       " kan ikke læses, fordi " +
                                                       IoCodeText(kIoReadFault) + "."});
        EXPECT_EQ(core->Kunde(), nullptr);
        EXPECT_FALSE(fs::exists(FileOf(2009, "55555.9D1")));
        fs::remove_all(YearDir(2010));
    }
    // Ja to making a customer whose number was not found, and another user's file of the number
    // made before the save: the save refuses and leaves it.
    view.openNumber = "55555.9D1";
    const std::string made = FileOf(2009, "55555.9D1");
    ui.Messages.clear();
    ui.Script({mrYes});
    struct OthersFile : lyro::testing::CountingOps {
        std::string file;
        std::function<void()> make;
        int OpenNew(const char* p, int flags, mode_t mode) override {
            if (make) std::exchange(make, nullptr)();
            return CountingOps::OpenNew(p, flags, mode);
        }
    } others;
    others.make = [&] { MakeCustomerFile(2009, "55555.9D1", "Anden"); };
    std::string othersBytes;
    {
        ScopedFileOps install(others);
        core->OpenCommand("");
    }
    othersBytes = Read(made);
    EXPECT_EQ(ReadStamdata(made)->GetPerson1Navn(), "Anden");
    EXPECT_TRUE(Shown("Kundenummer findes ikke. Ønsker du at oprette kunden?"));
    // The customer made stays unsaved: a later Gem refuses as well.
    ui.Messages.clear();
    if (core->Kunde() != nullptr) {
        EXPECT_FALSE(core->SaveCustomerCommand(false));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                                  "Kunde med kundenummer '55555' er allerede oprettet. Indtast et "
                                  "andet kundenummer for at gemme."});
    }
    EXPECT_EQ(Read(made), othersBytes);
}

}  // namespace
}  // namespace lyro::app::test
