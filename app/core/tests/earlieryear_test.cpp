#include "app/core/earlieryear.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/core/testing/fixture.h"
#include "bridge/customerfile.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/util/clock.h"

namespace lyro::app::test {
namespace {

using namespace lyro::stamdata;

WordDate D(const char* text) {
    return DateStrToWordDate(text);
}
std::string T(WordDate d) {
    return WordDateToDateStr(d, '.', true);
}

TEST(EarlierYear, DateHelpers) {
    EXPECT_EQ(YearOfDateText("15.03.2007"), 2007);
    EXPECT_EQ(YearOfDateText("15.03.07"), 0);
    EXPECT_EQ(T(ShiftDateYears(D("15.03.2007"), 2)), "15.03.2009");
    EXPECT_EQ(T(ShiftDateYears(D("29.02.2008"), 1)), "28.02.2009");
    EXPECT_EQ(T(ShiftDateYears(D("29.02.2008"), 4)), "29.02.2012");
    EXPECT_EQ(ShiftDateYears(kNoWordDate, 1), kNoWordDate);
    EXPECT_EQ(YearsBetween(D("01.01.2007"), "2009"), 2);
}

struct MoveCase {
    const char *incomeStart, *periodStart, *periodEnd, *newStart, *newEnd;
};

TEST(EarlierYear, MoveStamdataToYear) {
    const MoveCase cases[] = {
        // A one-year period stays one year.
        {"01.01.2007", "01.07.2007", "30.06.2008", "01.07.2009", "30.06.2010"},
        // A shorter period is moved at both ends.
        {"01.01.2008", "01.01.2008", "31.03.2008", "01.01.2009", "31.03.2009"},
        // A leap day moves to 28 February.
        {"01.01.2008", "01.03.2007", "29.02.2008", "01.03.2008", "28.02.2009"},
    };
    for (const MoveCase& c : cases) {
        TPrvdStamdataObj master;
        StamdataRec& r = master.Rec();
        SetRecWord(r, IndkomstStart, D(c.incomeStart));
        SetRecInt32(r, PeriodeStart, D(c.periodStart));
        SetRecInt32(r, PeriodeSlut, D(c.periodEnd));
        SetRecByte(r, GiftHeleAaret0, 7);
        MoveStamdataToYear(false, "2009", master);
        EXPECT_EQ(T(static_cast<WordDate>(RecInt32(r, PeriodeStart))), c.newStart) << c.periodStart;
        EXPECT_EQ(T(static_cast<WordDate>(RecInt32(r, PeriodeSlut))), c.newEnd) << c.periodStart;
        for (std::size_t at : {1157u, 1159u, 1233u, 1235u})
            EXPECT_EQ(T(RecWord(r, at)), "01.01.2009");
        for (std::size_t at : {1237u, 1239u, 1294u, 1296u, 1298u, 1300u})
            EXPECT_EQ(T(RecWord(r, at)), "31.12.2009");
        for (std::size_t at : {1229u, 1230u, 1293u}) EXPECT_EQ(RecByte(r, at), 1);
        EXPECT_EQ(RecByte(r, GiftHeleAaret0), 0);
    }
    // KeepDates leaves the persons' dates and moves only the accounting period.
    TPrvdStamdataObj master;
    StamdataRec& r = master.Rec();
    SetRecWord(r, IndkomstStart, D("01.01.2008"));
    SetRecInt32(r, PeriodeStart, D("01.01.2008"));
    SetRecInt32(r, PeriodeSlut, D("31.12.2008"));
    MoveStamdataToYear(true, "2009", master);
    EXPECT_EQ(T(RecWord(r, IndkomstStart)), "01.01.2008");
    EXPECT_EQ(T(static_cast<WordDate>(RecInt32(r, PeriodeSlut))), "31.12.2009");
}

class EarlierYearFileTest : public CoreTest {
  protected:
    std::string Customer(const std::string& name, const char* incomeStart) {
        const std::string path = (Root() / "data" / name).string();
        fs::create_directories(Root() / "data");
        TPrvdStamdataObj master;
        if (incomeStart) SetRecWord(master.Rec(), IndkomstStart, D(incomeStart));
        EXPECT_TRUE(WriteStamdata(path, master));
        return path;
    }
};

TEST_F(EarlierYearFileTest, ValidateEarlierYearFile) {
    EXPECT_TRUE(ValidateEarlierYearFile(Customer("1.8D1", "01.01.2008"), 2008));
    EXPECT_TRUE(ValidateEarlierYearFile(Customer("2.0D1", "01.01.2009"), 2010));
    EXPECT_TRUE(ValidateEarlierYearFile(Customer("3.8D1", nullptr), 2008));
    // The digit names the year within the decade of the stored date: a file of the 1990s or
    // one stored after the year is not that year's.
    EXPECT_FALSE(ValidateEarlierYearFile(Customer("4.8D1", "01.01.1998"), 2008));
    EXPECT_FALSE(ValidateEarlierYearFile(Customer("8.8D1", "01.01.2009"), 2008));
    EXPECT_FALSE(ValidateEarlierYearFile(Customer("5.7D1", "01.01.2008"), 2008));
    EXPECT_FALSE(ValidateEarlierYearFile((Root() / "data" / "6.8D1").string(), 2008));
    EXPECT_FALSE(ValidateEarlierYearFile(Write(Root() / "data" / "7.8D1", "not a store"), 2008));
}

TEST_F(EarlierYearFileTest, GuessFileName) {
    const std::string thisYear = (Root() / "data" / "12345.9D2").string();
    EXPECT_EQ(GuessFileName(thisYear, 2008), "");
    const std::string last = Write(Root() / "data" / "12345.8D2");
    EXPECT_EQ(GuessFileName(thisYear, 2008), last);
}

// The transfer-year block right after the customer block, its bookmark moved 35 bytes back into
// the customer block's end: storing the earlier years' files would cut those bytes off the
// customer. Nothing is written and the answer is false.
TEST_F(EarlierYearFileTest, StoringIntoAFileWhoseBlockIsMarkedInsideTheCustomerWritesNothing) {
    const std::string customer = Customer("12345.9D1", "01.01.2009");
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    bool failed = false;
    ASSERT_NE(WriteCustomerFile(customer, *kunde, false, failed), 0);
    TPrvdOverfoerselObj stored;
    ASSERT_TRUE(WriteOverfoersel(customer, stored));
    const std::string sound = Read(customer);
    std::vector<std::string> order;
    std::vector<lyro::testing::TailMark> marks;
    for (const char* name : {"STAMDATA", "ANLAEG", "OVERFOERSEL", "ANLAEG2NQ", "ANLAEG2SK"}) {
        marks.push_back({name, order.size(), std::string(name) == "OVERFOERSEL" ? -35 : 0});
        order.push_back(lyro::testing::BlockRegion(sound, name));
    }
    // A byte 33 bytes before the customer block's end that reads as the length of a description
    // makes the head at the moved place read as the block's own head.
    std::string& anlaeg = order[1];
    anlaeg[anlaeg.size() - 33] = 35;
    const std::string damaged = Write(customer, lyro::testing::WithTail(order, marks));
    EXPECT_FALSE(TLYTidligereFiler::StoreFiles(damaged, {"/a/12345.8D1", ""}));
    EXPECT_EQ(Read(customer), lyro::testing::WithTail(order, marks));
}

// A file whose header records another version of the transfer-year block's kind (a newer
// edition's): storing the two texts is refused with one box that names the file and the
// version, and the file stays byte for byte as it was.
TEST_F(EarlierYearFileTest, StoringIntoAFileWithAnotherVersionOfTheBlockSaysSo) {
    const std::string path = (Root() / "data" / "12345.9D1").string();
    fs::create_directories(Root() / "data");
    std::string text = std::string("PRVD STREAM") + '\x02' + "100" + '\x02' + "NORM";
    for (const char* v : {"100", "100", "102", "100", "100", "210", "102", "100", "101"})
        text += '\x02' + std::string(v);
    text += '\x02';
    const std::string bytes = lyro::testing::file(
        text, {{"STAMDATA", 0, lyro::testing::StamdataBlockBytes()},
               {"OVERFOERSEL", 0, lyro::testing::OverfoerselBytes("/a/12345.8D1")}});
    Write(path, bytes);
    ui.Messages.clear();
    EXPECT_FALSE(TLYTidligereFiler::StoreFiles(path, {"/b/12345.8D1", ""}));
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  "Placeringen af tidligere års filer kunne ikke gemmes i filen " + path +
                  ", fordi filen har blokken OVERFOERSEL i version 101, som dette "
                  "program ikke kan skrive."}));
    EXPECT_EQ(Read(path), bytes);
}

