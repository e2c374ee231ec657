/*
 * Checks how the data, archive and system folders are found, compared, accepted and stored,
 * against real folders below Root() plus a registry and INI files. Most tests first write a source
 * such as the settings INI, KVDATA.INI or a registry value, then call one function and look at the
 * filled TGlobalRec, the registry or the texts collected in ui. Several tests build on their own
 * earlier steps: a lookup registers what it found, and that changes the next lookup. The order of
 * the calls within such a test therefore matters.
 */
#include "app/core/datapaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/testing/fixture.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"

namespace lyro::app::test {
namespace {

class DataPathsTest : public CoreTest {
  protected:
    std::string SettingsIni() const { return (ProgramDir() / "Indstillinger" / "ly.ini").string(); }
    static std::string RegPath(const char* value) {
        return ReadStrFromRegDB(0, CommonRegKey("DataPlaceringer"), value, "<none>");
    }
    // Creates the folder as well as naming it. Where a test needs a path that does not exist yet,
    // it joins the name to Root() directly instead.
    std::string Dir(const std::string& rel) const {
        fs::create_directories(Root() / rel);
        return (Root() / rel).string();
    }
};

// Each path comes from the registry first, then the old paths file, then the settings INI's
// defaults; whatever was found is registered.
TEST_F(DataPathsTest, ReadDataPathsFallsBackInOrder) {
    Write(SettingsIni(),
          "[PathSetting]\r\nKVSystem=/srv/system\r\nDefaultDataSti=/srv/default\r\n"
          "DefaultArkivSti=/srv/defarkiv\r\n");
    TGlobalRec rec;
    InitPaths(rec);
    EXPECT_EQ(rec.SystemPath, "/srv/system");
    EXPECT_EQ(rec.DataPath, "/srv/default");
    EXPECT_EQ(rec.ArchivePath, "/srv/defarkiv");
    // The year folder is the path plus the year, so "/srv/default" gives "/srv/default/2009".
    EXPECT_EQ(rec.DataYearPath, "/srv/default/2009");
    EXPECT_EQ(rec.ArchiveYearPath, "/srv/defarkiv/2009");
    EXPECT_EQ(rec.ProgramFolder, ProgramDir().string());
    EXPECT_EQ(RegPath("DataSti"), "/srv/default");
    EXPECT_EQ(RegPath("SystemSti"), "/srv/system");

    // The registry now holds the defaults, so the old paths file no longer counts ...
    WriteIniStr("KVDATA.INI", "KVPath", "KVSti", "/srv/old");
    InitPaths(rec);
    EXPECT_EQ(rec.DataPath, "/srv/default");
    // ... until the registry value is gone.
    DeleteRegDBValue(0, CommonRegKey("DataPlaceringer"), "DataSti");
    // With DataSti deleted, the lookup reaches KVDATA.INI before the INI default, which is still
    // "/srv/default". This call registers "/srv/old" in turn, so the next step has to overwrite
    // the value to see a change.
    InitPaths(rec);
    EXPECT_EQ(rec.DataPath, "/srv/old");
    WriteStrToRegDB(0, CommonRegKey("DataPlaceringer"), "DataSti", "/srv/registered");
    InitPaths(rec);
    EXPECT_EQ(rec.DataPath, "/srv/registered");
}

// An installed program folder serves every user: "~" in the settings INI is the home folder of
// the user running the program; "~" inside a path or before a name is taken as it stands.
TEST_F(DataPathsTest, ATildeInTheSettingsIniIsTheUsersHome) {
    const char* old = std::getenv("HOME");
    // Copied before setenv, since the pointer from getenv may not survive a change to the
    // environment.
    const std::string saved = old ? old : "";
    // The trailing slash is deliberate input: "/home/hanne/" and "~/LyRo09/data" must join with a
    // single slash.
    setenv("HOME", "/home/hanne/", 1);
    Write(SettingsIni(),
          "[PathSetting]\r\nKVSystem=/opt/LyRo09/~system\r\nDefaultDataSti=~/LyRo09/data\r\n"
          "DefaultArkivSti=~hanne/arkiv\r\n");
    TGlobalRec rec;
    InitPaths(rec);
    // HOME is put back before the checks. A HOME that was unset is removed again, because an empty
    // one would not be the same state.
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(rec.SystemPath, "/opt/LyRo09/~system");
    EXPECT_EQ(rec.DataPath, "/home/hanne/LyRo09/data");
    EXPECT_EQ(rec.DataYearPath, "/home/hanne/LyRo09/data/2009");
    EXPECT_EQ(rec.ArchivePath, "~hanne/arkiv");
    // The registry receives the expanded path, not the "~" form.
    EXPECT_EQ(RegPath("DataSti"), "/home/hanne/LyRo09/data");
}

TEST_F(DataPathsTest, NoArchiveNoArchiveYear) {
    TGlobalRec rec;
    InitPaths(rec);
    EXPECT_EQ(rec.ArchivePath, "");
    // An empty archive path must give an empty year path, not "/2009".
    EXPECT_EQ(rec.ArchiveYearPath, "");
    EXPECT_EQ(rec.DataPath, "");
}

TEST_F(DataPathsTest, ArePathsDifferentByTable) {
    const std::string kunder = Dir("srv/Kunder");
    const std::string other = Dir("srv/Andre");
    // The folder "x" in the fourth row is not created, so ".." has to be resolved from the text of
    // the path. The last row differs by case alone and counts as different because neither folder
    // exists, unlike the KUNDER row.
    struct Row {
        std::string a, b;
        bool differ;
    } rows[] = {
        {"", "", false},
        {"", kunder, true},
        {kunder, kunder + "/", false},
        {kunder, (Root() / "srv" / "x" / ".." / "Kunder").string(), false},
        // An existing folder typed in another case is that folder.
        {(Root() / "srv" / "KUNDER").string(), kunder, false},
        {kunder, other, true},
        // Paths that do not both exist compare component by component.
        {"C:\\Data\\Kunder", "/mnt/c/Data/Kunder", true},
        {"C:\\Data\\Kunder", "C:\\Data\\Kunder\\", false},
        {"/nowhere/a/Kunder", "/nowhere/b/Kunder", true},
        {"/nowhere/a/Kunder", "/nowhere/a/kunder", true},
    };
    // The row's paths are added to the message, as a failure in the loop would otherwise not show
    // which row it came from.
    for (const Row& r : rows)
        EXPECT_EQ(ArePathsDifferent(r.a, r.b), r.differ) << r.a << " | " << r.b;
}

// The number is a position in the text. In "\\srv\share" 5 is just before the backslash that ends
// the server name and 6 is just after it. In "\\s" 3 is also the end of the text, yet the answer
// is false.
TEST(DataPlac, UncServerPart) {
    EXPECT_TRUE(IsInUncServerPart("\\\\srv", 5));
    EXPECT_TRUE(IsInUncServerPart("\\\\srv\\share", 5));
    EXPECT_FALSE(IsInUncServerPart("\\\\srv\\share", 10));
    EXPECT_FALSE(IsInUncServerPart("\\\\srv\\share", 6));
    EXPECT_FALSE(IsInUncServerPart("\\\\s", 3));
    EXPECT_FALSE(IsInUncServerPart("/srv/data", 5));
    EXPECT_FALSE(DataPlacOkEnabled("\\\\srv", 5, "\\\\srv", "", true));
}

TEST_F(DataPathsTest, OkNeedsWritableDifferentPaths) {
    const std::string data = Dir("d/Data");
    const std::string archive = Dir("d/Arkiv");
    EXPECT_TRUE(PathsAcceptable(data, archive, true, "2009"));
    EXPECT_TRUE(PathsAcceptable(data, "", true, "2009"));
    // The same folder with a trailing slash, and on the next line in another case, still counts as
    // the same folder and is refused for both roles. An empty archive is accepted, an empty data
    // path is not.
    EXPECT_FALSE(PathsAcceptable(data, data + "/", true, "2009"));
    EXPECT_FALSE(PathsAcceptable(data, (Root() / "d" / "DATA").string(), true, "2009"));
    EXPECT_FALSE(PathsAcceptable("", archive, true, "2009"));
    // A data folder that does not exist yet counts by its nearest existing parent.
    EXPECT_TRUE(PathsAcceptable((Root() / "d" / "Ny" / "Data").string(), archive, true, "2009"));
}

TEST_F(DataPathsTest, OkRefusesNumericLastFolders) {
    const std::string data = Dir("d/Data/2009");
    EXPECT_TRUE(EndsInNumericFolder(data + "/"));
    // Digits at the end of a longer name are fine; the last folder's whole name must be numeric to
    // be refused.
    EXPECT_FALSE(EndsInNumericFolder("/d/Data2009"));
    EXPECT_FALSE(DataPlacAccept(data, ""));
    EXPECT_FALSE(DataPlacAccept(Dir("d/Other"), Dir("d/Arkiv/123")));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Datastien må ikke slutte med en mappe med et numerisk navn",
                              "Arkivstien må ikke slutte med en mappe med et numerisk navn"}));
    // NewArkiv does not exist beforehand. Accepting the pair creates the year folder under both
    // paths, including the missing parent.
    EXPECT_TRUE(DataPlacAccept(Dir("d/Good"), (Root() / "d" / "NewArkiv").string()));
    EXPECT_TRUE(fs::is_directory(Root() / "d" / "Good" / "2009"));
    EXPECT_TRUE(fs::is_directory(Root() / "d" / "NewArkiv" / "2009"));
}

