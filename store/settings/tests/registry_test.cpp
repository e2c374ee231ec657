#include "store/settings/registry.h"

#include <gtest/gtest.h>

#include "store/settings/sysini.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"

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

// A settings file the store cannot read (cut, other bytes, a folder in its place) is told in one
// box naming it and what is wrong; the reads give what can be read of it and the defaults for
// the rest; the damaged file is kept beside, dated, byte for byte, before anything replaces it,
// and the store's next writes leave the kept copy alone.
TEST_F(RegistryTest, ADamagedStoreIsToldOnceKeptBesideAndReadAsFarAsItCan) {
    const std::string good =
        "LYRO-REGISTRY 1\nK\t" + kListKey + "\nV\tI\tSortKey\t103\nV\tS\tSti\t/home/jens/data\n";
    const std::string kept = HiveFile().string() + ".20261218-093000.beskadiget";
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder in the file's place
        std::int32_t sortKey;
        bool stiRead;
        std::string told;
    };
    const Case cases[] = {
        {"cut", good.substr(0, good.find("jens")), 103, false,
         "Programmets indstillingsfil " + HiveFile().string() +
             " er beskadiget: filen slutter midt i linje 4. Programmet starter med de "
             "indstillinger, der kan læses i den, og standardindstillingerne for resten. Den "
             "beskadigede fil er gemt som " +
             kept + "."},
        {"other bytes",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\n\xff\xfe",
                     14),
         102, false,
         "Programmets indstillingsfil " + HiveFile().string() +
             " er beskadiget: den er ikke en indstillingsfil. Programmet starter med "
             "standardindstillingerne. Den beskadigede fil er gemt som " +
             kept + "."},
        {"a folder", "", 102, false,
         "Programmets indstillingsfil " + HiveFile().string() +
             " er beskadiget: der står en mappe i stedet for filen. Programmet starter med "
             "standardindstillingerne. Mappen er flyttet til " +
             kept + "."},
    };
    FixedClock clock(EncodeOleDate(2026, 12, 18, 9, 30, 0));
    const ScopedClock clockInstalled(&clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(RegistryDir());
        std::filesystem::create_directories(RegistryDir());
        if (c.bytes.empty()) {
            std::filesystem::create_directories(HiveFile() / "x");
            WriteBytes(HiveFile() / "x" / "y", "inside");
        } else {
            WriteBytes(HiveFile(), c.bytes);
        }
        testing::RecordingNotifier notices;
        const ScopedNotifier notifierInstalled(&notices);

        TRegistry reg;
        // Read as far as it can be: the values the file holds whole, the defaults for the rest.
        const std::optional<RegValue> sortKey = reg.ValueOf(kListKey, "SortKey");
        EXPECT_EQ(sortKey ? sortKey->Number : 102, c.sortKey);
        EXPECT_EQ(reg.ValueOf(kListKey, "Sti").has_value(), c.stiRead);
        EXPECT_EQ(notices.texts, std::vector<std::string>{c.told});
        EXPECT_EQ(notices.kinds, std::vector<NoticeKind>{NoticeKind::Warning});
        // Kept byte for byte (the folder whole); the file in its place reads.
        if (c.bytes.empty())
            EXPECT_EQ(ReadBytes(std::filesystem::path(kept) / "x" / "y"), "inside");
        else
            EXPECT_EQ(ReadBytes(kept), c.bytes);
        // Further reads and writes tell nothing more and leave the kept copy as it is.
        ASSERT_TRUE(reg.OpenKey(kListKey, true));
        reg.WriteString("Ny", "værdi");
        EXPECT_EQ(reg.ReadString("Ny"), "værdi");
        EXPECT_TRUE(TRegistry().KeyExists(kListKey));
        EXPECT_EQ(notices.texts.size(), 1u);
        if (c.bytes.empty())
            EXPECT_EQ(ReadBytes(std::filesystem::path(kept) / "x" / "y"), "inside");
        else
            EXPECT_EQ(ReadBytes(kept), c.bytes);
        // Nothing else is left in the folder: no temp file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryDir()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

// A file damaged after the last read (by another run, or the disk) is kept before a write
// replaces it, under a name of its own when the dated name holds other bytes; the write then
// goes into what could be read of it.
TEST_F(RegistryTest, AWriteKeepsADamagedFileBeforeItReplacesIt) {
    FixedClock clock(EncodeOleDate(2026, 12, 18, 9, 30, 0));
    const ScopedClock clockInstalled(&clock);
    testing::RecordingNotifier notices;
    const ScopedNotifier notifierInstalled(&notices);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kListKey, true));
    reg.WriteInteger("SortKey", 5);
    const std::string first = HiveFile().string() + ".20261218-093000.beskadiget";
    WriteBytes(first, "an earlier damaged file");
    const std::string damaged =
        "LYRO-REGISTRY 1\nK\t" + kListKey + "\nV\tI\tSortKey\t5\nV\tI\tx\tnope\n";
    WriteBytes(HiveFile(), damaged);

    reg.WriteInteger("Ny", 1);
    EXPECT_EQ(ReadBytes(first), "an earlier damaged file");
    EXPECT_EQ(ReadBytes(first + ".2"), damaged);
    TRegistry after;
    ASSERT_TRUE(after.OpenKeyReadOnly(kListKey));
    EXPECT_EQ(after.GetValueNames(), (std::vector<std::string>{"Ny", "SortKey"}));
    EXPECT_EQ(after.ReadInteger("SortKey"), 5);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("linje 4 kan ikke læses"), std::string::npos);
    EXPECT_NE(notices.texts[0].find(first + ".2."), std::string::npos);
}

