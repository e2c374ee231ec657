// The main window's command provider.
#include "app/core/commandprovider.h"

#include <utility>

namespace lyro::app {

bool RunProvidedCommand(CommandKey key, MainCommandHost& host) {
    MainCommandProvider* provider = InstalledPort<MainCommandProvider>();
    return provider != nullptr && provider->RunCommand(key, host);
}

void TCommandProvider::Add(CommandKey key, Command run) {
    commands_[key] = std::move(run);
}

void TCommandProvider::AddItem(MenuEntry entry, Command run) {
    entry.Kind = MenuEntryKind::Item;
    entry.Run = std::move(run);
    std::erase_if(added_, [&entry](const MenuEntry& e) { return e.Name == entry.Name; });
    added_.push_back(std::move(entry));
}

bool TCommandProvider::Has(CommandKey key) const {
    const auto it = commands_.find(key);
    return it != commands_.end() && it->second;
}

bool TCommandProvider::RunCommand(CommandKey key, MainCommandHost& host) {
    const auto it = commands_.find(key);
    if (it == commands_.end() || !it->second) return false;
    // A copy: the command may replace itself.
    const Command run = it->second;
    run(host);
    return true;
}

}  // namespace lyro::app
