// The file history's list and the numbered values the history components store.
#include "app/core/filehistory.h"

#include "app/core/startdialog.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/util/danish.h"
#include "store/util/existence.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app::history {

// An empty ownerName puts the section straight under the application's key; otherwise owner "A"
// and section "B" ask RegDBAppKey for "A\B".
std::string HistoryRegKey(const std::string& ownerName, const std::string& section) {
    return RegDBAppKey(ownerName.empty() ? section : ownerName + "\\" + section);
}

// Reads prefix1 to prefix<count> and packs what is found, so a position in the result need not
// match the number it was stored under: File1 "a", File2 empty and File3 "b" give {"a", "b"}.
// Duplicates are kept, a count of zero or less reads nothing, and a registry key that cannot be
// opened gives an empty list.
std::vector<std::string> ReadNumberedValues(const THistoryPlace& place, const std::string& prefix,
                                            int count) {
    std::vector<std::string> out;
    if (place.Persistens == ptIniFile) {
        for (int n = 1; n <= count; ++n) {
            std::string v =
                ReadIniStr(place.IniFileName, place.IniSection, prefix + std::to_string(n), "");
            if (!v.empty()) out.push_back(std::move(v));
        }
        return out;
    }
    TRegistry reg(RegHive::CurrentUser);
    if (!reg.OpenKeyReadOnly(place.RegKey)) return out;
    for (int n = 1; n <= count; ++n) {
        const auto v = reg.GetValue(prefix + std::to_string(n));
        // A registry value that is no string is passed over just like a missing or empty one.
        if (v && (v->Type == TRegDataType::rdString || v->Type == TRegDataType::rdExpandString) &&
            !v->Data.empty())
            out.push_back(v->Data);
    }
    return out;
}

// Numbers start at 1, so items[0] is stored as prefix1. Only items.size() values are written;
// higher numbers left by a longer list keep their text, which is why RemoveFile blanks them in the
// registry.
void WriteNumberedValues(const THistoryPlace& place, const std::string& prefix,
                         const std::vector<std::string>& items) {
    if (place.Persistens == ptIniFile) {
        for (std::size_t i = 0; i < items.size(); ++i)
            WriteIniStr(place.IniFileName, place.IniSection, prefix + std::to_string(i + 1),
                        items[i]);
        return;
    }
    TRegistry reg(RegHive::CurrentUser);
    if (!reg.OpenKey(place.RegKey, true)) return;
    for (std::size_t i = 0; i < items.size(); ++i)
        reg.WriteString(prefix + std::to_string(i + 1), items[i]);
}

// Trimming only decides whether the text is blank; the text goes in untrimmed. An equal item
// already present keeps its place and the result is false, unlike AddFile, which moves a known
// file to the front.
bool AddHistoryText(std::vector<std::string>& items, const std::string& text) {
    if (TrimBoth(text).empty()) return false;
    for (const std::string& item : items)
        if (DanishSameText(item, text)) return false;
    items.insert(items.begin(), text);
    return true;
}

// --- File history ---

THistoryPlace TFileHistoryList::Place() const {
    // Both the registry and the ini fields are filled; the read and write helpers choose between
    // them by Persistens. With SavePath the owner's name is left out of the key.
    THistoryPlace place;
    place.Persistens = Persistens;
    place.RegKey =
        SavePath ? HistoryRegKey("", IniSectionName) : HistoryRegKey(OwnerName, IniSectionName);
    place.IniFileName = IniFileName;
    place.IniSection = IniSectionName;
    return place;
}

void TFileHistoryList::Load() {
    files_.clear();
    const THistoryPlace place = Place();
    // The prefix must fit the place: only the registry list under SavePath uses "FileName1",
    // "FileName2" and so on, all others use "File1", "File2".
    const std::string prefix = (Persistens == ptRegistry && SavePath) ? "FileName" : "File";
    for (std::string& file : ReadNumberedValues(place, prefix, HistoryCount)) {
        // A file that cannot be seen now stays remembered; only one that is gone is dropped.
        if (Persistens == ptRegistry && !RecentFileExists(file) &&
            !ProbeFile(ResolvePath(file)).CannotTell())
            continue;
        files_.push_back(std::move(file));
    }
    RebuildMenu();
}

