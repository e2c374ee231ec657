#include "domain/edition.h"

#include <gtest/gtest.h>

#include "domain/errors.h"
#include "store/settings/readsetting.h"

namespace lyro {
namespace {

TEST(Edition, ConstantsAgree) {
    // The program's settings file is named by the two-digit income year.
    EXPECT_EQ(std::string(kProgramIniName), std::string("ZUZAZ") + kIncomeYearShort + ".ini");
    EXPECT_EQ(std::string(kIncomeYearText).substr(2), kIncomeYearShort);
}

// Without a support number set up, the sentence asks for no call to a number nobody has.
TEST(Edition, InternalErrorTextSaysItIsAnInternalError) {
    EXPECT_EQ(WithHotlineSentence("Fejl."),
              "Fejl. (Hvis denne besked opstår, er der sket en utilsigtet fejl).");
}

}  // namespace
}  // namespace lyro
