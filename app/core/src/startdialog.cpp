// The start dialog's rules: action objects, captions, the recent-files list in the registry,
// the year and folder tests, the panel places, the recent-file lines and the clock texts.
#include "app/core/startdialog.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/core/messages.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

std::string Numbered(const char* name, int n) {
    return name + std::to_string(n);
}

// The folder of a path without its trailing separator, with "/" between its parts.
std::string FolderOf(const std::string& path) {
    return DirPart(NormalizeSeparators(path));
}

}  // namespace

// --- Action objects ---

bool SameFileObj(const TFileObj& a, const TFileObj& b) {
    // Both name and caption must match, so one file listed under two captions counts as two
    // entries.
    return DanishSameText(TrimBoth(a.FileName), TrimBoth(b.FileName)) &&
           DanishSameText(TrimBoth(a.Caption), TrimBoth(b.Caption));
}

namespace {
bool LastUsedFault(TActionKind action, const TFileObj* file) {
    // Only atLastUsed needs a file; the other actions pass even with a null one.
    return action == atLastUsed && (!file || !RecentFileExists(file->FileName));
}
}  // namespace

TActionObj::TActionObj(TActionKind action, std::unique_ptr<TFileObj> fileObj)
    : Action(action), FileObj(std::move(fileObj)) {
    // Tests the members, because the parameter fileObj has been moved from and is null by now.
    // When this throws, the members are destroyed and the file object with them.
    if (LastUsedFault(Action, FileObj.get())) throw EActionObjException(kActionObjFault);
}

void CheckLabelAction(const TActionObj* value) {
    // A null action is accepted, so a label can be cleared.
    if (value && LastUsedFault(value->Action, value->FileObj.get()))
        throw EActionLabelException(kActionLabelFault);
}

// --- Captions ---

TCaptionsObj::TCaptionsObj()
    : captions_{"Oprettelse af ny", "Opret",      "Åbn eksisterende", "Åbn",
                "Åbn kundeliste",   "Kundeliste", "Senest benyttede", "Custom",
                "Custom action"} {}

void TCaptionsObj::Set(TCaptionId id, const std::string& value) {
    const std::string trimmed = TrimBoth(value);
    // Values that differ only in surrounding blanks count as unchanged and do not fire OnChange.
    if (trimmed == TrimBoth(captions_[Index(id)])) return;
    captions_[Index(id)] = trimmed;
    // Called after the value is stored, so a handler that reads the caption gets the new text.
    if (OnChange) OnChange(id);
}

// --- Recent files ---

std::string LastUsedRegKey() {
    return RegDBAppKey("AppStartDialog");
}

bool PassesYearTest(const std::string& year, const std::string& fileName) {
    if (year.empty()) return true;
    const std::string ext = FileExtPart(FileNamePart(fileName));
    // Compares the first character of the extension with the last digit of the year: for "2005" an
    // extension "5ab" passes and "6ab" fails. A name without an extension fails, while an empty
    // year lets every file through.
    return !ext.empty() && ext.front() == year.back();
}

bool InFolderFilter(const std::string& fileName, const std::string& folderFilter) {
    if (TrimBoth(folderFilter).empty()) return true;
    const std::string folder = FolderOf(fileName);
    // The file must lie in a folder with a numeric name, such as a year folder.
    if (!IsDigits(FileNamePart(folder))) return false;
    const std::string filter = DropBackSlash(NormalizeSeparators(TrimBoth(folderFilter)));
    // Compares the parents of the two folders, so year folders side by side match: with the filter
    // /data/2006, a file in /data/2005 passes and one in /old/2005 does not.
    return DanishSameText(DirPart(folder), DirPart(filter));
}

// A file that cannot be seen now is left out of what the start dialog offers, as a missing one:
// only the offer changes, and the remembered list keeps it (filehistory.cpp).
bool RecentFileExists(const std::string& fileName) {
    if (TrimBoth(fileName).empty()) return false;
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing.
    return std::filesystem::is_regular_file(ResolvePath(fileName), ec);
}

TLastUsedObj::TLastUsedObj(TLastUsedHost* dialog) : dialog_(dialog) {
    // Checked before Load, which asks the dialog for its year. The pointer is only borrowed and
    // must outlive this object, since the destructor saves and asks again.
    if (!dialog_) throw ELastUsedObjException(kLastUsedDialogMissing);
    Load();
}

