// The edition's texts agree with the income year they are written from.
#include "store/util/edition.h"

#include <gtest/gtest.h>

#include <string>

namespace lyro {
namespace {

TEST(Edition, TextsAgreeWithTheIncomeYear) {
    const std::string year = std::to_string(kIncomeYear);
    EXPECT_EQ(kIncomeYearText, year);
    EXPECT_EQ(kIncomeYearShort, year.substr(2));
    EXPECT_EQ(kIncomeYearDigit, year.substr(3));
    EXPECT_EQ(kYearSpan, std::to_string(kIncomeYear - 1) + ".." + year);
    EXPECT_EQ(kApplicationTitle, std::string(kProductName) + " " + year);
    EXPECT_EQ(kProgramId, std::string("LyRo") + kIncomeYearShort);
    EXPECT_EQ(kProgramIniName, std::string("ZUZAZ") + kIncomeYearShort + ".ini");
    EXPECT_EQ(kCalcLibraryFile, "libRO" + year + ".so");
}

}  // namespace
}  // namespace lyro