// Storing the two texts carries the block's other texts (the sibling programs') over. A block
// that cannot be read because another user holds the file past the wait is not taken for none:
// nothing is written and the answer is false, after one wait for the read and the write
// together. A damaged block is replaced by one holding the two texts.
TEST_F(EarlierYearFileTest, StoringCarriesTheOtherTextsOverOrWritesNothing) {
    const std::string customer = Customer("12345.9D1", "01.01.2009");
    TPrvdOverfoerselObj stored;
    stored.Set(TPrvdOverfoerselObj::SidsteSkat, "skat.8S1");
    ASSERT_TRUE(WriteOverfoersel(customer, stored));
    const std::string before = Read(customer);

    struct Counting : Sleeper {
        void SleepMs(int ms) override { sleptMs += ms; }
        long sleptMs = 0;
    } counting;
    const ScopedSleeper sleeper(&counting);
    const int held = ::open(customer.c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(TLYTidligereFiler::StoreFiles(customer, {"/a/12345.8D1", ""}));
    ::close(held);
    EXPECT_EQ(Read(customer), before);
    EXPECT_GT(counting.sleptMs, 0);
    EXPECT_LE(counting.sleptMs, kPrvdLockWaitMs);

    ASSERT_TRUE(TLYTidligereFiler::StoreFiles(customer, {"/a/12345.8D1", ""}));
    std::unique_ptr<TPrvdOverfoerselObj> block = ReadOverfoersel(customer);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSidsteAar(), "/a/12345.8D1");
    EXPECT_EQ(block->Get(TPrvdOverfoerselObj::SidsteSkat), "skat.8S1");
}

}  // namespace
}  // namespace lyro::app::test

