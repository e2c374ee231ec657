#pragma once
// The one way other parts of the program (the shell's windows, holdings, reports) add commands
// to the main window: a command provider, installed as a port before the window is made. It
// runs the rows of the menu table marked Provided (the system information, the user
// administration, the notice on share kinds ...), and it may add menu items of its own, each
// at the end of its menu. With no provider installed, a provided command does nothing.
//
// Recipe: make a TCommandProvider, Add(name, command) for a row of the table, or
// AddItem(entry, command) for an item the table lacks (Name, Parent, Caption, Shortcut,
// HelpContext, rules), and keep it installed (ScopedPort<MainCommandProvider>) for the window's
// lifetime. The program's wiring (app/ui/mainwiring.h) holds one; program/main.cpp adds the
// commands of the parts above the shell to it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/mainmenu.h"
#include "store/util/port.h"

namespace lyro::app {

class MainCommandProvider {
  public:
    virtual ~MainCommandProvider() = default;
    // Runs the command of that object name; false when this provider has none.
    virtual bool RunCommand(const std::string& name) = 0;
    // The menu items the table lacks (their Run is the provider's).
    virtual std::vector<MenuEntry> AddedItems() const { return {}; }
};

// Runs the installed provider's command of that name; false when none is installed or it has
// no such command.
bool RunProvidedCommand(const std::string& name);

// A provider from named commands.
class TCommandProvider final : public MainCommandProvider {
  public:
    using Command = std::function<void()>;
    // The command of a row of the table (another one of that name is replaced).
    void Add(const std::string& name, Command run);
    // A new menu item with its command; entry.Kind is taken as an item.
    void AddItem(MenuEntry entry, Command run);
    bool Has(const std::string& name) const;
    bool RunCommand(const std::string& name) override;
    std::vector<MenuEntry> AddedItems() const override { return added_; }

  private:
    std::map<std::string, Command> commands_;
    std::vector<MenuEntry> added_;
};

}  // namespace lyro::app
