/*
 * Tests the routines that read, write and delete single registry values, addressed by a root
 * number, a key path and a value name. Values are written through one call and read back through
 * another, often in other letter case, so each check passes through the store. GetRegDB hands out
 * the registry object itself, or null when its mode and the state of the key do not allow it. The
 * last test puts a plain file and then a looping link where the store belongs, to tell failures
 * that raise from those that only give a notice.
 */
#include "store/settings/sysregi.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/testing/settings_fixture.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

using testing::SettingsTest;
using SysRegiTest = SettingsTest;

const std::string kKey = "Software\\Tavlund Informatik\\LY:Duderuvavo 2009\\Generel";

// Gives the message of the ERegistryException that f raises. The fixed text for no exception makes
// a missing failure show up as a mismatch in the comparison; exceptions of other types pass
// through and fail the test.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "(no exception)";
}

TEST_F(SysRegiTest, ValuesRoundTripAndMissingOnesGiveTheDefault) {
    // The defaults differ from the values written below (9 against -3, true against false), so a
    // later read cannot pass by falling back to its default.
    EXPECT_EQ(ReadStrFromRegDB(0, kKey, "Navn", "def"), "def");
    EXPECT_EQ(ReadIntFromRegDB(0, kKey, "Tal", 9), 9);
    EXPECT_TRUE(ReadBoolFromRegDB(0, kKey, "Flag", true));
    EXPECT_DOUBLE_EQ(ReadDateFromRegDB(0, kKey, "Dato", 1.5), 1.5);
    WriteStrToRegDB(0, kKey, "Navn", "Ærø");
    WriteIntToRegDB(0, kKey, "Tal", -3);
    WriteBoolToRegDB(0, kKey, "Flag", false);
    WriteDateToRegDB(0, kKey, "Dato", 40000.25);
    EXPECT_EQ(ReadStrFromRegDB(0, kKey, "navn", "def"), "Ærø");
    EXPECT_EQ(ReadIntFromRegDB(0, kKey, "TAL", 9), -3);
    EXPECT_FALSE(ReadBoolFromRegDB(0, kKey, "flag", true));
    EXPECT_DOUBLE_EQ(ReadDateFromRegDB(0, kKey, "dato", 1.5), 40000.25);
    EXPECT_EQ(ReadStrFromRegDB(0, kKey, "Mangler", "def"), "def");
    // Root 1 is the other hive; any other root is the default hive.
    EXPECT_EQ(ReadStrFromRegDB(1, kKey, "Navn", "def"), "def");
    EXPECT_EQ(ReadStrFromRegDB(7, kKey, "Navn", "def"), "Ærø");
    // A Boolean written as 1 is an integer; any non-zero integer reads as true.
    WriteIntToRegDB(0, kKey, "Flag", -1);
    // The default is false here, so true can only come from the stored -1.
    EXPECT_TRUE(ReadBoolFromRegDB(0, kKey, "Flag", false));
    // A value of the wrong type raises; the default is for missing values only.
    EXPECT_THROW(ReadIntFromRegDB(0, kKey, "Navn", 0), ERegistryException);
    EXPECT_THROW(ReadStrFromRegDB(0, kKey, "Tal", ""), ERegistryException);
    EXPECT_THROW(ReadDateFromRegDB(0, kKey, "Tal", 0), ERegistryException);
}

TEST_F(SysRegiTest, GetRegDBModes) {
    EXPECT_EQ(GetRegDB(0, kKey, "V", 1), nullptr);  // key missing
    // Mode 0 creates the missing key but not the value, so the same request in mode 1 still gives
    // null until "V" is written.
    auto created = GetRegDB(0, kKey, "V", 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->CurrentPath(), kKey);
    EXPECT_TRUE(RegDBKeyExists(0, kKey));
    EXPECT_EQ(GetRegDB(0, kKey, "V", 1), nullptr);  // key without the value
    EXPECT_FALSE(RegDBValueExists(0, kKey, "V"));
    created->WriteString("V", "x");
    // A second object sees what the first one wrote while that one is still open.
    auto reading = GetRegDB(0, kKey, "v", 1);
    ASSERT_NE(reading, nullptr);
    EXPECT_THROW(reading->WriteString("V", "y"), ERegistryException);  // read-only
    EXPECT_TRUE(RegDBValueExists(0, kKey, "V"));
    // Modes other than 0 and 1 give null even though the key and the value now exist.
    EXPECT_EQ(GetRegDB(0, kKey, "V", 2), nullptr);
    EXPECT_EQ(GetRegDB(0, kKey, "V", -1), nullptr);
}