// A damaged file that cannot be kept (a full disk) stays byte for byte: the reads give what can
// be read of it, the box says why it stays, once, and every write is refused with its cause.
TEST_F(RegistryTest, ADamagedFileThatCannotBeKeptStaysAsItIs) {
    std::filesystem::create_directories(RegistryDir());
    const std::string damaged =
        "LYRO-REGISTRY 1\nK\t" + kListKey + "\nV\tI\tSortKey\t103\nV\tI\tx\tno";
    WriteBytes(HiveFile(), damaged);
    testing::RecordingNotifier notices;
    const ScopedNotifier notifierInstalled(&notices);
    testing::CountingOps ops;
    ops.failCreate = true;
    const ScopedFileOps opsInstalled(ops);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kListKey, false));
    EXPECT_EQ(reg.ReadInteger("SortKey"), 103);
    EXPECT_EQ(reg.ReadInteger("SortKey"), 103);
    EXPECT_THROW(reg.WriteInteger("SortKey", 1), ERegistryWriteError);
    EXPECT_EQ(ReadBytes(HiveFile()), damaged);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryDir()),
                            std::filesystem::directory_iterator()),
              1);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0],
              "Programmets indstillingsfil " + HiveFile().string() +
                  " er beskadiget: filen slutter midt i linje 4. Programmet starter med de "
                  "indstillinger, der kan læses i den, og standardindstillingerne for resten. "
                  "Filen kan ikke gemmes til side og er ikke ændret, fordi " +
                  RegistryWriteFailureCause(kIoDiskWriteError) + ".");
}

// A settings file that cannot be read at all (no access, a read fault of the disk, a link that
// leads to itself) is named in one box with the cause; the reads give the defaults, and the
// writes leave the file byte for byte as it is, refused without a word more. Once it can be read
// again, it is read and written as any other.
TEST_F(RegistryTest, AFileThatCannotBeReadIsToldOnceReadAsDefaultsAndLeftAsItIs) {
    const std::string stored = "LYRO-REGISTRY 1\nK\t" + kListKey + "\nV\tI\tSortKey\t103\n";
    struct Case {
        const char* what;
        int code;  // the input-output code of the cause
    };
    const Case cases[] = {
        {"no access", kIoAccessDenied},
        {"a read fault", kIoReadFault},
        {"a link to itself", ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(RegistryDir());
        std::filesystem::create_directories(RegistryDir());
        testing::CountingOps ops;
        if (c.code == ELOOP) {
            std::filesystem::create_symlink(HiveFile().filename(), HiveFile());
        } else {
            WriteBytes(HiveFile(), stored);
            if (c.code == kIoAccessDenied) {
                ops.failOpenOf = HiveFile().string();
                ops.failReadOpen = true;
            } else {
                ops.failReadOf = HiveFile().string();
                ops.failReadAt = 0;
            }
        }
        testing::RecordingNotifier notices;
        const ScopedNotifier notifierInstalled(&notices);
        {
            const ScopedFileOps opsInstalled(ops);
            TRegistry reg;
            EXPECT_FALSE(reg.ValueOf(kListKey, "SortKey").has_value());
            EXPECT_FALSE(reg.KeyExists(kListKey));
            EXPECT_NO_THROW({
                EXPECT_TRUE(reg.OpenKey(kListKey, true));
                reg.WriteInteger("SortKey", 1);
                reg.WriteString("Ny", "værdi");
                EXPECT_FALSE(reg.DeleteValue("SortKey"));
                EXPECT_FALSE(reg.DeleteKey(kListKey));
            });
            EXPECT_FALSE(TRegistry().KeyExists(kListKey));
        }
        ASSERT_EQ(notices.texts.size(), 1u) << ::testing::PrintToString(notices.texts);
        EXPECT_EQ(notices.kinds, std::vector<NoticeKind>{NoticeKind::Warning});
        EXPECT_EQ(notices.texts[0],
                  "Programmets indstillingsfil " + HiveFile().string() + " kan ikke læses, fordi " +
                      IoCodeText(c.code) +
                      ". Programmet starter med standardindstillingerne. Filen er ikke ændret, "
                      "og indstillinger, der ændres, gemmes ikke, så længe den ikke kan læses.");
        // Left as it was, and nothing beside it.
        if (c.code == ELOOP) {
            EXPECT_EQ(std::filesystem::read_symlink(HiveFile()), HiveFile().filename());
            std::filesystem::remove(HiveFile());
            WriteBytes(HiveFile(), stored);
        } else {
            EXPECT_EQ(ReadBytes(HiveFile()), stored);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryDir()),
                                std::filesystem::directory_iterator()),
                  1);
        // Readable again: read, written, and nothing more told.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kListKey, false));
        EXPECT_EQ(reg.ReadInteger("SortKey"), 103);
        reg.WriteInteger("SortKey", 7);
        EXPECT_EQ(TRegistry().ValueOf(kListKey, "SortKey")->Number, 7);
        EXPECT_EQ(notices.texts.size(), 1u);
    }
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
    // Damaged: what can be read of it.
    WriteBytes(HiveFile(), "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\tnope\n");
    EXPECT_FALSE(TRegistry().KeyExists(kListKey));
    EXPECT_TRUE(TRegistry().KeyExists("A"));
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
