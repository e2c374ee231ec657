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

TEST(Edition, InternalErrorTextEndsWithHotline) {
    const std::string t = WithHotlineSentence("Fejl.");
    EXPECT_EQ(t.rfind("Fejl. (Hvis denne besked opstår, er der sket en utilsigtet fejl, du bedes "
                      "ringe til hotline på tlf. ",
                      0),
              0u);
    EXPECT_EQ(t.substr(t.size() - 2), ").");
}

}  // namespace
}  // namespace lyro
