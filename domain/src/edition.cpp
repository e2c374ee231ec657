/*
 * Holds a few program-wide switches and gathers failed setting writes into one message for the
 * user. WriteLoadSetting runs a write and, on a standard exception, records the setting's name
 * instead of passing the exception on. TakeLoadSettingFailure turns what has gathered into a
 * Danish sentence and empties the store. A mutex guards the names and the cause.
 */
#include "domain/edition.h"

#include <exception>
#include <mutex>
#include <vector>

#include "store/settings/registry.h"
#include "store/util/iocode.h"

namespace lyro {

std::uint8_t TestSwitch = 0;
bool FileVersionNotePending = false;
std::uint8_t AutoLibraryMemory = 1;

namespace {

struct LoadSettingFailures {
    std::mutex Mutex;
    std::vector<std::string> Names;
    std::string Cause;
};

LoadSettingFailures& Failures() {
    static LoadSettingFailures failures;
    return failures;
}

// Why the settings store refused a write, as a clause after "fordi".
std::string SettingFailureCause(const std::exception& e) {
    if (const auto* w = dynamic_cast<const ERegistryWriteError*>(&e))
        return RegistryWriteFailureCause(w->ErrorCode());
    return FileFailureCause(e);
}

}  // namespace

void WriteLoadSetting(const std::string& name, const std::function<void()>& write) {
    try {
        write();
    } catch (const std::exception& e) {
        LoadSettingFailures& f = Failures();
        const std::lock_guard<std::mutex> lock(f.Mutex);
        // An empty name list means a new round, so the cause kept is that of the first failure
        // since the last message.
        if (f.Names.empty()) f.Cause = SettingFailureCause(e);
        for (const std::string& n : f.Names)
            if (n == name) return;
        f.Names.push_back(name);
    }
}

std::string TakeLoadSettingFailure() {
    LoadSettingFailures& f = Failures();
    const std::lock_guard<std::mutex> lock(f.Mutex);
    if (f.Names.empty()) return {};
    std::string names;
    for (std::size_t i = 0; i < f.Names.size(); ++i) {
        // Three names come out as "A, B og C", two as "A og B".
        if (i > 0) names += i + 1 == f.Names.size() ? " og " : ", ";
        names += f.Names[i];
    }
    const bool one = f.Names.size() == 1;
    std::string text = (one ? "Indstillingen " : "Indstillingerne ") + names +
                       " kunne ikke gemmes i " + RegistryFolder() + ", fordi " + f.Cause +
                       ". Det vedrører ikke kundefilen.";
    f.Names.clear();
    f.Cause.clear();
    return text;
}

}  // namespace lyro
