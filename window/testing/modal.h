#pragma once
// Waiting in a window test: answering the next modal window, waiting for a condition and
// settling the event queue. Every wait has a deadline and fails the running test naming what it
// waited for, so a test that goes wrong ends instead of waiting for CTest's timeout; an answer
// still waiting when its test ends fails that test and is dropped, never answering a window of
// a later test.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace lyro::testing {

// The file and line of the test that called; filled in where the call stands. (Our own because
// clang 14 with this standard library has no std::source_location.)
struct CallSite {
    const char* file;
    int line;
    CallSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

// The longest a test waits for a window or a condition.
constexpr int kWaitDeadlineMs = 10000;

// Runs `act` on the next modal window that opens (from the event loop of its exec) and that
// `accepts` (any modal window when it is empty). After the deadline the test fails naming
// `what` and the line that asked, and a modal window standing in its place is closed so the
// test goes on. When `act` ends with a fatal failure (an ASSERT) and leaves the window open,
// the window is closed.
void OnNextModal(std::function<void(QWidget*)> act, std::string what = "a modal window",
                 std::function<bool(QWidget*)> accepts = {}, CallSite asker = {});

// Runs `act` on the next modal window of class W.
template <class W>
void OnNextModalOf(std::function<void(W&)> act, std::string what = "a modal window of its class",
                   CallSite asker = {}) {
    OnNextModal([act](QWidget* w) { act(*dynamic_cast<W*>(w)); }, std::move(what),
                [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; }, asker);
}

// Runs `act` on the next modal window whose object name is `name`.
void OnNextModalNamed(const QString& name, std::function<void(QWidget*)> act, CallSite asker = {});

// Handles events until `done` holds; after the deadline the test fails naming `what`.
// Returns whether it held.
bool WaitUntil(const std::function<bool()>& done, const std::string& what,
               int deadlineMs = kWaitDeadlineMs);

// Handles what is queued (queued slots, zero timers, deferred deletes), so a test sees the
// effect of a focus change or a posted check before it looks.
void Settle();

class QtTestFolder;

// Adds the listener that ends every test cleanly: answers still waiting fail the test and are
// dropped, modal windows left open are closed, the queue is settled and what the test stored
// in the settings of `folder` is removed. Every Qt test program calls it once before running
// its tests.
void InstallWindowTestListener(const QtTestFolder& folder);

}  // namespace lyro::testing
