// Installing services through ports: nothing installed gives the neutral answer, a scoped
// install puts back whatever was installed before it (also for the clock, the sleeper and the
// notifier), and the dialog's default answer by button set.
#include "store/util/port.h"

#include <gtest/gtest.h>

#include "store/util/clock.h"
#include "store/util/dialogtypes.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

// The type is local to this file, so nothing else can have installed one and the first check can
// count on a null port.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int Id() const = 0;
};
struct NumberedGreeter : Greeter {
    explicit NumberedGreeter(int id) : id_(id) {}
    int Id() const override { return id_; }
    int id_;
};

// Scopes close in reverse order of declaration: ending `none` puts back two, ending `inner` puts
// back one, and ending `outer` leaves the port empty again.
TEST(PortTest, ScopedInstallsNestAndRestoreThePreviousOne) {
    EXPECT_EQ(InstalledPort<Greeter>(), nullptr);
    NumberedGreeter one(1), two(2);
    {
        ScopedPort<Greeter> outer(&one);
        {
            ScopedPort<Greeter> inner(&two);
            EXPECT_EQ(InstalledPort<Greeter>()->Id(), 2);
            // A null install hides the outer ones instead of falling through to them.
            ScopedPort<Greeter> none(nullptr);
            EXPECT_EQ(InstalledPort<Greeter>(), nullptr);
        }
        EXPECT_EQ(InstalledPort<Greeter>()->Id(), 1);
    }
    EXPECT_EQ(InstalledPort<Greeter>(), nullptr);
}

TEST(PortTest, TheClockSleeperAndNotifierRestoreTheOuterInstall) {
    // Both values lie far from a present-day OLE date (100 is in April 1900), so falling back to
    // the system clock would fail the checks below.
    FixedClock outerClock(100), innerClock(200);
    struct CountingSleeper : Sleeper {
        void SleepMs(int ms) override { slept += ms; }
        int slept = 0;
    } outerSleeper, innerSleeper;
    struct CountingNotifier : Notifier {
        void Notify(NoticeKind, const std::string&) override { ++count; }
        int count = 0;
    } outerNotifier, innerNotifier;
    ScopedClock clock(&outerClock);
    ScopedSleeper sleeper(&outerSleeper);
    ScopedNotifier notifier(&outerNotifier);
    {
        ScopedClock c(&innerClock);
        ScopedSleeper s(&innerSleeper);
        ScopedNotifier n(&innerNotifier);
        EXPECT_EQ(NowOleDate(), 200);
    }
    EXPECT_EQ(NowOleDate(), 100) << "the outer clock, not the system's";
    // Called after the inner scopes have closed, so the 5 ms and the one notice must land in the
    // outer objects.
    SleepMs(5);
    Notify(NoticeKind::Warning, "Advarsel");
    EXPECT_EQ(outerSleeper.slept, 5);
    EXPECT_EQ(innerSleeper.slept, 0);
    EXPECT_EQ(outerNotifier.count, 1);
    EXPECT_EQ(innerNotifier.count, 0);
}

TEST(DialogTypesTest, TheDefaultAnswerOfAButtonSet) {
    // The mixed sets show which button wins: No over Cancel, Abort over Retry, NoToAll over
    // YesToAll. Help alone and the empty set yield mrNone.
    const std::pair<TMsgDlgButtons, int> cases[] = {
        {mbYesNoCancel, mrYes},
        {mbOKCancel, mrOk},
        {mbNo | mbCancel, mrNo},
        {mbAbort | mbRetry, mrAbort},
        {mbHelp, mrNone},
        {0, mrNone},
        {mbYesToAll | mbNoToAll, mrNoToAll},
    };
    for (const auto& [buttons, answer] : cases)
        EXPECT_EQ(DefaultModalResult(buttons), answer) << buttons;
    EXPECT_EQ(mrNy, 4);
}

}  // namespace
}  // namespace lyro
