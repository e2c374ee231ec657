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
    const double damaged[] = {std::nan(""), INFINITY,  -INFINITY, 1e300,
                              -1e300,       2958466.0, -657436.0};
    for (double ole : damaged) {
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

TEST(Clock, InstalledClockAndSleeperAreUsed) {
    FixedClock fixed(40000.0);
    {
        ScopedClock scope(&fixed);
        EXPECT_EQ(NowOleDate(), 40000.0);
    }
    EXPECT_GT(NowOleDate(), 40000.0);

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
