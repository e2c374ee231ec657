#include "store/settings/registry.h"

#include <gtest/gtest.h>

#include "store/settings/sysini.h"
#include "store/testing/locale.h"
#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

using testing::SettingsTest;
using RegistryTest = SettingsTest;

const std::string kListKey = "Software\\Tavlund Informatik\\LY:Duderuvavo 2009\\Kundeliste";

TEST_F(RegistryTest, KeysAndValuesMatchCaseInsensitively) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kListKey, true));
        reg.WriteInteger("SortKey", 102);
    }
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\tavlund informatik\\ly:duderuvavo 2009\\KundeListe"));
    ASSERT_TRUE(
        reg.OpenKeyReadOnly("software\\Tavlund Informatik\\LY:DUDERUVAVO 2009\\KUNDELISTE"));
    EXPECT_EQ(reg.ReadInteger("sortkey"), 102);
    // One key and one value, spelled as first written.
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Software\\Tavlund Informatik\\LY:Duderuvavo 2009", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Kundeliste"});
    ASSERT_TRUE(reg.OpenKey("kundeLISTE", false));  // relative to the open key
    reg.WriteInteger("SORTKEY", 5);
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"SortKey"});
}

TEST_F(RegistryTest, ValueTypesRoundTripAcrossFreshObjects) {
    const std::string bytes("\0\x01\xfe\xff", 4);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kListKey, true));
        reg.WriteString("Str", "Århus C");
        reg.WriteExpandString("Exp", "%TEMP%\\x");
        reg.WriteInteger("Int", -7);
        reg.WriteBinaryData("Bin", bytes);
        reg.WriteBool("Bool", true);
        reg.WriteDate("Dato", 40179.5);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kListKey));
    EXPECT_EQ(reg.ReadString("Str"), "Århus C");
    EXPECT_EQ(reg.ReadString("Exp"), "%TEMP%\\x");
    EXPECT_EQ(reg.ReadInteger("Int"), -7);
    EXPECT_EQ(reg.ReadBinaryData("Bin"), bytes);
    EXPECT_TRUE(reg.ReadBool("Bool"));
    EXPECT_EQ(reg.ReadInteger("Bool"), 1);
    EXPECT_DOUBLE_EQ(reg.ReadDate("Dato"), 40179.5);
    EXPECT_EQ(reg.GetDataType("Str"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Exp"), TRegDataType::rdExpandString);
    EXPECT_EQ(reg.GetDataType("Int"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Bin"), TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataType("Dato"), TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataType("Mangler"), TRegDataType::rdUnknown);
}

// The program runs under the user's locale; the settings files it writes are the same bytes
// under a Danish locale (decimal comma) as under "C", and read back the same.
TEST_F(RegistryTest, TheStoreAndTheIniFilesAreTheSameUnderADanishLocale) {
    const auto write = [this] {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kListKey, true));
        reg.WriteString("Str", "1,5 og 2.5");
        reg.WriteInteger("Int", -1234567);
        reg.WriteBool("Bool", true);
        reg.WriteDate("Dato", 40179.75);
        WriteIniInt((WinDir() / "ly.ini").string(), "Print", "AntalDecimaler", -1234567);
        WriteIniStr((WinDir() / "ly.ini").string(), "Print", "Tekst", "0,7");
        WriteIniBool((WinDir() / "ly.ini").string(), "Print", "Grafik", true);
    };
    write();
    const std::string hive = ReadBytes(HiveFile()), ini = ReadBytes(WinDir() / "ly.ini");
    std::filesystem::remove(HiveFile());
    std::filesystem::remove(WinDir() / "ly.ini");
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    write();
    EXPECT_EQ(ReadBytes(HiveFile()), hive);
    EXPECT_EQ(ReadBytes(WinDir() / "ly.ini"), ini);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kListKey));
    EXPECT_EQ(reg.ReadDate("Dato"), 40179.75);
    EXPECT_EQ(ReadIniInt((WinDir() / "ly.ini").string(), "Print", "AntalDecimaler", 0), -1234567);
}

TEST_F(RegistryTest, ReadingTheWrongTypeOrAMissingValueRaises) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kListKey, true));
    reg.WriteString("Str", "1");
    reg.WriteInteger("Int", 1);
    reg.WriteBinaryData("Kort", "abcd");
    EXPECT_THROW(reg.ReadInteger("Str"), ERegistryException);
    EXPECT_THROW(reg.ReadBool("Str"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Int"), ERegistryException);
    EXPECT_THROW(reg.ReadBinaryData("Int"), ERegistryException);
    EXPECT_THROW(reg.ReadDate("Kort"), ERegistryException);  // not 8 bytes
    EXPECT_THROW(reg.ReadString("Mangler"), ERegistryException);
}

TEST_F(RegistryTest, OpeningCreatesOnlyWhenAskedAndReadOnlyRefusesWrites) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("A\\B\\C", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("A\\B\\C"));
    EXPECT_FALSE(reg.KeyExists("A"));
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", true));
    EXPECT_EQ(reg.CurrentPath(), "A\\B\\C");
    EXPECT_TRUE(reg.KeyExists("\\A\\B"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly("A\\B\\C"));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("x"));
    reg.CloseKey();
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);  // no key open
}

