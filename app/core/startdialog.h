#pragma once
// The rules of the start dialog the main window shows while no customer is open: its action
// objects and file entries, the nine captions, the list of recently used customer files kept
// in the registry under "Software\Tavlund Informatik\<title>\AppStartDialog", the year and
// folder tests a recent file must pass, the places of the choice panels, the recent-file
// lines and the clock texts. The window (app/ui/startdialog.h) only shows what these give.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/util/exception.h"

namespace lyro::app {

LYRO_DECLARE_EXCEPTION(EAppStartDialogException, Exception);
LYRO_DECLARE_EXCEPTION(ELastUsedObjException, Exception);
LYRO_DECLARE_EXCEPTION(EActionObjException, Exception);
LYRO_DECLARE_EXCEPTION(EActionLabelException, Exception);

inline constexpr const char* kOwnerControlMissing = "\"OwnerControl\" must be assigned";
inline constexpr const char* kOwnerMissing = "TAppStartDialog.Create: \"Owner\" must be assigned.";
inline constexpr const char* kOwnerNotForm =
    "TAppStartDialog.Create: \"Owner\" must be of type TCustomForm.";
inline constexpr const char* kLabelActionMissing = "\"TActionLabel.ActionObj\" must be assigned";
inline constexpr const char* kLastUsedDialogMissing = "\"Dialog\" must be assigned";
inline constexpr const char* kActionObjFault =
    "If \"Action\" = atLastUsed then \"FileObj\" must be assigned, and \"FileObj.FileName\" "
    "must be a valid filename";
inline constexpr const char* kActionLabelFault =
    "If 'Value.Action' = atLastUsed then 'Value.FileObj' must be assigned, and "
    "'Value.FileObj.FileName' must be a valid filename";

// --- Action objects ---

// A file entry: the file's name with path and its description.
struct TFileObj {
    std::string FileName;
    std::string Caption;
};

// Equal when the file names and the captions, each trimmed, are equal ignoring case.
bool SameFileObj(const TFileObj& a, const TFileObj& b);

enum TActionKind : std::uint8_t {
    atCreateNew = 0,
    atOpen = 1,
    atCustomerList = 2,
    atLastUsed = 3,
    atCustom = 4
};

// What an action line of the start dialog does; it owns its file entry.
class TActionObj {
  public:
    // atLastUsed needs a file entry whose file exists: else EActionObjException.
    TActionObj(TActionKind action, std::unique_ptr<TFileObj> fileObj = nullptr);
    TActionKind Action;
    std::unique_ptr<TFileObj> FileObj;
};

// The check an action label makes of the action it is given: EActionLabelException for an
// atLastUsed action without an existing file (nullptr passes: the label has no action).
void CheckLabelAction(const TActionObj* value);

// --- Captions ---

enum class TCaptionId {
    Caption_CreateNew,
    Caption_CreateNewAction,
    Caption_Open,
    Caption_OpenAction,
    Caption_CustomerList,
    Caption_CustomerListAction,
    Caption_LastUsed,
    Caption_Custom,
    Caption_CustomAction
};
inline constexpr int kCaptionCount = 9;

// The nine captions of the panel headings and action lines, with their defaults.
class TCaptionsObj {
  public:
    TCaptionsObj();
    const std::string& Get(TCaptionId id) const { return captions_[Index(id)]; }
    // Stores the trimmed value when it differs from the present one after trimming both, and
    // then tells OnChange.
    void Set(TCaptionId id, const std::string& value);
    std::function<void(TCaptionId)> OnChange;

