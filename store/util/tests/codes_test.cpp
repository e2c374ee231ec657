#include "store/util/codes.h"

#include <gtest/gtest.h>

#include "store/util/exception.h"

namespace lyro {
namespace {

TEST(IsinCheckDigit, KnownCodes) {
    // The twelfth character is the check position and never read.
    EXPECT_EQ(IsinCheckDigit("DK0000000000"), 1);
    EXPECT_EQ(IsinCheckDigit("DK1234567890"), 8);
    EXPECT_EQ(IsinCheckDigit("DK0010274414"), 4);
    EXPECT_EQ(IsinCheckDigit("DK001027441X"), 4);
    EXPECT_EQ(IsinCheckDigit("US0378331005"), 5);  // a published code with its own check digit
    EXPECT_THROW(IsinCheckDigit("DK00102A4414"), EConvertError);
    EXPECT_THROW(IsinCheckDigit("1K0010274414"), EConvertError);
}

TEST(HasValidIsinCheckDigit, PublishedAndAlteredCodes) {
    struct Row {
        const char* code;
        bool valid;
    };
    const Row rows[] = {
        {"DK0010274414", true},  // Danske Bank
        {"DK0060036994", true},
        {"US0378331005", true},  // digits only after the country
        {"GB00B03MLX29", true},  // letters inside the code expand to two digits each
        {"NL0000729408", true},
        {"AU0000XVGZA3", true},   // letter-heavy: the doubling starts from the right
        {"us0378331005", true},   // lower-case letters count as their capitals
        {"DK0000000011", false},  // the check digit is 9
        {"DK0000000019", true},
        {"US0378331006", false},
        {"GB00B03MLX28", false},
        {"DK0010274441", false},  // two digits swapped
        {"1K0010274414", false},  // the country must be letters
        {"DK001027441X", false},  // the check position must be a digit
        {"DK00102744-4", false},
        {"DK001027441", false},    // 11 characters
        {"DK00102744145", false},  // 13 characters
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(HasValidIsinCheckDigit(r.code), r.valid) << r.code;
    // Where the older routine is defined (letters only in the country), the two agree.
    for (const char* code : {"DK0010274414", "DK1234567898", "US0378331005", "SE0000108656"})
        EXPECT_EQ(HasValidIsinCheckDigit(code), IsinCheckDigit(code) == code[11] - '0') << code;
}

TEST(IsValidIsinFormat, LengthAndCharacters) {
    EXPECT_TRUE(IsValidIsinFormat("DK0010244425"));
    EXPECT_TRUE(IsValidIsinFormat("dk00102444zz"));
    EXPECT_FALSE(IsValidIsinFormat("DK001024442"));
    EXPECT_FALSE(IsValidIsinFormat("DK00102444-5"));
    EXPECT_FALSE(IsValidIsinFormat("DK00102444Æ"));  // Æ is two bytes in UTF-8: 12 bytes, not ASCII
}

TEST(CheckCprNumber, Codes) {
    EXPECT_EQ(CheckCprNumber("  0101701234 "), 0);
    EXPECT_EQ(CheckCprNumber("01017012345"), 1);
    EXPECT_EQ(CheckCprNumber(""), 1);
    EXPECT_EQ(CheckCprNumber("010170123a"), 2);
    EXPECT_EQ(CheckCprNumber("3102701234"), 3);
    EXPECT_EQ(CheckCprNumber("0000000000"), 3);
}

TEST(MapOldAktieType, Table) {
    const int expected[] = {0, 1, 2, 3, 3, 4, 3, 3, 5, 6, 7, 8, 9, 3, 3};
    for (int old = 0; old < 15; ++old) EXPECT_EQ(MapOldAktieType(old), expected[old]) << old;
    EXPECT_EQ(MapOldAktieType(-1), 3);
    EXPECT_EQ(MapOldAktieType(255), 3);
}

TEST(FormatDecimals, CommaNoGroupingHalfAwayFromZero) {
    EXPECT_EQ(FormatDecimals(2, -1234.5), "-1234,50");
    EXPECT_EQ(FormatDecimals(2, -0.001), "0,00");
    EXPECT_EQ(FormatDecimals(0, 1234567.5), "1234568");
    EXPECT_EQ(FormatDecimals(2, 2.675), "2,67");  // 2.675 is held just below the half
    EXPECT_EQ(FormatDecimals(4, 0.00005), "0,0001");
}

}  // namespace
}  // namespace lyro
