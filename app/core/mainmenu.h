#pragma once
// The main window's command table without a window: the menu (object names, captions,
// short-cuts, help contexts, order, separators, hidden items, and per row its command and its
// enabling and showing rules), the tool-bar buttons, which commands are enabled and shown (with
// and without a customer, stand-alone and started by the tax program) and the tool bar's
// layout. The Qt window builds its menu from the table, runs a row's command on its
// MainCommandHost (commandhost.h) and applies the states by object name. The tree and its
// panels are customertree.h's, the caption caption.h's.
//
// Recipe, one more command of the window: one row in RawTable (mainmenu.cpp) with its caption,
// key (one no other row has: the table test fails on a key given twice), help context, command
// (a call on MainCommandHost, the core or the calculation commands) and its rules. A command
// that another part of the program builds (a dialog of holdings or reports) is supplied
// through the command provider instead (commandprovider.h): a row made with ProvidedItem and
// its CommandKey, or an item of the provider's own. A row the panel's choice decides carries
// its PanelSwitch (customertree.h). The guards below fail a test naming the row when a shown
// row's key is supplied by nothing, when the panel's choice never switches on a row left to
// it, and when two commands claim one key.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/commandhost.h"
#include "app/core/menuentry.h"

namespace lyro::app {

struct CommandContext;

// --- The menu ---

// The rules in a run's state.
bool RuleHolds(EnableRule rule, const CommandContext& context);
bool RuleHolds(ShowRule rule, const CommandContext& context);

// The whole menu in menu order, with the items the installed command provider adds at the end
// of their menus. Every key is taken as given: one key belongs to one command, and the table
// test fails on a key given twice. The web page item, the portal search and, when both are
// gone, the portal menu are hidden when the office has set no web address or portal host.
std::vector<MenuEntry> MainMenuTable();
// The entry of that name; nullptr when there is none.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& table, const std::string& name);
// The help page an entry's help key opens ("" for none): topic 1451 for "Sidste nyt".
std::string MenuHelpPage(const MenuEntry& entry);
// The table's commands that another window runs as well, each by its key: the entry-values
// notice's link runs the entry prices, the customer page shows person 1 or 2. The row runs the
// same command.
enum class TableCommand { EntryPrices, Person1, Person2 };
MainCommand TableCommandOf(TableCommand key);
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
    PanelSwitch Switch = PanelSwitch::None;
};
// The buttons in tool-bar order, each with its layout group.
const std::vector<ToolButtonDef>& ToolButtonTable();

// --- The panel's choice ---

// The state the choice gives every row and button it decides, by object name, as the window
// sets them when a node is chosen (TreeViewChanging); a command the choice leaves as it is
// is not named. excelInstalled: the spreadsheet program is installed.
std::map<std::string, bool> PanelSwitchStates(const PanelChoice& choice, bool excelInstalled);
// The object names of the rows and buttons of a switch.
std::vector<std::string> SwitchedCommands(PanelSwitch s);

// --- The guards over the tables ---

// Each row and button that is left to the panel's choice (OffWithoutCustomer, or a switch of
// its own) and that no node's choice switches on, as "<name>: ..."; every node is tried with
// and without papers and the price database, Excel installed. Empty for sound tables.
std::vector<std::string> CommandsThePanelNeverEnables(const std::vector<MenuEntry>& rows,
                                                      const std::vector<ToolButtonDef>& buttons);
// Each row that is shown (not Hidden) and runs a supplied command whose key `supplied` denies,
// as "<name>: nothing supplies <key>". Empty when the wiring supplies every shown row.
std::vector<std::string> UnsuppliedRows(const std::vector<MenuEntry>& rows,
                                        const std::function<bool(CommandKey)>& supplied);

// A key claimed by a command: the claimant (a menu row's object name, a panel's item as
// "panel/item") and the key in QKeySequence's portable form ("Ctrl+U").
struct KeyClaim {
    std::string Name;
    std::string Key;
};
// The keys of the rows that carry one.
std::vector<KeyClaim> MenuKeyClaims(const std::vector<MenuEntry>& rows);
// Each key claimed more than once (keys compared case-blind), as "<key>: <first> and
// <other>" for every later claimant. Empty when one key belongs to one command.
std::vector<std::string> KeyClashes(const std::vector<KeyClaim>& claims);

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

}  // namespace lyro::app