TLastUsedObj::~TLastUsedObj() {
    try {
        Save();
    } catch (const std::exception&) {
        // A registry that cannot be written loses the list of this run, nothing else.
    }
}

void TLastUsedObj::SetFileCount(int value) {
    if (value < 0 || value > kMaxLastUsed) {
        MessageDlg(
            "\"FileCount\" must be a value between 0 and " + std::to_string(kMaxLastUsed) + ".",
            mtError, mbOK);
    } else {
        fileCount_ = value;
    }
    // Runs for a refused value too, so the dialog shows the count that is still in force.
    dialog_->RefreshDialog();
}

void TLastUsedObj::Load() {
    TRegistry reg(RegHive::CurrentUser);
    // Without the key, as on a first run, the list stays as it is.
    if (!reg.OpenKeyReadOnly(LastUsedRegKey())) return;
    const auto text = [&reg](const std::string& name) {
        // A missing value or one of another type reads as empty text, and an empty file name is
        // then skipped in the loop.
        const auto v = reg.GetValue(name);
        return v && (v->Type == TRegDataType::rdString || v->Type == TRegDataType::rdExpandString)
                   ? v->Data
                   : std::string();
    };
    int count = fileCount_;
    // The stored count limits how many numbers are read here; fileCount_ itself is not changed by
    // it.
    if (const auto v = reg.GetValue("FileCount"); v && v->Type == TRegDataType::rdInteger)
        count = v->Number;
    const std::string year = dialog_->DialogYear();
    for (int n = 1; n <= count; ++n) {
        TFileObj entry{text(Numbered("FileName", n)), text(Numbered("FileDesc", n))};
        // Skips the entry but goes on counting, so gaps in the stored numbers do not end the
        // reading.
        if (!RecentFileExists(entry.FileName) || !PassesYearTest(year, entry.FileName)) continue;
        bool listed = false;
        for (const TFileObj& e : items_) listed = listed || SameFileObj(e, entry);
        if (!listed) items_.push_back(std::move(entry));
    }
}

void TLastUsedObj::Save() {
    TRegistry reg(RegHive::CurrentUser);
    // The second argument lets the key be created, where Load opens it for reading only.
    if (!reg.OpenKey(LastUsedRegKey(), true)) return;
    reg.WriteInteger("FileCount", fileCount_);
    const std::string year = dialog_->DialogYear();
    int n = 1;
    for (const TFileObj& e : items_) {
        if (RecentFileExists(e.FileName) && PassesYearTest(year, e.FileName)) {
            reg.WriteString(Numbered("FileName", n), e.FileName);
            reg.WriteString(Numbered("FileDesc", n), e.Caption);
        } else {
            reg.DeleteValue(Numbered("FileName", n));
            reg.DeleteValue(Numbered("FileDesc", n));
        }
        // Advances after a deletion too, so the stored numbers follow the positions in the list
        // and may have gaps, which Load steps over.
        ++n;
    }
    // Clears what a longer earlier list left behind. With a file count of 5, three items and seven
    // stored names, numbers 4 and 5 are blanked and 6 and 7 are deleted. The loop ends at the
    // first number without a name.
    for (; reg.ValueExists(Numbered("FileName", n)); ++n) {
        if (n <= fileCount_) {
            reg.WriteString(Numbered("FileName", n), "");
            reg.WriteString(Numbered("FileDesc", n), "");
        } else {
            reg.DeleteValue(Numbered("FileName", n));
            reg.DeleteValue(Numbered("FileDesc", n));
        }
    }
}

bool TLastUsedObj::AddFile(const std::string& fileName, const std::string& description) {
    if (!PassesYearTest(dialog_->DialogYear(), fileName)) return false;
    TFileObj entry{fileName, description};
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (SameFileObj(*it, entry)) {
            // A known file moves to the front with the entry already held. The break is needed
            // because erase invalidates the iterator.
            entry = std::move(*it);
            items_.erase(it);
            break;
        }
    }
    items_.insert(items_.begin(), std::move(entry));
    // Saved at once, so an added file does not wait for the destructor.
    Save();
    return true;
}

bool TLastUsedObj::RemoveFile(const std::string& fileName, const std::string& description) {
    const TFileObj entry{fileName, description};
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (SameFileObj(*it, entry)) {
            // Changes the list in memory only; the registry follows at the next Save, from AddFile
            // or the destructor.
            items_.erase(it);
            return true;
        }
    }
    return false;
}