namespace lyro::app::test {
namespace {

// OK of the earlier-year files dialog: each text empty or accepted for its own year.
TEST(EarlierYearFiles, AcceptableByTable) {
    std::vector<std::pair<std::string, int>> asked;
    const EarlierYearValidator validator = [&](const std::string& file, int year) {
        asked.emplace_back(file, year);
        return file.rfind("ok", 0) == 0;
    };
    struct Row {
        EarlierYearFiles files;
        bool acceptable;
    } rows[] = {
        {{"", ""}, true},       {{"ok8", ""}, true},     {{"", "ok7"}, true},
        {{"ok8", "ok7"}, true}, {{"bad", "ok7"}, false}, {{"ok8", "bad"}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EarlierYearFilesAcceptable(row.files, 2009, validator), row.acceptable)
            << row.files.Sidste << "|" << row.files.Forrige;
    EXPECT_EQ(asked.at(0), (std::pair<std::string, int>{"ok8", 2008}));
    EXPECT_EQ(asked.at(1), (std::pair<std::string, int>{"ok7", 2007}));
    EXPECT_FALSE(EarlierYearFilesAcceptable({"x", ""}, 2009, nullptr));
}

class EarlierFiles : public TLYTidligereFiler {
  public:
    std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog() override { return nullptr; }
    bool Execute(const std::string&, int) override { return false; }
};

// The dialog starts from the block's texts, guesses where they are empty, and stores into
// the customer file beside its master data; the transfer dialog presets last year's file.
TEST_F(EarlierYearFileTest, BlockGuessesAndStore) {
    const std::string customer = Customer("12345.9D1", "01.01.2009");
    const std::string last = Write(Root() / "data" / "12345.8D1");
    EarlierFiles filer;
    EarlierYearFiles files = filer.InitialFiles(customer, 2009);
    EXPECT_EQ(files.Sidste, last);
    EXPECT_EQ(files.Forrige, "");
    EXPECT_EQ(LastYearFileOf(customer), "");

    ASSERT_TRUE(TLYTidligereFiler::StoreFiles(customer, {"/a/12345.8D1", "/b/12345.7D1"}));
    files = filer.InitialFiles(customer, 2009);
    EXPECT_EQ(files.Sidste, "/a/12345.8D1");
    EXPECT_EQ(files.Forrige, "/b/12345.7D1");
    EXPECT_EQ(LastYearFileOf(customer), "/a/12345.8D1");
    EXPECT_NE(ReadStamdata(customer), nullptr);

    EXPECT_EQ(LastYearFileOf((Root() / "data" / "none.9D1").string()), "");
    EXPECT_EQ(LastYearFileOf(""), "");
    EXPECT_TRUE(NamesExistingFile(" " + last + " "));
    EXPECT_FALSE(NamesExistingFile((Root() / "data").string()));
    EXPECT_FALSE(NamesExistingFile(""));
}

}  // namespace
}  // namespace lyro::app::test