// The three warnings of the year-folder check, word for word.
TEST_F(DataPathsTest, CheckYearFoldersTexts) {
    const std::string data = Dir("y/Data");
    const std::string archive = Dir("y/Arkiv");
    EXPECT_TRUE(CheckYearFolders("LY:Duderuvavo", data, archive, "2009"));

    Dir("y/Data/2009/sub");
    EXPECT_FALSE(CheckYearFolders("LY:Duderuvavo", data, archive, "2009"));
    // Each subfolder is removed before the next case, so that the earlier warning cannot hide the
    // one being tested.
    fs::remove_all(Root() / "y/Data/2009/sub");
    Dir("y/Data/2007/sub");
    EXPECT_FALSE(CheckYearFolders("LY:Duderuvavo", data, archive, "2009"));
    fs::remove_all(Root() / "y/Data/2007/sub");
    Dir("y/Arkiv/2008/sub");
    // This subfolder lies under a name that is not a year and must not raise the data warning; the
    // third text is about the archive.
    Dir("y/Data/notayear/sub");
    EXPECT_FALSE(CheckYearFolders("LY:Duderuvavo", data, archive, "2009"));

    const std::string year = data + "/2009";
    // One text per failing call, in call order. The first call, with empty folders, adds none.
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  "LY:Duderuvavo 2009 kundefiler læses i mappen " + year +
                      ".\n\r\n\r"
                      "Denne mappe må kun indeholde filer. Mappen indeholder i øjeblikket også "
                      "undermapper.\n\rKontrollér derfor indholdet af din datasti.",
                  "LY:Duderuvavo 2009 kundefiler læses i mappen " + year +
                      ".\n\r"
                      "Andre årganges kundefiler læses i tilsvarende årstalsmappper under " +
                      data +
                      ".\n\r\n\rDisse mapper må kun indeholde filer. Mappen indeholder i "
                      "øjeblikket også undermapper.\n\rKontrollér derfor indholdet af din "
                      "datasti.",
                  "Mapperne under arkivstien må kun indeholde filer.\n\rMindst en af mapperne "
                  "indeholder i øjeblikket også undermapper.\n\rKontrollér derfor indholdet af "
                  "din arkivsti.",
              }));
    for (const auto& m : ui.Messages) EXPECT_EQ(m.Type, mtWarning);
}

