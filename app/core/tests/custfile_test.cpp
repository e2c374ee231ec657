#include "app/core/custfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "app/core/testing/fixture.h"
#include "app/core/testing/otherprogram.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/strutil.h"

namespace lyro::app::test {
namespace {

const std::string kBusy =
    "Kunde nr. 12345.9D1 er optaget. Vælg en anden kunde, eller vent til kunden er ledig";

TEST(CustomerFileNames, NameParts) {
    EXPECT_EQ(KundenummerOfFileName("12345.9D1"), "12345");
    EXPECT_EQ(KundenummerOfFileName("12345.9D1.bak"), "12345.bak");
    EXPECT_EQ(KundenummerOfFileName("12345"), "12345");
    EXPECT_EQ(LoebenummerOfFileName("12345.9D1"), "1");
    EXPECT_EQ(LoebenummerOfFileName(""), "");
    EXPECT_EQ(LoebenummerTekstOfFileName("12345.9D1"), "");
    EXPECT_EQ(StripExtension("12345.9D1"), "12345");
    EXPECT_EQ(StripExtension("12345"), "");
    EXPECT_EQ(StripExtension(std::string(90, 'k') + ".9D1"), std::string(76, 'k'));
    EXPECT_EQ(LockFileNameOf("/data/2009/12345.9D1"), "/data/2009/12345.LCK");
    EXPECT_EQ(LockFileNameOf("/data/v1.2/12345"), "/data/v1.2/12345.LCK");
    EXPECT_EQ(TrimTrailingBackslash("  C:\\Data\\  "), "C:\\Data");
    EXPECT_EQ(GetYearDigit(), "9");
}

class LockTest : public CoreTest {
  protected:
    LockTest() : dir_(Root() / "data" / "2009") { fs::create_directories(dir_); }
    std::string LockName(const std::string& customer = "12345") const {
        return (dir_ / (customer + ".LCK")).string();
    }
    fs::path dir_;
};

// Two opens of one customer in one process: the second gets the busy message and fails; the
// holder's lock survives it. Unlocking deletes the lock file.
TEST_F(LockTest, SecondOpenInTheSameProcessIsRefused) {
    TLockHandle first, second;
    ASSERT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, first));
    EXPECT_TRUE(fs::exists(LockName()));
    EXPECT_FALSE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, second));
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{kBusy});
    EXPECT_EQ(ui.Messages[0].Type, mtWarning);
    EXPECT_FALSE(ui.Messages[0].Centred);
    EXPECT_FALSE(second.Held());

    // The refused one leaves the holder's file alone when it lets go.
    UnlockCustomerFile(LockName(), second);
    EXPECT_TRUE(fs::exists(LockName()));
    UnlockCustomerFile(LockName(), first);
    EXPECT_FALSE(fs::exists(LockName()));
    EXPECT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, second));
}

// Another process holding the lock: the child is refused with the message; after the
// holder unlocks, the child gets it.
TEST_F(LockTest, AnotherProcessIsRefused) {
    TLockHandle held;
    ASSERT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, held));
    const auto childLocks = [&]() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            testing::ScriptedMessageService childUi;
            ScopedMessageService scoped(&childUi);
            TLockHandle mine;
            const bool locked = LockCustomerFile("12345.9D1", LockName(), false, 2, true, mine);
            const bool told = childUi.Texts() == std::vector<std::string>{kBusy};
            ::_exit(locked ? 0 : (told ? 1 : 2));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(childLocks(), 1);
    held.Release();
    EXPECT_EQ(childLocks(), 0);
    // The child's lock went with the child; its file is left over and is taken by the next.
    EXPECT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, held));
}

// A lock file nobody holds (left by a crashed program) is taken over.
TEST_F(LockTest, StaleLockFileIsTaken) {
    Write(LockName(), "left over");
    TLockHandle h;
    EXPECT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, h));
    EXPECT_TRUE(ui.Messages.empty());
    // What it said is gone; it names its new holder (no operator here: the user's login).
    EXPECT_EQ(Read(LockName()).find("left over"), std::string::npos);
    EXPECT_EQ(LockHolderOf(LockName()), TrimBoth(Read(LockName())));
    // Every user of the shared folder can take it over once it is left.
    const auto perms = fs::status(LockName()).permissions();
    EXPECT_EQ(perms & fs::perms::others_write, fs::perms::others_write);
}

