// The sheets' fast number texts against FormatFloat15, which they must equal for every value:
// a table of the cases that decide the rounding and the layout, then millions of drawn values,
// most of them on or next to a half of the last shown decimal.
#include "holdings/core/sheetnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "store/util/amount.h"

namespace lyro::holdings {
namespace {

TEST(SheetNumberText, CasesThatDecideRoundingAndLayout) {
    struct Row {
        double value;
        int decimals;
        std::string text;
    };
    const Row rows[] = {
        {0.0, 2, "0,00"},
        {-0.0, 2, "0,00"},                  // no sign on zero
        {2.675, 2, "2,67"},                 // held as 2.67499999999999982
        {1.125, 2, "1,13"},                 // a true half goes up
        {-1.125, 2, "-1,13"},               // away from zero
        {-0.004, 2, "0,00"},                // rounds to zero: no sign
        {0.005, 2, "0,01"},                 // nothing kept before the rounding
        {999.995, 2, "1.000,00"},           // the carry adds a digit and a separator
        {99999999.99, 2, "99.999.999,99"},  // the mask's largest value
        {1234567.0, 0, "1.234.567"},
        {0.000005, 5, "0,00001"},
        {12345678901234.5, 2, "12.345.678.901.234,50"},  // beyond fifteen digits
        {1e300, 2, FormatFloat15(1e300, 2, true)},
        {std::numeric_limits<double>::infinity(), 2,
         FormatFloat15(std::numeric_limits<double>::infinity(), 2, true)},
        {std::nan(""), 2, FormatFloat15(std::nan(""), 2, true)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(SheetNumberText(r.value, r.decimals), r.text);
        EXPECT_EQ(SheetNumberText(r.value, r.decimals), FormatFloat15(r.value, r.decimals, true));
    }
}

TEST(SheetNumberText, EqualsFormatFloat15ForDrawnValues) {
    std::mt19937_64 gen(4);
    const auto below = [&](std::uint64_t n) { return gen() % n; };
    const double powers[] = {1,   10,  100,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int differences = 0;
    for (int i = 0; i < 400000 && differences < 10; ++i) {
        const int decimals = static_cast<int>(below(16));
        double v = 0;
        switch (below(4)) {
            case 0: {  // a half of the last decimal, or a neighbour of it
                const double units = static_cast<double>(below(2000000000000ULL));
                v = (units + 0.5) / powers[decimals];
                const int step = static_cast<int>(below(5)) - 2;
                for (int s = 0; s < std::abs(step); ++s)
                    v = std::nextafter(v, step < 0 ? 0.0 : 1e300);
                break;
            }
            case 1:  // a few decimals
                v = static_cast<double>(below(100000000000ULL)) / powers[below(8)];
                break;
            case 2: {  // any bits
                const std::uint64_t bits = gen();
                std::memcpy(&v, &bits, sizeof v);
                break;
            }
            default:  // any magnitude
                v = std::ldexp(static_cast<double>(gen() >> 11),
                               static_cast<int>(below(140)) - 110);
                break;
        }
        if (below(2) == 0) v = -v;
        const std::string expected = FormatFloat15(v, decimals, true);
        const std::string actual = SheetNumberText(v, decimals);
        if (actual != expected) {
            ++differences;
            ADD_FAILURE() << std::hexfloat << v << " decimals " << decimals << ": " << actual
                          << " instead of " << expected;
        }
    }
}

}  // namespace
}  // namespace lyro::holdings
