// One save of a customer file is one rewrite: its bytes equal those of the one-block writes
// applied in order (customer block, NQ block, tax-program block, and the master data first in
// the stand-alone save), blocks it does not write stay as they were, it makes one temp file,
// one sync and one rename, a failure at any step or a kill at any moment leaves the old file
// or the new one whole, never a new customer block beside old transfer blocks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/programinfo.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/transferslot.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "store/prvd/stamdata.h"
#include "store/testing/childprocess.h"
#include "store/testing/countingops.h"
#include "store/util/exception.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

using namespace testing;
using lyro::testing::CountingOps;

Bytes Header(std::int32_t version, const Bytes& name) {
    return HeaderBytes(version, name, "a", "b", "1.00", 700, 2.0);
}

// The file states a save starts from.
struct Start {
    const char* what;
    bool exists;
    Bytes bytes;
};
std::vector<Start> Starts() {
    const Bytes zira = Header(300, "ZIRA") + le16(31000) + Bytes("\x01\x02\x03\xFF", 4);
    const Bytes unknown = BlockHead(30999, "UKENDT") + Bytes(40, '\x5A');
    const Bytes oldNq = Header(410, "ANLAEG2NQ") + BlockHead(15150, "ANLAEG2NQ") + ListBytes() +
                        ListBytes() + ListBytes();
    const Bytes oldSk =
        Header(100, "ANLAEG2SK") + BlockHead(15020, "ANLAEG2SK") + Bytes(22 * 8, '\x11');
    return {
        {"no file yet", false, ""},
        {"a sibling's, an unknown and old transfer blocks", true,
         StoreFile({{"ANLAEG2SK", 4, oldSk},
                    {"ZIRA", 3, zira},
                    {"ANLAEG2NQ", 2, oldNq},
                    {"UKENDT", 0, unknown}})},
        {"master data of a sibling only", true, StoreFile({{"STAMDATA", 1, StamdataBlockBytes()}})},
        {"a newer customer block", true,
         StoreFile(
             {{"ANLAEG", 0, Header(681, "ANLAEG") + objString("ny")}, {"ANLAEG2NQ", 0, oldNq}})},
    };
}

class CustomerSave : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->KundeTekst = "Gemt";
        kunde->Beskatning = bPerson;
        stamdata.SetKundeTekst("Stamdata");
    }
    void Put(const Start& s) {
        std::filesystem::remove(Path());
        if (s.exists) writeFile(Path(), s.bytes);
    }
    // Today's one-block writes, one after the other.
    void OneByOne(bool withStamdata) {
        if (withStamdata) WriteStamdata(Path(), stamdata);
        TAnlaegDataBlockObj block;
        block.LendKunde(kunde.get());
        if (!WriteAnlaegData(Path(), block)) return;
        TAPData2NqObj nq;
        TASData2SkObj sk;
        RunTransferComputation(*kunde, nq, sk);
        WriteData2NqBlock(Path(), ProgramBaseName(), kApplicationTitle, kWrProgVersion, nq);
        WriteData2SkBlock(Path(), ProgramBaseName(), kApplicationTitle, kWrProgVersion, sk);
    }
    TCustomerFileWrittenSet Save(bool withStamdata) {
        if (!withStamdata) return WriteCustomerFile(Path(), *kunde, true, transferFailed);
        return WriteCustomerFileWithStamdata(Path(), *kunde, stamdata, true, transferFailed,
                                             stamdataWritten);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    ScopedTransferComputation slot{[](TKunde& k, TAPData2NqObj& nq, TASData2SkObj& sk) {
        nq.AddAktie(nullptr).SetTekst(k.KundeTekst);
        sk.Beloeb[skKapIndkUdenIndeholdtSkat] = static_cast<double>(k.KundeTekst.size());
    }};
    std::unique_ptr<TKunde> kunde;
    TPrvdStamdataObj stamdata;
    bool transferFailed = true;
    bool stamdataWritten = false;
};

