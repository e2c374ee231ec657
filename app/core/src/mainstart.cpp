// The main window's switches, its user folder and the fault log's trimming.
#include "app/core/mainstart.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "app/core/custnumber.h"
#include "app/core/faultlog.h"
#include "app/core/messages.h"
#include "app/core/setup.h"
#include "bridge/calldll.h"
#include "bridge/versiontext.h"
#include "bridge/xmllog.h"
#include "domain/edition.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysregi.h"
#include "store/util/edition.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace fs = std::filesystem;

// Turns the command line into a MainSwitches value and makes the surroundings of a run ready.
// PrepareMainRun carries that value on into the setup object, TestSwitch, AutoLibraryMemory and
// the XML log, and writes registry values beside it. RunStartStep and EnsureUserFolder show their
// own message on failure and return false, so a caller need only stop.
MainSwitches ReadMainSwitches(const std::vector<std::string>& params) {
    MainSwitches s;
    for (const std::string& p : params) {
        // A capital O anywhere claims the parameter, so it never reaches LogSwitches: "/O=AB"
        // gives the initials "AB", while "/O", "/O=" and "/O=ABCD" are dropped silently. With
        // several valid ones the last wins.
        if (p.find('O') != std::string::npos) {
            const std::size_t eq = p.find('=');
            if (eq == std::string::npos) continue;
            const std::string value = p.substr(eq + 1);
            if (p.substr(0, eq) == "/O" && !value.empty() && value.size() <= 3) s.Initials = value;
            continue;
        }
        if (p == "/test")
            s.Test = true;
        else if (p == "/noautomem")
            s.NoAutoMem = true;
        else
            s.LogSwitches.push_back(p);
    }
    return s;
}

// Only ERegistryWriteError becomes false; any other exception passes on to the caller. What the
// step did before it threw is not undone.
bool RunStartStep(const std::function<void()>& step, TAnSetupObj* setup) {
    try {
        step();
        return true;
    } catch (const ERegistryWriteError& e) {
        if (setup != nullptr) setup->SettingsRefused = true;
        const std::string folder = RegistryFolder();
        ShowMessageDlgCentered("Programmets indstillinger kan ikke gemmes i mappen " + folder +
                                   ", fordi " + RegistryWriteFailureCause(e.ErrorCode()) +
                                   ". Programmet afbrydes.",
                               {folder}, mtError, mbOK);
        return false;
    }
}

bool EnsureUserFolder() {
    const std::string folder = UserFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's presence decides, not the result of creating it, so one that already exists
    // passes and a plain file of that name fails.
    if (fs::is_directory(folder, ec)) return true;
    ShowMessageDlgCentered("Kan ikke oprette bibliotek: " + folder, mtError, mbOK);
    return false;
}

std::string PrepareFaultLog() {
    const std::string path = FaultLogPath();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The log is emptied whole, not shortened: 25000 bytes stay, 25001 become none. A missing log
    // sets ec and is not created here.
    if (!ec && size > 25000) std::ofstream(path, std::ios::binary | std::ios::trunc);
    return path;
}

void PrepareMainRun(TAnSetupObj& setup, const MainSwitches& switches, TXMLLog* xmlLog) {
    // What the tax program reads about this program.
    const std::string infoKey = RegDBAppKey("ProgramInfo");
    WriteStrToRegDB(0, infoKey, "InstalledIn", DropBackSlash(ProgramFolder()));
    WriteStrToRegDB(0, infoKey, "Version", GetVersionText(InstalledPort<TCallDll>()));

    // The switches.
    if (!switches.Initials.empty()) setup.CurrentInitials = switches.Initials;
    TestSwitch = switches.Test ? 1 : 0;
    if (switches.NoAutoMem) AutoLibraryMemory = 0;
    if (xmlLog) {
        // The switches are applied before IsActive is asked, so the answer reflects them.
        for (const std::string& p : switches.LogSwitches) xmlLog->ApplySwitch(p);
        if (xmlLog->IsActive()) xmlLog->OpenDocument();
    }
    WriteStrToRegDB(0, CommonRegKey("DataPlaceringer"), "LogFilSti", UserFolder());
    PrepareFaultLog();
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "LangKundeID", true);
    InitPreview(kProductName, kIncomeYear);
}

}  // namespace lyro::app
