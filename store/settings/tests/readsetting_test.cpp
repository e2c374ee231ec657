/*
 * Checks that a program setting is looked up in the registry, then in the program's INI file, and
 * that the caller's default comes last. The tests fill the two sources step by step and read after
 * each step, so a changed result shows which source answered. The order of the writes matters: a
 * registry value hides the INI entry from then on. The support telephone is tested from the INI
 * file alone.
 */
#include "store/settings/readsetting.h"

#include <gtest/gtest.h>

#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"
#include "store/util/constants.h"

namespace lyro {
namespace {

using testing::SettingsTest;

class ReadSettingTest : public SettingsTest {};

TEST_F(ReadSettingTest, RegistryFirstThenProgramIniThenDefault) {
    const std::string key = RegDBAppKey("DefaultSetting");
    EXPECT_EQ(ReadSettingInt(0, "DefaultSetting", "N", 5), 5);
    WriteIniInt(kProgramIniName, "DefaultSetting", "N", 7);
    EXPECT_EQ(ReadSettingInt(0, "DefaultSetting", "N", 5), 7);
    WriteIntToRegDB(0, key, "N", 9);
    EXPECT_EQ(ReadSettingInt(0, "DefaultSetting", "N", 5), 9);
    EXPECT_EQ(ReadSettingInt(1, "DefaultSetting", "N", 5), 7);  // another root has no value

    WriteIniBool(kProgramIniName, "DefaultSetting", "B", true);
    EXPECT_TRUE(ReadSettingBool(0, "DefaultSetting", "B", false));
    WriteBoolToRegDB(0, key, "B", false);
    EXPECT_FALSE(ReadSettingBool(0, "DefaultSetting", "B", true));

    WriteIniStr(kProgramIniName, "DefaultSetting", "S", std::string(120, 'x'));
    // Text is cut at 100 characters: the 120 written come back as 100.
    EXPECT_EQ(ReadSettingStr(0, "DefaultSetting", "S", ""), std::string(100, 'x'));
    EXPECT_TRUE(std::filesystem::exists(WinDir() / "ZUZAZ09.ini"));
}

TEST_F(ReadSettingTest, UnreadableRegistryValueGivesDefault) {
    WriteStrToRegDB(0, RegDBAppKey("Generel"), "N", "tekst");
    WriteIniInt(kProgramIniName, "Generel", "N", 7);
    // A text where a number belongs gives the default 5, not the INI file's 7: the registry value
    // counts as found, so the search stops there.
    EXPECT_EQ(ReadSettingInt(0, "Generel", "N", 5), 5);
}

TEST_F(ReadSettingTest, DatesFromIniTextMissingGivesDefault) {
    const double def = EncodeOleDate(2000, 1, 1);
    EXPECT_EQ(ReadSettingDate(0, "VersionKontrol", "Sidst", def), def);
    WriteIniStr(kProgramIniName, "VersionKontrol", "Sidst", "150309");
    EXPECT_EQ(ReadSettingDate(0, "VersionKontrol", "Sidst", def), 0);  // not 8 digits
    WriteIniStr(kProgramIniName, "VersionKontrol", "Sidst", "15-03-2009");
    EXPECT_EQ(ReadSettingDate(0, "VersionKontrol", "Sidst", def), EncodeOleDate(2009, 3, 15));
    WriteIniStr(kProgramIniName, "VersionKontrol", "Sidst", "31-02-2009");
    // Eight digits, but February has no 31st, so this gives the default, where the six digits
    // above give 0.
    EXPECT_EQ(ReadSettingDate(0, "VersionKontrol", "Sidst", def), def);
    WriteDateToRegDB(0, RegDBAppKey("VersionKontrol"), "Sidst", EncodeOleDate(2010, 1, 2));
    EXPECT_EQ(ReadSettingDate(0, "VersionKontrol", "Sidst", def), EncodeOleDate(2010, 1, 2));
}

// No support number is made up: there is none until an office sets one.
TEST_F(ReadSettingTest, SupportTelephoneOnlyWhenSetUp) {
    EXPECT_EQ(SupportTelephone(), "");
    WriteIniStr(kProgramIniName, "Support", "Telefon", " 12 34 56 78 ");
    EXPECT_EQ(SupportTelephone(), "12 34 56 78");
}

}  // namespace
}  // namespace lyro
