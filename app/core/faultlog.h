#pragma once
// The fault log: every exception that reaches the application is written to "LyRo09.RIP" in
// the user folder with its fault text (where it was raised, when, and the stack), before the
// application's handler shows it. An operating-system fault (access violation, division by
// zero, abnormal termination) is written the same way from its signal handler, after which
// the process ends with that signal. Entries are CR LF lines; a run's first entry is preceded
// by an empty line, the program's name and an empty line, every other entry by an empty line.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace lyro::app {

// The handler of exceptions that no code caught.
using ExceptionHandlerFn = std::function<void(const std::exception&)>;

// The fault log's path: the user folder, "/", the program's name and ".RIP".
std::string FaultLogPath();

// The fault text of an exception: the system's exceptions carry their own; another standard
// exception gets its text (up to a NUL) with the stack of the caller.
std::string FaultTextOf(const std::exception& e);
// The first address recorded for an exception (0 when none): the system's exceptions their
// own, another one the first that FaultTextOf recorded for it last.
std::uint32_t FaultAddressOf(const std::exception& e);

// Appends one entry (the fault text and a line end, preceded as told above) to the fault log,
// creating it when missing. False when it cannot be opened: nothing is written.
bool WriteFaultLogEntry(const std::string& faultText);

// Records each exception that reaches the application in the fault log and passes it on to
// the handler that was in place when it was installed, or, without one, to the standard
// display. The message shown never holds the fault text: it is the exception's own member.
class TExceptionHandler {
  public:
    TExceptionHandler(ExceptionHandlerFn previous, ExceptionHandlerFn display)
        : previous_(std::move(previous)), display_(std::move(display)) {}
    void Handle(const std::exception& e);
    void operator()(const std::exception& e) { Handle(e); }

  private:
    ExceptionHandlerFn previous_;
    ExceptionHandlerFn display_;
};

// The application's handler slot as the windows keep it.
struct AppExceptionSlot {
    std::function<ExceptionHandlerFn()> current;
    std::function<void(ExceptionHandlerFn)> set;
    // The standard display of an exception (the error box).
    ExceptionHandlerFn display;
};

// The installation of the fault log at start-up (the main window calls it once it exists).
class TExHook {
  public:
    // Puts a TExceptionHandler in front of the slot's current handler. Unless a debugger is
    // attached, also the handlers of the operating-system faults (once per process): the
    // log's path, the program's name and the offset from UTC are prepared for them here.
    static void Install(const AppExceptionSlot& slot);
    // Whether a debugger traces the process.
    static bool DebuggerAttached();
    // Installs the operating-system fault handlers (once per process).
    static void InstallFaultSignals();
};

// Tests: the next entry counts as the run's first again.
void ResetFaultLogRunForTesting();

}  // namespace lyro::app
