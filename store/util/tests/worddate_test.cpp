/*
 * Checks the word-date functions against known values and against each other: day numbers to dates
 * and back, valid dates, date texts in both directions, today's date and the end of a one-year
 * period. Larger sets of cases sit in tables that a loop runs through. Two things outlive a single
 * call, the two-digit-year pivot and the installed clock. The parsing cases count on a pivot of
 * 1920, so a test that moves it must put it back.
 */
#include "store/util/worddate.h"

#include <gtest/gtest.h>

#include "store/util/clock.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

// Day 36524 for 01-01-2000 is 100 years of 365 days plus the 24 leap days of 1904 to 1996; 1900
// adds none.
TEST(WordDate, KnownDayNumbersBothWays) {
    const struct {
        int d, m, y;
        WordDate w;
    } cases[] = {
        {1, 1, 1900, 0},      {31, 1, 1900, 30},     {1, 2, 1900, 31},      {28, 2, 1900, 58},
        {1, 3, 1900, 59},     {1, 1, 1901, 365},     {31, 12, 1999, 36523}, {1, 1, 2000, 36524},
        {29, 2, 2000, 36583}, {31, 12, 2009, 40176}, {31, 12, 2078, 65378},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DMYToWordDate(c.d, c.m, c.y), c.w) << c.d << "." << c.m << "." << c.y;
        int d, m, y;
        WordDateToDMY(c.w, d, m, y);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(y, c.y);
    }
    int d, m, y;
    // The highest number that is still a date lies past the last valid year: 01-01-2079 is day
    // 65379, and 155 days on is 5 June. It converts to a date, yet ValidDMY refuses that date.
    WordDateToDMY(65534, d, m, y);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(y, 2079);
    EXPECT_FALSE(ValidDMY(5, 6, 2079));
}

TEST(WordDate, EveryWordDateRoundTrips) {
    // Stops at 31-12-2078, because later numbers give dates in 2079 that DMYToWordDate does not
    // take back. ASSERT ends the test at the first bad day instead of reporting thousands.
    for (int w = 0; w <= 65378; ++w) {
        int d, m, y;
        WordDateToDMY(static_cast<WordDate>(w), d, m, y);
        ASSERT_TRUE(ValidDMY(d, m, y)) << w;
        ASSERT_EQ(DMYToWordDate(d, m, y), w);
    }
}

TEST(WordDate, Validity) {
    EXPECT_FALSE(ValidDMY(29, 2, 1900));
    EXPECT_TRUE(ValidDMY(29, 2, 1904));
    EXPECT_TRUE(ValidDMY(29, 2, 2000));
    EXPECT_FALSE(ValidDMY(29, 2, 2009));
    EXPECT_FALSE(ValidDMY(31, 4, 2009));
    EXPECT_FALSE(ValidDMY(0, 1, 2009));
    EXPECT_FALSE(ValidDMY(1, 13, 2009));
    EXPECT_FALSE(ValidDMY(31, 12, 1899));
    EXPECT_TRUE(ValidDMY(31, 12, 2078));
    EXPECT_FALSE(ValidDMY(1, 1, 2079));
    // A date that does not exist gives no word date rather than a neighbour.
    EXPECT_EQ(DMYToWordDate(31, 2, 2009), kNoWordDate);
}

TEST(WordDate, DateTexts) {
    EXPECT_EQ(DMYToDateStr(1, 2, 2009, '-', true), "01-02-2009");
    EXPECT_EQ(DMYToDateStr(1, 2, 2009, '.', false), "01.02.09");
    EXPECT_EQ(DMYToDateStr(1, 2, 2009, '\0', true), "01022009");
    EXPECT_EQ(DMYToDateStr(1, 2, 2009, '\0', false), "010209");
    // The stars fill the width the date would have had: 2+1+2+1+4 is 10 with a separator and
    // four-digit year, 2+2+2 is 6 with neither.
    EXPECT_EQ(DMYToDateStr(30, 2, 2009, '-', true), "**********");
    EXPECT_EQ(DMYToDateStr(30, 2, 2009, '\0', true), "********");
    EXPECT_EQ(DMYToDateStr(30, 2, 2009, '-', false), "********");
    EXPECT_EQ(DMYToDateStr(30, 2, 2009, '\0', false), "******");
    EXPECT_EQ(WordDateToDateStr(kNoWordDate, '-', true), "**********");
    EXPECT_EQ(WordDateToDateStr(40176, '-', true), "31-12-2009");
}

