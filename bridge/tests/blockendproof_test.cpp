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

#include <cstdint>
#include <memory>
#include <string>

#include "bridge/customerfile.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "store/prvd/privdata.h"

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

}  // namespace
}  // namespace lyro
