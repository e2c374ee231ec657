// The main window's menu table, tool buttons, enabling rules, tool-bar layout, panel
// dispatcher and caption rules.
#include "app/core/mainmenu.h"

#include <set>

#include "app/core/autoarr.h"
#include "app/core/constants.h"
#include "app/core/startup.h"
#include "app/core/support.h"
#include "domain/edition.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

using K = MenuEntryKind;

MenuEntry Menu(const char* name, const char* caption, int help, const char* parent = "") {
    return {K::Menu, name, parent, caption, "", help, false};
}
MenuEntry Item(const char* parent, const char* name, const char* caption, const char* key = "",
               int help = 0, bool hidden = false) {
    return {K::Item, name, parent, caption, key, help, hidden};
}
MenuEntry Sep(const char* parent, const char* name = "") {
    return {K::Separator, name, parent, "", "", 0, false};
}

std::string TaxCaption(const char* text) {
    return std::string(text) + kTaxProgramName + " " + kIncomeYearText;
}

std::vector<MenuEntry> RawTable() {
    const std::string helpContents = std::string("&Hjælp til ") + kApplicationTitle;
    const std::string hlpSkat = TaxCaption("Overførsel af &data til ");
    const std::string skatBem = TaxCaption("&Begrænsninger vedr. overførsler til ");
    const std::string web = WebAddress();
    std::vector<MenuEntry> t = {
        Menu("mmiFile", "&Fil", 1027),
        Item("mmiFile", "mmiNew", "&Ny", "Ctrl+N", 1381),
        Item("mmiFile", "mmiOpen", "&Åbn...", "Ctrl+O", 1058),
        Item("mmiFile", "mmiClose", "Lu&k", "F4", 1369),
        Sep("mmiFile"),
        Item("mmiFile", "mmiSave", "&Gem", "Ctrl+G", 1343),
        Item("mmiFile", "mmiSaveAs", "G&em som...", "", 1344),
        Sep("mmiFile"),
        Item("mmiFile", "mmiPrint", "&Udskriv...", "Ctrl+P", 1024),
        Sep("mmiFile"),
        Item("mmiFile", "Definerprinthoved1", "&Toptekster", "Ctrl+T", 4500),
        Item("mmiFile", "Definerprintfod1", "&Bundtekster", "Ctrl+B", 4550),
        Item("mmiFile", "mmiPrinterSetup", "&Printervalg...", "", 1025),
        Item("mmiFile", "mmiPrintPreview", "&Vis udskrift...", "", 0, true),
        Sep("mmiFile"),
        {K::RecentFiles, "mmiRecentFiles", "mmiFile", "", "", 0, false},
        Item("mmiFile", "mmiExit", "&Afslut", "", 1311),

        Menu("mmiRediger", "&Redigér", 1030),
        Item("mmiRediger", "mmiBevInsert", "&Indsæt", "Ctrl+I", 1352),
        Item("mmiRediger", "mmiBevRediger", "&Rediger", "Ctrl+R", 1386),
        Item("mmiRediger", "mmiBevSlet", "&Slet", "Ctrl+D", 1393),
        Sep("mmiRediger"),
        Item("mmiRediger", "mmiRetKunde1", "&Ret kundestamdata", "F5", 1011),
        Item("mmiRediger", "mmiVurderingsprincip", "&Vurderingsprincip"),
        Sep("mmiRediger"),
        Item("mmiRediger", "mmiKursAarlig", "&Download data"),
        Item("mmiRediger", "mmiKursOpdatFraDB", "Hent &kurser fra database"),
        Sep("mmiRediger", "mmiKursSeparator"),
        Menu("mmiAktier", "&Aktier", 1014, "mmiRediger"),
        Item("mmiAktier", "mmiAktierKS", "&Køb og salg", "", 1362),
        Item("mmiAktier", "mmiAktierAaropl", "Årlige &oplysninger", "", 1413),
        Item("mmiAktier", "mmiAktieEkstrakurser", "Indgang&sværdier (kurser)", "", 1459),
        Menu("mmiObligationer", "&Obligationer", 1015, "mmiRediger"),
        Item("mmiObligationer", "mmiOblKS", "&Køb og salg", "", 1365),
        Item("mmiObligationer", "mmiOblAaropl", "Årlige &oplysninger", "", 1416),

        Menu("Vis1", "&Vis", 1055),
        Item("Vis1", "mmiPerson1", "Person 1", "Ctrl+1"),
        Item("Vis1", "mmiPerson2", "Person 2", "Ctrl+2"),

        Menu("mmiBeregning", "&Beregning", 1017),
        Item("mmiBeregning", "mmiGenberegn", "&Genberegn", "F9"),
        Sep("mmiBeregning"),
        Menu("mmiAvanceAktier", "Avance a&ktier", 1018, "mmiBeregning"),
        Item("mmiAvanceAktier", "mmiIndgangsvrdierkurser1", "&Indgangsværdier (kurser)", "", 1459),
        Item("mmiAvanceAktier", "mmiAvanceaktier1", "Avance&beregning", "Ctrl+B"),
        Item("mmiBeregning", "mmiAvanceObl", "Avance ob&ligationer", "Ctrl+L", 1019),
        Item("mmiBeregning", "mmiAvanceSimulering", "Avance si&mulering", "Ctrl+M", 1022),

        Menu("mmiSystem", "&System", 1039),
        Item("mmiSystem", "mmiSystemopstning", "&Systemopsætning...", "", 51300),
        Item("mmiSystem", "mmiStihenvisninger", "Sti&henvisninger...", "", 1040),
        Item("mmiSystem", "mmiProgramplacering", "&Programplacering", "", 0, true),
        Item("mmiSystem", "mmiFirmaoplysninger", "&Firmaoplysninger", "", 0, true),
        Item("mmiSystem", "Brugerhndtering1", "&Brugerhåndtering..."),
        Sep("mmiSystem"),
        Item("mmiSystem", "mmiUnderGrp", "&Undergrupper"),
        Sep("mmiSystem"),
        Item("mmiSystem", "Visregistreringsdatabase1", "Vis &registreringsdatabase"),
        Item("mmiSystem", "FejlrapportMenu", "&Fejlrapport...", "", 1340),

        Menu("mmiDatahndtering", "&Datahåndtering", 1053),
        Item("mmiDatahndtering", "mmiLoebeNr", "&Løbenummer", "", 1062),
        Sep("mmiDatahndtering"),
        Item("mmiDatahndtering", "mmiOverfoer", "Overfør &data fra tidligere år", "", 10100),
        Item("mmiDatahndtering", "mmiTidligere", "Placering af tidligere års filer...", "", 0,
             true),

        {K::Menu, "mmiPortal", "", web, "", 0, false},
        {K::Item, "mmiWebPage", "mmiPortal", web, "", 0, false},
        Item("mmiPortal", "mmiTavlundSoeg", "Tavlund Søg..."),

        Menu("mmiHelp", "&Hjælp", 1029),
        {K::Item, "mmiHelpContents", "mmiHelp", helpContents, "", 5000, false},
        Item("mmiHelp", "mmiSupport", "&Support", "", 1397),
        {K::Item, "mmiHlpSkat", "mmiHelp", hlpSkat, "", 53210, false},
        Item("mmiHelp", "mmiSidstenyt", "Sidste &nyt", "", 1450),
        Sep("mmiHelp"),
        {K::Item, "mmiOverfrslertilLYSkat", "mmiHelp", skatBem, "", 0, false},
        Item("mmiHelp", "Hjlptilaktietyper1", "Hjælp til aktietyper"),
        Sep("mmiHelp", "mmiSkatBemSeparator"),
        Item("mmiHelp", "mmiHelpFAQ", "&FAQ", "", 1001),
        Item("mmiHelp", "Kontaktsupport1", "&Kontakt support"),
        Sep("mmiHelp"),
        Item("mmiHelp", "mmiSysteminformation", "S&ysteminformation", "", 1047),
        Sep("mmiHelp"),
        Item("mmiHelp", "Tjekversion1", "O&pdateringskontrol"),
        Item("mmiHelp", "Versionstjekopstning1", "&Indstillinger for opdateringskontrol"),
        Item("mmiHelp", "mmiAbout", "&Om programmet...", "", 1059),

        Menu("mmiDllkald", "&Tavlund", 0),
        Item("mmiDllkald", "Resetfil1", "Reset fil", "", 0, true),
        Item("mmiDllkald", "Visfil1", "Vis fil", "", 0, true),
        Item("mmiDllkald", "sbSkatNqtest", "Zira/Nq test"),
        Item("mmiDllkald", "sbTestalle", "Test alle"),
        Item("mmiDllkald", "sbTestAktieGranserAll", "Se aktiegrænse struktur"),
        Item("mmiDllkald", "Recordsize1", "&Recordsize"),
        Item("mmiDllkald", "Sefilversioner1", "Se &filversioner"),
        Item("mmiDllkald", "GemXMLfil1", "Gem (reset) XML fil"),
        Item("mmiDllkald", "Visxmlfil1", "Vis (reset) XML fil"),
        Item("mmiDllkald", "Kunde2XML1", "Kunde2XML"),
        Item("mmiDllkald", "DllFreeGlobals1", "DllFreeGlobals"),
        Item("mmiDllkald", "est1", "Test"),
    };
    return t;
}

}  // namespace

