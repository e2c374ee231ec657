#include "store/util/fileshare.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "store/testing/tempdir.h"
#include "store/util/clock.h"
#include "store/util/exception.h"

// Runs once before the next lock is taken, to act out what another user does in that moment.
static std::function<void()> g_beforeNextLock;

// Every flock of this test program passes here first.
extern "C" int flock(int fd, int operation) noexcept {
    if (g_beforeNextLock) {
        auto hook = std::move(g_beforeNextLock);
        g_beforeNextLock = nullptr;
        hook();
    }
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

namespace lyro {
namespace {

// Another process that holds a file with a flock lock until told to let go.
class Holder {
  public:
    Holder(const std::string& path, int lockOp) {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char c = 'F';
            const int fd = ::open(path.c_str(), O_RDWR);
            if (fd >= 0 && ::flock(fd, lockOp) == 0) c = 'L';
            (void)!::write(fromChild_[1], &c, 1);
            (void)!::read(toChild_[0], &c, 1);
            ::close(fd);
            c = 'U';
            (void)!::write(fromChild_[1], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        locked_ = ::read(fromChild_[0], &c, 1) == 1 && c == 'L';
    }
    ~Holder() {
        Release();
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]}) ::close(fd);
    }
    bool Locked() const { return locked_; }
    // Lets go of the file and waits until the other process has closed it.
    void Release() {
        if (released_ || pid_ <= 0) return;
        released_ = true;
        char c = 'R';
        (void)!::write(toChild_[1], &c, 1);
        (void)!::read(fromChild_[0], &c, 1);
    }

  private:
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
    bool released_ = false;
};

// A sleeper that moves a fixed clock on instead of waiting, and counts its calls. Its steady
// time moves with its sleeps, and by overrunMs more at each (a busy machine that wakes a sleeper
// late).
class TickingSleeper : public Sleeper {
  public:
    explicit TickingSleeper(FixedClock& clock) : clock_(clock) {}
    void SleepMs(int ms) override {
        ++calls;
        totalMs += ms;
        steadyMs_ += ms + overrunMs;
        clock_.AdvanceSeconds(ms / 1000.0);
        if (onSleep) onSleep(calls);
    }
    long long SteadyMs() const override { return steadyMs_; }
    int calls = 0;
    long totalMs = 0;
    int overrunMs = 0;
    std::function<void(int)> onSleep;

  private:
    FixedClock& clock_;
    long long steadyMs_ = 0;
};

class SharedOpen : public ::testing::Test {
  protected:
    SharedOpen()
        : clock_(EncodeOleDate(2009, 6, 1, 12, 0, 0, 250)),
          sleeper_(clock_),
          scopeClock_(&clock_),
          scopeSleeper_(&sleeper_) {}

    std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    testing::TempDir dir_;
    FixedClock clock_;
    TickingSleeper sleeper_;
    ScopedClock scopeClock_;
    ScopedSleeper scopeSleeper_;
};

TEST_F(SharedOpen, ModeBytes) {
    const struct {
        int index;
        int mode;
    } cases[] = {
        {0, 0x40}, {1, 0x30}, {2, 0x20},  {3, 0x10},   {4, 0x41},
        {7, 0x11}, {8, 0x42}, {11, 0x12}, {128, 0x40}, {139, 0x12},
    };
    for (const auto& c : cases) EXPECT_EQ(FileModeOf(c.index), c.mode) << c.index;
    for (int bad : {12, 127, 140}) {
        try {
            FileModeOf(bad);
            FAIL() << bad;
        } catch (const ERunError& e) {
            EXPECT_EQ(e.Code(), 201);
        }
    }
}

TEST_F(SharedOpen, MissingFileIsNotFoundWithoutWaiting) {
    UntypedFile f(dir_ / "missing.dat");
    EXPECT_FALSE(ResetFile(f, 1, 0, 5));
    EXPECT_EQ(FileResult(), kFileNotFound);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(sleeper_.calls, 0);
}

TEST_F(SharedOpen, FileHeldByAnotherProcess) {
    const std::string path = dir_.Write("KUNDE.9D1", "data");
    Holder holder(path, LOCK_EX);
    ASSERT_TRUE(holder.Locked());

    UntypedFile f(path);
    EXPECT_FALSE(ResetFile(f, 1, 0, 0));  // at once
    EXPECT_EQ(FileResult(), kFileInUse);
    EXPECT_EQ(sleeper_.calls, 0);

    EXPECT_FALSE(ResetFile(f, 1, 0, 3));  // after exactly three waits of one second
    EXPECT_EQ(FileResult(), kFileInUse);
    EXPECT_EQ(sleeper_.calls, 3);
    EXPECT_NEAR(sleeper_.totalMs, 2750, 1);

    // Creating the file anew must not empty it under the holder's lock either.
    EXPECT_FALSE(RewriteFile(f, 1, 2));
    EXPECT_EQ(FileResult(), kFileInUse);
    EXPECT_EQ(ReadAll(path), "data");

    // The holder lets go during the second wait: the next attempt opens the file.
    sleeper_.calls = 0;
    sleeper_.onSleep = [&](int call) {
        if (call == 2) holder.Release();
    };
    EXPECT_TRUE(ResetFile(f, 1, 0, 10));
    EXPECT_EQ(FileResult(), kFileOk);
    EXPECT_EQ(sleeper_.calls, 2);
    char buf[4];
    EXPECT_EQ(f.BlockRead(buf, 4), 0);
    EXPECT_EQ(std::string(buf, 4), "data");
}

TEST_F(SharedOpen, SharingModesAgainstASharedHolder) {
    const std::string path = dir_.Write("KUNDELST.LST", "list");
    Holder holder(path, LOCK_SH);
    ASSERT_TRUE(holder.Locked());
    UntypedFile f(path);
    EXPECT_TRUE(ResetFile(f, 1, 0, 0));  // read, deny none
    f.Close();
    EXPECT_TRUE(ResetFile(f, 1, 8, 0));  // read-write, deny none
    f.Close();
    for (int index : {1, 2, 3, 11}) {
        EXPECT_FALSE(ResetFile(f, 1, index, 0)) << index;
        EXPECT_EQ(FileResult(), kFileInUse);
    }
    EXPECT_TRUE(RewriteFile(f, 1, 0));  // deny none: others may go on reading
}

TEST_F(SharedOpen, TwoHandlesInOneProcessAndTheirRelease) {
    const std::string path = dir_.Write("a.dat");
    UntypedFile first(path), second(path);
    ASSERT_TRUE(ResetFile(first, 1, 11, 0));
    EXPECT_FALSE(ResetFile(second, 1, 0, 0));
    EXPECT_EQ(FileResult(), kFileInUse);
    UntypedFile moved(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_FALSE(ResetFile(second, 1, 0, 0));
    moved.Close();
    EXPECT_TRUE(ResetFile(second, 1, 0, 0));
    {
        UntypedFile scoped(path);
        second.Close();
        ASSERT_TRUE(ResetFile(scoped, 1, 3, 0));
    }  // the destructor lets go
    EXPECT_TRUE(ResetFile(second, 1, 3, 0));
}

TEST_F(SharedOpen, RecordsReadWriteAndPositions) {
    UntypedFile f(dir_ / "rec.dat");
    ASSERT_TRUE(RewriteFile(f, 4, 0));
    EXPECT_EQ(f.BlockWrite("abcdefghij", 2), 0);
    std::int64_t n = -1;
    EXPECT_EQ(f.FileSize(n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(f.FilePos(n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(f.Seek(1), 0);
    char buf[8] = {};
    EXPECT_EQ(f.BlockRead(buf, 1), 0);
    EXPECT_EQ(std::string(buf, 4), "efgh");
    EXPECT_EQ(f.BlockRead(buf, 1), 100);  // past the end
    std::size_t done = 9;
    EXPECT_EQ(f.Seek(1), 0);
    EXPECT_EQ(f.BlockRead(buf, 2, &done), 0);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(f.Seek(1), 0);
    EXPECT_EQ(f.Truncate(), 0);
    EXPECT_EQ(f.FileSize(n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(f.Flush(), 0);
    f.Close();
    EXPECT_EQ(f.BlockRead(buf, 1), 103);
    EXPECT_EQ(ReadAll(dir_ / "rec.dat"), "abcd");

    // Rewriting empties an existing file.
    ASSERT_TRUE(RewriteFile(f, 1, 0));
    f.Close();
    EXPECT_EQ(ReadAll(dir_ / "rec.dat"), "");
}

TEST_F(SharedOpen, NamesFromWindowsSharesAndOtherErrors) {
    dir_.Write("Data/KUNDE.DAT", "k");
    UntypedFile f(dir_.Path() + "\\data\\kunde.dat");
    ASSERT_TRUE(ResetFile(f, 1, 0, 0));
    EXPECT_EQ(f.OpenedPath(), dir_.Path() + "/Data/KUNDE.DAT");
    f.Close();

    // A directory cannot be opened as a file: an access error, so "in use".
    f.Assign(dir_.Path());
    EXPECT_FALSE(ResetFile(f, 1, 0, 0));
    EXPECT_EQ(FileResult(), kFileInUse);

    // Any other input-output error escapes as the run-time error with its code.
    f.Assign(dir_.Path() + "/Data/KUNDE.DAT/x");
    try {
        ResetFile(f, 1, 0, 0);
        FAIL();
    } catch (const ERunError& e) {
        EXPECT_STREQ(e.what(), "RunError:20");
    }
    // Creating in a missing directory is no "not found" case for RewriteFile.
    f.Assign(dir_ / "nodir/new.dat");
    try {
        RewriteFile(f, 1, 0);
        FAIL();
    } catch (const ERunError& e) {
        EXPECT_EQ(e.Code(), 2);
    }
}

// Another user saves by renaming a new file over the name. When that happens between our open
// and our lock, the lock sits on the replaced file: the open must be made again on the new one.
TEST_F(SharedOpen, ANameRenamedOverWhileLockingIsOpenedAgain) {
    const std::string path = dir_.Write("KUNDELST.LST", "old");
    const std::string saved = dir_.Write("KUNDELST.NEW", "new");
    g_beforeNextLock = [&] { ASSERT_EQ(::rename(saved.c_str(), path.c_str()), 0); };
    UntypedFile f(path);
    ASSERT_TRUE(ResetFile(f, 1, 3, 0));
    EXPECT_FALSE(g_beforeNextLock);  // the save really came in between
    struct stat held {
    }, named{};
    ASSERT_EQ(::fstat(f.Handle(), &held), 0);
    ASSERT_EQ(::stat(path.c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
    char buf[3];
    ASSERT_EQ(f.BlockRead(buf, 3), 0);
    EXPECT_EQ(std::string(buf, 3), "new");
    EXPECT_EQ(FileResult(), kFileOk);
}

// The polling opens of one operation: a reader polls every few milliseconds and is through as
// soon as the holder lets go or has renamed its new file over the name; a writer behind another
// writer polls every 50 ms. Both give up when their budget is spent, also with a sleeper that does
// not sleep.
TEST_F(SharedOpen, WaitingOpensPollUntilTheirBudgetIsSpent) {
    const std::string path = dir_.Write("1234.9D9", "old");
    Holder holder(path, LOCK_EX);
    ASSERT_TRUE(holder.Locked());
    UntypedFile f(path);

    int waitMs = 300;
    EXPECT_FALSE(ResetFileWaiting(f, 1, 0, waitMs));
    EXPECT_EQ(FileResult(), kFileInUse);
    EXPECT_EQ(waitMs, 0);
    EXPECT_GE(sleeper_.calls, 1);
    EXPECT_LE(sleeper_.calls, 150);  // fewer when the machine is slow: the time passed counts
    EXPECT_LE(sleeper_.totalMs, 300);

    sleeper_.calls = 0;
    sleeper_.totalMs = 0;
    waitMs = 300;
    EXPECT_FALSE(ResetFileWaiting(f, 1, 11, waitMs));
    EXPECT_EQ(FileResult(), kFileInUse);
    EXPECT_EQ(waitMs, 0);
    EXPECT_EQ(sleeper_.calls, 6);
    EXPECT_EQ(sleeper_.totalMs, 300);

    // The holder's save puts a new file in place while it still holds the old one: the reader
    // opens the new one at its next poll.
    const std::string saved = dir_.Write("1234.NEW", "new");
    sleeper_.calls = 0;
    sleeper_.onSleep = [&](int call) {
        if (call == 1) {
            ASSERT_EQ(::rename(saved.c_str(), path.c_str()), 0);
        }
    };
    waitMs = 5000;
    ASSERT_TRUE(ResetFileWaiting(f, 1, 0, waitMs));
    EXPECT_EQ(sleeper_.calls, 1);
    EXPECT_GT(waitMs, 0);
    char buf[3];
    ASSERT_EQ(f.BlockRead(buf, 3), 0);
    EXPECT_EQ(std::string(buf, 3), "new");
    f.Close();

    // A holder of the file as it is now lets go during the third poll.
    Holder next(path, LOCK_EX);
    ASSERT_TRUE(next.Locked());
    sleeper_.calls = 0;
    sleeper_.onSleep = [&](int call) {
        if (call == 3) next.Release();
    };
    waitMs = 5000;
    ASSERT_TRUE(ResetFileWaiting(f, 1, 0, waitMs));
    EXPECT_EQ(sleeper_.calls, 3);
}

// A writer waiting for readers only, once it has marked its intent, looks again every few
// milliseconds, as a reader does: the readers already in finish soon and the writer takes its
// turn as soon as the last one is out, not up to 50 ms later.
TEST_F(SharedOpen, AWriterWaitingForReadersPollsAsOftenAsAReader) {
    const std::string path = dir_.Write("1234.9D9", "old");
    Holder reader(path, LOCK_SH);
    ASSERT_TRUE(reader.Locked());
    UntypedFile f(path);
    sleeper_.onSleep = [&](int call) {
        if (call == 3) reader.Release();
    };
    int waitMs = 5000;
    ASSERT_TRUE(ResetFileWaiting(f, 1, 11, waitMs));
    EXPECT_EQ(sleeper_.calls, 3);
    EXPECT_LE(sleeper_.totalMs, 3 * 5);
    EXPECT_EQ(waitMs, 5000 - sleeper_.totalMs);
}

// A poll that takes longer than its sleep (a busy machine wakes the sleeper late) counts whole,
// for a writer as for a reader: the wait ends at its deadline in the time that passed, not after
// its budget in sleeps alone. The opens of an action spend its budget the same way.
TEST_F(SharedOpen, AWaitEndsAtItsDeadlineWhenPollsTakeLongerThanTheirSleep) {
    const std::string path = dir_.Write("1234.9D9", "old");
    Holder holder(path, LOCK_EX);
    ASSERT_TRUE(holder.Locked());
    UntypedFile f(path);
    sleeper_.overrunMs = 50;
    int waitMs = 300;
    EXPECT_FALSE(ResetFileWaiting(f, 1, 11, waitMs));  // a writer behind a writer: 50 ms polls
    EXPECT_EQ(waitMs, 0);
    EXPECT_EQ(sleeper_.calls, 3);
    EXPECT_EQ(sleeper_.totalMs, 150);

    Holder reader(dir_.Write("1234.9D8", "old"), LOCK_SH);  // a writer behind a reader: 2 ms
    ASSERT_TRUE(reader.Locked());
    UntypedFile g(dir_.File("1234.9D8"));
    sleeper_.calls = 0;
    sleeper_.totalMs = 0;
    sleeper_.overrunMs = 2;
    {
        const ActionLockWait action(5000);
        int own = 5000;
        EXPECT_FALSE(ResetFileWaiting(g, 1, 11, own));
        EXPECT_EQ(action.LeftMs(), 0);
        // Each poll slept 2 ms and took 4: the action waited 5 s, half of it asleep.
        EXPECT_EQ(sleeper_.totalMs, 2500);
        int again = 5000;
        EXPECT_FALSE(ResetFileWaiting(f, 1, 0, again));  // a reader: no wait is left
        EXPECT_EQ(sleeper_.totalMs, 2500);
    }
}

// The opens of one user action share one budget: each waits for what the earlier ones left, an
// action inside it draws on the same budget, and once it is spent an open tries once without
// sleeping; a new user action inside it has a budget of its own. Outside an action each open
// has its own budget again.
TEST_F(SharedOpen, TheOpensOfOneActionWaitOnceTogether) {
    const std::string path = dir_.Write("1234.9D1", "old");
    Holder holder(path, LOCK_EX);
    ASSERT_TRUE(holder.Locked());
    UntypedFile f(path);
    {
        const ActionLockWait action(500);
        int waitMs = 5000;  // the stream's own budget, larger than the action's
        EXPECT_FALSE(ResetFileWaiting(f, 1, 11, waitMs));
        EXPECT_EQ(FileResult(), kFileInUse);
        EXPECT_EQ(sleeper_.totalMs, 500);
        EXPECT_EQ(waitMs, 4500);
        EXPECT_EQ(action.LeftMs(), 0);
        {
            const ActionLockWait inner(5000);  // draws on the outer action's budget
            EXPECT_EQ(inner.LeftMs(), 0);
            for (const int mode : {0, 11}) {
                SCOPED_TRACE(mode);
                int again = 5000;
                EXPECT_FALSE(ResetFileWaiting(f, 1, mode, again));
                EXPECT_EQ(FileResult(), kFileInUse);
                EXPECT_EQ(again, 5000);
            }
        }
        EXPECT_EQ(sleeper_.totalMs, 500);
        {
            // A command given in a modal window meanwhile waits with a budget of its own.
            const ActionLockWait command(300, ActionLockWait::NewUserAction);
            int again = 5000;
            EXPECT_FALSE(ResetFileWaiting(f, 1, 11, again));
            EXPECT_EQ(command.LeftMs(), 0);
            EXPECT_EQ(sleeper_.totalMs, 800);
        }
        EXPECT_EQ(action.LeftMs(), 0);
    }
    // A budget the action shares with a stream whose own is smaller: the smaller one ends it.
    {
        const ActionLockWait action(1000);
        int waitMs = 300;
        EXPECT_FALSE(ResetFileWaiting(f, 1, 11, waitMs));
        EXPECT_EQ(waitMs, 0);
        EXPECT_EQ(action.LeftMs(), 700);
        // Once the holder lets go the next open of the action is through at once.
        holder.Release();
        int next = 5000;
        ASSERT_TRUE(ResetFileWaiting(f, 1, 0, next));
        EXPECT_EQ(action.LeftMs(), 700);
        f.Close();
    }
    Holder again(path, LOCK_EX);
    ASSERT_TRUE(again.Locked());
    sleeper_.totalMs = 0;
    int waitMs = 300;
    EXPECT_FALSE(ResetFileWaiting(f, 1, 11, waitMs));
    EXPECT_EQ(sleeper_.totalMs, 300);
}

TEST_F(SharedOpen, WaitNextSecondFollowsTheClock) {
    int last = CurSecond();
    EXPECT_EQ(last, 0);
    int retries = 2;
    WaitNextSecond(last, retries);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(sleeper_.calls, 1);
}

TEST(WaitNextSecond, AClockThatStandsStillDoesNotHang) {
    FixedClock clock(EncodeOleDate(2009, 6, 1, 12, 0, 0));
    struct Counting : Sleeper {
        int calls = 0;
        void SleepMs(int) override { ++calls; }
    } sleeper;
    ScopedClock c(&clock);
    ScopedSleeper s(&sleeper);
    int last = CurSecond();
    int retries = 1;
    WaitNextSecond(last, retries);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(sleeper.calls, 2);
}

}  // namespace
}  // namespace lyro
