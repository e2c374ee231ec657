#include "app/core/earlieryear.h"

#include <gtest/gtest.h>

#include "app/core/tests/fixture.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"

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

}  // namespace
}  // namespace lyro::app::test