TEST_F(CustomerSave, BytesEqualThoseOfTheOneBlockWritesInOrder) {
    for (const bool withStamdata : {false, true}) {
        for (const Start& s : Starts()) {
            SCOPED_TRACE(std::string(s.what) + (withStamdata ? ", with master data" : ""));
            // A save that a newer customer block refuses writes nothing, the master data neither.
            const bool newer = std::string(s.what) == "a newer customer block";
            Put(s);
            OneByOne(withStamdata && !newer);
            const Bytes expected = readFile(Path());
            Put(s);
            const TCustomerFileWrittenSet written = Save(withStamdata);
            EXPECT_EQ(readFile(Path()), expected);
            EXPECT_EQ(Names(), std::vector<std::string>{"12345.9D1"});
            EXPECT_FALSE(transferFailed);
            EXPECT_EQ(written, newer ? 0u : cfCustomerBlockWritten | cfTransferBlockWritten);
            if (withStamdata) {
                EXPECT_EQ(stamdataWritten, !newer);
            }
            if (newer) {
                EXPECT_EQ(readFile(Path()), s.bytes);
            }
        }
    }
    // The blocks this program does not write stay byte for byte, in their place in the list.
    const Start sibling = Starts()[1];
    Put(sibling);
    Save(false);
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ZIRA"), BlockRegion(sibling.bytes, "ZIRA"));
    EXPECT_EQ(BlockRegion(f, "UKENDT"), BlockRegion(sibling.bytes, "UKENDT"));
    auto marks = BookMarks(f);
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].first, "ZIRA");
    EXPECT_EQ(marks[1].first, "UKENDT");
    EXPECT_EQ(marks[2].first, "ANLAEG");
    EXPECT_EQ(marks[3].first, "ANLAEG2NQ");
    EXPECT_EQ(marks[4].first, "ANLAEG2SK");
}

TEST_F(CustomerSave, OneSaveIsOneTempFileOneSyncAndOneRename) {
    for (const bool withStamdata : {false, true}) {
        SCOPED_TRACE(withStamdata);
        Put(Starts()[1]);
        CountingOps ops;
        {
            ScopedFileOps installed(ops);
            Save(withStamdata);
        }
        EXPECT_EQ(ops.creates, 1);
        EXPECT_EQ(ops.fileSyncs, 1);
        EXPECT_EQ(ops.renames, 1);
    }
}

TEST_F(CustomerSave, AFailureAtAnyStepLeavesTheFileAsItWasAndNoTempFile) {
    const Start start = Starts()[1];
    Put(start);
    CountingOps probe;
    {
        ScopedFileOps installed(probe);
        Save(true);
    }
    ASSERT_GE(probe.writes, 3);
    struct Case {
        std::string what;
        std::function<void(CountingOps&)> arm;
    };
    std::vector<Case> cases = {
        {"temp file", [](CountingOps& o) { o.failCreate = true; }},
        {"sync", [](CountingOps& o) { o.failSync = true; }},
        {"rename", [](CountingOps& o) { o.failRename = true; }},
    };
    for (int n = 1; n <= probe.writes; ++n)
        cases.push_back({"write " + std::to_string(n), [n](CountingOps& o) { o.failWrite = n; }});
    for (const bool withStamdata : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + (withStamdata ? ", with master data" : ""));
            Put(start);
            CountingOps ops;
            c.arm(ops);
            {
                ScopedFileOps installed(ops);
                EXPECT_THROW(Save(withStamdata), ECustomerFileError);
            }
            EXPECT_EQ(readFile(Path()), start.bytes);
            EXPECT_EQ(Names(), std::vector<std::string>{"12345.9D1"});
        }
    }
}

