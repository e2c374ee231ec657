#pragma once
// The main window's part of the start without a window: its own command-line switches (the
// operator's initials "/O=", "/test", "/noautomem" and the call log's "/xml" and "/txtlog"),
// the user folder it needs, and the fault log it trims.
#include <string>
#include <vector>

namespace lyro::app {

struct MainSwitches {
    // "/O=" with one to three characters; empty when not given (or given wrongly).
    std::string Initials;
    // "/test", exactly: the developer's menu and commands.
    bool Test = false;
    // "/noautomem": the calculation wrapper leaves the library's globals alone.
    bool NoAutoMem = false;
    // The parameters left for the call log's switches ("/xml", "/txtlog").
    std::vector<std::string> LogSwitches;
};

// Reads the switches: a parameter holding a capital "O" is split at its first "="; "/O" with
// one to three characters after it gives the initials, anything else with an "O" is skipped.
// Every other parameter is compared whole and case-sensitively.
MainSwitches ReadMainSwitches(const std::vector<std::string>& params);

// Makes the user folder when missing; false after "Kan ikke oprette bibliotek: <folder>".
bool EnsureUserFolder();

// The fault log's path (the user folder's "LyRo09.RIP"); a log larger than 25000 bytes is
// emptied first.
std::string PrepareFaultLog();

}  // namespace lyro::app
