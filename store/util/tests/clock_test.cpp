/*
 * Tests the OLE date conversions and the replaceable clock and sleeper. Known dates are checked in
 * both directions, and values outside the range must decode as the epoch, 30-12-1899. DecodeOleDay
 * is then held against DecodeOleDate through BothDays, over whole ranges of days and at the edges,
 * because the two must name the same day even where rounding carries the time past midnight. The
 * last test installs a fixed clock and a counting sleeper for the length of a block.
 */
#include "store/util/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace lyro {
namespace {

TEST(Clock, OleDatesEncodeAndDecode) {
    const struct {
        int y, m, d, h, mi, s;
        double ole;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2009, 12, 31, 12, 0, 0, 40178.5},
        {2000, 2, 29, 6, 0, 0, 36585.25},
    };
    for (const auto& c : cases) {
        // Each row is checked both ways. The fraction is the part of the day gone by, so .25 is
        // 06:00 and .5 is noon.
        EXPECT_DOUBLE_EQ(EncodeOleDate(c.y, c.m, c.d, c.h, c.mi, c.s), c.ole);
        int y, m, d, h, mi, s, ms;
        DecodeOleDate(c.ole, y, m, d, h, mi, s, ms);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(mi, c.mi);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(ms, 0);
    }
}

TEST(Clock, DamagedOleDatesDecodeAsTheEpoch) {
    // Besides NaN, the infinities and huge values, the last two are the first whole days beyond
    // either end: 2958465 is 31-12-9999, and -657435 is the lowest day used below.
    const double damaged[] = {std::nan(""), INFINITY,  -INFINITY, 1e300,
                              -1e300,       2958466.0, -657436.0};
    for (double ole : damaged) {
        // Starting at -1 shows up an output that the decoder leaves unwritten; the epoch's zeros
        // could otherwise pass by chance.
        int y = -1, m = -1, d = -1, h = -1, mi = -1, s = -1, ms = -1;
        DecodeOleDate(ole, y, m, d, h, mi, s, ms);
        EXPECT_EQ((std::array<int, 7>{y, m, d, h, mi, s, ms}),
                  (std::array<int, 7>{1899, 12, 30, 0, 0, 0, 0}))
            << ole;
    }
    int y, m, d, h, mi, s, ms;
    DecodeOleDate(2958465.5, y, m, d, h, mi, s, ms);  // the last day the range holds
    EXPECT_EQ((std::array<int, 4>{y, m, d, h}), (std::array<int, 4>{9999, 12, 31, 12}));
}

// Times of day that keep the day, that round up to the next day (from 23:59:59.9995) and
// that come within a rounding of either side of it.
const double kTimesOfDay[] = {0.0,
                              1e-9,
                              10.0 / 24,
                              0.5,
                              (86400000 - 1) / 86400000.0,
                              86399999.4999 / 86400000,
                              86399999.5 / 86400000,
                              86399999.5001 / 86400000,
                              0.9999999999};

// Day, month and year of DecodeOleDay and of DecodeOleDate, side by side.
std::array<int, 6> BothDays(double ole) {
    // The second set starts at -1, so a DecodeOleDay that wrote nothing would show as a difference
    // rather than as stray values.
    int y, m, d, h, mi, s, ms, y2 = -1, m2 = -1, d2 = -1;
    DecodeOleDate(ole, y, m, d, h, mi, s, ms);
    DecodeOleDay(ole, y2, m2, d2);
    return {y, m, d, y2, m2, d2};
}