// CheckLock off, Create false, other modes and the floppy drives: no lock file.
TEST_F(LockTest, NoLockFileWhenNotAsked) {
    TLockHandle h;
    EXPECT_FALSE(LockCustomerFile("12345.9D1", LockName(), false, 1, true, h));
    EXPECT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, false, h));
    EXPECT_TRUE(LockCustomerFile("12345.9D1", "A:\\2009\\12345.LCK", false, 2, true, h));
    EXPECT_FALSE(fs::exists(LockName()));
    WriteIniBool(DefaultIniFile(), "Multiuser", "CheckLock", false);
    EXPECT_FALSE(CheckLockEnabled());
    EXPECT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, h));
    EXPECT_FALSE(fs::exists(LockName()));
    EXPECT_FALSE(h.Held());
    // The registry value comes before the INI entry.
    WriteBoolToRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", true);
    EXPECT_TRUE(CheckLockEnabled());
}

// Names that differ in case name one lock, as they name one file on the file servers.
TEST_F(LockTest, NamesDifferingInCaseCollide) {
    TLockHandle a, b;
    ASSERT_TRUE(LockCustomerFile("abc.9D1", LockName("abc"), false, 2, true, a));
    EXPECT_FALSE(LockCustomerFile("ABC.9D1", LockName("ABC"), false, 2, true, b));
    EXPECT_EQ(ui.Texts().at(0),
              "Kunde nr. ABC.9D1 er optaget. Vælg en anden kunde, eller vent til kunden er ledig");
    EXPECT_FALSE(fs::exists(LockName("ABC")));
}

// A customer another program holds: the box names who, as the lock file says, and which of the
// customer's files that program has open when it is not the one asked for (the lock stands for
// every run number). This program's own lock names nobody.
TEST_F(LockTest, TheBusyBoxNamesTheHolderAndTheFileHeld) {
    lyro::testing::OtherProgramLock other(LockName("2001"), "KLM");
    struct Row {
        const char* file;
        bool deleting;
        std::string text;
    };
    const Row rows[] = {
        {"2001.9D1", false,
         "Kunde nr. 2001.9D1 er optaget af KLM, som har 2001.9D3 åben. Vælg en anden kunde, eller "
         "vent til kunden er ledig"},
        {"2001.9D3", false,
         "Kunde nr. 2001.9D3 er optaget af KLM. Vælg en anden kunde, eller vent til kunden er "
         "ledig"},
        {"2001.9D1", true,
         "Kunde nr. 2001.9D1 er optaget af KLM, som har 2001.9D3 åben - filerne bliver ikke "
         "slettet "},
    };
    {
        // The other program has 2001.9D3 open: its lock file says so on its third line.
        std::ofstream lock(LockName("2001"), std::ios::binary | std::ios::app);
        lock << "2001.9D3\n";
    }
    EXPECT_EQ(LockHolderOf(LockName("2001")), "KLM");
    EXPECT_EQ(LockedFileOf(LockName("2001")), "2001.9D3");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        ui.Messages.clear();
        TLockHandle h;
        EXPECT_FALSE(LockCustomerFile(r.file, LockName("2001"), r.deleting, 2, true, h));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{r.text});
    }
    // A lock handle names the file its holder opens, and a later one of the same customer.
    TLockHandle own;
    ASSERT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, own));
    own.NameHeldFile((dir_ / "12345.9D1").string());
    EXPECT_EQ(LockedFileOf(LockName()), "12345.9D1");
    own.NameHeldFile((dir_ / "12345.9D2").string());
    EXPECT_EQ(LockedFileOf(LockName()), "12345.9D2");
    EXPECT_FALSE(LockHolderOf(LockName()).empty());
}