std::vector<MenuEntry> MainMenuTable() {
    std::vector<MenuEntry> table = RawTable();
    std::set<std::string> taken;
    for (MenuEntry& e : table) {
        if (e.Shortcut.empty()) continue;
        if (!taken.insert(e.Shortcut).second) e.Shortcut.clear();
    }
    const bool noWeb = TrimBoth(WebAddress()).empty();
    const bool noPortal = TrimBoth(PortalHost()).empty();
    for (MenuEntry& e : table) {
        if (e.Name == "mmiWebPage" && noWeb) e.Hidden = true;
        if (e.Name == "mmiTavlundSoeg" && noPortal) e.Hidden = true;
        if (e.Name == "mmiPortal" && noWeb && noPortal) e.Hidden = true;
    }
    return table;
}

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
    return it == topics.end() ? 0 : it->second;
}

std::string MenuHelpPage(const MenuEntry& entry) {
    const int topic = entry.Name == "mmiSidstenyt" ? 1451 : entry.HelpContext;
    return topic > 0 ? HelpFile(topic) : std::string();
}

const std::vector<ToolButtonDef>& ToolButtonTable() {
    static const std::vector<ToolButtonDef> buttons = {
        {"sbNew", "Opret ny (Ctrl+N)", "mmiNew", 0},
        {"sbOpen", "Åbn (Ctrl+O)", "mmiOpen", 0},
        {"sbCloseFil", "Luk (F4)", "mmiClose", 0},
        {"sbSave", "Gem (Ctrl+G)", "mmiSave", 0},
        {"sbPrint", "Udskriv (Ctrl+P)", "mmiPrint", 0},
        {"sbPerson1", "Vis tal for person 1 (Ctrl+1)", "mmiPerson1", 1},
        {"sbPerson2", "Vis tal for person 2 (Ctrl+2)", "mmiPerson2", 1},
        {"sbBeregn", "Genberegn årlige oplysninger (F9)", "mmiGenberegn", 2},
        {"sbExcel", "Eksport data til Excel", "", 2},
        {"sbPlus", "Udfold alle (Ctrl+U)", "", 2},
        {"sbMinus", "Sammenfold alle (Ctrl+S)", "", 2},
        {"sbKursAarlig", "Download data", "mmiKursAarlig", 3},
        {"sbKursOpdatFraDB", "Hent kurser fra database", "mmiKursOpdatFraDB", 3},
        {"sbContents", "Hjælp (F1)", "mmiHelpContents", 4},
        {"sbTavlundSearch", "Tavlund Søg...", "mmiTavlundSoeg", 4},
        {"sbExit", "Afslut program (Alt+F4)", "mmiExit", 4},
    };
    return buttons;
}

