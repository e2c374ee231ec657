// The main window's command provider.
#include "app/core/commandprovider.h"

#include <utility>

namespace lyro::app {

bool RunProvidedCommand(const std::string& name) {
    MainCommandProvider* provider = InstalledPort<MainCommandProvider>();
    return provider != nullptr && provider->RunCommand(name);
}

void TCommandProvider::Add(const std::string& name, Command run) {
    commands_[name] = std::move(run);
}

void TCommandProvider::AddItem(MenuEntry entry, Command run) {
    entry.Kind = MenuEntryKind::Item;
    Add(entry.Name, std::move(run));
    std::erase_if(added_, [&entry](const MenuEntry& e) { return e.Name == entry.Name; });
    added_.push_back(std::move(entry));
}

bool TCommandProvider::Has(const std::string& name) const {
    const auto it = commands_.find(name);
    return it != commands_.end() && it->second;
}

bool TCommandProvider::RunCommand(const std::string& name) {
    const auto it = commands_.find(name);
    if (it == commands_.end() || !it->second) return false;
    // A copy: the command may replace itself.
    const Command run = it->second;
    run();
    return true;
}

}  // namespace lyro::app