// A holder is named only from a text provably its own: the lock file is held by the one who
// wrote it. A lock file left by a program that is gone (crashed, its lock with it), one held by a
// program that wrote no text of its own (over a stale text), or one nobody holds names nobody,
// however it reads; the holder of a lock it took and wrote is named.
TEST_F(LockTest, AHolderIsNamedOnlyFromItsOwnText) {
    const std::string lock = LockName("2001");
    const std::string stale = "MKP\nmkp\n2001.9D1\n";
    // A program that took the lock and wrote its text, then crashed: its text stays, its lock
    // went with it.
    {
        lyro::testing::OtherProgramLock crashed(lock, "MKP");
        EXPECT_EQ(LockHolderOf(lock), "MKP");
        crashed.Close();  // the process ends without letting go in order
    }
    ASSERT_TRUE(fs::exists(lock));
    struct Row {
        const char* name;
        std::function<int()> hold;  // a descriptor that holds the file (-1: nobody)
        std::string holder;
    };
    const auto rawLock = [&] {
        // Another program's lock of the whole file, without a text of its own.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        return fd;
    };
    const Row rows[] = {
        {"left by a program that is gone", [] { return -1; }, ""},
        {"held by a program that wrote nothing over it", rawLock, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Write(lock, stale);
        const int fd = r.hold();
        EXPECT_EQ(LockHolderOf(lock), r.holder);
        EXPECT_EQ(LockedFileOf(lock), "");
        if (fd >= 0) ::close(fd);
    }
    // Held by its writer: named, with the file it has open.
    Write(lock, stale);
    lyro::testing::OtherProgramLock klm(lock, "KLM");
    EXPECT_EQ(LockHolderOf(lock), "KLM");
    EXPECT_EQ(LockedFileOf(lock), "");
}

TEST_F(LockTest, DeletingHasItsOwnMessage) {
    TLockHandle a, b;
    ASSERT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, a));
    EXPECT_FALSE(LockCustomerFile("12345.9D1", LockName(), true, 2, true, b));
    EXPECT_EQ(ui.Texts().at(0), "Kunde nr. 12345.9D1 er optaget - filerne bliver ikke slettet ");
}

// Locking the name already held keeps that lock; a new name is locked before the old one is
// freed, and a refused new name leaves the old lock held.
TEST_F(LockTest, OneHandleMovesFromFileToFile) {
    TLockHandle h, other;
    ASSERT_TRUE(LockCustomerFile("11111.9D1", LockName("11111"), false, 2, true, h));
    ASSERT_TRUE(LockCustomerFile("11111.9D1", LockName("11111"), false, 2, true, h));
    EXPECT_TRUE(h.Holds(LockName("11111")));

    ASSERT_TRUE(LockCustomerFile("22222.9D1", LockName("22222"), false, 2, true, other));
    EXPECT_FALSE(LockCustomerFile("22222.9D1", LockName("22222"), false, 2, true, h));
    EXPECT_TRUE(h.Holds(LockName("11111")));
    EXPECT_TRUE(fs::exists(LockName("11111")));

    other.Release();
    ASSERT_TRUE(LockCustomerFile("22222.9D1", LockName("22222"), false, 2, true, h));
    EXPECT_FALSE(fs::exists(LockName("11111")));
    EXPECT_TRUE(h.Holds(LockName("22222")));
}

// A lock file replaced after we locked it (somebody deleted ours and made a new one) is not
// deleted by our unlock.
TEST_F(LockTest, UnlockDeletesOnlyOurOwnFile) {
    TLockHandle h;
    ASSERT_TRUE(LockCustomerFile("12345.9D1", LockName(), false, 2, true, h));
    fs::remove(LockName());
    Write(LockName(), "someone else's");
    UnlockCustomerFile(LockName(), h);
    EXPECT_FALSE(h.Held());
    EXPECT_EQ(Read(LockName()), "someone else's");
}

TEST_F(LockTest, ForceFolderMakesEveryLevel) {
    ForceFolder((Root() / "a" / "b" / "c" / "12345.9D1").string());
    EXPECT_TRUE(fs::is_directory(Root() / "a" / "b" / "c"));
}

}  // namespace
}  // namespace lyro::app::test
