/*
 * Checks how a CPR number packs into one number and unpacks again, and which century its birth
 * year gets. The birth date fills the bits above the low 16, which hold the serial. A bad half
 * becomes zero without spoiling the other.
 */
#include "store/util/cpr.h"

#include <gtest/gtest.h>

#include "store/util/worddate.h"

namespace lyro {
namespace {

TEST(Cpr, PacksDateOfBirthAndSerial) {
    const PackedCpr packed = CprStrToLong("0101201234");
    EXPECT_EQ(packed >> 16, DMYToWordDate(1, 1, 1920));
    EXPECT_EQ(packed & 0xFFFF, 1234u);
    EXPECT_EQ(CprLongToStr(packed), "0101201234");

    // Always 19YY (also for a person born in 2005), as stored files hold it.
    EXPECT_EQ(CprStrToLong("1506054321") >> 16, DMYToWordDate(15, 6, 1905));
    EXPECT_EQ(CprLongToStr(CprStrToLong("1506054321")), "1506054321");
}

TEST(Cpr, BornOnLeapDayOf2000KeepsTheDate) {
    // 1900 had no 29 February, so reading the year 00 as 1900 would lose the date in these three.
    for (const char* cpr : {"2902004123", "2902000000", "290200ABCD"}) {
        const PackedCpr packed = CprStrToLong(cpr);
        EXPECT_EQ(packed >> 16, DMYToWordDate(29, 2, 2000)) << cpr;
        EXPECT_EQ(CprLongToStr(packed).substr(0, 6), "290200") << cpr;
    }
    EXPECT_EQ(CprLongToStr(CprStrToLong("2902004123")), "2902004123");
    // A century digit that says 1900 leaves the date invalid.
    EXPECT_EQ(CprStrToLong("2902001234") >> 16, 0u);
}

TEST(Cpr, InvalidPartsGiveZeroHalves) {
    EXPECT_EQ(CprStrToLong("3102691234"), 1234u);        // no 31 February
    EXPECT_EQ(CprStrToLong("0101691X34") & 0xFFFF, 0u);  // serial not numeric
    EXPECT_EQ(CprStrToLong("0101691X34") >> 16, DMYToWordDate(1, 1, 1969));
    EXPECT_EQ(CprStrToLong(""), 0u);
    EXPECT_EQ(CprStrToLong("010169"), static_cast<PackedCpr>(DMYToWordDate(1, 1, 1969)) << 16);
    // Word date 0 is 1 January 1900, so a zero date half unpacks as 010100, and 42 is padded to
    // 0042.
    EXPECT_EQ(CprLongToStr(42), "0101000042");
}

TEST(Cpr, BirthYearByTheCenturyDigit) {
    // With century digit 5, year 57 gives 2057 but 58 gives 1858; with serial 0000, year 19 gives
    // 2019 but 20 gives 1920.
    const struct {
        const char* cpr;
        int year;
    } cases[] = {
        {"0101571234", 1957}, {"0101574234", 1957}, {"0101364234", 2036}, {"0101379234", 1937},
        {"0101055234", 2005}, {"0101585234", 1858}, {"0101578234", 2057}, {"0101050000", 2005},
        {"0101200000", 1920}, {"0101190000", 2019}, {"010105ABCD", 2005}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CprBirthYear(c.cpr), c.year) << c.cpr;
}

}  // namespace
}  // namespace lyro
