// The checked copy as the fetch, the archive and a new run number use it: a target that is a
// symbolic link stays one, the opens of one copy wait once and then name who holds the file, a
// failure is one Danish sentence with its cause in words, and a copy for a new file never
// replaces one that is there. A file's fingerprint, and the prepared copy that takes its
// fingerprint from the bytes it copies and changes nothing until it is placed.
#include "app/core/filecopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/custfile.h"
#include "app/core/fingerprint.h"
#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/otherprogram.h"
#include "store/prvd/prvdstream.h"
#include "store/testing/countingops.h"
#include "store/testing/tempdir.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/fileshare.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"

namespace lyro::app::test {
namespace {

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes that fail with an input-output code, as a full or broken disk would.
class FailingCopyDisk : public CopyDisk {
  public:
    int Write(const std::string&, int, const void*, std::size_t, std::int64_t,
              std::size_t& done) override {
        done = 0;
        return kIoDiskWriteError;
    }
};

class CopyFileTest : public CoreTest {
  protected:
    CopyFileTest() {
        source = Write(Root() / "arkiv" / "2009" / "12345.9D1", std::string(300000, 'a') + "b");
        target = Write(Root() / "data" / "2009" / "12345.9D1", "gammel");
    }
    std::string source, target;
};

// A fetch over a local customer file that is a symbolic link (to a file in another folder):
// the link stays, the file it leads to gets the archive's bytes, no temp is left anywhere.
TEST_F(CopyFileTest, ATargetThatIsASymbolicLinkStaysOne) {
    const std::string real = Write(Root() / "andet" / "12345.9D1", "gammel");
    fs::remove(target);
    fs::create_symlink("../../andet/12345.9D1", target);
    EXPECT_EQ(CopyNamedFile(DirPart(source), DirPart(target), "12345.9D1", "12345.9D1"), 1);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Read(real), Read(source));
    EXPECT_EQ(Names(Root() / "andet"), std::vector<std::string>{"12345.9D1"});
    EXPECT_EQ(Names(Root() / "data" / "2009"), std::vector<std::string>{"12345.9D1"});
}

// A busy source and a busy target share one wait: the copy spends its stated wait once (within
// a user action no more than the action's), then names the target's holder from the customer's
// lock file. The old target is as it was, and no temp is left.
TEST_F(CopyFileTest, OneWaitThenTheHolderIsNamed) {
    lyro::testing::OtherProgramLock klm(LockFileNameOf(target), "KLM");
    for (const bool inAction : {false, true}) {
        SCOPED_TRACE(inAction);
        // The source is let go after part of the wait; the target stays held.
        const int held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        long waited = 0;
        try {
            lyro::testing::ListHeldByAnotherUser sourceHolder(source, inAction ? 3000 : 6000);
            std::optional<ActionLockWait> action;
            if (inAction) action.emplace(kPrvdLockWaitMs, ActionLockWait::NewUserAction);
            EXPECT_THROW(
                {
                    try {
                        CopyNamedFile(DirPart(source), DirPart(target), "12345.9D1", "12345.9D1");
                    } catch (const EInOutError& e) {
                        waited = sourceHolder.total;
                        EXPECT_EQ(std::string(e.what()),
                                  "Filen " + source + " kan ikke kopieres til " + target +
                                      ", fordi " + target + " er i brug af KLM.");
                        throw;
                    }
                },
                EInOutError);
        } catch (...) {
        }
        ::close(held);
        EXPECT_LE(waited, inAction ? kPrvdLockWaitMs + 100 : 10000 + 100);
        // the waits count time that passed too, so a little less may be slept
        EXPECT_GE(waited, (inAction ? kPrvdLockWaitMs : 10000) - 1000);
        EXPECT_EQ(Read(target), "gammel");
        EXPECT_EQ(Names(Root() / "data" / "2009"),
                  (std::vector<std::string>{"12345.9D1", "12345.LCK"}));
    }
}

// Each failure is one sentence naming both files and its cause in words (no "I/O-fejl" and
// number); the old target stays byte for byte, with no temp beside it.
TEST_F(CopyFileTest, AFailureNamesItsCauseInWords) {
    struct Row {
        const char* name;
        bool failWrite, failRename, missingSource;
        std::string expected;
    };
    const Row rows[] = {
        {"full or broken disk", true, false, false,
         "Filen " + source + " kan ikke kopieres til " + target +
             ", fordi disken er fuld eller ikke kan skrives."},
        {"folder not writable", false, true, false,
         "Filen " + source + " kan ikke kopieres til " + target + ", fordi " +
             IoCodeText(kIoAccessDenied) + "."},
        {"source gone", false, false, true,
         "Filen " + source + "x kan ikke kopieres til " + target + ", fordi " + source +
             "x ikke findes."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FailingCopyDisk disk;
        std::optional<ScopedPort<CopyDisk>> installDisk;
        if (r.failWrite) installDisk.emplace(&disk);
        lyro::testing::CountingOps ops;
        ops.failRename = r.failRename;
        ScopedFileOps installOps(ops);
        const CopyOutcome out = CheckedCopy(r.missingSource ? source + "x" : source, target);
        EXPECT_FALSE(out.Copied);
        EXPECT_FALSE(out.DiskFull);
        EXPECT_EQ(out.Cause, r.expected);
        EXPECT_EQ(Read(target), "gammel");
        EXPECT_EQ(Names(Root() / "data" / "2009"), std::vector<std::string>{"12345.9D1"});
    }
    EXPECT_TRUE(ui.Messages.empty());  // the caller shows the one box

    // The archive's and the fetch's copy raises a full disk like any failure, with its text,
    // and shows nothing itself: the command's one box tells it.
    class FullDisk : public CopyDisk {
      public:
        std::int64_t FreeBytes(const std::string&) override { return kCopyMinFreeBytes; }
        bool IsRemote(const std::string&) override { return false; }
    } full;
    ScopedPort<CopyDisk> installFull(&full);
    try {
        CopyNamedFile(DirPart(source), DirPart(target), "12345.9D1", "12345.9D1");
        ADD_FAILURE() << "no failure raised";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Disken er fuld - Kopieringen afbrudt\r\nKopier fra : " +
                                             source + "\r\nKopier til : " + target);
    }
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(Read(target), "gammel");
}

// A copy for a new file leaves a file that is there alone, also one that appears after the
// copy has begun (the rename then refuses it).
TEST_F(CopyFileTest, ACopyForANewFileNeverReplacesOne) {
    CopyOutcome out = CheckedCopy(source, target, CopyTarget::NewOnly);
    EXPECT_TRUE(out.TargetExists);
    EXPECT_FALSE(out.Copied);
    EXPECT_EQ(Read(target), "gammel");

    const std::string fresh = (Root() / "data" / "2009" / "12345.9D2").string();
    struct AppearingOps : lyro::testing::CountingOps {
        std::string name;
        int RenameNoReplace(const char* from, const char* to) override {
            std::ofstream(name, std::ios::binary) << "kom først";
            return FileOps::RenameNoReplace(from, to);
        }
    } appearing;
    appearing.name = fresh;
    {
        ScopedFileOps install(appearing);
        out = CheckedCopy(source, fresh, CopyTarget::NewOnly);
    }
    EXPECT_TRUE(out.TargetExists);
    EXPECT_EQ(Read(fresh), "kom først");
    EXPECT_EQ(Names(Root() / "data" / "2009"),
              (std::vector<std::string>{"12345.9D1", "12345.9D2"}));

    fs::remove(fresh);
    out = CheckedCopy(source, fresh, CopyTarget::NewOnly);
    EXPECT_TRUE(out.Copied);
    EXPECT_EQ(Read(fresh), Read(source));
}

// A fingerprint says "-" for no file and "?" for one that cannot be read (no regular file, a
// read error), else the size and the XXH3 128-bit hash of the bytes: a changed byte that keeps
// the length changes it, the same bytes anywhere give the same one.
TEST(Fingerprint, TellsWhatAFileHolds) {
    const lyro::testing::TempDir dir;
    const fs::path root = dir.Path();
    const std::string empty = dir.Write("empty", "");
    const std::string abc = dir.Write("abc", "abc");
    const std::string abd = dir.Write("abd", "abd");
    const std::string abc2 = dir.Write("abc2", "abc");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_directories(root / "folder");
    struct Row {
        const char* name;
        std::string path;
        std::string print;
    };
    // The hash of no bytes is xxHash's published XXH3 128-bit value of the empty input.
    const Row rows[] = {
        {"missing", (root / "missing").string(), kNoFile},
        {"under a file", abc + "/x", kNoFile},
        {"a folder", (root / "folder").string(), kUnreadableFile},
        {"a pipe (read without waiting)", (root / "fifo").string(), kUnreadableFile},
        {"empty", empty, "0:99aa06d3014798d86001c324468d497f"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FileFingerprint(r.path), r.print);
        EXPECT_TRUE(IsFingerprintText(r.print));
    }
    EXPECT_EQ(FileFingerprint(abc).substr(0, 2), "3:");
    EXPECT_NE(FileFingerprint(abc), FileFingerprint(abd));
    EXPECT_EQ(FileFingerprint(abc), FileFingerprint(abc2));
    // A read error is "?", never "no file".
    struct EioAtOpen : FileOps {
        int Open(const char*, int, mode_t) override {
            errno = EIO;
            return -1;
        }
    } eio;
    {
        ScopedFileOps install(eio);
        EXPECT_EQ(FileFingerprint(abc), kUnreadableFile);
    }
    // What another edition wrote (a 64-bit hash), or anything else, is no fingerprint of these.
    for (const char* other :
         {"3:e71fa2190541574b", "3:99AA06D3014798D86001C324468D497F", "",
          ":99aa06d3014798d86001c324468d497f", "x:99aa06d3014798d86001c324468d497f"})
        EXPECT_FALSE(IsFingerprintText(other)) << other;
}

// A prepared copy lies checked in its temp with the fingerprint of what it copied and leaves the
// target as it was until it is placed; dropped unplaced, it leaves nothing behind. The plain
// checked copy gives the fingerprint too (its check is made against it).
TEST_F(CopyFileTest, APreparedCopyChangesNothingUntilPlaced) {
    const std::string print = FileFingerprint(source);
    {
        PreparedCopy copy;
        const CopyOutcome ready = copy.Prepare(source, target);
        ASSERT_TRUE(ready.Copied) << ready.Cause;
        EXPECT_EQ(ready.Fingerprint, print);
        EXPECT_EQ(Read(target), "gammel");
        EXPECT_EQ(Names(Root() / "data" / "2009").size(), 2u);  // the target and the temp
    }
    EXPECT_EQ(Names(Root() / "data" / "2009"), (std::vector<std::string>{"12345.9D1"}));
    EXPECT_EQ(Read(target), "gammel");

    PreparedCopy copy;
    ASSERT_TRUE(copy.Prepare(source, target).Copied);
    const CopyOutcome placed = copy.Place();
    ASSERT_TRUE(placed.Copied) << placed.Cause;
    EXPECT_EQ(placed.Fingerprint, print);
    EXPECT_EQ(FileFingerprint(target), print);
    EXPECT_EQ(Names(Root() / "data" / "2009"), (std::vector<std::string>{"12345.9D1"}));

    EXPECT_EQ(CheckedCopy(source, target).Fingerprint, print);
}

// A copy's blocks follow the source's size: every size around a block's lands byte for byte
// with the source's fingerprint, and a source that grows while it is copied is copied to its
// new end (the check that reads the copy back compares it with every byte read).
TEST_F(CopyFileTest, EverySizeAroundABlockLandsWhole) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, kCopyBlockSize - 1, kCopyBlockSize,
          kCopyBlockSize + 1, 3 * kCopyBlockSize + 7}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        Write(source, bytes);
        PreparedCopy copy;
        const CopyOutcome ready = copy.Prepare(source, target);
        ASSERT_TRUE(ready.Copied) << ready.Cause;
        ASSERT_TRUE(copy.Place().Copied);
        EXPECT_EQ(Read(target), bytes);
        EXPECT_EQ(ready.Fingerprint, FileFingerprint(source));
    }

    // The first block written, the source grows by more than a block.
    class GrowingSource : public CopyDisk {
      public:
        explicit GrowingSource(std::string file) : file_(std::move(file)) {}
        int Write(const std::string& target, int fd, const void* buffer, std::size_t count,
                  std::int64_t offset, std::size_t& done) override {
            if (!grown_) {
                grown_ = true;
                std::ofstream(file_, std::ios::binary | std::ios::app)
                    << std::string(kCopyBlockSize + 10, 'z');
            }
            return CopyDisk::Write(target, fd, buffer, count, offset, done);
        }

      private:
        std::string file_;
        bool grown_ = false;
    };
    Write(source, "kort");
    GrowingSource disk(source);
    ScopedPort<CopyDisk> install(&disk);
    const CopyOutcome out = CheckedCopy(source, target);
    ASSERT_TRUE(out.Copied) << out.Cause;
    EXPECT_EQ(Read(target), "kort" + std::string(kCopyBlockSize + 10, 'z'));
}

