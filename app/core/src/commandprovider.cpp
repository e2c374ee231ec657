// The main window's command provider.
#include "app/core/commandprovider.h"

#include <utility>

namespace lyro::app {

// The provider is looked up on each call, so one installed later is found. False means that no
// provider is installed or that it did not run the command.
bool RunProvidedCommand(CommandKey key, MainCommandHost& host) {
    MainCommandProvider* provider = InstalledPort<MainCommandProvider>();
    return provider != nullptr && provider->RunCommand(key, host);
}

const char* CommandKeyName(CommandKey key) {
    using K = CommandKey;
    // There is no default branch, so a compiler that checks enum switches can warn when a new key
    // has no name; a value outside the list ends at "?".
    switch (key) {
        case K::PrintPreview:
            return "PrintPreview";
        case K::PrinterSetup:
            return "PrinterSetup";
        case K::ValuationPrinciple:
            return "ValuationPrinciple";
        case K::ProgramLocation:
            return "ProgramLocation";
        case K::CompanyDetails:
            return "CompanyDetails";
        case K::SystemSetup:
            return "SystemSetup";
        case K::Operators:
            return "Operators";
        case K::RegistryView:
            return "RegistryView";
        case K::FaultReport:
            return "FaultReport";
        case K::EarlierYearFiles:
            return "EarlierYearFiles";
        case K::ShareTypesHelp:
            return "ShareTypesHelp";
        case K::SystemInformation:
            return "SystemInformation";
        case K::VersionCheck:
            return "VersionCheck";
        case K::VersionCheckSettings:
            return "VersionCheckSettings";
        case K::TextCallLog:
            return "TextCallLog";
        case K::XmlCallLog:
            return "XmlCallLog";
        case K::ZiraNqTest:
            return "ZiraNqTest";
        case K::TestAll:
            return "TestAll";
        case K::ShareLimitTree:
            return "ShareLimitTree";
        case K::RecordSizes:
            return "RecordSizes";
        case K::FileVersions:
            return "FileVersions";
        case K::FreeLibraryGlobals:
            return "FreeLibraryGlobals";
        case K::TestTransfer:
            return "TestTransfer";
    }
    return "?";
}

void TCommandProvider::Add(CommandKey key, Command run) {
    // A second Add for the same key replaces the first. An empty Command is stored too, but Has
    // and RunCommand treat it as missing.
    commands_[key] = std::move(run);
}

void TCommandProvider::AddItem(MenuEntry entry, Command run) {
    entry.Kind = MenuEntryKind::Item;
    entry.Run = std::move(run);
    // Added items are unique by name: an older one is removed and the new one goes to the end, not
    // to the old place. This must come before the push, whose move may leave entry.Name empty.
    std::erase_if(added_, [&entry](const MenuEntry& e) { return e.Name == entry.Name; });
    added_.push_back(std::move(entry));
}

bool TCommandProvider::Has(CommandKey key) const {
    const auto it = commands_.find(key);
    return it != commands_.end() && it->second;
}

bool TCommandProvider::RunCommand(CommandKey key, MainCommandHost& host) {
    const auto it = commands_.find(key);
    // The same test as in Has. True below says only that the command returned, not that it
    // succeeded.
    if (it == commands_.end() || !it->second) return false;
    // A copy: the command may replace itself.
    const Command run = it->second;
    run(host);
    return true;
}

}  // namespace lyro::app