bool TCommandStates::Enabled(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() || it->second.Enabled;
}

bool TCommandStates::Visible(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() || it->second.Visible;
}

void UpdateCommandStates(const CommandContext& c, TCommandStates& s) {
    const bool on = c.HasCustomer;
    for (const char* name : {"mmiRediger", "mmiBeregning", "mmiDatahndtering", "Vis1", "mmiClose",
                             "mmiSave", "mmiSaveAs", "mmiRetKunde1", "mmiOverfoer", "mmiPrint",
                             "mmiUnderGrp", "sbSave", "sbPerson1", "sbPrint", "sbCloseFil"})
        s.Enable(name, on);
    s.Enable("sbPerson2", on && !c.Unmarried);
    if (!on) {
        for (const char* name : {"sbKursAarlig", "sbKursOpdatFraDB", "sbBeregn", "sbExcel",
                                 "sbPlus", "sbMinus", "mmiKursAarlig", "mmiKursOpdatFraDB"})
            s.Enable(name, false);
    } else {
        const bool fetch = c.PriceDbFound && c.AnnualNodeCurrent;
        s.Enable("sbKursOpdatFraDB", fetch);
        s.Enable("mmiKursOpdatFraDB", fetch);
    }
    for (const char* name : {"sbKursAarlig", "sbKursOpdatFraDB", "mmiKursAarlig",
                             "mmiKursOpdatFraDB", "mmiKursSeparator"})
        s.Show(name, c.PriceLibrary);
    // The developer's commands that work on the open customer.
    s.Enable("sbSkatNqtest", on);
    for (const char* name :
         {"sbTestalle", "sbTestAktieGranserAll", "GemXMLfil1", "Visxmlfil1", "Kunde2XML1", "est1"})
        s.Enable(name, on && c.TestMode);
    s.Show("mmiDllkald", c.TestMode);
    s.Enable("mmiLoebeNr", c.CustomerFileSet);
    s.Show("mmiWebPage", c.HasWebAddress);
    s.Show("mmiTavlundSoeg", c.HasPortalHost);
    s.Show("sbTavlundSearch", c.HasPortalHost);
    s.Show("mmiPortal", c.HasWebAddress || c.HasPortalHost);
}