// What reaches the disk is checked against the bytes the copy read (their fingerprint, without
// reading the source again): a write that lands other bytes, or fewer, while it says it wrote
// them all, is no copy. The target stays as it was and no temp is left.
TEST_F(CopyFileTest, ACopyThatDoesNotReadBackAsReadIsRefused) {
    class LyingDisk : public CopyDisk {
      public:
        explicit LyingDisk(bool shortWrite) : short_(shortWrite) {}
        int Write(const std::string& target, int fd, const void* buffer, std::size_t count,
                  std::int64_t offset, std::size_t& done) override {
            std::string bytes(static_cast<const char*>(buffer), count);
            if (short_)
                bytes.pop_back();
            else
                bytes[count / 2] ^= 0x01;
            CopyDisk::Write(target, fd, bytes.data(), bytes.size(), offset, done);
            done = count;
            return 0;
        }

      private:
        bool short_;
    };
    for (const bool shortWrite : {false, true}) {
        SCOPED_TRACE(shortWrite ? "a byte short" : "a byte changed");
        LyingDisk disk(shortWrite);
        ScopedPort<CopyDisk> install(&disk);
        PreparedCopy copy;
        const CopyOutcome out = copy.Prepare(source, target);
        EXPECT_FALSE(out.Copied);
        EXPECT_EQ(out.Cause, "Filen " + source + " kan ikke kopieres til " + target +
                                 ", fordi kopien ikke kunne læses tilbage som skrevet.");
        EXPECT_FALSE(copy.Place().Copied);
        EXPECT_EQ(Read(target), "gammel");
        EXPECT_EQ(Names(Root() / "data" / "2009"), std::vector<std::string>{"12345.9D1"});
    }
}

// A target whose status call fails is neither written over (its holder unasked) nor taken for a
// free name: the copy fails naming the target and the cause, and the target stays.
TEST_F(CopyFileTest, ATargetThatCannotBeSeenIsNotCopiedOver) {
    const std::string fresh = (Root() / "data" / "2009" / "12345.9D2").string();
    for (const auto& [mode, to] :
         {std::pair{CopyTarget::Replace, target}, std::pair{CopyTarget::NewOnly, fresh}}) {
        SCOPED_TRACE(to);
        lyro::testing::CountingOps ops;
        ops.failStatusOf = to;
        ops.statusErrno = EIO;
        CopyOutcome out;
        {
            ScopedFileOps install(ops);
            out = CheckedCopy(source, to, mode);
        }
        EXPECT_FALSE(out.Copied);
        EXPECT_NE(out.Cause.find("kan ikke læses, fordi " + IoCodeText(kIoReadFault)),
                  std::string::npos)
            << out.Cause;
        EXPECT_NE(out.Cause.find(to), std::string::npos) << out.Cause;
    }
    EXPECT_EQ(Read(target), "gammel");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Names(Root() / "data" / "2009"), std::vector<std::string>{"12345.9D1"});
}

}  // namespace
}  // namespace lyro::app::test
