#pragma once
// One entry of the main window's menu table (mainmenu.h) with its command and the rules that
// enable and show it; the command provider (commandprovider.h) adds entries of its own.
#include <optional>
#include <string>

#include "app/core/commandhost.h"
#include "app/core/customertree.h"

namespace lyro::app {

// When the table enables a command (UpdateCommands). Free: the table leaves it alone (enabled,
// unless the panel choice or the panels set it).
enum class EnableRule {
    Free,
    Customer,            // a customer is open
    MarriedCustomer,     // a customer is open whose person 2 has figures (not unmarried)
    CustomerInTest,      // a customer is open in a "/test" run
    OffWithoutCustomer,  // off without a customer; with one the panel choice decides (the
                         // row's PanelSwitch)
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
    // The command is another part's (the command provider's): a row of the table asks the
    // provider for the command of its key (Supplied); an item the provider added runs its own.
    bool Provided = false;
    std::optional<CommandKey> Supplied;
    EnableRule Enable = EnableRule::Free;
    // What the panel's choice decides of the command when a node is chosen (None: nothing).
    PanelSwitch Switch = PanelSwitch::None;
    ShowRule Show = ShowRule::Always;
};

}  // namespace lyro::app