TEST_F(DataPathsTest, StoreRegistersTrimmedPaths) {
    TGlobalRec rec;
    // Spaces and the trailing slash both go: "  /srv/data/ " is stored as "/srv/data", so the year
    // folder gets a single slash.
    StoreDataPaths(rec, "  /srv/data/ ", "/srv/arkiv/");
    EXPECT_EQ(rec.DataPath, "/srv/data");
    EXPECT_EQ(rec.DataYearPath, "/srv/data/2009");
    EXPECT_EQ(rec.ArchiveYearPath, "/srv/arkiv/2009");
    EXPECT_EQ(RegPath("DataSti"), "/srv/data");
    EXPECT_EQ(RegPath("ArkivSti"), "/srv/arkiv");
    EXPECT_FALSE(fs::exists(WinDir() / "KVDATA.INI"));
}

// The start-up comparison: no old paths file or CheckStier off: no dialog; equal paths: no
// dialog; different paths: the dialog, and on OK the choice is written back.
TEST_F(DataPathsTest, CheckOldPathsAsksAndWritesBack) {
    const std::string cur = Dir("c/Data");
    TGlobalRec rec;
    rec.DataPath = cur;
    int dialogs = 0;
    // Starts as true so that the later check for false proves the dialog was called with that
    // value.
    bool sawArchivesDiffer = true;
    // Stands in for the user: it edits the choice through the reference, and returning true means
    // OK.
    const OldPathsDialog dialog = [&](OldPathsChoice& c, bool archivesDiffer, bool writeAccess) {
        ++dialogs;
        sawArchivesDiffer = archivesDiffer;
        EXPECT_TRUE(writeAccess);
        EXPECT_EQ(c.OldData, "/old/KUNDER");
        EXPECT_EQ(c.CurData, cur);
        c.OldData = "/old/NYT";
        c.CurData = "/new/data";
        c.AskAgain = false;
        return true;
    };
    CheckOldPaths(rec, dialog);
    EXPECT_EQ(dialogs, 0);

    WriteIniStr("KVDATA.INI", "KVPath", "KVSti", cur + "/");
    CheckOldPaths(rec, dialog);
    EXPECT_EQ(dialogs, 0);

    WriteBoolToRegDB(0, CommonRegKey("DataPlaceringer"), "CheckStier", false);
    // The paths now differ, which leaves CheckStier as the sole reason for no dialog.
    WriteIniStr("KVDATA.INI", "KVPath", "KVSti", "/old/KUNDER");
    CheckOldPaths(rec, dialog);
    EXPECT_EQ(dialogs, 0);

    WriteBoolToRegDB(0, CommonRegKey("DataPlaceringer"), "CheckStier", true);
    CheckOldPaths(rec, dialog);
    EXPECT_EQ(dialogs, 1);
    // Neither side has an archive path, and two empty paths count as equal.
    EXPECT_FALSE(sawArchivesDiffer);
    EXPECT_EQ(rec.DataPath, "/new/data");
    // The old choice goes to KVDATA.INI, the current one to the record and the registry. AskAgain
    // false turns CheckStier off; reading it with the fallback true shows that false was really
    // stored.
    EXPECT_EQ(ReadIniStr("KVDATA.INI", "KVPath", "KVSti", ""), "/old/NYT");
    EXPECT_EQ(RegPath("DataSti"), "/new/data");
    EXPECT_FALSE(ReadBoolFromRegDB(0, CommonRegKey("DataPlaceringer"), "CheckStier", true));
    EXPECT_EQ(ReadIniStr("KVDATA.INI", "KVPath", "KVReadOnly", "gone"), "gone");
}