// --- Layout ---

std::array<int, 5> LayoutPanels(TVisibleObjects visible, bool lastUsedShown) {
    // Indexed by action kind; -1 marks a panel that is not shown. Visible panels take the places
    // without gaps: with only atCreateNew and atCustomerList they get places 0 and 1, and the next
    // panel gets place 2.
    std::array<int, 5> tops{-1, -1, -1, -1, -1};
    std::size_t place = 0;
    for (TActionKind kind : {atCreateNew, atOpen, atCustomerList}) {
        if (visible & VisibleBit(kind)) tops[kind] = kPanelTops[place++];
    }
    // The last-used and custom panels compete for the next free place, and the last-used one wins.
    if (lastUsedShown) {
        tops[atLastUsed] = kPanelTops[place];
    } else if (visible & VisibleBit(atCustom)) {
        tops[atCustom] = kPanelTops[place];
    }
    return tops;
}

bool LastUsedPanelShown(const TLastUsedObj& list, TVisibleObjects visible) {
    if (list.FileCount() <= 0 || list.Items().empty() || !(visible & VisibleBit(atLastUsed)))
        return false;
    // One file that exists is enough to show the panel.
    for (const TFileObj& e : list.Items())
        if (RecentFileExists(e.FileName)) return true;
    return false;
}

TLastUsedLines BuildLastUsedLines(const TLastUsedObj& list, const std::string& year,
                                  const std::string& folderFilter, int panelBottom) {
    // With panelBottom 200 the lines stand at 207, 227 and so on. Two lines put CustomTop at 248;
    // with no lines it is 228.
    TLastUsedLines out;
    int top = panelBottom + 7;
    int lastTop = top;
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. The
    // limit applies before the filters, so a skipped file still uses up one of the places.
    const std::size_t count =
        std::min(list.Items().size(), static_cast<std::size_t>(std::max(list.FileCount(), 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const TFileObj& e = list.Items()[i];
        if (!RecentFileExists(e.FileName) || !PassesYearTest(year, e.FileName) ||
            !InFolderFilter(e.FileName, folderFilter))
            continue;
        TLastUsedLine line;
        line.Top = top;
        line.DateText = FileChangeDateText(e.FileName);
        line.Caption = TrimBoth(e.Caption).empty() ? FileNamePart(e.FileName) : e.Caption;
        line.Hint = e.FileName;
        line.File = e;
        out.Lines.push_back(std::move(line));
        lastTop = top;
        top += 20;
    }
    out.CustomTop = lastTop + 21;
    return out;
}

std::string FileChangeDateText(const std::string& fileName) {
    struct stat st {};
    // A file that cannot be read gives an empty date, and its line is still shown.
    if (::stat(ResolvePath(fileName).c_str(), &st) != 0) return {};
    const std::time_t t = st.st_mtime;
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return FormatDateTime("dd.mm.yyyy", DateTimePartsOf(local));
}

// --- Clock ---

std::string ClockDateText(double ole) {
    static const char* const kDays[7] = {"Søndag",  "Mandag", "Tirsdag", "Onsdag",
                                         "Torsdag", "Fredag", "Lørdag"};
    static const char* const kMonths[12] = {"januar",    "februar", "marts",    "april",
                                            "maj",       "juni",    "juli",     "august",
                                            "september", "oktober", "november", "december"};
    int y, m, d, hh, mm, ss, ms;
    DecodeOleDate(ole, y, m, d, hh, mm, ss, ms);
    // The OLE epoch, 30-12-1899, was a Saturday.
    const long long days = static_cast<long long>(EncodeOleDate(y, m, d));
    // Day 0 must give 6, "Lørdag", hence the added 6; day 1 gives 0, "Søndag". The second step
    // lifts negative remainders for dates before the epoch: day -10 gives -4, then 3, "Onsdag".
    const int weekday = static_cast<int>(((days + 6) % 7 + 7) % 7);
    return " " + std::string(kDays[weekday]) + " den " + std::to_string(d) + ". " + kMonths[m - 1] +
           " " + std::to_string(y);
}

std::string ClockTimeText(double ole) {
    return FormatOleDate("hh.nn.ss ", ole);
}

}  // namespace lyro::app
