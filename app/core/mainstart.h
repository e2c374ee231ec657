#pragma once
// The main window's part of the start without a window: its own command-line switches (the
// operator's initials "/O=", "/test", "/noautomem" and the call log's "/xml" and "/txtlog"),
// the user folder it needs, the fault log it trims, and what the run sets before its main
// window is made.
#include <functional>
#include <string>
#include <vector>

namespace lyro {
class TXMLLog;
}

namespace lyro::app {

class TAnSetupObj;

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

// Runs one step of the start before the main window; true when it ran. A write the settings
// store refuses (its folder cannot be made or written: a file in its place, no access, a full
// disk) ends the start instead of the program: one error box names the settings folder and why,
// "Programmets indstillinger kan ikke gemmes i mappen <folder>, fordi <cause>. Programmet
// afbrydes.", the setup object when given writes no run mode at its end, and the result is false.
// Any other exception passes.
bool RunStartStep(const std::function<void()>& step, TAnSetupObj* setup = nullptr);

// Makes the user folder when missing; false after "Kan ikke oprette bibliotek: <folder>".
bool EnsureUserFolder();

// The fault log's path (the user folder's "LyRo09.RIP"); a log larger than 25000 bytes is
// emptied first.
std::string PrepareFaultLog();

// The run's start before its main window: what the tax program reads about this program
// (installation folder, version, log folder), the switches applied (the operator's initials,
// the developer's switch, the library memory, the call log's switches, the log document
// opened when the log is on), the fault log trimmed, the long customer numbers set and the
// preview's product. xmlLog nullptr: no call log.
void PrepareMainRun(TAnSetupObj& setup, const MainSwitches& switches, TXMLLog* xmlLog);

}  // namespace lyro::app
