// The program's signature in the block headers it writes.
#include "bridge/programinfo.h"

#include <gtest/gtest.h>

#include <string>

namespace lyro {
namespace {

TEST(ProgramInfo, SignsBlocksWithTheFixedProgramName) {
    EXPECT_EQ(std::string(ProgramBaseName()), "LyRo09");
    EXPECT_EQ(std::string(kApplicationTitle), "LY:Duderuvavo 2009");
    EXPECT_EQ(kWrProgVersion, 840);
}

}  // namespace
}  // namespace lyro
