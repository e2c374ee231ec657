/*
 * Tests the INI routines on real files in the test's own Windows folder, along with the integer
 * parser by itself. Files are written and read back as raw bytes, so the tests also pin down line
 * ends, comments and the Windows-1252 form, which the routines' UTF-8 results would not show.
 * Later tests make writing fail or move the Windows folder; as WindowsDir keeps its first answer,
 * a test that changes LYRO_WINDIR must call ResetWindowsDirForTesting before the change counts.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <iterator>
#include <optional>

#include "store/settings/src/ini_number.h"
#include "store/settings/sysini.h"
#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

using testing::SettingsTest;
using IniTest = SettingsTest;

// The default is -9, a number no valid row yields, so a result of -9 shows that the text was
// refused.
TEST(IniNumber, StrictParsing) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Hexadecimal may fill all 32 bits and wraps to a negative number, so $FFFFFFFF is -1, while
    // decimal 2147483648 is one too large and is refused. The lowest value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"007", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1F", 31},
        {"0X10", 16},
        {"-$1F", -31},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -9},
        {"$100000000", -9},
        {"abc", -9},
        {"true", -9},
        {"", -9},
        {"-", -9},
        {"$", -9},
        {"0x", -9},
        {"12 34", -9},
        {"12abc", -9},
        {"1e3", -9},
        {"1.5", -9},
        {"$1G", -9},
        {"--1", -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings_detail::ParseIniInteger(c.text, -9), c.expected) << c.text;
}

// Bytes such as \xe6 and \xc5 are Windows-1252 on disk, while the names and results below are
// UTF-8, so the lookups of Skæv and By also test the conversion.
TEST_F(IniTest, ReadingFollowsTheProfileRules) {
    const std::string text =
        "; kommentar\r\n"
        "[KVPath]\r\n"
        "  KVSti = C:\\Data  \r\n"
        "Citeret=\"  med blanke  \"\r\n"
        "Enkelt='x'\r\n"
        "Sk\xe6v=\"x'\r\n"
        ";Skjult=1\r\n"
        "Lang=" +
        std::string(150, 'x') +
        "\r\n"
        "Tal=$1F\r\n"
        "Ord=abc\r\n"
        "Sand=true\r\n"
        "Hex=0x10\r\n"
        "Flag=-1\r\n"
        "[ Tom ]\r\n"
        "[Dansk]\r\n"
        "By=\xc5rhus C\r\n";
    WriteBytes(WinDir() / "kvdata.ini", text);
    const std::string f = "KVDATA.INI";  // bare name: the Windows folder; case ignored
    struct Case {
        const char* section;
        const char* ident;
        std::string expected;
    };
    // One matching pair of quotes is removed and the blanks inside it are kept; the mixed pair of
    // Skæv stays as it is. A line starting with ";" is not an entry even when asked for by that
    // very name. Lang has 150 characters on disk and comes back with 100.
    const Case strCases[] = {
        {"kvpath", "KVSTI", "C:\\Data"},
        {"KVPath", "Citeret", "  med blanke  "},
        {"KVPath", "Enkelt", "x"},
        {"KVPath", "Skæv", "\"x'"},
        {"KVPath", ";Skjult", "def"},
        {"KVPath", "Lang", std::string(100, 'x')},
        {"KVPath", "Mangler", "def"},
        {"Mangler", "KVSti", "def"},
        {"tom", "x", "def"},
        {"DANSK", "by", "Århus C"},
    };
    for (const Case& c : strCases)
        EXPECT_EQ(ReadIniStr(f, c.section, c.ident, "def"), c.expected) << c.ident;
    EXPECT_EQ(ReadIniInt(f, "KVPath", "Tal", 5), 31);
    EXPECT_EQ(ReadIniInt(f, "KVPath", "Hex", 5), 16);
    EXPECT_EQ(ReadIniInt(f, "KVPath", "Ord", 5), 5);
    EXPECT_EQ(ReadIniInt(f, "KVPath", "Sand", 5), 5);
    EXPECT_EQ(ReadIniInt(f, "KVPath", "Mangler", 5), 5);
    // Any number other than 0 counts as true, also -1. The word "true" is no integer, so Sand
    // gives back whichever default was passed.
    EXPECT_TRUE(ReadIniBool(f, "KVPath", "Flag", false));
    EXPECT_FALSE(ReadIniBool(f, "KVPath", "Sand", false));
    EXPECT_TRUE(ReadIniBool(f, "KVPath", "Sand", true));
    EXPECT_EQ(ReadIniStr("ingen.ini", "a", "b", "def"), "def");
    // The limit of 100 characters applies to the default as well.
    EXPECT_EQ(ReadIniStr(f, "KVPath", "Mangler", std::string(120, 'd')), std::string(100, 'd'));
    // A full path is used as it is, and is never cut.
    const std::string full = (Root() / std::string(120, 'p')).string() + ".ini";
    WriteIniStr(full, "S", "I", "v");
    EXPECT_EQ(ReadIniStr(full, "S", "I", ""), "v");
}

// A file is read whole whatever its size: the entry on its last line is found in a file of any
// length around the sizes a read takes at a time, and in one that has lost its end since.
TEST_F(IniTest, TheLastEntryIsReadInAFileOfAnySize) {
    const std::string last = "[Slut]\r\nSidst=fundet\r\n";
    for (const std::size_t size :
         {last.size(), std::size_t{4096}, std::size_t{65535}, std::size_t{65536},
          std::size_t{65537}, std::size_t{131073}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        // Filler lines of 64 bytes are added until the text is at least as long as needed, and the
        // excess is then cut off. For 4096, with a last part of 22 bytes, the text grows to 4104,
        // is cut to 4072, and gets a line end and the last part: 4072 + 2 + 22 = 4096.
        std::string text = "[Fyld]\r\n";
        while (text.size() + last.size() < size) text += "; " + std::string(60, 'f') + "\r\n";
        if (size > last.size()) {
            text.resize(size - last.size() - 2, ';');
            // The cut may fall inside a filler line; without this line end [Slut] would not start
            // a line of its own.
            text += "\r\n";
        } else {
            // The smallest size is that of the last part alone, which leaves no room for filler.
            text.clear();
        }
        text += last;
        ASSERT_EQ(text.size(), size);
        WriteBytes(WinDir() / "stor.ini", text);
        EXPECT_EQ(ReadIniStr("stor.ini", "Slut", "Sidst", "ikke"), "fundet");
        // The same file without its last section must give the default, so nothing of the earlier,
        // longer content may be remembered.
        WriteBytes(WinDir() / "stor.ini", text.substr(0, size - last.size()));
        EXPECT_EQ(ReadIniStr("stor.ini", "Slut", "Sidst", "ikke"), "ikke");
    }
}

TEST_F(IniTest, WritingKeepsCommentsOrderAndLineEnds) {
    const std::string before =
        "; Indstillinger\r\n"
        "[Multiuser]\r\n"
        "checklock = 0\r\n"
        "; slut på multiuser\r\n"
        "\r\n"
        "[Andet]\n"
        "X=1\n";
    WriteBytes(WinDir() / "test.ini", before);
    WriteIniBool("test.ini", "MULTIUSER", "CheckLock", true);
    WriteIniStr("test.ini", "multiuser", "Ny", "Århus");
    WriteIniInt("test.ini", "Ny sektion", "Tal", -5);
    // The changed entry keeps the spelling of its key but loses the blanks around "=". The new key
    // goes after the last entry of its section, before the comment, and the new section goes to
    // the end after a blank line. Lines ending in a bare \n keep it.
    const std::string after =
        "; Indstillinger\r\n"
        "[Multiuser]\r\n"
        "checklock=1\r\n"
        "Ny=\xc5rhus\r\n"
        "; slut på multiuser\r\n"
        "\r\n"
        "[Andet]\n"
        "X=1\n"
        "\r\n"
        "[Ny sektion]\r\n"
        "Tal=-5\r\n";
    EXPECT_EQ(ReadBytes(WinDir() / "test.ini"), after);
    EXPECT_EQ(ReadIniInt("test.ini", "ny sektion", "tal", 0), -5);

    // A new file, and a last line without a line end.
    WriteBytes(WinDir() / "kort.ini", "[A]\nx=1");
    WriteIniStr("kort.ini", "A", "y", "2");
    // The unfinished last line gets a line end first, and both follow the \n already used in the
    // file; the new file below uses \r\n.
    EXPECT_EQ(ReadBytes(WinDir() / "kort.ini"), "[A]\nx=1\ny=2\n");
    WriteIniStr("helt ny.ini", "S", "I", "v");
    EXPECT_EQ(ReadBytes(WinDir() / "helt ny.ini"), "[S]\r\nI=v\r\n");
}

TEST_F(IniTest, DeletingTheLastKeyRemovesItsSection) {
    const std::string text =
        "[F\xf8rste]\r\n"
        "a=1\r\n"
        "; note\r\n"
        "[Anden]\r\n"
        "b=2\r\n"
        "c=3\r\n";
    const auto file = WinDir() / "slet.ini";
    WriteBytes(file, text);
    DeleteIniKey("slet.ini", "Anden", "Mangler");
    DeleteIniKey("slet.ini", "Mangler", "b");
    EXPECT_EQ(ReadBytes(file), text);  // nothing happens when the entry does not exist

    DeleteIniKey("slet.ini", "ANDEN", "B");
    EXPECT_EQ(ReadBytes(file), "[F\xf8rste]\r\na=1\r\n; note\r\n[Anden]\r\nc=3\r\n");
    // Only a comment is left in the section once its single entry is gone. A comment does not
    // count as an entry, so the section goes and takes the comment with it.
    DeleteIniKey("slet.ini", "første", "A");
    EXPECT_EQ(ReadBytes(file), "[Anden]\r\nc=3\r\n");
    EraseIniSection("slet.ini", "anden");
    // Erasing the last section leaves an empty file, not a missing one.
    EXPECT_EQ(ReadBytes(file), "");
    // Erasing and deleting have nothing to do in a missing file and must not create it.
    EraseIniSection("findes ikke.ini", "x");
    DeleteIniKey("findes ikke.ini", "x", "y");
    EXPECT_FALSE(std::filesystem::exists(WinDir() / "findes ikke.ini"));
}

TEST_F(IniTest, AFailedWriteRaisesAndLeavesTheFileAsItWas) {
    // The folder "mangler" does not exist, and a write creates a missing file but not its folder.
    EXPECT_THROW(WriteIniStr((Root() / "mangler" / "x.ini").string(), "S", "I", "v"),
                 EIniFileException);
    WriteBytes(WinDir() / "x.ini", "[S]\r\nI=v\r\n");
    EXPECT_THROW(WriteIniStr("x.ini", "S", "I", "to\r\nlinjer"), EIniFileException);
    EXPECT_THROW(WriteIniStr("x.ini", "S", "Ny\nI", "v"), EIniFileException);
    EXPECT_EQ(ReadBytes(WinDir() / "x.ini"), "[S]\r\nI=v\r\n");
    std::filesystem::create_directory(WinDir() / "mappe.ini");
    EXPECT_THROW(WriteIniStr("mappe.ini", "S", "I", "v"), EIniFileException);
    // Reading does not raise where writing does: a folder in place of the file simply has no
    // entries.
    EXPECT_EQ(ReadIniStr("mappe.ini", "S", "I", "d"), "d");
}

// Writes of any file fail while this is in scope: the process may not write a single byte to
// a file (which holds for root too, where a read-only mode would not).
class NoFileWrites {
  public:
    NoFileWrites() {
        // A write beyond the size limit sends SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an error instead, so this has to come before the
        // limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit none = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        none.rlim_cur = 0;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoFileWrites() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The handler is put back after the limit, so that no write can meet the limit with the
        // signal active again.
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, while the first object still
    // counts on them.
    NoFileWrites(const NoFileWrites&) = delete;
    NoFileWrites& operator=(const NoFileWrites&) = delete;
    // Tells whether the limit took effect; if not, writes would succeed and the test would prove
    // nothing.
    bool Ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

// A file that cannot be written: deleting a key passes over it quietly and the entry stays,
// as the profile delete does; erasing a section raises. The file is left as it was.
TEST_F(IniTest, UnwritableFileDeleteVsErase) {
    const std::string text = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n";
    std::filesystem::create_directory(WinDir() / "mappe.ini");
    struct Case {
        const char* what;
        const char* file;
        bool limitWrites;  // else the name is a folder
        bool erase;
        bool raises;
    };
    const Case cases[] = {
        {"delete, no writes", "x.ini", true, false, false},
        {"erase, no writes", "x.ini", true, true, true},
        {"delete, folder", "mappe.ini", false, false, false},
        {"erase, folder", "mappe.ini", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, before the limit applies.
        WriteBytes(WinDir() / "x.ini", text);
        bool raised = false;
        {
            // The inner block ends the limit before the checks below, so that the test's own
            // output is not hit by it. The optional stays empty in the folder cases.
            std::optional<NoFileWrites> noWrites;
            if (c.limitWrites) {
                noWrites.emplace();
                ASSERT_TRUE(noWrites->Ok());
            }
            try {
                if (c.erase)
                    EraseIniSection(c.file, "A");
                else
                    DeleteIniKey(c.file, "B", "z");
            } catch (const EIniFileException&) {
                raised = true;
            }
        }
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(ReadBytes(WinDir() / "x.ini"), text);
        // z is the only entry in B, so a delete that went through would have removed the section
        // too.
        EXPECT_EQ(ReadIniInt("x.ini", "B", "z", 0), 3);
    }
    // Nothing is left behind: no temp file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WinDir()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(IniTest, TheDefaultIniFileIsMadeInTheWindowsFolder) {
    EXPECT_EQ(WindowsDir(), WinDir().string() + "/");
    const std::string name = DefaultIniName();
    // More than four characters means that something stands before ".INI".
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".INI");
    EXPECT_EQ(name.find('/'), std::string::npos);
    const std::string file = DefaultIniFile();
    EXPECT_EQ(file, WinDir().string() + "/" + name);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(IniFileName(""), file);
    EXPECT_EQ(IniFileName("andet.ini"), "andet.ini");
    // Written under the empty name and read under the full path, which shows that both reach the
    // same file.
    WriteIniStr("", "S", "I", "standard");
    EXPECT_EQ(ReadIniStr(file, "S", "I", ""), "standard");
}

TEST_F(IniTest, TheWindowsFolderIsReadOnce) {
    const std::string first = WindowsDir();
    testing::ScopedEnv other("LYRO_WINDIR", (Root() / "andet").string());
    // The changed variable has no effect yet, as the folder was settled by the first call.
    EXPECT_EQ(WindowsDir(), first);
    settings_detail::ResetWindowsDirForTesting();
    EXPECT_EQ(WindowsDir(), (Root() / "andet").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(Root() / "andet"));
}

TEST_F(IniTest, ALongWindowsFolderIsNeverCut) {
    // Neither level of this folder exists yet; WindowsDir creates both. The name alone is longer
    // than the 100 characters to which values are cut, so a cut path would show.
    const auto longDir = Root() / std::string(120, 'w') / "windows";
    testing::ScopedEnv env("LYRO_WINDIR", longDir.string());
    settings_detail::ResetWindowsDirForTesting();
    EXPECT_EQ(WindowsDir(), longDir.string() + "/");
    WriteIniStr("kort.ini", "S", "I", "v");
    EXPECT_EQ(ReadBytes(longDir / "kort.ini"), "[S]\r\nI=v\r\n");
    EXPECT_EQ(ReadIniStr("kort.ini", "S", "I", ""), "v");
    EXPECT_EQ(DefaultIniFile(), longDir.string() + "/" + DefaultIniName());
}

TEST_F(IniTest, ADefaultIniFileThatCannotBeMadeHasNoName) {
    WriteBytes(Root() / "fil", "x");
    // A plain file stands where a folder is needed, so neither the Windows folder nor the default
    // file in it can be made.
    testing::ScopedEnv env("LYRO_WINDIR", (Root() / "fil" / "windows").string());
    settings_detail::ResetWindowsDirForTesting();
    EXPECT_EQ(DefaultIniFile(), "");
    EXPECT_EQ(IniFileName(""), "");
    // Without a path, a read falls back to its default while a write raises, so the loss of a
    // value does not pass unnoticed.
    EXPECT_EQ(ReadIniInt("", "S", "I", 7), 7);
    EXPECT_THROW(WriteIniInt("", "S", "I", 1), EIniFileException);
    EXPECT_EQ(ReadBytes(Root() / "fil"), "x");
}

TEST_F(IniTest, AWriteThroughALinkChangesTheFileItPointsTo) {
    std::filesystem::create_directories(Root() / "delt");
    WriteBytes(Root() / "delt" / "KVDATA.INI", "[KVPath]\r\nKVSti=C:\\a\r\n");
    std::filesystem::create_symlink(Root() / "delt" / "KVDATA.INI", WinDir() / "KVDATA.INI");
    WriteIniStr("KVDATA.INI", "KVPath", "KVSti", "C:\\b");
    // Replacing a file by renaming a new one onto the link's own name would turn the link into a
    // plain file and leave the shared file with its old value. Both checks are needed to rule that
    // out.
    EXPECT_TRUE(std::filesystem::is_symlink(WinDir() / "KVDATA.INI"));
    EXPECT_EQ(ReadBytes(Root() / "delt" / "KVDATA.INI"), "[KVPath]\r\nKVSti=C:\\b\r\n");
}

}  // namespace
}  // namespace lyro
