/*
 * Checks the calls that read and write one setting in two places, the registry and an INI file. A
 * read asks the registry first, then the INI file, then falls back on the default; a write does
 * the registry first and then the INI file. Two flags, shown and ok, are passed through a series
 * of writes and carry INI failures from one call to the next. The tests tell what was touched from
 * outside the code: OpenWatch reports file opens, the inode shows a replaced file, and notifier_
 * collects the warnings.
 */
#include "store/settings/regini.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

using testing::RecordingNotifier;
using testing::SettingsTest;

// Reports the names of the files opened in a folder, once per open (closes are watched too, so
// that the system does not merge two opens of one file into one report).
class OpenWatch {
  public:
    // Non-blocking, because Opened reads until nothing is left and would otherwise hang on the
    // empty queue.
    explicit OpenWatch(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Ok() const { return fd_ >= 0; }
    // The names opened since the last call.
    std::vector<std::string> Opened() {
        std::vector<std::string> names;
        // The bytes are read in place as inotify_event records, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        // One read may return several records, but never part of one. On an empty queue it gives
        // -1, which ends the loop; a descriptor of -1 does the same.
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                // An event for the folder itself has no name (len is 0), and closes are dropped
                // here.
                if (ev->len > 0 && (ev->mask & IN_OPEN) != 0) names.emplace_back(ev->name);
                // The name field has a length of its own in each record, padding included, so the
                // next record starts len bytes after the header.
                p += sizeof(inotify_event) + ev->len;
            }
        }
        return names;
    }

  private:
    int fd_;
};

class RegIniTest : public SettingsTest {
  protected:
    std::string Ini() const { return (WinDir() / "KVDATA.INI").string(); }
    // A file replaced by another one gets a different inode, while one left alone or written in
    // place keeps it. 0 stands for a file that stat cannot find.
    ino_t Inode(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    RecordingNotifier notifier_;
    // Declared after notifier_, so it is destroyed first and never outlives the object it points
    // to.
    ScopedNotifier scoped_{&notifier_};
};

TEST_F(RegIniTest, ScopesBuildTheirKeyPaths) {
    // Scopes 0 and 1 ignore the program name given, here X; scopes 2 and 3 put it in the path, 3
    // with "Fælles indstillinger" after it.
    EXPECT_EQ(ScopeRegKey(0, "X", "DataPlaceringer"),
              "Software\\Tavlund Informatik\\Fælles indstillinger\\DataPlaceringer");
    EXPECT_EQ(ScopeRegKey(1, "X", "Multiuser"),
              "Software\\Tavlund Informatik\\LY:Duderuvavo 2009\\Multiuser");
    EXPECT_EQ(ScopeRegKey(2, "X", "Print"), "Software\\Tavlund Informatik\\X\\Print");
    EXPECT_EQ(ScopeRegKey(3, "X", "Print"),
              "Software\\Tavlund Informatik\\X Fælles indstillinger\\Print");
    EXPECT_EQ(ScopeRegKey(4, "X", "Print"), "");
    EXPECT_EQ(RegDBAppKey("Generel"), ScopeRegKey(1, "", "Generel"));
    EXPECT_EQ(CommonRegKey("K"), ScopeRegKey(0, "", "K"));
    EXPECT_EQ(AppRegKey("X", "K"), ScopeRegKey(2, "X", "K"));
    EXPECT_EQ(AppCommonRegKey("X", "K"), ScopeRegKey(3, "X", "K"));

    WriteStrToRegDB(0, "Software\\Tavlund Informatik\\X\\Print", "P", "to");
    WriteStrToRegDB(0, "Software\\Tavlund Informatik\\X Fælles indstillinger\\Print", "P", "tre");
    // The same program, key and value name give two separate entries, one for each scope. The
    // second read also changes the case of all three names and still finds its entry.
    EXPECT_EQ(ReadRegIniStr(0, "X", 2, "Print", "P", "", "", "", false, "d"), "to");
    EXPECT_EQ(ReadRegIniStr(0, "x", 3, "PRINT", "p", "", "", "", false, "d"), "tre");
}

TEST_F(RegIniTest, ReadingPrefersTheRegistryThenTheIniFileThenTheDefault) {
    WriteBytes(Ini(),
               "[KVPath]\r\nKVSti=C:\\ini\r\n[Multiuser]\r\nCheckLock=0\r\n"
               "[KundeListe]\r\nValgt=$10\r\n");
    // Only the INI file has them.
    EXPECT_EQ(
        ReadRegIniStr(0, "", 0, "DataPlaceringer", "DataSti", Ini(), "KVPath", "KVSti", false, ""),
        "C:\\ini");
    EXPECT_FALSE(ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", Ini(), "Multiuser", "CheckLock",
                                false, true));
    // Registry and INI names are given apart, as they may differ: SortKey there is Valgt here. The
    // $ marks a hexadecimal number, so $10 reads as 16.
    EXPECT_EQ(
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
        16);
    // An INI name, section or key left empty: the default.
    EXPECT_TRUE(
        ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", Ini(), "", "CheckLock", false, true));
    EXPECT_TRUE(ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", "", "Multiuser", "CheckLock",
                               false, true));
    // The registry wins over the INI file.
    WriteStrToRegDB(0, CommonRegKey("DataPlaceringer"), "DataSti", "C:\\reg");
    WriteBoolToRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", true);
    WriteIntToRegDB(0, RegDBAppKey("kundeliste"), "sortkey", 104);
    EXPECT_EQ(
        ReadRegIniStr(0, "", 0, "DataPlaceringer", "DataSti", Ini(), "KVPath", "KVSti", false, ""),
        "C:\\reg");
    EXPECT_TRUE(ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", Ini(), "Multiuser", "CheckLock",
                               false, false));
    EXPECT_EQ(
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
        104);
    // Neither: the default.
    EXPECT_EQ(ReadRegIniStr(0, "", 1, "DefaultAdresse", "PostBy", Ini(), "DefaultAdresse", "Postby",
                            false, "Århus C"),
              "Århus C");
}

