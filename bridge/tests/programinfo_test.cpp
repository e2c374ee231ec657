// The program's signature in the block headers it writes.
#include "bridge/programinfo.h"

#include <gtest/gtest.h>

#include <string>

#include "calclib/src/codes.h"

namespace lyro {
namespace {

TEST(ProgramInfo, SignsBlocksWithTheFixedProgramName) {
    EXPECT_EQ(std::string(ProgramBaseName()), "LyRo09");
    EXPECT_EQ(std::string(kApplicationTitle), "LY:Duderuvavo 2009");
    EXPECT_EQ(kWrProgVersion, 840);
}

// The calculation library is a deliverable of its own and keeps its own income year; the
// program hands its records the edition's year, so the two must be the same.
TEST(ProgramInfo, CalculationLibraryComputesTheProgramsIncomeYear) {
    EXPECT_EQ(calc::kIndkomstAar, kIncomeYear);
}

}  // namespace
}  // namespace lyro
