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