TEST_F(RegIniTest, AValueInTheRegistryIsReadWithoutOpeningTheIniFile) {
    WriteBytes(Ini(),
               "[Multiuser]\r\nCheckLock=0\r\n[KundeListe]\r\nValgt=101\r\n"
               "[DefaultAdresse]\r\nPostby=Odense\r\n");
    OpenWatch watch(WinDir().string());
    // Without this check a watch that could not start would report nothing, and the last line of
    // the test would pass for the wrong reason.
    ASSERT_TRUE(watch.Ok());
    // The INI file is opened when the registry has no value (so the watch sees opens) ...
    EXPECT_EQ(
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
        101);
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{"KVDATA.INI"});
    // ... and left alone for every type when the registry has one.
    WriteBoolToRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", true);
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 104);
    WriteStrToRegDB(0, RegDBAppKey("DefaultAdresse"), "PostBy", "Århus C");
    // Drops what the registry writes may have caused, so that the check at the end covers the
    // three reads alone.
    watch.Opened();
    EXPECT_TRUE(ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", Ini(), "Multiuser", "CheckLock",
                               false, false));
    EXPECT_EQ(
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
        104);
    EXPECT_EQ(ReadRegIniStr(0, "", 1, "DefaultAdresse", "PostBy", Ini(), "DefaultAdresse", "Postby",
                            false, "8000"),
              "Århus C");
    EXPECT_TRUE(watch.Opened().empty());
}

// A read of any type opens the registry once, whether it holds the value or not.
TEST_F(RegIniTest, EachReadOpensTheRegistryOnce) {
    WriteBytes(Ini(), "[KundeListe]\r\nValgt=101\r\n");
    // The key Andet exists but has no SortKey, while Mangler does not exist at all; both ways of
    // missing a value are read below.
    WriteStrToRegDB(0, RegDBAppKey("Andet"), "Navn", "x");
    WriteBoolToRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", true);
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 104);
    WriteStrToRegDB(0, RegDBAppKey("DefaultAdresse"), "PostBy", "Århus C");
    OpenWatch watch(RegistryDir().string());
    ASSERT_TRUE(watch.Ok());
    // The whole list is compared, so a second open or an open of some other file in the folder
    // fails too. Each call of Opened empties the queue, so each check covers only the read just
    // before it.
    const std::vector<std::string> once = {"HKEY_CURRENT_USER.reg"};
    EXPECT_TRUE(ReadRegIniBool(0, "", 1, "Multiuser", "CheckLock", Ini(), "Multiuser", "CheckLock",
                               false, false));
    EXPECT_EQ(watch.Opened(), once);
    EXPECT_EQ(
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
        104);
    EXPECT_EQ(watch.Opened(), once);
    EXPECT_EQ(ReadRegIniStr(0, "", 1, "DefaultAdresse", "PostBy", Ini(), "DefaultAdresse", "Postby",
                            false, "8000"),
              "Århus C");
    EXPECT_EQ(watch.Opened(), once);
    // Missing there: the INI file's entry, or the default, after one read of the registry.
    EXPECT_EQ(ReadRegIniInt(0, "", 1, "Andet", "SortKey", Ini(), "KundeListe", "Valgt", false, 102),
              101);
    EXPECT_EQ(watch.Opened(), once);
    EXPECT_EQ(
        ReadRegIniStr(0, "", 1, "Mangler", "PostBy", Ini(), "Mangler", "Postby", false, "8000"),
        "8000");
    EXPECT_EQ(watch.Opened(), once);
    // So does a read of the registry alone.
    EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", false));
    EXPECT_EQ(watch.Opened(), once);
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 102), 104);
    EXPECT_EQ(watch.Opened(), once);
    EXPECT_EQ(ReadStrFromRegDB(0, RegDBAppKey("Mangler"), "PostBy", "8000"), "8000");
    EXPECT_EQ(watch.Opened(), once);
}