void SetFileCommandsVisible(const CommandContext& c, TCommandStates& s) {
    for (const char* name :
         {"mmiOpen", "mmiClose", "mmiRetKunde1", "mmiNew", "mmiSave", "mmiSaveAs",
          "mmiSystemopstning", "mmiLoebeNr", "sbSave", "sbOpen", "sbCloseFil", "sbNew"})
        s.Show(name, c.StandAlone);
    s.Show("mmiStihenvisninger", c.CustomerListMode);
    s.Show("mmiOverfrslertilLYSkat", !c.StandAlone);
    s.Show("mmiSkatBemSeparator", !c.StandAlone);
}

std::map<std::string, std::string> RunTimeCaptions() {
    return {{"mmiHlpSkat", TaxCaption("Overførsel af &data til ")},
            {"mmiOverfrslertilLYSkat", TaxCaption("&Begrænsninger vedr. overførsler til ")},
            {"mmiHelpContents", std::string("&Hjælp til ") + kApplicationTitle}};
}

namespace {

// A tool button as the layout object sees it.
class ButtonGeometry : public TLayoutControl {
  public:
    ButtonGeometry(std::string name, bool visible, int width)
        : name_(std::move(name)), visible_(visible), width_(width) {}
    int Left() const override { return left_; }
    int Top() const override { return 4; }
    int Width() const override { return width_; }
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
    std::vector<std::unique_ptr<ButtonGeometry>> buttons;
    TAutoArrControlsObj layout;
    int group = 0;
    for (const ToolButtonDef& b : ToolButtonTable()) {
        if (b.Group != group) {
            layout.NextGroup();
            group = b.Group;
        }
        buttons.push_back(
            std::make_unique<ButtonGeometry>(b.Name, states.Visible(b.Name), buttonWidth));
        layout.AddControl(*buttons.back());
    }
    layout.Layout(true, true);
    std::map<std::string, int> lefts;
    for (const auto& b : buttons)
        if (b->Visible()) lefts[b->Name()] = b->Left();
    return lefts;
}

const std::vector<TreeNodeDef>& CustomerTreeNodes() {
    static const std::vector<TreeNodeDef> nodes = {
        {TreeNodeKind::Customer, "Kunde", -1},
        {TreeNodeKind::Shares, "Aktie", 0},
        {TreeNodeKind::SharesTrades, "Køb og salg", 1},
        {TreeNodeKind::SharesAnnual, "Årlige oplysninger", 1},
        {TreeNodeKind::Bonds, "Obligation", 0},
        {TreeNodeKind::BondsTrades, "Køb og salg", 4},
        {TreeNodeKind::BondsAnnual, "Årlige oplysninger", 4},
    };
    return nodes;
}

bool IsAnnualNode(TreeNodeKind node) {
    return node == TreeNodeKind::SharesAnnual || node == TreeNodeKind::BondsAnnual;
}

PanelChoice ChoosePanel(TreeNodeKind node, bool hasShares, bool hasBonds, bool priceDbFound) {
    PanelChoice c;
    using B = PanelChoice::Bound;
    switch (node) {
        case TreeNodeKind::Customer:
            c.Panel = PanelKind::Customer;
            c.Object = B::Customer;
            c.ExportAllowed = false;
            break;
        case TreeNodeKind::Shares:
        case TreeNodeKind::SharesTrades:
            c.Panel = PanelKind::ShareTrades;
            c.Object = B::Shares;
            c.AssignMode = 1;
            c.PanelTakesKeys = true;
            c.RefreshNode = TreeNodeKind::Shares;
            break;
        case TreeNodeKind::Bonds:
        case TreeNodeKind::BondsTrades:
            c.Panel = PanelKind::BondTrades;
            c.Object = B::Bonds;
            c.PanelTakesKeys = true;
            c.RefreshNode = TreeNodeKind::Bonds;
            break;
        case TreeNodeKind::SharesAnnual:
        case TreeNodeKind::BondsAnnual:
            c.Panel = PanelKind::Annual;
            c.Object = node == TreeNodeKind::SharesAnnual ? B::Shares : B::Bonds;
            c.AnnualMode = node == TreeNodeKind::SharesAnnual ? 0 : 1;
            c.RecalcAllowed = true;
            c.PriceFetchEnabled = priceDbFound;
            c.RefreshNode = node;
            break;
        case TreeNodeKind::None:
            return c;
    }
    c.InsertEnabled = c.Panel == PanelKind::ShareTrades || c.Panel == PanelKind::BondTrades;
    c.EditDeleteEnabled = (c.Panel == PanelKind::ShareTrades && hasShares) ||
                          (c.Panel == PanelKind::BondTrades && hasBonds);
    c.ShowData = !IsAnnualNode(node);
    return c;
}

std::string SharesNodeText(bool showCounts, int count) {
    return showCounts ? "Aktie (" + std::to_string(count) + ")" : "Aktie";
}

std::string BondsNodeText(bool showCounts, int count) {
    return showCounts ? "Obligation (" + std::to_string(count) + ")" : "Obligation";
}

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::string CompactPath(const std::string& text, std::size_t pathLength, int width,
                        const TextWidth& measure) {
    if (measure(text) <= width) return text;
    pathLength = std::min(pathLength, text.size());
    // The root: a drive ("C:") or nothing, then the first separator.
    std::size_t rootEnd = 0;
    if (pathLength >= 2 && text[1] == ':') rootEnd = 2;
    if (rootEnd >= pathLength || !IsSeparator(text[rootEnd])) return text;
    ++rootEnd;  // after the root's separator
    // The last separator of the path: the file name after it stays whole.
    std::size_t last = std::string::npos;
    for (std::size_t i = pathLength; i-- > rootEnd;)
        if (IsSeparator(text[i])) {
            last = i;
            break;
        }
    if (last == std::string::npos) return text;
    const std::string head = text.substr(0, rootEnd);
    std::string best = text;
    std::size_t from = rootEnd;  // start of the folders still shown
    while (from < last) {
        std::size_t next = from;
        while (next < last && !IsSeparator(text[next])) ++next;
        from = next + 1;  // drop one more folder
        best = head + "..." + text.substr(from - 1);
        if (measure(best) <= width) return best;
        if (next >= last) break;
    }
    return best;
}

std::string FitCaption(const std::string& prefix, const std::string& file, std::size_t pathLength,
                       int windowWidth, const TextWidth& measure) {
    if (prefix.empty() || file.empty()) return prefix + file;
    const std::string fitted = CompactPath(file + prefix, pathLength, windowWidth - 225, measure);
    // The prefix was appended only to reserve its width.
    const std::string shortened = fitted.substr(0, fitted.size() - prefix.size());
    return prefix + shortened;
}

TitleParts ComposeTitle(const std::string& customerFileName, bool customerListMode,
                        const std::string& person1Name, bool customerLoaded, bool testMode,
                        int loadedFileVersion) {
    TitleParts t;
    const std::string title = kApplicationTitle;
    if (!TrimBoth(customerFileName).empty()) {
        t.TitlePrefix = title + "    Fil: ";
        const std::string name = person1Name.empty() ? "" : " (" + person1Name + ")";
        if (customerListMode) {
            t.Caption = t.TitlePrefix + FileNamePart(customerFileName) + name;
        } else {
            t.TitleFile = customerFileName + name;
            t.PathLength = customerFileName.size();
            t.Caption = t.TitlePrefix + t.TitleFile;
            t.Fit = true;
        }
    } else {
        t.Caption = customerLoaded ? title + " [NY]" : title;
    }
    if (testMode) {
        t.Suffix = " .. Filversion: " + std::to_string(loadedFileVersion) +
                   " (Aktuel program filversion: " + std::to_string(kCustomerFileVersion) + ")";
        t.Caption += t.Suffix;
    }
    return t;
}

}  // namespace lyro::app