TEST_F(DataPathsTest, NoWriteAccessToAReadOnlyOldPathsFile) {
    EXPECT_FALSE(NoWriteAccess());
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    const std::string ini = Write(WinDir() / "KVDATA.INI", "[KVPath]\r\nKVSti=/x\r\n");
    // The file must be written before this. The folder keeps its execute bit, without which the
    // file in it could not be reached.
    fs::permissions(WinDir(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(ini, fs::perms::owner_read);
    EXPECT_TRUE(NoWriteAccess());
    // Write permission is given back, since entries cannot be removed from a folder without it.
    fs::permissions(WinDir(), fs::perms::owner_all);
}

TEST(OldPathsActions, CombosByAction) {
    const OldPathsChoice initial{"/old/arkiv", "/cur/arkiv", "/old/data", "/cur/data/", true};
    const OldPathsChoice useOld = OldPathsForAction(OldPathsAction::UseOld, initial, true);
    EXPECT_EQ(useOld.CurData, "/old/data");
    EXPECT_EQ(useOld.CurArchive, "/old/arkiv");
    // Taking the current paths copies them over the old ones without the trailing slash, while
    // CurData keeps its own. With the last argument false the old path stays as it was.
    const OldPathsChoice useCur = OldPathsForAction(OldPathsAction::UseCurrent, initial, true);
    EXPECT_EQ(useCur.OldData, "/cur/data");
    EXPECT_EQ(useCur.CurData, "/cur/data/");
    EXPECT_EQ(OldPathsForAction(OldPathsAction::UseCurrent, initial, false).OldData, "/old/data");
    EXPECT_EQ(OldPathsForAction(OldPathsAction::Edit, initial, true).OldData, "/old/data");
}

TEST_F(DataPathsTest, FolderChooser) {
    const std::string existing = Dir("f/a");
    // Neither "b" nor "c" exists, so the search climbs to the nearest existing parent.
    EXPECT_EQ(DirDlgStartFolder(existing + "/b/c"), existing);
    EXPECT_EQ(DirDlgStartFolder(""), "/");
    EXPECT_EQ(BrowseStartFolder(existing), existing);
    EXPECT_EQ(BrowseStartFolder("/no/such/folder"), (Root() / "home").string());
    Dir("home/Documents");
    EXPECT_EQ(BrowseStartFolder(""), (Root() / "home" / "Documents").string());

    std::string made;
    EXPECT_TRUE(DirDlgCreateFolder(existing, "x/y", made));
    EXPECT_TRUE(fs::is_directory(existing + "/x/y"));
    // "x" was made as the parent of "x/y" above, so creating it again fails with a message.
    EXPECT_FALSE(DirDlgCreateFolder(existing, "x", made));
    EXPECT_EQ(ui.Texts().back(), "Kan ikke oprette bibliotek:\n\r    " + existing + "/x");

    // One answer for each delete below. Cancel keeps the folder, so the second call still has
    // something to delete; the third is confirmed but fails because "x" is still inside.
    ui.Script({mrCancel, mrOk, mrOk});
    EXPECT_FALSE(DirDlgDeleteFolder(existing + "/x/y"));
    EXPECT_TRUE(DirDlgDeleteFolder(existing + "/x/y"));
    EXPECT_FALSE(DirDlgDeleteFolder(existing));
    EXPECT_EQ(ui.Texts().back(), "Kan ikke slette bibliotek:\n\r\n\r" + existing);
}

}  // namespace
}  // namespace lyro::app::test