TEST_F(RegIniTest, ReadingWithDeleteIniRemovesTheEntryWhicheverSourceGaveIt) {
    WriteBytes(Ini(), "[KVPath]\r\nKVSti=C:\\ini\r\nKVArkivSti=C:\\arkiv\r\n[Andet]\r\nx=1\r\n");
    WriteStrToRegDB(0, CommonRegKey("DataPlaceringer"), "DataSti", "C:\\reg");
    // The true before the default asks for the INI entry to be removed. The registry answers here,
    // and KVSti still goes, while the other entry of its section stays.
    EXPECT_EQ(
        ReadRegIniStr(0, "", 0, "DataPlaceringer", "DataSti", Ini(), "KVPath", "KVSti", true, ""),
        "C:\\reg");
    EXPECT_EQ(ReadBytes(Ini()), "[KVPath]\r\nKVArkivSti=C:\\arkiv\r\n[Andet]\r\nx=1\r\n");
    // The registry has no ArkivSti, so the value must be read from the INI file before the entry
    // is removed.
    EXPECT_EQ(ReadRegIniStr(0, "", 0, "DataPlaceringer", "ArkivSti", Ini(), "KVPath", "KVArkivSti",
                            true, ""),
              "C:\\arkiv");
    EXPECT_EQ(ReadBytes(Ini()), "[Andet]\r\nx=1\r\n");  // its last entry: the section goes
}

TEST_F(RegIniTest, WritingGoesToTheRegistryAndToTheIniFileOnlyWhenItDiffers) {
    WriteBytes(Ini(), "[Multiuser]\r\nCheckLock=1\r\n");
    const ino_t before = Inode(Ini());
    // Both flags are passed by reference. Successful writes leave them as they are, as the end of
    // the test shows.
    bool shown = false, ok = true;
    WriteRegIniBool(true, 0, "", 1, "Multiuser", "CheckLock", false, Ini(), "Multiuser",
                    "CheckLock", true, shown, ok);
    EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", false));
    EXPECT_EQ(Inode(Ini()), before);  // equal: the INI file is not rewritten
    WriteRegIniBool(true, 0, "", 1, "Multiuser", "CheckLock", false, Ini(), "Multiuser",
                    "CheckLock", false, shown, ok);
    EXPECT_NE(Inode(Ini()), before);
    EXPECT_EQ(ReadBytes(Ini()), "[Multiuser]\r\nCheckLock=0\r\n");
    EXPECT_FALSE(ReadBoolFromRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", true));

    // The leading flag turns the registry step on; the flag before the file name, when true, turns
    // the INI step off. This call and the next use one step each.
    WriteRegIniInt(true, 0, "", 1, "Kundeliste", "SortKey", true, Ini(), "KundeListe", "Valgt", 104,
                   shown, ok);  // registry only
    WriteRegIniStr(false, 0, "", 0, "DataPlaceringer", "DataSti", false, Ini(), "KVPath", "KVSti",
                   "C:\\Data", shown, ok);  // INI only
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 0), 104);
    EXPECT_FALSE(RegDBValueExists(0, CommonRegKey("DataPlaceringer"), "DataSti"));
    EXPECT_EQ(ReadBytes(Ini()), "[Multiuser]\r\nCheckLock=0\r\n\r\n[KVPath]\r\nKVSti=C:\\Data\r\n");
    EXPECT_FALSE(shown);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(notifier_.texts.empty());
}

