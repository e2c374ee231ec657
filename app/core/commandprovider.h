#pragma once
// The one way other parts of the program (the shell's windows, holdings, reports) add commands
// to the main window: a command provider, installed as a port before the window is made. It
// runs the commands of the menu table's Provided rows and the other commands named by a
// CommandKey (commandhost.h), and it may add menu items of its own, each at the end of its
// menu. Every command gets the command host it acts on, the main window. With no provider
// installed, a supplied command does nothing.
//
// Recipe: make a TCommandProvider, Add(key, command) for a key of CommandKey, or
// AddItem(entry, command) for an item the table lacks (Name, Parent, Caption, Shortcut,
// HelpContext, rules), and keep it installed (ScopedPort<MainCommandProvider>) for the window's
// lifetime. The program's wiring (app/ui/mainwiring.h) holds one; AddProgramCommands
// (program/programparts.h) adds the commands of the parts above the shell to it. A shown row
// whose key neither supplies fails the program's wiring test (program/tests).
#include <map>
#include <vector>

#include "app/core/commandhost.h"
#include "app/core/menuentry.h"
#include "store/util/port.h"

namespace lyro::app {

class MainCommandProvider {
  public:
    virtual ~MainCommandProvider() = default;
    // Runs the command of that key on the host; false when this provider has none.
    virtual bool RunCommand(CommandKey key, MainCommandHost& host) = 0;
    // The menu items the table lacks, each with its command (Run).
    virtual std::vector<MenuEntry> AddedItems() const { return {}; }
};

// Runs the installed provider's command of that key on the host; false when none is installed
// or it has no such command.
bool RunProvidedCommand(CommandKey key, MainCommandHost& host);

// The key's name in CommandKey ("Operators"), for messages to the developer.
const char* CommandKeyName(CommandKey key);

// A provider from keyed commands.
class TCommandProvider final : public MainCommandProvider {
  public:
    using Command = MainCommand;
    // The command of that key (another one of that key is replaced).
    void Add(CommandKey key, Command run);
    // A new menu item with its command; entry.Kind is taken as an item (another item of that
    // name is replaced).
    void AddItem(MenuEntry entry, Command run);
    bool Has(CommandKey key) const;
    bool RunCommand(CommandKey key, MainCommandHost& host) override;
    std::vector<MenuEntry> AddedItems() const override { return added_; }

  private:
    std::map<CommandKey, Command> commands_;
    std::vector<MenuEntry> added_;
};

}  // namespace lyro::app
