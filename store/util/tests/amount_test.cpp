#include "store/util/amount.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "store/util/exception.h"

namespace lyro {
namespace {

TEST(Amount, RoundDecimalsHalfAwayFromZero) {
    const struct {
        int n;
        double x, r;
    } cases[] = {
        {2, 0.125, 0.13},
        {2, -0.125, -0.13},
        {2, 2.675, 2.67},
        {0, 2.5, 3},
        {0, -2.5, -3},
        {0, 0.4999, 0},
        {1, 0.25, 0.3},
        {1, -0.25, -0.3},
        {8, 1e-9, 0},
        {2, 1849.9999999999998, 1850},
        {0, 1e15 + 0.5, 1e15 + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundDecimals(c.n, c.x), c.r) << c.n << " " << c.x;
    const double z = RoundDecimals(0, -0.4);
    EXPECT_EQ(z, 0.0);
    EXPECT_FALSE(std::signbit(z));
}

TEST(Amount, RoundDecimalsOutOfRange) {
    for (int n : {9, -1}) {
        try {
            RoundDecimals(n, 1.0);
            FAIL() << n;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "RunError:255");
        }
    }
}

TEST(Amount, FormatAmount) {
    const struct {
        int w, d;
        bool sep;
        double x;
        const char* text;
    } cases[] = {
        {12, 2, true, 1234567.891, "1.234.567,89"},
        {10, 2, true, 1234567.891, "**********"},
        {0, 0, false, -2.5, "-3"},
        {0, 0, true, 1234, "1.234"},
        {0, 0, true, 123, "123"},
        {0, 0, true, -1234, "-1.234"},
        {0, 0, true, -123456, "-123.456"},
        {8, 2, false, -0.001, "    0,00"},
        {6, 2, true, 1000, "******"},
        {9, 2, true, 1000, " 1.000,00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatAmount(c.w, c.d, c.sep, c.x), c.text) << c.x;
}

// The grids' numbers: 15 significant digits, then the decimals padded; one rounding, halves
// away from zero.
TEST(Amount, FormatFloat15) {
    const struct {
        double x;
        int d;
        bool sep;
        const char* text;
    } cases[] = {
        {1234567.5, 2, true, "1.234.567,50"},
        {1234567.5, 2, false, "1234567,50"},
        {0.125, 2, true, "0,13"},    // an exact half goes up
        {-0.125, 2, true, "-0,13"},  // and away from zero below it
        {2.5, 0, true, "3"},
        {2.675, 2, true, "2,67"},  // held as 2.67499..., so no half
        // The 16th and 17th digits are gone before the decimals are padded.
        {123456789012345.67, 2, true, "123.456.789.012.346,00"},
        {123456789012345.0, 2, false, "123456789012345,00"},
        {1234.5, 2, false, "1234,50"},
        {999.995, 2, true, "1.000,00"},  // the carry adds a digit and a group
        {0.004, 2, true, "0,00"},
        {0.005, 2, true, "0,01"},
        {-0.001, 2, true, "0,00"},  // no "-0,00"
        {0, 3, true, "0,000"},
        {0.1 + 0.2, 17, false, "0,30000000000000000"},  // 15 digits, then zeros
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat15(c.x, c.d, c.sep), c.text) << c.x;
}

// The windows layer switches the C library to the user's locale, whose decimal point may be
// ","; the amount text must not change with it.
TEST(Amount, FormatAmountIgnoresTheMachineLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : {"da_DK.UTF-8", "da_DK.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = name;
            break;
        }
    if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma installed";
    const struct {
        int w, d;
        bool sep;
        double x;
        const char* text;
    } cases[] = {
        {12, 2, true, 1234567.891, "1.234.567,89"},
        {0, 0, true, -1234, "-1.234"},
        {0, 3, false, 0.5, "0,500"},
        {8, 2, false, -0.001, "    0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(c.w, c.d, c.sep, c.x), c.text) << commaLocale << " " << c.x;
    if (commaLocale) {
        EXPECT_EQ(FormatFloat15(1234567.5, 2, true), "1.234.567,50") << commaLocale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Amount, LongAmountsAreNotCut) {
    // 1e40 has 41 digits; the text is neither cut nor "*"-filled without a width.
    const std::string text = FormatAmount(0, 2, false, 1e40);
    EXPECT_EQ(text.size(), 44u);
    EXPECT_EQ(text.substr(0, 5), "10000");
    EXPECT_EQ(text.substr(text.size() - 3), ",00");
    EXPECT_EQ(FormatAmount(40, 2, false, 1e40), std::string(40, '*'));
    // Grouping runs through the whole number: 34 digits give 11 points.
    const std::string grouped = FormatAmount(0, 0, true, -1e34);
    std::string plain = FormatAmount(0, 0, false, -1e34);
    ASSERT_EQ(plain.size(), 1u + 34);
    EXPECT_EQ(grouped.size(), 1u + 34 + 11);
    EXPECT_EQ(grouped.substr(0, 10), "-9.999.999");
    std::string stripped;
    for (char c : grouped)
        if (c != '.') stripped += c;
    EXPECT_EQ(stripped, plain);
}

TEST(Amount, IntToWidthStrAndZeroIfTiny) {
    EXPECT_EQ(IntToWidthStr(42, 5), "   42");
    EXPECT_EQ(IntToWidthStr(-42, 3), "-42");
    EXPECT_EQ(IntToWidthStr(12345, 3), "***");
    EXPECT_EQ(IntToWidthStr(12345, 0), "12345");
    EXPECT_EQ(ZeroIfTiny(0.0009), 0.0);
    EXPECT_EQ(ZeroIfTiny(-0.0009), 0.0);
    EXPECT_EQ(ZeroIfTiny(0.001), 0.001);
    EXPECT_EQ(ZeroIfTiny(-0.001), -0.001);
}

}  // namespace
}  // namespace lyro