TEST(WordDate, ParsingDateTexts) {
    // A row of zeros expects failure. With the pivot at 1920, "19" is below 20 and gives 2019,
    // while "20" gives 1920. "1.2.20091" has only 9 characters, so its fifth year digit is seen
    // and refused, not cut off.
    const struct {
        const char* text;
        int d, m, y;
    } cases[] = {
        {"1.2.09", 1, 2, 2009},
        {"010299", 1, 2, 1999},
        {"29.02.2000", 29, 2, 2000},
        {"1.1.19", 1, 1, 2019},
        {"1.1.20", 1, 1, 1920},
        {"  1 2 2009", 1, 2, 2009},
        {"31122009", 31, 12, 2009},
        {"01.01.1900", 1, 1, 1900},
        {"29.02.1900", 0, 0, 0},
        {"01/02/2009", 0, 0, 0},
        {"1.2.9", 0, 0, 0},
        {"1.2", 0, 0, 0},
        {"", 0, 0, 0},
        {"1.13.2009", 0, 0, 0},
        {"123.1.2009", 0, 0, 0},
        {"1.2.20091", 0, 0, 0},
        {"ab.cd.efgh", 0, 0, 0},
        {"1.1.2079", 0, 0, 0},
        {"æø.1.2009", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 and false shows that the parser itself writes the zeros on failure.
        int d = -1, m = -1, y = -1;
        bool ok = false;
        DateStrToDMY(c.text, d, m, y, ok);
        EXPECT_EQ(ok, c.d != 0) << c.text;
        EXPECT_EQ(d, c.d) << c.text;
        EXPECT_EQ(m, c.m) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
    EXPECT_EQ(DateStrToWordDate("01.01.2000"), 36524);
    EXPECT_EQ(DateStrToWordDate("nonsense"), kNoWordDate);
}

TEST(WordDate, PivotIsProgramWide) {
    EXPECT_EQ(TwoDigitYearPivot(), 1920);
    SetTwoDigitYearPivot(1950);
    EXPECT_EQ(DateStrToWordDate("1.1.45"), DMYToWordDate(1, 1, 2045));
    // Later tests in the same process read the pivot too, so 1920 has to come back; 45 is then no
    // longer below the limit and means 1945 again.
    SetTwoDigitYearPivot(1920);
    EXPECT_EQ(DateStrToWordDate("1.1.45"), DMYToWordDate(1, 1, 1945));
}

TEST(WordDate, TodayFromTheInstalledClock) {
    // OLE dates count from 30-12-1899, so a word date is the whole part less 2. One second before
    // midnight must still give the same day, not round up to the next.
    FixedClock clock(EncodeOleDate(2009, 12, 31, 23, 59, 59));
    ScopedClock scope(&clock);
    EXPECT_EQ(TodayWordDate(), DMYToWordDate(31, 12, 2009));
    clock.Set(1.5);  // 31-12-1899
    EXPECT_THROW(TodayWordDate(), ERunError);
    clock.Set(65534 + 2 + 0.5);
    EXPECT_EQ(TodayWordDate(), 65534);
    // This would be word date 65535, which is kNoWordDate, so it has to raise an error instead of
    // passing for a day.
    clock.Set(65535 + 2);
    try {
        TodayWordDate();
        // Without this, a call that returned normally would let the test pass.
        FAIL();
    } catch (const ERunError& e) {
        EXPECT_STREQ(e.what(), "RunError:255");
    }
}

TEST(WordDate, YearPeriodEnd) {
    // 29-02-2008 goes to 28-02-2009, one day on to 01-03-2009, then one back to 28-02-2009.
    // 01-03-2007 ends on the leap day of 2008.
    const struct {
        int d, m, y, ed, em, ey;
    } cases[] = {
        {1, 1, 2009, 31, 12, 2009}, {29, 2, 2008, 28, 2, 2009},   {31, 1, 2009, 30, 1, 2010},
        {28, 2, 2009, 27, 2, 2010}, {1, 3, 2008, 28, 2, 2009},    {30, 4, 2009, 29, 4, 2010},
        {1, 3, 2007, 29, 2, 2008},  {31, 12, 2077, 30, 12, 2078},
    };
    for (const auto& c : cases) {
        int d, m, y;
        YearPeriodEnd(c.d, c.m, c.y, d, m, y);
        EXPECT_EQ(d, c.ed) << c.d << "." << c.m << "." << c.y;
        EXPECT_EQ(m, c.em);
        EXPECT_EQ(y, c.ey);
    }
}

}  // namespace
}  // namespace lyro