// A transfer block that cannot be stored: the customer is saved all the same, and the old
// transfer blocks go rather than stay beside the new customer block as if they were its own.
TEST_F(CustomerSave, ATransferBlockThatCannotBeStoredIsRemovedNotLeftStale) {
    ScopedTransferComputation tooMany([](TKunde&, TAPData2NqObj& nq, TASData2SkObj&) {
        for (int i = 0; i < 32768; ++i) nq.AddAktie(nullptr);
    });
    Put(Starts()[1]);
    EXPECT_EQ(Save(false), cfCustomerBlockWritten);
    EXPECT_TRUE(transferFailed);
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ANLAEG2NQ"), "<no bookmark ANLAEG2NQ>");
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), "<no bookmark ANLAEG2SK>");
    EXPECT_EQ(BlockRegion(f, "ZIRA"), BlockRegion(Starts()[1].bytes, "ZIRA"));
    auto back = ReadCustomerFile(Path());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->KundeTekst, "Gemt");
}

// A computation that fails in a save that then fails: the computation's failure is reported
// once, the save raises naming the file and the cause, and the file stays as it was. A save
// whose customer block stays (a newer one) runs no computation and reports none.
TEST_F(CustomerSave, AFailingComputationInASaveThatFailsIsReportedOnce) {
    ScopedTransferComputation failing([](TKunde&, TAPData2NqObj& nq, TASData2SkObj&) {
        nq.AddAktie(nullptr);
        throw Exception("Dll_BeregnOverfoerNQSkat: fejl");
    });
    const Start start = Starts()[1];
    Put(start);
    CountingOps ops;
    ops.failRename = true;
    {
        ScopedFileOps installed(ops);
        try {
            Save(true);
            ADD_FAILURE() << "the save went through";
        } catch (const ECustomerFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "Kunden kunne ikke gemmes i filen " + Path() + ", fordi ", 0),
                      0u)
                << e.what();
        }
    }
    ASSERT_EQ(ui.CalcErrors.size(), 1u);
    EXPECT_NE(ui.CalcErrors[0].find("Dll_BeregnOverfoerNQSkat"), std::string::npos);
    EXPECT_TRUE(transferFailed);
    EXPECT_EQ(readFile(Path()), start.bytes);

    ui.CalcErrors.clear();
    const Start newer = Starts()[3];
    Put(newer);
    EXPECT_EQ(Save(true), 0u);
    EXPECT_TRUE(ui.CalcErrors.empty());
    EXPECT_FALSE(transferFailed);
    EXPECT_FALSE(stamdataWritten);
    EXPECT_EQ(readFile(Path()), newer.bytes);
}

void PauseMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    ::nanosleep(&t, nullptr);
}

TEST_F(CustomerSave, ASaveKilledAtRandomLeavesTheOldFileOrTheNewOneWhole) {
    auto other = TBusinessObj::Create<TKunde>(nullptr);
    other->KundeTekst = std::string(120, 'b');
    other->Beskatning = bPerson;
    Save(false);
    const Bytes withA = readFile(Path());
    WriteCustomerFile(Path(), *other, true, transferFailed);
    const Bytes withB = readFile(Path());
    ASSERT_NE(withA, withB);

    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) WriteCustomerFile(Path(), *other, true, transferFailed);
    const long saveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        3;
    std::mt19937 random(2009);
    for (int round = 0; round < 200; ++round) {
        const pid_t child = lyro::testing::ForkChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool failed = false;
            for (int i = 0;; ++i) {
                try {
                    WriteCustomerFile(Path(), i % 2 == 0 ? *kunde : *other, true, failed);
                } catch (...) {
                }
            }
        }
        PauseMicroseconds(std::uniform_int_distribution<long>(0, 3 * saveUs + 500)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const Bytes now = readFile(Path());
        ASSERT_TRUE(now == withA || now == withB) << "round " << round;
        for (const std::string& name : Names()) {
            EXPECT_FALSE(MatchWildcard(UpperStr(name), "*.*D*") && name != "12345.9D1") << name;
            EXPECT_FALSE(MatchWildcard(UpperStr(name), "12345.*") && name != "12345.9D1") << name;
        }
    }
    // The next save removes what the killed ones left.
    Save(false);
    EXPECT_EQ(readFile(Path()), withA);
    EXPECT_EQ(Names(), std::vector<std::string>{"12345.9D1"});
}

}  // namespace
}  // namespace lyro