TEST_F(RegistryTest, DeletingAKeyDeletesItsSubkeysOnly) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\T\\Print\\Font\\Deep", true));
    reg.WriteString("Navn", "Arial");
    ASSERT_TRUE(reg.OpenKey("\\Software\\T\\Generel", true));
    reg.WriteInteger("X", 1);
    reg.CloseKey();

    TRegistry other;
    EXPECT_TRUE(other.DeleteKey("software\\t\\PRINT"));
    EXPECT_FALSE(other.DeleteKey("Software\\T\\Print"));
    EXPECT_FALSE(other.DeleteKey(""));
    EXPECT_FALSE(other.KeyExists("Software\\T\\Print\\Font"));
    EXPECT_FALSE(other.KeyExists("Software\\T\\Print"));
    ASSERT_TRUE(other.OpenKeyReadOnly("Software\\T\\Generel"));
    EXPECT_EQ(other.ReadInteger("X"), 1);
}

TEST_F(RegistryTest, SubkeysEnumerateInDanishOrder) {
    TRegistry reg;
    for (const char* name : {"Ørsted", "beta", "Åby", "Alfa", "Zeta", "Æble", "alfa2"}) {
        ASSERT_TRUE(reg.OpenKey(std::string("\\Liste\\") + name, true));
    }
    ASSERT_TRUE(reg.OpenKey("\\Liste", false));
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_EQ(reg.GetKeyNames(),
              (std::vector<std::string>{"Alfa", "alfa2", "beta", "Zeta", "Æble", "Ørsted", "Åby"}));
}

TEST_F(RegistryTest, ValuesDeleteAndHivesAreSeparate) {
    TRegistry user;
    ASSERT_TRUE(user.OpenKey(kListKey, true));
    user.WriteString("V", "bruger");
    TRegistry machine(RegHive::LocalMachine);
    EXPECT_FALSE(machine.KeyExists(kListKey));
    ASSERT_TRUE(machine.OpenKey(kListKey, true));
    machine.WriteString("V", "maskine");
    EXPECT_EQ(user.ReadString("V"), "bruger");
    EXPECT_TRUE(user.DeleteValue("v"));
    EXPECT_FALSE(user.DeleteValue("v"));
    EXPECT_FALSE(user.ValueExists("V"));
    EXPECT_EQ(machine.ReadString("V"), "maskine");
}

TEST_F(RegistryTest, ADamagedStoreRaisesAndAFailedWriteLeavesItAsItWas) {
    std::filesystem::create_directories(RegistryDir());
    const std::string damaged = "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\tnope\n";
    WriteBytes(HiveFile(), damaged);
    TRegistry reg;
    EXPECT_THROW(reg.KeyExists("A"), ERegistryException);
    EXPECT_THROW(reg.OpenKey("B", true), ERegistryException);
    EXPECT_EQ(ReadBytes(HiveFile()), damaged);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryDir()),
                            std::filesystem::directory_iterator()),
              1);  // no temp file left behind
}

// Every read sees the store as its file holds it now, also when another process rewrote it
// since the last read with a text of the same length, or damaged it.
TEST_F(RegistryTest, AReadSeesTheStoreAsItsFileHoldsItNow) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kListKey, true));
        reg.WriteString("Navn", "Anna");
    }
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly(kListKey));
    EXPECT_EQ(reader.ReadString("Navn"), "Anna");
    std::string text = ReadBytes(HiveFile());
    const std::size_t at = text.find("Anna");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "Bent");
    WriteBytes(HiveFile(), text);
    EXPECT_EQ(reader.ReadString("Navn"), "Bent");
    EXPECT_TRUE(TRegistry().KeyExists(kListKey));
    WriteBytes(HiveFile(), "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\tnope\n");
    EXPECT_THROW(TRegistry().KeyExists(kListKey), ERegistryException);
    text.replace(at, 4, "Carl");
    WriteBytes(HiveFile(), text);
    EXPECT_EQ(reader.ReadString("Navn"), "Carl");
}

TEST_F(RegistryTest, AStoreThatCannotBeCreatedRefusesToOpenForWriting) {
    std::filesystem::create_directories(RegistryDir().parent_path());
    WriteBytes(RegistryDir(), "not a folder");
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("A"));
    EXPECT_FALSE(reg.OpenKey("A", true));
}

}  // namespace
}  // namespace lyro