TEST_F(SysRegiTest, DeletingKeysAndValues) {
    WriteStrToRegDB(0, kKey + "\\Under", "V", "x");
    WriteStrToRegDB(0, kKey, "V", "x");
    // A missing value and a missing key both give false and raise nothing.
    EXPECT_FALSE(DeleteRegDBValue(0, kKey, "Mangler"));
    EXPECT_FALSE(DeleteRegDBValue(0, kKey + "\\Mangler", "V"));
    EXPECT_TRUE(DeleteRegDBValue(0, kKey, "v"));
    EXPECT_FALSE(RegDBValueExists(0, kKey, "V"));
    EXPECT_FALSE(DeleteRegDBKey(0, kKey + "\\Mangler"));
    // The key goes together with its subkey "Under", which still held a value.
    EXPECT_TRUE(DeleteRegDBKey(0, kKey));
    EXPECT_FALSE(RegDBKeyExists(0, kKey + "\\Under"));
    EXPECT_FALSE(RegDBKeyExists(0, kKey));
}

TEST_F(SysRegiTest, FailuresRaiseWithTheRoutinesName) {
    // A store that cannot be made: the write cannot open its key.
    std::filesystem::create_directories(RegistryDir().parent_path());
    // With a plain file in its place, the registry folder cannot be created.
    WriteBytes(RegistryDir(), "not a folder");
    EXPECT_EQ(MessageOf([] { WriteStrToRegDB(0, kKey, "V", "x"); }),
              "SysRegi.WriteStrToRegDB: \"Registry\" not assigned.");
    EXPECT_EQ(MessageOf([] { WriteIntToRegDB(0, kKey, "V", 1); }),
              "SysRegi.WriteIntToRegDB: \"Registry\" not assigned.");
    EXPECT_EQ(MessageOf([] { WriteBoolToRegDB(0, kKey, "V", true); }),
              "SysRegi.WriteBoolToRegDB: \"Registry\" not assigned.");
    EXPECT_EQ(MessageOf([] { WriteDateToRegDB(0, kKey, "V", 1.0); }),
              "SysRegi.WriteDateToRegDB: \"Registry\" not assigned.");
    // The file must go first, or the folder for the second half could not be made.
    std::filesystem::remove(RegistryDir());

    // A store that cannot be read (here a link that leads to itself) raises nothing: the reads
    // give their defaults, the writes leave it as it is (told once, see the registry's tests).
    std::filesystem::create_directories(RegistryDir());
    // The target is the link's own file name, resolved in the same folder, so opening it can never
    // reach a file.
    std::filesystem::create_symlink(HiveFile().filename(), HiveFile());
    testing::RecordingNotifier notices;
    // Declared after notices and therefore destroyed before it, so the installed notifier does not
    // outlive the object it points to.
    const ScopedNotifier notifierInstalled(&notices);
    EXPECT_EQ(GetRegDB(0, kKey, "V", 1), nullptr);
    EXPECT_EQ(ReadIntFromRegDB(0, kKey, "V", 4), 4);
    EXPECT_EQ(ReadStrFromRegDB(0, kKey, "V", "standard"), "standard");
    EXPECT_NO_THROW(WriteStrToRegDB(0, kKey, "V", "x"));
    EXPECT_FALSE(RegDBKeyExists(0, kKey));
    EXPECT_FALSE(RegDBValueExists(0, kKey, "V"));
    EXPECT_NO_THROW(DeleteRegDBKey(0, kKey));
    EXPECT_NO_THROW(DeleteRegDBValue(0, kKey, "V"));
    // is_symlink looks at the link itself and does not follow it, so this shows that neither the
    // write nor the deletes replaced it.
    EXPECT_TRUE(std::filesystem::is_symlink(HiveFile()));
    // Eight calls met the unreadable store, yet there is one notice.
    EXPECT_EQ(notices.texts.size(), 1u);
}

}  // namespace
}  // namespace lyro
