// The deadlines of the window tests: the modal answers, the waits and the end-of-test listener.
#include "window/testing/modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "window/testing/qttestmain.h"

namespace lyro::testing {
namespace {

// One answer waiting for its window.
struct PendingModal {
    // Emptied when the window is found, because Poll moves it out before running it.
    std::function<void(QWidget*)> act;
    std::string what;
    std::function<bool(QWidget*)> accepts;
    int deadlineMs = kWaitDeadlineMs;
    QTimer timer;
    QElapsedTimer since;
};

// Owns the waiting answers. Each one polls on its own timer, so several can wait at once, and
// entries are held by pointer so that growing the list does not move an object its timer slot
// points to.
std::vector<std::unique_ptr<PendingModal>>& Pending() {
    static std::vector<std::unique_ptr<PendingModal>> pending;
    return pending;
}

// Removes `p` from the waiting answers; the object is deleted once the current timer slot has
// returned.
void Drop(PendingModal* p) {
    auto& pending = Pending();
    auto it =
        std::find_if(pending.begin(), pending.end(), [p](const auto& q) { return q.get() == p; });
    // An answer already taken out of the list is left alone, so it is never scheduled for deletion
    // twice.
    if (it == pending.end()) return;
    p->timer.stop();
    PendingModal* released = it->release();
    pending.erase(it);
    // Poll calls this from the slot of the timer inside `p`; deleting `p` here would destroy that
    // timer while it is still emitting.
    QTimer::singleShot(0, [released] { delete released; });
}

// Rejecting a dialog ends its exec with the rejected result, so the code that opened it goes on as
// after a cancel.
void CloseModal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// Runs each time the zero timer fires, also inside the event loop of a modal window's exec, which
// is how a test blocked in exec still gets its answer. A modal window that is not accepted does
// not end the wait before the deadline.
void Poll(PendingModal* p) {
    QWidget* w = QApplication::activeModalWidget();
    if (w != nullptr && (!p->accepts || p->accepts(w))) {
        // What is needed later is taken out first and nothing reads `p` after Drop. The answer is
        // off the list before it runs, so `act` may ask for a further window itself.
        const auto act = std::move(p->act);
        const std::string what = p->what;
        Drop(p);
        // A fatal failure from earlier in the test must not be blamed on this answer; only one
        // that arises while `act` runs closes the window.
        const bool failedBefore = ::testing::Test::HasFatalFailure();
        // Becomes null if `act` destroys the window, so the check below does not touch a dead
        // widget.
        QPointer<QWidget> answered(w);
        act(w);
        if (!failedBefore && ::testing::Test::HasFatalFailure() && answered &&
            answered->isVisible()) {
            ADD_FAILURE() << what << " was left open by its failed answer; closed";
            CloseModal(answered);
        }
        return;
    }
    if (p->since.elapsed() <= p->deadlineMs) return;
    const std::string what = p->what;
    const int deadline = p->deadlineMs;
    Drop(p);
    // Described before CloseModal, since closing may destroy the window.
    std::string instead;
    if (w != nullptr)
        instead = std::string(", instead ") + w->metaObject()->className() + " " +
                  w->objectName().toStdString() + " (closed)";
    ADD_FAILURE() << "waited " << deadline << " ms for " << what << "; it did not open" << instead;
    if (w != nullptr) CloseModal(w);
}

class WindowTestListener : public ::testing::EmptyTestEventListener {
  public:
    explicit WindowTestListener(const QtTestFolder& folder) : folder_(folder) {}

  private:
    // Held by reference: the folder must outlive the test run.
    const QtTestFolder& folder_;
    void OnTestEnd(const ::testing::TestInfo&) override {
        folder_.ClearSettings();
        auto& pending = Pending();
        // No slot of these timers is being served here, so each answer is destroyed directly at
        // the end of its round.
        while (!pending.empty()) {
            std::unique_ptr<PendingModal> p = std::move(pending.front());
            pending.erase(pending.begin());
            ADD_FAILURE() << "the test ended while waiting for " << p->what;
        }
        if (QApplication::instance() == nullptr) return;
        // Closing one window can uncover another beneath it; the bound keeps a window that refuses
        // to close from looping forever.
        for (int i = 0; i < 10; ++i) {
            QWidget* w = QApplication::activeModalWidget();
            if (w == nullptr) break;
            CloseModal(w);
        }
        Settle();
    }
};

}  // namespace

void OnNextModal(std::function<void(QWidget*)> act, std::string what,
                 std::function<bool(QWidget*)> accepts, CallSite asker) {
    auto p = std::make_unique<PendingModal>();
    p->act = std::move(act);
    p->what =
        std::move(what) + " (asked for at " + asker.file + ":" + std::to_string(asker.line) + ")";
    p->accepts = std::move(accepts);
    PendingModal* raw = p.get();
    QObject::connect(&raw->timer, &QTimer::timeout, [raw] { Poll(raw); });
    // The deadline counts from this call, not from the window's exec, and is only checked while an
    // event loop runs.
    raw->since.start();
    raw->timer.start(0);
    Pending().push_back(std::move(p));
}

void OnNextModalNamed(const QString& name, std::function<void(QWidget*)> act, CallSite asker) {
    OnNextModal(
        std::move(act), "the window " + name.toStdString(),
        [name](QWidget* w) { return w->objectName() == name; }, asker);
}

// The condition is tested before the clock, so one that already holds succeeds without handling an
// event, even with a deadline of 0.
bool WaitUntil(const std::function<bool()>& done, const std::string& what, int deadlineMs) {
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > deadlineMs) {
            ADD_FAILURE() << "waited " << deadlineMs << " ms for " << what;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletes queued, so they are sent explicitly; otherwise a
        // condition waiting for a deleteLater would not come true.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void Settle() {
    // As long as a one-millisecond wait: zero timers started by what was handled run too. A pass
    // handles only what was posted before it began, so a call queued by a queued call needs a
    // pass of its own: a few passes at least, however long one takes on a loaded machine.
    QElapsedTimer since;
    since.start();
    for (int pass = 0; pass < 8 || since.elapsed() < 1; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The listener list of googletest takes ownership of the new listener.
void InstallWindowTestListener(const QtTestFolder& folder) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WindowTestListener(folder));
}

}  // namespace lyro::testing
