// Where a replaced customer block ends, proved from bytes read: an open proves the end of the
// block it read whole only for bytes it read while the file was provably the one it opened (the
// same identity before and after, its last change older than the file system's time granularity),
// and a save cuts a region by a proof only when the region holds the very bytes proved. Each of
// the three checks has a case here that fails when that check alone is left out: the save then
// cuts another program's block that lost its tail entry along with the customer block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "bridge/customerfile.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdstream.h"
#include "store/util/fileops.h"

namespace lyro {
namespace {

using namespace testing;

// The proofs' seams for one test, every proof forgotten before and after.
class ScopedProofSeams {
  public:
    ScopedProofSeams(std::int64_t tickNs, bool coarseTimes) : saved_(BlockEndProofs().TimeTickNs) {
        TBlockEndProofs& p = BlockEndProofs();
        p.Clear();
        p.TimeTickNs = tickNs;
        p.CoarseTimesForTesting = coarseTimes;
    }
    ~ScopedProofSeams() {
        TBlockEndProofs& p = BlockEndProofs();
        p.TimeTickNs = saved_;
        p.CoarseTimesForTesting = false;
        p.AfterBlockReadForTesting = nullptr;
        p.Clear();
    }

  private:
    std::int64_t saved_;
};

constexpr std::int64_t kDayNs = 86'400LL * 1'000'000'000;

class BlockEndProof : public BlockFileTest {
  protected:
    // The file the program writes for a customer of that text.
    Bytes Written(const std::string& text) {
        const TempDir elsewhere;
        const std::string f = elsewhere / "kunde.9D1";
        auto kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->KundeTekst = text;
        bool failed = false;
        WriteCustomerFile(f, *kunde, false, failed);
        return readFile(f);
    }

    // A: a sound customer file. B: the same length, the customer block's region holding a
    // customer 30 bytes shorter and then another program's block of 30 bytes whose tail entry is
    // gone: the open reads B's customer, and a save that cuts the region whole loses that block.
    void SetUp() override {
        BlockFileTest::SetUp();
        sound = Written(std::string(60, 'x'));
        const Bytes shorter = BlockRegion(Written(std::string(30, 'x')), "ANLAEG");
        const Bytes region = BlockRegion(sound, "ANLAEG");
        ASSERT_EQ(region.size(), shorter.size() + other.size());
        std::int32_t from = -1;
        for (const auto& [name, at] : BookMarks(sound))
            if (name == "ANLAEG") from = at;
        lostBlock = sound;
        lostBlock.replace(static_cast<std::size_t>(from), region.size(), shorter + other);
    }