// An INI section or key left empty skips the INI step of a write (it would put a stray "[]"
// or "=value" line into the file); the registry is still written.
TEST_F(RegIniTest, EmptySectionOrKeySkipsIni) {
    const std::string text = "[Multiuser]\r\nCheckLock=0\r\n";
    // A file that does not exist, to show that a skipped INI step does not create one either.
    const std::string fresh = (WinDir() / "NY.INI").string();
    struct Case {
        const char* section;
        const char* ident;
    };
    const Case cases[] = {{"", "CheckLock"}, {"Multiuser", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.section << "] " << c.ident);
        // Three cases with two files make six rounds. Each starts with the same INI text and no
        // NY.INI.
        for (const std::string& ini : {Ini(), fresh}) {
            WriteBytes(Ini(), text);
            std::filesystem::remove(fresh);
            bool shown = false, ok = true;
            WriteRegIniBool(true, 0, "", 1, "Multiuser", "B", false, ini, c.section, c.ident, true,
                            shown, ok);
            WriteRegIniInt(true, 0, "", 1, "Multiuser", "I", false, ini, c.section, c.ident, 7,
                           shown, ok);
            WriteRegIniStr(true, 0, "", 1, "Multiuser", "S", false, ini, c.section, c.ident, "v",
                           shown, ok);
            EXPECT_EQ(ReadBytes(Ini()), text);
            EXPECT_FALSE(std::filesystem::exists(fresh));
            EXPECT_TRUE(ok);
            EXPECT_FALSE(shown);
            EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Multiuser"), "B", false));
            EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Multiuser"), "I", 0), 7);
            EXPECT_EQ(ReadStrFromRegDB(0, RegDBAppKey("Multiuser"), "S", ""), "v");
            // Removes the values, so that the next round cannot pass on what this one wrote.
            DeleteRegDBKey(0, RegDBAppKey("Multiuser"));
        }
    }
    EXPECT_TRUE(notifier_.texts.empty());
}

TEST_F(RegIniTest, AFailingIniWriteWarnsOncePerSeriesAndClearsOk) {
    const std::string ini = (Root() / "ingen mappe" / "KVDATA.INI").string();
    bool shown = false, ok = true;
    WriteRegIniBool(true, 0, "", 1, "Multiuser", "CheckLock", false, ini, "Multiuser", "CheckLock",
                    true, shown, ok);
    // The first failure sets shown, so this second one adds no warning; that is why a series
    // shares the two flags.
    WriteRegIniStr(true, 0, "", 0, "DataPlaceringer", "DataSti", false, ini, "KVPath", "KVSti",
                   "C:\\Data", shown, ok);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ok);
    ASSERT_EQ(notifier_.texts.size(), 1u);
    EXPECT_EQ(notifier_.kinds[0], NoticeKind::Warning);
    // The text names the first failing field, CheckLock. A truth value is shown as a number, -1
    // for true, and an entry that cannot be found counts as 0 in the Fra line.
    EXPECT_EQ(notifier_.texts[0],
              "Programmet har forsøgt at ændre\r\n\r\nFeltet: CheckLock\r\nI section: Multiuser\r\n"
              "I filen: " +
                  ini +
                  "\r\nFra: 0\r\nTil: -1\r\n\r\n"
                  "Pga. manglende adgang til filen kunne ændringen ikke gennemføres.\r\n"
                  "Ændringen bør foretages af en bruger med administrator-rettigheder.\r\n");
    // The registry got both values all the same.
    EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Multiuser"), "CheckLock", false));
    EXPECT_EQ(ReadStrFromRegDB(0, CommonRegKey("DataPlaceringer"), "DataSti", ""), "C:\\Data");

    // A new series warns again; integers appear in decimal.
    shown = false;
    ok = true;
    WriteRegIniInt(false, 0, "", 1, "VersionKontrol", "Schedule", false, ini, "VersionKontrol",
                   "Schedule", 7, shown, ok);
    ASSERT_EQ(notifier_.texts.size(), 2u);
    EXPECT_NE(notifier_.texts[1].find("Fra: 0\r\nTil: 7\r\n"), std::string::npos);
    EXPECT_FALSE(ok);
    // With nothing installed the warning goes nowhere, and Ok still tells.
    ScopedNotifier none(nullptr);
    ok = true;
    WriteRegIniInt(false, 0, "", 1, "VersionKontrol", "Schedule", false, ini, "VersionKontrol",
                   "Schedule", 8, shown, ok);
    EXPECT_FALSE(ok);
}

TEST_F(RegIniTest, ARegistryFailureRaisesAndLeavesTheIniFileUntouched) {
    const std::string text = "[KVPath]\r\nKVSti=C:\\gammel\r\n";
    WriteBytes(Ini(), text);
    std::filesystem::create_directories(RegistryDir().parent_path());
    // A plain file where the registry folder should be makes the registry write fail.
    WriteBytes(RegistryDir(), "not a folder");
    bool shown = false, ok = true;
    try {
        WriteRegIniStr(true, 0, "", 0, "DataPlaceringer", "DataSti", false, Ini(), "KVPath",
                       "KVSti", "C:\\ny", shown, ok);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message().rfind("SysRegi.", 0), 0u) << e.Message();
    }
    // The registry is written first, and its exception ends the call before the INI step. The
    // other order would leave the two with different values after a failure. shown and ok stay as
    // they were, since they tell of INI failures only.
    EXPECT_EQ(ReadBytes(Ini()), text);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace lyro
