#pragma once
// The program's main block: the single-instance test (a second process asks the first to
// raise its window through a local socket beside the instance lock and ends), the setup
// object, the start check, the help files, the installation check, the splash window of a
// stand-alone start, the services of the run (messages, calculation wrapper and call log,
// printer, dialogs), the run's start (PrepareMainRun), the main window, the version check after
// its first showing and the message loop. What follows the splash's showing is done while the
// splash stands its time; the main window shows once the splash has gone.
//
// Exit codes: 0 for a normal end, a second instance, a return to the tax program and a failed
// start check; 1 for an incomplete installation and a user folder that cannot be made.
#include <QString>
#include <functional>
#include <memory>

namespace lyro::app {

class TCommandProvider;
class TfTreeMain;
struct MainWindowHooks;

struct ProgramOptions {
    // How long the splash window stays (stand-alone runs), counted from its first painting.
    int SplashMs = 1500;
    // Told of the main window once it is shown (tests and the benchmark close it from here).
    std::function<void(TfTreeMain&)> OnMainWindow;
    // Fills the main window's hooks that the parts above the shell provide (printing and the
    // Excel export), after the shell's own and before the window.
    std::function<void(MainWindowHooks&)> AddHooks;
    // Adds the menu commands of the parts above the shell (the holdings' notices) to the
    // shell's provider, before the window.
    std::function<void(TCommandProvider&)> AddCommands;
};

// Runs the program with its parameters (argv[0] the program); the exit code. Uses the running
// QApplication when there is one, else makes the program's TApplication.
int ProgramMain(int argc, char** argv, const ProgramOptions& options = {});

// The local socket of the running instance (beside its lock file).
QString InstanceServerName();
// Asks the running instance to raise its main window; false when none answered.
bool RaiseFirstInstance();

}  // namespace lyro::app