  private:
    static int Index(TCaptionId id) { return static_cast<int>(id); }
    std::array<std::string, kCaptionCount> captions_;
};

// --- Recent files ---

// The most recent files shown, and the registry key of the list (below HKEY_CURRENT_USER).
inline constexpr int kMaxLastUsed = 5;
std::string LastUsedRegKey();

// With Year empty every file passes; otherwise the last character of Year must equal the
// first character of the file's extension.
bool PassesYearTest(const std::string& year, const std::string& fileName);
// With an empty filter every file passes. Otherwise the file's folder must be a year folder
// (its last part digits only) whose parent is the filter folder's parent (case ignored).
bool InFolderFilter(const std::string& fileName, const std::string& folderFilter);
// Whether the file exists (its spelling looked up case-insensitively).
bool RecentFileExists(const std::string& fileName);

// What the recent-files list asks of the start dialog that holds it.
class TLastUsedHost {
  public:
    virtual ~TLastUsedHost() = default;
    virtual std::string DialogYear() const = 0;
    // The dialog shows the list again (hidden and shown when it is showing).
    virtual void RefreshDialog() = 0;
};

class TLastUsedObj {
  public:
    // dialog nullptr: ELastUsedObjException. The list is loaded from the registry.
    explicit TLastUsedObj(TLastUsedHost* dialog);
    // Saves the list.
    ~TLastUsedObj();
    TLastUsedObj(const TLastUsedObj&) = delete;
    TLastUsedObj& operator=(const TLastUsedObj&) = delete;

    const std::vector<TFileObj>& Items() const { return items_; }
    int FileCount() const { return fileCount_; }
    // Outside 0 to 5: the error box and the value is ignored; otherwise stored; the dialog
    // is refreshed either way.
    void SetFileCount(int value);

    void Load();
    // Writes FileCount and every entry (removing the values of entries that no longer
    // exist or fail the year test); clears or removes the values of numbers beyond the list.
    void Save();
    // A file that fails the year test is ignored (false). Otherwise the entry goes to the
    // top (an equal entry moves there) and the list is saved; the list is not cut.
    bool AddFile(const std::string& fileName, const std::string& description);
    // Removes the equal entry; false when there is none. Saved at the next save.
    bool RemoveFile(const std::string& fileName, const std::string& description);

  private:
    TLastUsedHost* dialog_;
    std::vector<TFileObj> items_;
    int fileCount_ = kMaxLastUsed;
};

// --- Layout ---

// Which choices the dialog shows (a set of bits by action kind).
using TVisibleObjects = std::uint8_t;
inline constexpr TVisibleObjects VisibleBit(TActionKind kind) {
    return static_cast<TVisibleObjects>(1u << kind);
}
inline constexpr TVisibleObjects kAllVisible = 0x1F;

// The designed tops of the four fixed choice panels (create new, open, customer list, recent
// files) in the panel area.
inline constexpr std::array<int, 4> kPanelTops{15, 79, 143, 207};

// The tops of the five choice panels by action kind; -1 for a hidden one. Visible panels fill
// the designed places from the top in their order; the owner-defined panel takes the next
// free place when the recent-files panel is hidden, else its top is left at -1 here (it
// follows the recent-file lines).
std::array<int, 5> LayoutPanels(TVisibleObjects visible, bool lastUsedShown);

// Whether the recent-files panel is shown: files counted above 0, a listed file exists and
// the choice is visible.
bool LastUsedPanelShown(const TLastUsedObj& list, TVisibleObjects visible);

struct TLastUsedLine {
    int Top = 0;
    std::string DateText;  // the file's last change, "dd.mm.yyyy", at x 20
    std::string Caption;   // at x 88: the description, or the file name without folder
    std::string Hint;      // the full path
    TFileObj File;
};
struct TLastUsedLines {
    std::vector<TLastUsedLine> Lines;
    int CustomTop = 0;  // the owner-defined panel's top below the lines
};
inline constexpr int kLineLeftDate = 20;
inline constexpr int kLineLeftAction = 88;

// The lines of the first FileCount entries that exist and pass the year test and the folder
// filter, the first 7 pixels below panelBottom and 20 apart; the owner-defined panel 21
// pixels below the last line's top (below the first line's place when there is none).
TLastUsedLines BuildLastUsedLines(const TLastUsedObj& list, const std::string& year,
                                  const std::string& folderFilter, int panelBottom);

// The date of the file's last change as "dd.mm.yyyy"; empty when it cannot be read.
std::string FileChangeDateText(const std::string& fileName);

// --- Clock ---

// " " + the weekday ("Søndag".."Lørdag") + " den " + "d. <Danish month> yyyy" and
// "hh.mm.ss " for an OLE date.
std::string ClockDateText(double ole);
std::string ClockTimeText(double ole);

}  // namespace lyro::app