void TFileHistoryList::Save() {
    // With SavePath the stored list is only read by this class: nothing is written here, and
    // AddFile merely loads it again.
    if (SavePath) return;
    WriteNumberedValues(Place(), "File", files_);
}

void TFileHistoryList::AddFile(const std::string& file) {
    if (SavePath) {
        Load();
        return;
    }
    int index = -1;
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (DanishSameText(files_[i], file)) index = static_cast<int>(i);
    // A new file goes first and the last one falls out when the list exceeds HistoryCount: with a
    // count of 4, a fifth file pushes out the one at index 4. A negative count is treated as 0.
    if (index < 0) {
        files_.insert(files_.begin(), file);
        if (static_cast<int>(files_.size()) > HistoryCount)
            files_.resize(static_cast<std::size_t>(std::max(HistoryCount, 0)));
    } else if (index > 0) {
        // The name is taken out before the erase, which shifts the later entries. The entry keeps
        // the spelling it was stored with, not that of the argument.
        std::string moved = std::move(files_[static_cast<std::size_t>(index)]);
        files_.erase(files_.begin() + index);
        files_.insert(files_.begin(), std::move(moved));
    }
    Modified = true;
    RebuildMenu();
}

// Returns the index the file had before it was removed, or -1 when it is not in the list, in which
// case nothing is changed.
int TFileHistoryList::RemoveFile(const std::string& file) {
    int index = -1;
    for (std::size_t i = 0; i < files_.size() && index < 0; ++i)
        if (DanishSameText(files_[i], file)) index = static_cast<int>(i);
    if (index < 0) return -1;
    files_.erase(files_.begin() + index);
    if (!SavePath && Persistens == ptRegistry) {
        TRegistry reg(RegHive::CurrentUser);
        if (reg.OpenKey(Place().RegKey, false)) {
            // Blanks the numbers the shortened list no longer reaches: after one of three files is
            // removed, size is 2, so File3 is emptied, then File4 and on until a number is
            // missing. ReadNumberedValues skips empty values. The names that moved up are written
            // by Save, not here.
            for (std::size_t n = files_.size() + 1; reg.ValueExists("File" + std::to_string(n));
                 ++n)
                reg.WriteString("File" + std::to_string(n), "");
        }
    }
    Modified = true;
    RebuildMenu();
    return index;
}

// Load replaces files_ with what is stored, so additions not yet saved are lost from the list. The
// filter itself takes effect in MenuItems, not in Load.
void TFileHistoryList::SetFolderFilter(const std::string& folder) {
    folderFilter_ = folder;
    Load();
}

std::string TFileHistoryList::FileName(int index) const {
    if (index < 0 || index >= static_cast<int>(files_.size())) return {};
    return files_[static_cast<std::size_t>(index)];
}

std::string TFileHistoryList::MenuText(const std::string& file) const {
    std::string text = FileNamePart(file);
    if (OnGetMenuText) OnGetMenuText(file, text);
    return text;
}

std::vector<THistoryMenuItem> TFileHistoryList::MenuItems() const {
    std::vector<THistoryMenuItem> out;
    int skipped = 0;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const std::string& file = files_[i];
        if (RecentFileExists(file) && InFolderFilter(file, folderFilter_)) {
            // The number shown counts visible files only, while the item's second value is the
            // place in files_ plus one. With the second of three files hidden, the third has i = 2
            // and skipped = 1: it is shown as 2 but carries 3, so subtract one before calling
            // FileName.
            const int number = static_cast<int>(i) - skipped + 1;
            out.push_back(
                {"&" + std::to_string(number) + "  " + MenuText(file), static_cast<int>(i) + 1});
        } else {
            ++skipped;
        }
    }
    return out;
}

}  // namespace lyro::app::history
