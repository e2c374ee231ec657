/*
 * Finds, checks and stores the folders for customer data, archive and system files. InitPaths
 * fills a TGlobalRec through ReadDataPaths, which falls back from stored values to defaults in the
 * settings INI and writes the outcome to the registry store. For paths entered by the user,
 * DataPlacOkEnabled judges the text as it stands, DataPlacAccept checks the folder contents and
 * creates the year folders, and StoreDataPaths updates the record and the same registry values.
 * CheckOldPaths compares the record with an older INI file and lets a dialog settle differences.
 * The remaining functions pick start folders for browsing and create or delete folders.
 */
#include "app/core/datapaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/core/constants.h"
#include "app/core/messages.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPathSection = "PathSetting";
constexpr const char* kRegPathKey = "DataPlaceringer";
constexpr const char* kOldSection = "KVPath";

// One name shared by the whole program. Being a local static it is built at first use, so it is
// ready even when called during static initialisation. A name set through SetSystemPathKey must be
// in place before ReadDataPaths runs, which uses it as the INI key of the system path.
std::string& SystemKeyName() {
    static std::string name = "KVSystem";
    return name;
}

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// The error code overload turns a folder that cannot be examined into false instead of an
// exception.
bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(ResolvePath(path), ec);
}

// Whether some direct subfolder of dir (all of them, or those with all-digit names) holds a
// subfolder of its own.
bool HoldsSubfolder(const std::string& dir) {
    std::error_code ec;
    // A missing or unreadable folder ends the loop through ec and counts as holding no subfolder,
    // so a year folder that does not exist yet passes CheckYearFolders.
    for (fs::directory_iterator it(ResolvePath(dir), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) return true;
    return false;
}

// Looks two levels down, and only through folders with all-digit names: under dir, "2020/x" is
// found when x is a folder, while "backup/x" is passed over.
bool DigitFolderHoldsSubfolder(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(ResolvePath(dir), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && IsDigits(it->path().filename().string()) &&
            HoldsSubfolder(it->path().string()))
            return true;
    return false;
}

// The part after the last separator, and the part before it.
std::string LastComponent(const std::string& path) {
    // A path ending in a separator gives an empty component, so callers drop the trailing
    // separator first.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Both "data" and "/data" give an empty parent.
std::string ParentPart(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string OldPathsIni() {
    return kOldPathsIni;
}

void Warn(const std::string& text) {
    MessageDlg(text, TMsgDlgType::mtWarning, mbOK);
}

// A path of the settings INI that starts with "~" is under the home folder of the user running
// the program: one installed program folder serves every user.
std::string UnderHome(const std::string& path) {
    // Only a lone "~" or one followed by a separator is expanded. With HOME as "/home/u", "~/data"
    // becomes "/home/u/data", while "~x/data" is left as it is.
    if (path.empty() || path[0] != '~' || (path.size() > 1 && !IsSep(path[1]))) return path;
    const char* home = std::getenv("HOME");
    // Without a home folder the path keeps its "~".
    if (!home || !*home) return path;
    return DropBackSlash(home) + path.substr(1);
}

}  // namespace

void SetSystemPathKey(const std::string& name) {
    SystemKeyName() = name;
}
const std::string& SystemPathKey() {
    return SystemKeyName();
}

std::string YearFolderOf(const std::string& path, const std::string& year) {
    // An empty path stays empty; otherwise an archive that is not set would turn into a folder
    // named by the year alone.
    if (path.empty()) return {};
    return AddBackSlash(path) + year;
}

// The system path comes from the settings INI at each call. Data and archive are looked up through
// ReadRegIniStr first, and the INI default counts only when that gives nothing. Each outcome is
// written to the registry key, even when it is empty.
void ReadDataPaths(const std::string& year, std::string& data, std::string& archive,
                   const std::string& iniName, const std::string& settingsFolder,
                   std::string& programFolderOut, std::string& system, std::string& archiveYear,
                   std::string& dataYear) {
    programFolderOut = DropBackSlash(ProgramFolder());
    const std::string settingsIni = ResolvePath(JoinPath(settingsFolder, iniName));
    const std::string regKey = CommonRegKey(kRegPathKey);

    system = UnderHome(ReadIniStr(settingsIni, kPathSection, SystemPathKey(), ""));
    WriteStrToRegDB(0, regKey, "SystemSti", system);

    data = ReadRegIniStr(0, "", 0, kRegPathKey, "DataSti", OldPathsIni(), kOldSection, "KVSti",
                         false, "");
    // "~" is expanded only for the INI default; a value found by the lookup above is used as it
    // is.
    if (data.empty()) data = UnderHome(ReadIniStr(settingsIni, kPathSection, "DefaultDataSti", ""));
    WriteStrToRegDB(0, regKey, "DataSti", data);

    archive = ReadRegIniStr(0, "", 0, kRegPathKey, "ArkivSti", OldPathsIni(), kOldSection,
                            "KVArkivSti", false, "");
    if (archive.empty())
        archive = UnderHome(ReadIniStr(settingsIni, kPathSection, "DefaultArkivSti", ""));
    WriteStrToRegDB(0, regKey, "ArkivSti", archive);

    // An empty data path still gets the year (as the family's programs have it); the
    // commands that need the data path test the data path itself.
    dataYear = AddBackSlash(data) + year;
    // Unlike the data path, an empty archive path gets no year, so an empty ArchiveYearPath still
    // shows that there is no archive.
    archiveYear = YearFolderOf(archive, year);
}

void InitPaths(TGlobalRec& rec) {
    ReadDataPaths(kIncomeYearText, rec.DataPath, rec.ArchivePath, kSettingsIni,
                  ProgramFolder() + kSettingsFolder, rec.ProgramFolder, rec.SystemPath,
                  rec.ArchiveYearPath, rec.DataYearPath);
}

std::string NormalizedPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(ResolvePath(path)), ec);
    // Follows links in the part of the path that exists and tidies the rest as text, so the path
    // need not exist yet. If that fails, the whole path is tidied as text alone.
    fs::path canon = fs::weakly_canonical(p, ec);
    if (ec) canon = p.lexically_normal();
    // Trailing slashes are dropped so that two spellings of one folder compare equal; the size
    // test below keeps the root "/".
    std::string out = canon.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Empty paths differ when their texts do; two existing folders differ when their normalised
// forms do; otherwise the paths are compared from their last component backwards, so that a
// path that exists on one machine only still matches its twin.
bool ArePathsDifferent(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return first != second;
    const std::string na = NormalizedPath(first);
    const std::string nb = NormalizedPath(second);
    // The normalised forms decide only when both folders exist here, because links can be followed
    // only on the machine that has them.
    if (FolderExists(na) && FolderExists(nb)) return na != nb;
    const std::string a = DropBackSlash(first);
    const std::string b = DropBackSlash(second);
    if (LastComponent(a) != LastComponent(b)) return true;
    const std::string pa = ParentPart(a);
    const std::string pb = ParentPart(b);
    // A non-empty path is longer than its parent, so each round shortens both and the recursion
    // ends. For "/mnt/data" against "data" the last components match, then "/mnt" meets an empty
    // parent and the paths differ.
    if (pa == a || pb == b) return pa != pb;
    return ArePathsDifferent(pa, pb);
}

// Tells whether the caret is still within the server name of a text starting with two separators.
// In "\\srv\x" the next separator has index 5, so sepPos is 4 and carets 3 to 5 give true; caret
// 6, just past that separator, gives false.
bool IsInUncServerPart(const std::string& text, int caretPos) {
    if (text.size() <= 3 || !IsSep(text[0]) || !IsSep(text[1]) || caretPos <= 2) return false;
    // The 1-based position of the next separator within the text after the leading two; a
    // server name not yet ended by one reaches past the text.
    const std::size_t next = text.find_first_of("\\/", 2);
    const long long sepPos = next == std::string::npos ? static_cast<long long>(text.size()) - 1
                                                       : static_cast<long long>(next) - 1;
    return caretPos - 2 < sepPos;
}

// The data path is required and the archive path optional. checkArchive only governs the test for
// creating the year folder; the two paths must differ in either case.
bool PathsAcceptable(const std::string& dataPath, const std::string& archivePath, bool checkArchive,
                     const std::string& yearSub) {
    const std::string data = TrimDirName(dataPath);
    const std::string archive = TrimDirName(archivePath);
    if (data.empty() || !CanCreateSubDir(ResolvePath(data), yearSub)) return false;
    if (checkArchive && !archive.empty() && !CanCreateSubDir(ResolvePath(archive), yearSub))
        return false;
    // Normalised forms are compared, so one folder written in two ways is still seen as the same.
    return archive.empty() || NormalizedPath(data) != NormalizedPath(archive);
}

bool DataPlacOkEnabled(const std::string& text, int caretPos, const std::string& data,
                       const std::string& archive, bool checkArchive) {
    // Answers before PathsAcceptable probes the file system, so a server name still being typed is
    // not looked up.
    if (IsInUncServerPart(text, caretPos)) return false;
    return PathsAcceptable(data, archive, checkArchive, kIncomeYearText);
}

// Year folders lie directly under the data and archive paths and are recognised by their all-digit
// names, so a path that itself ends in such a name would be mistaken for one.
bool EndsInNumericFolder(const std::string& path) {
    return IsDigits(LastComponent(TrimDirName(path)));
}

// Stops at the first problem, so at most one warning is shown. The folder of the given year is
// tested before the other digit folders, which lets its warning name that folder exactly.
bool CheckYearFolders(const std::string& product, const std::string& data,
                      const std::string& archive, const std::string& year) {
    const std::string yearFolder = AddBackSlash(data) + year;
    const std::string head =
        product + " " + year + " kundefiler læses i mappen " + yearFolder + ".";
    if (HoldsSubfolder(yearFolder)) {
        Warn(
            head + "\n\r\n\r" +
            "Denne mappe må kun indeholde filer. Mappen indeholder i øjeblikket også undermapper." +
            "\n\r" + "Kontrollér derfor indholdet af din datasti.");
        return false;
    }
    if (DigitFolderHoldsSubfolder(data)) {
        Warn(head + "\n\r" + "Andre årganges kundefiler læses i tilsvarende årstalsmappper under " +
             data + "." + "\n\r\n\r" +
             "Disse mapper må kun indeholde filer. Mappen indeholder i øjeblikket også "
             "undermapper." +
             "\n\r" + "Kontrollér derfor indholdet af din datasti.");
        return false;
    }
    if (!archive.empty() && DigitFolderHoldsSubfolder(archive)) {
        Warn(
            "Mapperne under arkivstien må kun indeholde filer.\n\rMindst en af mapperne indeholder "
            "i øjeblikket også undermapper.\n\rKontrollér derfor indholdet af din arkivsti.");
        return false;
    }
    return true;
}

// The checks only read the disk, and the year folders are made after all of them have passed, so a
// refused path leaves no new folders behind.
bool DataPlacAccept(const std::string& dataPath, const std::string& archivePath) {
    const std::string data = TrimDirName(dataPath);
    const std::string archive = TrimDirName(archivePath);
    if (EndsInNumericFolder(data)) {
        MessageDlg("Datastien må ikke slutte med en mappe med et numerisk navn",
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (!archive.empty() && EndsInNumericFolder(archive)) {
        MessageDlg("Arkivstien må ikke slutte med en mappe med et numerisk navn",
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    // An empty archive is handed on as empty rather than resolved, because CheckYearFolders takes
    // empty as the sign to skip the archive.
    if (!CheckYearFolders(kProductName, ResolvePath(data),
                          archive.empty() ? "" : ResolvePath(archive), kIncomeYearText))
        return false;
    std::error_code ec;
    fs::create_directories(ResolvePath(JoinPath(data, kIncomeYearText)), ec);
    if (!archive.empty())
        fs::create_directories(ResolvePath(JoinPath(archive, kIncomeYearText)), ec);
    return true;
}

// The year paths are derived from the trimmed texts just stored, so they must be set after
// DataPath and ArchivePath. The registry names are the ones ReadDataPaths looks up.
void StoreDataPaths(TGlobalRec& rec, const std::string& dataText, const std::string& archiveText) {
    rec.DataPath = TrimDirName(dataText);
    rec.ArchivePath = TrimDirName(archiveText);
    rec.DataYearPath = AddBackSlash(rec.DataPath) + kIncomeYearText;
    rec.ArchiveYearPath = YearFolderOf(rec.ArchivePath, kIncomeYearText);
    const std::string key = CommonRegKey(kRegPathKey);
    WriteStrToRegDB(0, key, "DataSti", rec.DataPath);
    WriteStrToRegDB(0, key, "ArkivSti", rec.ArchivePath);
}

// Tests access by writing a key to the old INI file and deleting it again; an exception from
// either step means no access. True is the negative answer, which callers must turn round.
bool NoWriteAccess() {
    try {
        const std::string ini = OldPathsIni();
        WriteIniBool(ini, kOldSection, "KVReadOnly", false);
        DeleteIniKey(ini, kOldSection, "KVReadOnly");
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// Blank text gives an empty path instead of passing through NormalizedPath, so "no path" survives
// the conversion.
std::string ConvertToOld(const std::string& path) {
    if (TrimBoth(path).empty()) return {};
    return NormalizedPath(TrimBoth(path));
}

void CheckOldPaths(TGlobalRec& rec, const OldPathsDialog& dialog) {
    const std::string ini = ResolvePath(WindowsDir() + OldPathsIni());
    // An old settings file that cannot be seen is passed over as a missing one: it only offers
    // old paths to take over, and nothing is written.
    if (!ExistFile(ini)) return;
    const std::string regKey = CommonRegKey(kRegPathKey);
    // A missing "CheckStier" counts as true, so the question is asked until an answer in the
    // dialog turns it off.
    if (!ReadBoolFromRegDB(0, regKey, "CheckStier", true)) return;

    OldPathsChoice choice;
    choice.OldArchive = ReadIniStr(OldPathsIni(), kOldSection, "KVArkivSti", "");
    choice.OldData = ReadIniStr(OldPathsIni(), kOldSection, "KVSti", "");
    choice.CurArchive = rec.ArchivePath;
    choice.CurData = rec.DataPath;
    // Both results are taken before the dialog can change choice, and they decide what is stored
    // afterwards: a path that agreed at this point is not written, whatever the dialog returns.
    const bool archiveDiffers = ArePathsDifferent(choice.OldArchive, choice.CurArchive);
    const bool dataDiffers = ArePathsDifferent(choice.OldData, choice.CurData);
    if (!archiveDiffers && !dataDiffers) return;

    // The access test writes to the old file, so it waits until there is a difference to ask
    // about.
    const bool writeAccess = !NoWriteAccess();
    // Without a dialog, or when it is declined, neither the paths nor the "CheckStier" setting
    // change.
    if (!dialog || !dialog(choice, archiveDiffers, writeAccess)) return;

    WriteBoolToRegDB(0, regKey, "CheckStier", choice.AskAgain);
    if (writeAccess) {
        try {
            if (archiveDiffers)
                WriteIniStr(OldPathsIni(), kOldSection, "KVArkivSti", choice.OldArchive);
            if (dataDiffers) WriteIniStr(OldPathsIni(), kOldSection, "KVSti", choice.OldData);
        } catch (const std::exception&) {
            // The access test passed a moment ago; a file that turned read-only since keeps
            // its old values, as it would have without access.
        }
    }
    // The registry and the record take the current paths whether or not the old file could be
    // written.
    if (archiveDiffers) {
        WriteStrToRegDB(0, regKey, "ArkivSti", choice.CurArchive);
        rec.ArchivePath = choice.CurArchive;
    }
    if (dataDiffers) {
        WriteStrToRegDB(0, regKey, "DataSti", choice.CurData);
        rec.DataPath = choice.CurData;
    }
}

// Computes what the dialog should show and writes nothing. Values are read from initial and set in
// a copy, so Nothing and Edit return the choice unchanged. UseOld copies the old paths as they
// are; UseCurrent normalises the current ones and has no effect without write access.
OldPathsChoice OldPathsForAction(OldPathsAction action, const OldPathsChoice& initial,
                                 bool writeAccess) {
    OldPathsChoice c = initial;
    switch (action) {
        case OldPathsAction::Nothing:
        case OldPathsAction::Edit:
            break;
        case OldPathsAction::UseOld:
            c.CurData = initial.OldData;
            c.CurArchive = initial.OldArchive;
            break;
        case OldPathsAction::UseCurrent:
            if (writeAccess) {
                c.OldData = ConvertToOld(initial.CurData);
                c.OldArchive = ConvertToOld(initial.CurArchive);
            }
            break;
    }
    return c;
}

// Tries XDG_DOCUMENTS_DIR, then "Documents" under the home folder, then the home folder itself.
// Without HOME, "/" stands in for it.
std::string DocumentsFolder() {
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs && FolderExists(docs))
        return docs;
    const char* home = std::getenv("HOME");
    const std::string base = (home && *home) ? home : "/";
    const std::string documents = JoinPath(base, "Documents");
    return FolderExists(documents) ? ResolvePath(documents) : base;
}

std::string BrowseStartFolder(const std::string& comboText) {
    const std::string text = TrimBoth(comboText);
    if (FolderExists(text)) return ResolvePath(text);
    return DocumentsFolder();
}

std::string DirDlgStartFolder(const std::string& dirStr) {
    std::string start = TrimTrailing(dirStr);
    if (start.empty()) start = "/";
    std::error_code ec;
    // The path is made absolute first, so that cutting components below leads to the root.
    std::string p =
        fs::absolute(fs::path(NormalizeSeparators(start)), ec).lexically_normal().string();
    // Climbs to the nearest existing folder: if only "/home/u" exists, "/home/u/a/b" becomes
    // "/home/u/a" and then "/home/u". A root that cannot be seen becomes empty, which ends the
    // loop and gives "/" at the return.
    while (!p.empty() && !FolderExists(p)) {
        const std::size_t cut = p.find_last_of('/');
        if (cut == std::string::npos)
            p.clear();
        else if (cut == 0)
            p = p == "/" ? std::string() : "/";
        else
            p = p.substr(0, cut);
    }
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p.empty() ? "/" : ResolvePath(p);
}

// On success created holds the resolved path; on failure it is empty. A name that already exists
// is a failure, since the user asked for a new folder.
bool DirDlgCreateFolder(const std::string& parent, const std::string& name, std::string& created) {
    const std::string path = AddBackSlash(parent) + name;
    created.clear();
    std::error_code ec;
    const std::string resolved = ResolvePath(path);
    // A name that cannot be seen is not made anew: the creation below names the failure.
    bool failed = fs::exists(resolved, ec);
    if (!failed) {
        // Every missing level from the root down; the first that fails ends it.
        fs::path level;
        // For "/a/b/c", level is in turn "/", "/a", "/a/b" and "/a/b/c". Levels created before a
        // failure stay on disk.
        for (const fs::path& part : fs::path(resolved)) {
            level /= part;
            if (fs::is_directory(level, ec)) continue;
            // Also fails when a file occupies the name, because a file does not pass the directory
            // test above.
            if (!fs::create_directory(level, ec)) {
                failed = true;
                break;
            }
        }
    }
    if (failed) {
        Warn("Kan ikke oprette bibliotek:\n\r    " + path);
        return false;
    }
    created = resolved;
    return true;
}

bool DirDlgDeleteFolder(const std::string& folder) {
    if (MessageDlg("Slet bibliotek:\n\r\n\r" + folder, TMsgDlgType::mtConfirmation, mbOKCancel) !=
        mrOk)
        return false;
    // The removal must report success and the folder must be gone; otherwise the user is warned.
    if (RemoveDir(ResolvePath(folder)) && !FolderExists(folder)) return true;
    Warn("Kan ikke slette bibliotek:\n\r\n\r" + folder);
    return false;
}

}  // namespace lyro::app
