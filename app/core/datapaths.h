#pragma once
// Where the customer files live: the data folder and the archive folder, each with one
// subfolder per income year, and the system folder with the shared files. Read at start-up
// from the registry, the old paths file "KVDATA.INI" and the product family's settings INI;
// the rules behind the path dialog (enabling OK, the checks of OK, storing) and the start-up
// comparison with the paths the family's programs used up to 2004.
#include <functional>
#include <string>

namespace lyro::app {

// The run's paths: data, archive, their income-year folders, system folder, program folder
// (without trailing separator).
struct TGlobalRec {
    std::string DataPath;
    std::string ArchivePath;
    std::string DataYearPath;
    std::string ArchiveYearPath;
    std::string SystemPath;
    std::string ProgramFolder;
};

// The settings INI's key of the system path ("KVSystem").
void SetSystemPathKey(const std::string& name);
const std::string& SystemPathKey();

// Reads the three paths (registry "DataPlaceringer" of the family's common key, then
// KVDATA.INI, then the settings INI's defaults), writes them back to the registry, and
// derives the income-year folders.
void ReadDataPaths(const std::string& year, std::string& data, std::string& archive,
                   const std::string& iniName, const std::string& settingsFolder,
                   std::string& programFolder, std::string& system, std::string& archiveYear,
                   std::string& dataYear);
// Fills the record for the income year from the settings INI "Indstillinger/ly.ini" beside
// the program.
void InitPaths(TGlobalRec& rec);
// The data or archive path with a separator and the year; empty for an empty path.
std::string YearFolderOf(const std::string& path, const std::string& year);

// The absolute, normalised form of a path (".." and links resolved as far as the path
// exists, existing parts in their spelling on disk), without trailing separator.
std::string NormalizedPath(const std::string& path);
// Whether two configured paths name different folders (see the rules in the source).
bool ArePathsDifferent(const std::string& a, const std::string& b);

// --- The path dialog "Vedligeholdelse af stihenvisninger" ---

// Whether the caret (0-based position after the character it follows) is still inside the
// server part of a UNC path being typed ("\\srv" with the caret after "srv").
bool IsInUncServerPart(const std::string& text, int caretPos);
// Whether OK may be enabled: the data path can hold the year folder; with checkArchive the
// archive path is empty or can hold it too; and the two differ. yearSub is the test subfolder
// ("2009", or "$2$0$0$5$" in the comparison dialog).
bool PathsAcceptable(const std::string& data, const std::string& archive, bool checkArchive,
                     const std::string& yearSub);
// The check run while a combo's text changes: false while typing a UNC server name, else
// PathsAcceptable.
bool DataPlacOkEnabled(const std::string& text, int caretPos, const std::string& data,
                       const std::string& archive, bool checkArchive);
// Whether the path's last folder name consists of digits only.
bool EndsInNumericFolder(const std::string& path);
// The year-folder checks of OK: each failure shows its warning box and gives false.
bool CheckYearFolders(const std::string& product, const std::string& data,
                      const std::string& archive, const std::string& year);
// OK of the path dialog: the numeric-folder errors, the year-folder checks, then the year
// folders are created. False keeps the dialog open.
bool DataPlacAccept(const std::string& data, const std::string& archive);
// Stores the dialog's texts (trimmed, one trailing separator dropped) into the record,
// recomputes the year folders and registers DataSti and ArkivSti (registry only).
void StoreDataPaths(TGlobalRec& rec, const std::string& dataText, const std::string& archiveText);

// --- The comparison with the old paths ("Kontrol af stihenvisninger") ---

// The four paths the comparison dialog edits, and its check box.
struct OldPathsChoice {
    std::string OldArchive;
    std::string CurArchive;
    std::string OldData;
    std::string CurData;
    bool AskAgain = true;
};
// The dialog: shows the choice (archivesDiffer hides the archive group when false,
// writeAccess the warning), lets the user edit it; true on OK.
using OldPathsDialog =
    std::function<bool(OldPathsChoice& choice, bool archivesDiffer, bool writeAccess)>;

// True when KVDATA.INI cannot be written (a test value written and deleted again fails).
bool NoWriteAccess();
// The start-up comparison: nothing unless KVDATA.INI exists and CheckStier is on; when the
// old and current paths differ, the dialog; on OK the chosen paths are written back and the
// record's data and archive paths changed.
void CheckOldPaths(TGlobalRec& rec, const OldPathsDialog& dialog);
// A current path in the form the old paths are kept in.
std::string ConvertToOld(const std::string& path);

// The actions of the comparison dialog's radio group.
enum class OldPathsAction { Nothing = 0, UseOld = 1, UseCurrent = 2, Edit = 3 };
// The four combo values an action puts in (from the dialog's initial values).
OldPathsChoice OldPathsForAction(OldPathsAction action, const OldPathsChoice& initial,
                                 bool writeAccess);

// --- The folder chooser ---

// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else HOME.
std::string DocumentsFolder();
// Where a "Gennemse..." button starts: the combo's text when it is an existing folder, else
// the documents folder.
std::string BrowseStartFolder(const std::string& comboText);
// The folder chooser's start folder: the text trimmed ("/" when empty), made absolute, cut
// back to its nearest existing folder.
std::string DirDlgStartFolder(const std::string& dirStr);
// The chooser's create mode: parent/name is made with every missing level; an existing entry
// or a failing level shows "Kan ikke oprette bibliotek:" with the path and gives false.
bool DirDlgCreateFolder(const std::string& parent, const std::string& name, std::string& created);
// The chooser's delete: after the question, the (empty) folder is removed; a failure shows
// "Kan ikke slette bibliotek:". True when it was removed.
bool DirDlgDeleteFolder(const std::string& folder);

}  // namespace lyro::app