TEST(Clock, DecodeOleDayGivesDecodeOleDatesDayForEveryDayFrom1900To2100) {
    // Day 2 to day 73415, both ends included.
    const int first = static_cast<int>(EncodeOleDate(1900, 1, 1));
    const int last = static_cast<int>(EncodeOleDate(2100, 12, 31));
    int failures = 0;
    // The limit is tested once per day, so the run ends after the day that brings the fifth
    // failure and the log stays short.
    for (int day = first; day <= last && failures < 5; ++day) {
        for (double time : kTimesOfDay) {
            const auto both = BothDays(day + time);
            if (both[0] != both[3] || both[1] != both[4] || both[2] != both[5]) {
                ADD_FAILURE() << "day " << day << " + " << time << ": " << both[2] << "-" << both[1]
                              << "-" << both[0] << " against " << both[5] << "-" << both[4] << "-"
                              << both[3];
                ++failures;
            }
        }
    }
    // The whole days of both, written out, for a few known dates.
    const struct {
        // Agreement alone would miss an error common to both decoders, hence fixed answers. 61 is
        // 01-03-1900 because 1900 had no 29 February, and 40178.99999999999 lies under a
        // microsecond before midnight, so it rounds up to 01-01-2010.
        double ole;
        int y, m, d;
    } known[] = {{2.0, 1900, 1, 1},       {61.0, 1900, 3, 1},
                 {36585.25, 2000, 2, 29}, {40178.99999999999, 2010, 1, 1},
                 {73415.0, 2100, 12, 31}, {73109.0, 2100, 2, 28}};
    for (const auto& k : known) {
        int y, m, d;
        DecodeOleDay(k.ole, y, m, d);
        EXPECT_EQ((std::array<int, 3>{y, m, d}), (std::array<int, 3>{k.y, k.m, k.d})) << k.ole;
    }
}

TEST(Clock, DecodeOleDayGivesDecodeOleDatesDayAtTheEdges) {
    // These values check only that both decoders agree, not which day they give. They surround
    // zero, where the sign changes, and both ends of the range, where a carry past midnight could
    // leave it.
    const double edges[] = {std::nan(""),
                            INFINITY,
                            -INFINITY,
                            1e300,
                            -1e300,
                            0.0,
                            -0.0,
                            0.25,
                            0.9999999999,
                            1.0,
                            1.5,
                            -1.0,
                            -1.5,
                            -0.25,
                            -657435.0,
                            -657435.5,
                            -657436.0,
                            2958464.0,
                            2958464.9999999,
                            2958465.0,
                            2958465.5,
                            2958465.9999999,
                            2958466.0,
                            1e7};
    for (double ole : edges) {
        const auto both = BothDays(ole);
        EXPECT_EQ((std::array<int, 3>{both[0], both[1], both[2]}),
                  (std::array<int, 3>{both[3], both[4], both[5]}))
            << ole;
    }
    // Every 97th day over the whole range, with the times of day.
    int failures = 0;
    // A step of 97 days keeps the run short: about 37,000 days, each with nine times.
    for (int day = -657435; day < 2958466 && failures < 5; day += 97) {
        for (double time : kTimesOfDay) {
            // In a negative OLE date the fraction still counts forward in time though it is
            // written away from zero: -1.25 is 06:00 on day -1. The time is therefore subtracted
            // below day 0.
            const double ole = day < 0 ? day - time : day + time;
            const auto both = BothDays(ole);
            if (both[0] != both[3] || both[1] != both[4] || both[2] != both[5]) {
                ADD_FAILURE() << ole;
                ++failures;
            }
        }
    }
}

TEST(Clock, InstalledClockAndSleeperAreUsed) {
    FixedClock fixed(40000.0);
    {
        ScopedClock scope(&fixed);
        EXPECT_EQ(NowOleDate(), 40000.0);
    }
    // Leaving the block must bring the real clock back. The check relies on the machine's date
    // being later than day 40000, which is 06-07-2009.
    EXPECT_GT(NowOleDate(), 40000.0);

    // Adds up the requested times instead of waiting, so the total of 1005 proves that both calls
    // reached it.
    struct Counting : Sleeper {
        int total = 0;
        void SleepMs(int ms) override { total += ms; }
    } counting;
    {
        ScopedSleeper scope(&counting);
        SleepMs(1000);
        SleepMs(5);
    }
    EXPECT_EQ(counting.total, 1005);
}

}  // namespace
}  // namespace lyro
