#pragma once
// The main window's rules without a window: the menu table (object names, captions, short-cuts,
// help contexts, order, separators, hidden items), the tool-bar buttons, which commands are
// enabled and shown (with and without a customer, stand-alone and started by the tax
// program), the tool bar's layout, the tree's panel dispatcher and the caption of the window.
// The Qt window builds its menu from the table and applies the states by object name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lyro::app {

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
};

// The whole menu in menu order. A short-cut that an earlier entry already carries is left off
// (Ctrl+B belongs to "&Bundtekster"). The web page item, the portal search and, when both are
// gone, the portal menu are hidden when the office has set no web address or portal host.
std::vector<MenuEntry> MainMenuTable();
// The entry of that name; nullptr when there is none.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& table, const std::string& name);
// The help page an entry's help key opens ("" for none): topic 1451 for "Sidste nyt".
std::string MenuHelpPage(const MenuEntry& entry);
// The help topic a help-menu item opens (0: the item opens no topic).
int HelpTopicOf(const std::string& name);

// --- The tool bar ---

struct ToolButtonDef {
    std::string Name;
    std::string Hint;
    // The menu item whose command the button runs ("" for the button's own command).
    std::string Command;
    int Group = 0;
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
