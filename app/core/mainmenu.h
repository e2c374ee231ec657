#pragma once
// The main window's rules without a window: the menu table (object names, captions, short-cuts,
// help contexts, order, separators, hidden items, and per row its command and its enabling and
// showing rules), the tool-bar buttons, which commands are enabled and shown (with and without
// a customer, stand-alone and started by the tax program), the tool bar's layout, the tree's
// panel dispatcher and the caption of the window. The Qt window builds its menu from the table,
// runs a row's command through MainCommandHost and applies the states by object name.
//
// Recipe, one more command of the window: one row in RawTable (mainmenu.cpp) with its caption,
// key, help context, command (a call on MainCommandHost, the core or the calculation commands)
// and its rules. A command that another part of the program builds (a dialog of holdings or
// reports) is added through the command provider instead (commandprovider.h).
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lyro::app {

class TAnSetupObj;
class TMainCalcCommands;
class TMainWindowCore;
class TransferWindow;
struct CommandContext;
enum class TreeNodeKind;

// --- What the commands act on ---

// The main window as the table's commands see it; TfTreeMain implements it, tests record.
class MainCommandHost {
  public:
    virtual ~MainCommandHost() = default;
    virtual TMainWindowCore& Core() = 0;
    virtual TMainCalcCommands& Calc() = 0;
    virtual TAnSetupObj& Setup() = 0;
    virtual TransferWindow& Transfer() = 0;
    // The current panel's commit of its edits; false when it refused.
    virtual bool CommitPanel(bool silent, bool focusOnError) = 0;
    // The node chosen as by a click in the tree.
    virtual void GoToNode(TreeNodeKind node) = 0;
    // The movement commands on the panel shown (none shown: nothing).
    virtual void InsertMovement() = 0;
    virtual void EditMovement() = 0;
    virtual void DeleteMovement() = 0;
    // Afslut: the window closes (its close question first).
    virtual void CloseWindow() = 0;
    // The page header (true) or footer text editor.
    virtual void EditPageTexts(bool header) = 0;
    virtual void PrinterSetup() = 0;
    // "Systemopsætning...", "Stihenvisninger..." and "Løbenummer" with their questions.
    virtual void SystemSetup() = 0;
    virtual void EditPaths() = 0;
    virtual void RunNumbers() = 0;
    virtual void ErrorReport() = 0;
    virtual void PortalSearch() = 0;
    virtual void ShowAbout() = 0;
    // The notice on entry values (its link runs the entry-prices command).
    virtual void ShowEntryValuesNotice() = 0;
    // The notice about transfers to the tax program.
    virtual void ShowTransferNotice() = 0;
    virtual void ShowHelp(int topic) = 0;
    // Saves the XML call log and, when asked, shows it; a new log document starts.
    virtual void SaveXmlLog(bool show) = 0;
    // A failure of a calculation or output command: the application's handler.
    virtual void ReportUncaught(const std::exception& e) = 0;
};

using MainCommand = std::function<void(MainCommandHost&)>;

// When the table enables a command (UpdateCommands). Free: the table leaves it alone (enabled,
// unless the panel choice or the panels set it).
enum class EnableRule {
    Free,
    Customer,            // a customer is open
    MarriedCustomer,     // a customer is open whose person 2 has figures (not unmarried)
    CustomerInTest,      // a customer is open in a "/test" run
    OffWithoutCustomer,  // off without a customer; with one the panel choice decides
    PriceFetch,          // a customer, the price database found and an annual node current
    CustomerFile,        // the setup holds a customer file name
};
// When the table shows a command. The first three are the file commands' rules
// (SetFileCommandsVisible), the others UpdateCommandStates'.
enum class ShowRule {
    Always,
    StandAlone,
    Integrated,
    CustomerListMode,
    PriceLibrary,
    TestMode,
    WebAddress,
    PortalHost,
    WebAddressOrPortalHost,
};
// The rules in a run's state.
bool RuleHolds(EnableRule rule, const CommandContext& context);
bool RuleHolds(ShowRule rule, const CommandContext& context);

// --- The menu ---

enum class MenuEntryKind { Menu, Item, Separator, RecentFiles };

struct MenuEntry {
    MenuEntryKind Kind = MenuEntryKind::Item;
    // The object name; separators get a name where a rule shows or hides them.
    std::string Name;
    // The menu (object name) the entry sits in; empty for a top-level menu.
    std::string Parent;
    std::string Caption;
    // In QKeySequence's portable form ("Ctrl+N", "F4"); empty for none.
    std::string Shortcut;
    int HelpContext = 0;
    // Never shown.
    bool Hidden = false;
    // What choosing the item does; every item has one (menus and separators none).
    MainCommand Run{};
    // The command is another part's (the command provider's); Run asks the provider.
    bool Provided = false;
    EnableRule Enable = EnableRule::Free;
    ShowRule Show = ShowRule::Always;
};

// The whole menu in menu order, with the items the installed command provider adds at the end
// of their menus. Every key is taken as given: one key belongs to one command, and the table
// test fails on a key given twice. The web page item, the portal search and, when both are
// gone, the portal menu are hidden when the office has set no web address or portal host.
std::vector<MenuEntry> MainMenuTable();
// The entry of that name; nullptr when there is none.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& table, const std::string& name);
// The help page an entry's help key opens ("" for none): topic 1451 for "Sidste nyt".
std::string MenuHelpPage(const MenuEntry& entry);
// The help topic a help-menu item opens (0: the item opens no topic).
int HelpTopicOf(const std::string& name);
// The developer's list of this program's versions with the customer-file version they write.
std::string FileVersionsText();

// --- The tool bar ---

struct ToolButtonDef {
    std::string Name;
    std::string Hint;
    // The menu item whose command the button runs ("" for the button's own command, Run).
    std::string Command;
    int Group = 0;
    MainCommand Run{};
    EnableRule Enable = EnableRule::Free;
    ShowRule Show = ShowRule::Always;
};
// The buttons in tool-bar order, each with its layout group.
const std::vector<ToolButtonDef>& ToolButtonTable();

// --- Enabled and shown ---

struct CommandFlags {
    bool Enabled = true;
    bool Visible = true;
};

// The state of every command, by object name; a name never set is enabled and shown.
class TCommandStates {
  public:
    bool Enabled(const std::string& name) const;
    bool Visible(const std::string& name) const;
    void Enable(const std::string& name, bool on) { states_[name].Enabled = on; }
    void Show(const std::string& name, bool on) { states_[name].Visible = on; }
    const std::map<std::string, CommandFlags>& All() const { return states_; }

  private:
    std::map<std::string, CommandFlags> states_;
};

struct CommandContext {
    bool HasCustomer = false;
    // Civil status 1: person 2 has nothing to show.
    bool Unmarried = false;
    bool TestMode = false;
    bool StandAlone = true;
    bool CustomerListMode = true;
    // The price database's library file exists / the setup found the price database.
    bool PriceLibrary = false;
    bool PriceDbFound = false;
    bool AnnualNodeCurrent = false;
    // The setup holds a customer file name.
    bool CustomerFileSet = false;
    bool HasWebAddress = false;
    bool HasPortalHost = false;
};

// The enabling rules of the main window (UpdateCommands) into states.
void UpdateCommandStates(const CommandContext& context, TCommandStates& states);
// The file commands shown in a stand-alone run only, "Stihenvisninger..." in customer-list mode
// only, the transfer-limit notice in an integrated run only (SetFileCommandsVisible).
void SetFileCommandsVisible(const CommandContext& context, TCommandStates& states);
// The captions set at run time, by object name.
std::map<std::string, std::string> RunTimeCaptions();

// The left of every shown tool button (hidden ones are left out), in pixels at 96 dpi, laid
// out group by group (ArrangeToolButtons).
std::map<std::string, int> ArrangeToolButtons(const TCommandStates& states, int buttonWidth = 25);

// --- The tree and its panels ---

enum class TreeNodeKind {
    None,
    Customer,
    Shares,
    SharesTrades,
    SharesAnnual,
    Bonds,
    BondsTrades,
    BondsAnnual
};
enum class PanelKind { None, Customer, ShareTrades, Annual, BondTrades };

// The node texts of BuildTree, root first, and the parent of each (-1 for the root).
struct TreeNodeDef {
    TreeNodeKind Kind;
    const char* Text;
    int Parent;
};
const std::vector<TreeNodeDef>& CustomerTreeNodes();

// What selecting a node does (TreeViewChanging once the current panel let go).
struct PanelChoice {
    PanelKind Panel = PanelKind::None;
    // Bound object: the customer, its shares or its bonds; the AssignMode of the binding.
    enum class Bound { None, Customer, Shares, Bonds } Object = Bound::None;
    int AssignMode = 0;
    // The annual panel's mode: 0 shares, 1 bonds.
    int AnnualMode = 0;
    bool RecalcAllowed = false;
    bool ExportAllowed = true;
    bool InsertEnabled = false;
    bool EditDeleteEnabled = false;
    bool PriceFetchEnabled = false;
    // The tree's keys go to the panel.
    bool PanelTakesKeys = false;
    // The panel is brought to the front and shows its data (the annual panel refreshes
    // itself through RefreshPanel).
    bool ShowData = false;
    // The node RefreshPanel runs with; None for none.
    TreeNodeKind RefreshNode = TreeNodeKind::None;
};
PanelChoice ChoosePanel(TreeNodeKind node, bool hasShares, bool hasBonds, bool priceDbFound);
bool IsAnnualNode(TreeNodeKind node);
// The node texts with counts (UpdateNodeCounts): "Aktie (n)" / "Obligation (n)", or the plain
// texts when the counts are switched off.
std::string SharesNodeText(bool showCounts, int count);
std::string BondsNodeText(bool showCounts, int count);

// --- The caption ---

using TextWidth = std::function<int(const std::string&)>;

// Shortens the path at the start of text until text fits width: the root stays and the first
// remaining folder after it is replaced by "..." ("/a/b/c/12345.9D1" gives "/.../b/c/12345.9D1",
// then "/.../c/12345.9D1"); only folders of the first pathLength characters are cut. The
// shortest form when nothing fits.
std::string CompactPath(const std::string& text, std::size_t pathLength, int width,
                        const TextWidth& measure);
// FitCaption: the caption for a window width; prefix + file when either is empty, else the
// folders of the file's path are cut so that file + prefix fit the width less 225 pixels.
std::string FitCaption(const std::string& prefix, const std::string& file, std::size_t pathLength,
                       int windowWidth, const TextWidth& measure);

struct TitleParts {
    std::string Caption;
    std::string TitlePrefix;
    std::string TitleFile;
    // The caption is refitted on every resize (FitCaption) when set.
    bool Fit = false;
    // How much of TitleFile is the path.
    std::size_t PathLength = 0;
    // Kept after a refitted caption (the developer's file version).
    std::string Suffix;
};
// UpdateTitleBar's composition of the caption.
TitleParts ComposeTitle(const std::string& customerFileName, bool customerListMode,
                        const std::string& person1Name, bool customerLoaded, bool testMode,
                        int loadedFileVersion);

}  // namespace lyro::app