    // Overwrites the file in place (same file, same size), as another program may, and, when
    // asked, sets its modification time a second later than it was.
    void RewriteInPlace(const Bytes& bytes, bool laterTime) const {
        const int fd = ::open(Path().c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        if (laterTime) {
            timespec times[2] = {st.st_atim, st.st_mtim};
            times[1].tv_sec += 1;
            ASSERT_EQ(::futimens(fd, times), 0);
        }
        ::close(fd);
    }

    // The save of a customer into the file, which must refuse and leave B byte for byte.
    void ExpectTheSaveRefusesB() {
        auto kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->KundeTekst = "Gemt";
        bool failed = false;
        try {
            WriteCustomerFile(Path(), *kunde, false, failed);
            ADD_FAILURE() << "saved over another program's block";
        } catch (const ECustomerFileError& e) {
            EXPECT_EQ(e.Message(), "Kunden kunne ikke gemmes i filen " + Path() +
                                       ", fordi filen er beskadiget.");
        }
        EXPECT_EQ(readFile(Path()), lostBlock);
        EXPECT_EQ(dir.entries(), 1u);
    }

    const Bytes other = BlockHead(30999, "ANDETPROGRAM") + Bytes(10, '\x5A');
    Bytes sound;
    Bytes lostBlock;
};

// The key of a proof is the bytes proved: the sound file opened (its customer block proved to
// fill its region), then B put in its place with the same regions: the save reads B's customer
// block, which ends before its region does, and refuses. On the sound file the save goes ahead.
TEST_F(BlockEndProof, ASaveCutsByAProofOnlyTheBytesItProved) {
    const ScopedProofSeams seams(0, false);
    writeFile(Path(), sound);
    ASSERT_NE(ReadCustomerFile(Path()), nullptr);
    writeFile(Path(), lostBlock);
    ExpectTheSaveRefusesB();

    writeFile(Path(), sound);
    auto kunde = ReadCustomerFile(Path());
    ASSERT_NE(kunde, nullptr);
    bool failed = false;
    EXPECT_NE(WriteCustomerFile(Path(), *kunde, false, failed), 0);
    EXPECT_EQ(readFile(Path()), sound);
}

// Another program rewrites the file in place between the open's read of the customer block and
// what the open takes of it afterwards (the bytes of its proof, the file's identity): the file's
// identity then differs from the one taken at the open, and the open proves nothing.
TEST_F(BlockEndProof, AReadProvesNothingOfAFileRewrittenWhileItWasRead) {
    const ScopedProofSeams seams(0, false);
    writeFile(Path(), sound);
    BlockEndProofs().AfterBlockReadForTesting = [this] {
        BlockEndProofs().AfterBlockReadForTesting = nullptr;
        RewriteInPlace(lostBlock, true);
    };
    ASSERT_NE(ReadCustomerFile(Path()), nullptr);
    ASSERT_EQ(readFile(Path()), lostBlock);
    ExpectTheSaveRefusesB();
}

// On a file system that keeps times to the day, the same rewrite keeps every part of the file's
// identity as it was: a file whose last change is not older than that granularity at the open
// proves nothing.
TEST_F(BlockEndProof, AReadProvesNothingOfAFileChangedWithinOneTickOfTheOpen) {
    const ScopedProofSeams seams(kDayNs, true);
    writeFile(Path(), sound);
    BlockEndProofs().AfterBlockReadForTesting = [this] {
        BlockEndProofs().AfterBlockReadForTesting = nullptr;
        RewriteInPlace(lostBlock, false);
    };
    ASSERT_NE(ReadCustomerFile(Path()), nullptr);
    ASSERT_EQ(readFile(Path()), lostBlock);
    ExpectTheSaveRefusesB();
}

// The bytes read from each file, by the name it has when it is read (a save's new file under its
// temp name).
class ReadCounter : public FileOps {
  public:
    ssize_t PRead(int fd, void* buf, size_t count, off_t offset) override {
        const ssize_t n = FileOps::PRead(fd, buf, count, offset);
        std::array<char, 4096> name{};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t len = ::readlink(link.c_str(), name.data(), name.size() - 1);
        if (n > 0 && len > 0) bytes[std::string(name.data(), static_cast<std::size_t>(len))] += n;
        return n;
    }
    // The bytes read from files whose name holds part.
    std::int64_t Of(const std::string& part) const {
        std::int64_t n = 0;
        for (const auto& [name, count] : bytes)
            if (name.find(part) != std::string::npos) n += count;
        return n;
    }
    std::map<std::string, std::int64_t> bytes;
};

// Whether the proofs hold the customer block of the file as it lies now.
bool ProvedNow(const std::string& path) {
    TPrvdStrmObj s;
    s.OpenReadStrm(path);
    const int index = s.Blocks().IndexOf("ANLAEG");
    const bool proved = index >= 0 && BlockEndProofs().Holds(s, "ANLAEG", s.Blocks().At(index).From,
                                                             s.Blocks().At(index).To);
    s.Close();
    return proved;
}

// A customer block of about a megabyte: the save takes its proof from the bytes as it writes
// them, not by reading its new file's block back (the read-back reads no more than the tail and
// the heads of the blocks, a buffer's worth each); and the open takes it from the bytes it
// decodes, reading the file once. Each proof is of the very bytes in the file: it holds them.
TEST_F(BlockEndProof, ASaveAndAnOpenTakeTheirProofsFromTheBytesTheyMove) {
    const ScopedProofSeams seams(0, false);
    constexpr std::int64_t kText = 1 << 20;
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->KundeTekst = std::string(kText, 'k');
    bool failed = false;
    ASSERT_NE(WriteCustomerFile(Path(), *kunde, false, failed), 0);  // a new file
    kunde->KundeTekst = std::string(kText, 'g');
    ReadCounter save;
    {
        const ScopedFileOps counted(save);
        ASSERT_NE(WriteCustomerFile(Path(), *kunde, false, failed), 0);  // a rewrite
    }
    EXPECT_LT(save.Of("~tmp~"), kText / 4);
    EXPECT_TRUE(ProvedNow(Path()));

    BlockEndProofs().Clear();
    ReadCounter open;
    {
        const ScopedFileOps counted(open);
        ASSERT_NE(ReadCustomerFile(Path()), nullptr);
    }
    const auto size = static_cast<std::int64_t>(readFile(Path()).size());
    EXPECT_GE(open.Of("12345.9D1"), size);
    EXPECT_LT(open.Of("12345.9D1"), size + kText / 4);
    EXPECT_TRUE(ProvedNow(Path()));
}

}  // namespace
}  // namespace lyro
