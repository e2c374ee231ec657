/*
 * Checks the upper-casing of UTF-8 text beyond ASCII, and a Danish ordering that takes no account
 * of case.
 */
#include "store/util/danish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lyro {
namespace {

TEST(Danish, UpperCase) {
    EXPECT_EQ(DanishUpper("æblegrød på åen"), "ÆBLEGRØD PÅ ÅEN");
    EXPECT_EQ(DanishUpper("élan ü ÿ š"), "ÉLAN Ü Ÿ Š");
    EXPECT_EQ(DanishUpper("straße 1-2"), "STRAßE 1-2");
}

TEST(Danish, CollationPutsAeOeAaAfterZ) {
    std::vector<std::string> names = {"Åse", "anders", "Ørsted", "Zenia", "æble", "Bo", "Émile"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return DanishCompare(a, b) < 0; });
    // Plain byte order would fail here: it puts capitals before small letters, É after Z, and Å
    // ahead of Æ and Ø.
    const std::vector<std::string> expected = {"anders", "Bo",     "Émile", "Zenia",
                                               "æble",   "Ørsted", "Åse"};
    EXPECT_EQ(names, expected);
}

TEST(Danish, ComparisonIgnoresCase) {
    EXPECT_EQ(DanishCompare("Kundeliste", "KUNDELISTE"), 0);
    EXPECT_TRUE(DanishSameText("Fælles", "FÆLLES"));
    // A text that is the start of a longer one sorts before it.
    EXPECT_LT(DanishCompare("abc", "abcd"), 0);
    EXPECT_GT(DanishCompare("b", "A"), 0);
}

}  // namespace
}  // namespace lyro
