// The customer list window's rules: list paths, load, rebuild and merge, layout, cell texts,
// sorting, jump, search, marks, run numbers, the chosen file name, the entry update and the
// printed lines.
#include "app/core/customerlist.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/core/custfile.h"
#include "app/core/filecopy.h"
#include "store/objstream/fields.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/existence.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"
#include "store/util/worddate.h"

namespace lyro::app {

namespace fs = std::filesystem;

namespace {

// Widths by grid position, not by kind. Position 0 is the mark column. The local list uses the
// first seven entries and the archive list the first five, so a higher columnCount_ than eight
// would read past the end in LayoutColumns.
constexpr int kColumnWidths[] = {10, 130, 150, 78, 66, 70, 66, 10};
constexpr int kArchiveDateWidth = 90;

std::string DateText(std::uint16_t date) {
    return WordDateToDateStr(date, '-', true);
}

// The first UTF-8 character of the text.
std::string FirstChar(const std::string& s) {
    // An empty text gives an empty result, which JumpToInitial compares like any other initial.
    // Otherwise the count runs on over UTF-8 continuation bytes (10xxxxxx): "Ørsted" starts with
    // C3 98, so n ends at 2 and both bytes are returned.
    if (s.empty()) return {};
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

// The three helpers here look the dialogs port up at each call and do nothing when none is
// installed, so the rules below also run without a window.
void SetHourglass(bool on) {
    if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->SetHourglass(on);
}

void ShowBusy(const std::string& text) {
    if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->ShowBusyPopup(text);
}

void HideBusy() {
    if (CustomerFileDialogs* d = InstalledPort<CustomerFileDialogs>()) d->HideBusyPopup();
}

}  // namespace

// Gives the Danish text of a list error code; ShowError puts it before the details. An unknown
// code gives an empty text, and then only the details are seen.
std::string ListErrorText(int code) {
    switch (code) {
        case kErrLocalWrite:
            return "Kan ikke skrive til lokal kundeliste";
        case kErrReadList:
            return kKundeListRefusedText;
        case kErrReadArchiveList:
            return "Kan ikke l\xC3\xA6se fra arkiv kundeliste";
        case kErrNoCustomer:
            return "Kunde findes ikke";
        case kErrDeleteEntry:
            return "Fejl ved sletning af kunde fra kundeliste";
        case kErrDeleteFile:
            return "Fejl ved sletning af kundefil";
        case kErrCopy:
            return "Kopiering mislykkedes";
        case kErrArchiveWrite:
            return "Kan ikke skrive til arkiv kundeliste";
        case kErrOnlyLocal:
            return "Denne funktion kan kun udføres fra lokalområdet";
        case kErrOnlyArchive:
            return "Denne funktion kan kun udføres fra arkivet";
        case kErrArchiveMismatch:
            return "Der er uoverensstemmelse mellem kunderne i arkivet og arkivlisten.\r"
                   "Arkivlisten skal genopbygges før funktionen kan udføres.";
        // Ends with a colon because the details follow on the next line when ShowError joins the
        // two.
        case kErrMakeFolder:
            return "Kunne ikke oprette biblioteket: ";
        default:
            return "";
    }
}

// Rounds to the nearest whole percent: 1 of 8 is 12.5 and gives 13. A result outside 0 to 100 (5
// of 4 gives 125) or a total of zero or less keeps the percent already shown, so the bar does not
// jump.
int ProgressPercent(int value, int total, int current) {
    if (total <= 0) return current;
    const long percent = std::lround(static_cast<double>(value) / total * 100.0);
    return percent >= 0 && percent <= 100 ? static_cast<int>(percent) : current;
}

// The date kinds 4, 6 and 8 share the header "Dato". Where they must be told apart by name alone,
// ColumnDialogName has a text for each.
std::string ColumnHeader(int kind) {
    switch (kind) {
        case 0:
            return "Kunde";
        case 1:
            return "";
        case 2:
            return "Navn" + std::string(26, ' ');
        case 3:
            return "Oprettet";
        case 4:
            return "Dato";
        case 5:
            return "Rettet";
        case 6:
            return "Dato";
        case 7:
            return "Optaget";
        case 8:
            return "Dato";
        default:
            return "Undefined";
    }
}

// An empty text means that the kind is not offered as a choice. Kind 1, the run number, is one of
// these, and ColumnDialogNames leaves such kinds out.
std::string ColumnDialogName(int kind) {
    switch (kind) {
        case 0:
            return "Kundenr.";
        case 2:
            return "Navn";
        case 3:
            return "Oprettet af";
        case 4:
            return "Oprettet dato";
        case 5:
            return "Rettet af";
        case 6:
            return "Rettet dato";
        case 7:
            return "Hentet af";
        case 8:
            return "Hentet dato";
        default:
            return "";
    }
}

// The one place where an entry becomes text: the cells, the jump and the search all read it, so
// what is searched is what is shown. An unknown kind, also the -1 of ColumnKind, gives an empty
// text.
std::string ColumnText(const TPrvdKundeBlockObj& e, int kind) {
    switch (kind) {
        case 0:
            return e.KundeId;
        case 1:
            return std::to_string(e.LoebeNr);
        case 2:
            return e.Navn;
        case 3:
            return e.OprOpr;
        case 4:
            return DateText(e.OprDato);
        case 5:
            return e.RetOpr;
        case 6:
            return DateText(e.RetDato);
        case 7:
            return e.OptOpr;
        case 8:
            // A zero date means that nobody has fetched the customer, and the cell stays blank.
            // The format gives 16 characters, the length of the sample that LayoutColumns measures
            // for this kind.
            return e.OptDato == 0 ? std::string() : FormatOleDate("dd-mm-yyyy hh:nn", e.OptDato);
        default:
            return "";
    }
}

// Kind 1 has no header tag, so the tags 103 to 107 stand for kinds 2 to 6. Tag 102 and unknown
// tags give kind 0, the customer number.
int SortKindOfTag(int tag) {
    switch (tag) {
        case 103:
            return 2;
        case 104:
            return 3;
        case 105:
            return 4;
        case 106:
            return 5;
        case 107:
            return 6;
        default:
            return 0;
    }
}

// The reverse of SortKindOfTag for kinds 0 and 2 to 6; the two must be changed together. Any other
// kind gives 102, so it is read back as a sort by customer number.
int TagOfSortKind(int kind) {
    switch (kind) {
        case 2:
            return 103;
        case 3:
            return 104;
        case 4:
            return 105;
        case 5:
            return 106;
        case 6:
            return 107;
        default:
            return 102;
    }
}

// A text that is already wide enough is returned whole and never cut, so a long name pushes the
// columns after it to the right in the printed list.
std::string PadRight(const std::string& text, int width) {
    std::string s = text;
    // Width counts characters, not UTF-8 bytes.
    int chars = 0;
    // A continuation byte does not start a character and is not counted. "Ærø" has five bytes but
    // three characters, so width 5 adds two spaces.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars < width) s.append(static_cast<std::size_t>(width - chars), ' ');
    return s;
}

// Turns an item of RunNumberList, a digit, "#" and the comment, into the row shown: "2#Kladde"
// becomes six spaces, "2", ten spaces and "Kladde". Only the first "#" divides, so a comment may
// hold more of them. Without a "#" the comment is empty.
std::string RunNumberItemText(const std::string& item) {
    const std::string digit = item.substr(0, 1);
    const std::size_t hash = item.find('#');
    const std::string comment = hash == std::string::npos ? std::string() : item.substr(hash + 1);
    return std::string(6, ' ') + digit + std::string(10, ' ') + comment;
}

// Sorting the rows first makes the digits come in row order whatever order they were chosen in:
// rows {2, 0} of the items 1, 2 and 3 give "13". Rows outside the items are passed over.
std::string RunNumberChoice(const std::vector<std::string>& items, std::vector<int> chosen) {
    std::sort(chosen.begin(), chosen.end());
    std::string digits;
    for (int i : chosen) {
        if (i < 0 || i >= static_cast<int>(items.size())) continue;
        const std::string text = RunNumberItemText(items[static_cast<std::size_t>(i)]);
        // The digit is the first character in the row's text that is not a space, so this relies
        // on RunNumberItemText putting only spaces before it.
        const std::size_t at = text.find_first_not_of(' ');
        if (at != std::string::npos) digits += text[at];
    }
    return digits;
}

// Run number 1 may only be deleted together with all the others. With three items "1" and "12" are
// refused, while "23" and "123" are allowed. Rebuild and purge look for files ending in D1, so a
// customer left without that file would not be found by them.
bool RunNumberDeleteRefused(const std::string& chosenDigits, int itemCount) {
    return chosenDigits.find('1') != std::string::npos &&
           static_cast<int>(chosenDigits.size()) < itemCount;
}

std::string ListUnreadableText(const std::string& path, const std::exception& e) {
    // A damaged list raises an error of the object layer, which carries no input-output code.
    const int code = StreamIoCode(e);
    // An empty answer is a signal to the caller, not a text to show: the error is then no plain
    // system failure, and the caller shows its damaged-list message instead.
    if (code == 0 || code == kIoSharingViolation || code == kIoReadPastEnd) return {};
    return "Kundelisten " + path + " kan ikke l\xC3\xA6ses, fordi " + IoCodeText(code) + ".";
}

std::string FolderUnreadableText(const ListingFailure& failure) {
    return "Mappen " + failure.Folder + " kan ikke l\xC3\xA6ses, fordi " +
           IoCodeText(failure.Code) + ".";
}

// The key of an entry is the file name before the dot in Danish upper case: "ab12.4D1" gives
// "AB12". Merge and KeepBusyEntry both use it, so the same customer is found under one key.
std::string KundeIdOfFile(const std::string& fileName) {
    return DanishUpper(CopyBefore(FileNamePart(fileName), "."));
}

// --- The window's state ---

TKundeValgCore::TKundeValgCore(const CustomerListArgs& args) : args_(args) {
    // The hourglass is on while settings and folders are read, since a network folder can take
    // time to answer.
    SetHourglass(true);
    // The settings file is looked up (and made when missing) once for the three reads.
    const std::string ini = DefaultIniFile();
    // Decides whether OkClicked asks for a run number when a customer has more than one.
    lbNrList_ = ReadRegIniBool(0, "", 1, "DefaultSetting", "LbNrList", ini, "DefaultSetting",
                               "LbNrList", false, true);
    int tag =
        ReadRegIniInt(0, "", 1, "Kundeliste", "SortKey", ini, "KundeListe", "Valgt", false, 102);
    // A stored tag outside the header buttons falls back to 102, so the sort starts on the
    // customer number.
    if (tag < kFirstHeadTag || tag >= kFirstHeadTag + kHeadButtonCount) tag = 102;
    sortTag_ = tag;
    sortKind_ = SortKindOfTag(tag);
    sortDesc_ = ReadRegIniBool(0, "", 1, "Kundeliste", "SortDesc", ini, "KundeListe", "Sortering",
                               false, false);
    localListPath_ = AddBackSlash(args_.DataDir) + "KUNDELST.LST";
    if (!args_.ArchiveDir.empty()) {
        std::error_code ec;
        // An archive folder that cannot be seen keeps its list's path: the list's read names
        // the failure, where no path would make the archive's commands do nothing.
        bool ok = !ProbeFolder(args_.ArchiveDir).Absent();
        // The archive is made only when its folder is absent and a year folder is given.
        // create_directories also makes the missing parents, and the error code form keeps a
        // failure from being thrown out of the constructor.
        if (!ok && !args_.ArchiveYearDir.empty()) {
            fs::create_directories(args_.ArchiveYearDir, ec);
            ok = !ec && DirExists(args_.ArchiveYearDir);
        }
        // Left empty when the archive neither exists nor can be made. LoadList then gives an empty
        // list and RebuildList returns at once.
        if (ok) archiveListPath_ = AddBackSlash(args_.ArchiveDir) + "ARKIVLST.LST";
    }
    SetHourglass(false);
}

// Sets up the window for one list and reads it. It must run before columns, cells or rows are
// asked for. Any mode other than the archive's is taken as local.
void TKundeValgCore::PrepareList(int mode, int year, const std::string& yearDigit) {
    mode_ = mode == kArchiveList ? kArchiveList : kLocalList;
    year_ = year;
    yearDigit_ = yearDigit;
    if (mode_ == kLocalList) {
        columnCount_ = 7;
        columnMask_ = kLocalColumnMask;
    } else {
        columnCount_ = 5;
        columnMask_ = kArchiveColumnMask;
    }
    // The answer and the file name of an earlier use are reset, so that GetResult does not hand
    // out an old choice.
    result_ = kListChosen;
    fileName_.clear();
    // Position 0 is the mark; then kind 0 and the masked kinds while positions remain.
    columnKinds_.fill(-1);
    int pos = 1;
    if (columnCount_ > 1 && (columnMask_ & 0x1) != 0) columnKinds_[pos++] = 0;
    // Kinds 2 to 8 take the free positions in rising order until the columns are used up. Kind 1
    // is never placed. Positions not filled keep -1, which ColumnText shows as blank.
    for (int kind = 2; kind <= 8 && pos < columnCount_; ++kind)
        if ((columnMask_ & (1u << kind)) != 0) columnKinds_[static_cast<std::size_t>(pos++)] = kind;
    // Comes last because the path to read follows from mode_, and the load already sorts the rows.
    LoadList();
}

const std::string& TKundeValgCore::CurrentListPath() const {
    return mode_ == kArchiveList ? archiveListPath_ : localListPath_;
}

std::string TKundeValgCore::Caption() const {
    return mode_ == kArchiveList ? "A R K I V Kundeliste" : "Kundeliste";
}

int TKundeValgCore::HelpContext() const {
    return mode_ == kArchiveList ? 53211 : 52600;
}

// Fills list_ from the current list and lets the rows follow. No path or an absent file counts as
// an empty list and gives true. False means that the list was there but could not be taken in;
// list_ is then empty and listDamaged_ or listBusy_ tells why.
bool TKundeValgCore::LoadList() {
    bool ok = true;
    listDamaged_ = false;
    listBusy_ = false;
    const std::string& path = CurrentListPath();
    // A list that cannot be seen is read, so the read names its failure.
    if (!path.empty() && !ProbePath(path, true).Absent()) {
        list_.Clear(true);
        // A list whose header is refused (another edition's list) gives error 2; a list that
        // cannot be read for any other cause but another user holding it past the wait is
        // damaged (named in the message). Neither is written to until it reads whole. A list
        // that another user holds past the wait is only busy, and says so.
        bool refused = false;
        bool damaged = false;
        bool inUse = false;
        std::string unreadable;  // the message of a list the system cannot read
        try {
            refused = !list_.LoadFromFile(path, {});
        } catch (const ESDFileInUse& e) {
            // The same exception carries two causes. Access denied is a refusal by the system that
            // waiting does not cure, so it gets its own text; the rest means that another user
            // holds the file.
            if (e.IOCode == kIoAccessDenied)
                unreadable = ListUnreadableText(path, e);
            else
                inUse = true;
        } catch (const std::exception& e) {
            unreadable = ListUnreadableText(path, e);
            // No system text means that the content itself is at fault, so the list is reported as
            // damaged.
            damaged = unreadable.empty();
        }
        if (refused || damaged || inUse || !unreadable.empty()) {
            // A read that broke off may have left some entries behind. They are dropped, so that a
            // part of the list is not shown as the whole.
            list_.Clear(true);
            listDamaged_ = refused || damaged || !unreadable.empty();
            listBusy_ = inUse;
            // Only one message is shown, the most exact cause first. A busy list is kept quiet
            // when the load serves an entry update, since UpdateCustomer returns that text in the
            // entry itself.
            if (!unreadable.empty())
                ShowCommandText(unreadable, TMsgDlgType::mtError);
            else if (damaged)
                ShowDamaged(EKundeListDamaged(path));
            else if (refused)
                ShowError(mode_ == kArchiveList ? kErrReadArchiveList : kErrReadList, "");
            else if (!args_.ForEntryUpdate)
                ShowListBusy();
            ok = false;
        }
    } else {
        list_.Clear(true);
    }
    // The grid's rows follow the list as read, in the current order.
    SortView();
    // Marks are kept by row, not by customer, so they are cleared and sized anew whenever the rows
    // are.
    marks_.assign(view_.size(), false);
    hasEntries_ = list_.Count() > 0;
    return ok;
}

// Position 0, the mark column, has no kind and gives -1 just like a position outside the grid.
int TKundeValgCore::ColumnKind(int column) const {
    if (column <= 0 || column >= columnCount_) return -1;
    return columnKinds_[static_cast<std::size_t>(column)];
}

// Places the columns side by side, each taking its width and one grid line. With a line of 1 and
// no widening, the first button is at 0 with width 11 and the next at 11 with width 131. The seven
// local columns add up to 577, and the window becomes 602 wide.
ListLayout TKundeValgCore::LayoutColumns(
    int gridLineWidth, const std::function<int(const std::string&)>& measure) const {
    // The widest text of a date column, and the cell's margins on both sides.
    constexpr int kCellMargin = 8;
    const auto widestDate = [](int kind) -> const char* {
        if (kind == 4 || kind == 6) return "00-00-0000";
        if (kind == 8) return "00-00-0000 00:00";
        return nullptr;
    };
    ListLayout layout;
    int total = 0;
    for (int c = 0; c < columnCount_; ++c) {
        ListColumn col;
        col.Kind = ColumnKind(c);
        col.Width = c == 4 && mode_ == kArchiveList ? kArchiveDateWidth : kColumnWidths[c];
        // The fixed width is a minimum: a date column grows when its widest text needs more in the
        // font in use. Without a measure function the fixed widths stand.
        if (const char* sample = widestDate(col.Kind); sample && measure)
            col.Width = std::max(col.Width, measure(sample) + kCellMargin);
        col.Header = c == 0 ? std::string() : ColumnHeader(col.Kind);
        col.ButtonLeft = total;
        col.ButtonWidth = col.Width + gridLineWidth;
        total += col.Width + gridLineWidth;
        layout.Columns.push_back(col);
    }
    layout.WindowWidth = total + 25;
    return layout;
}

std::vector<std::string> TKundeValgCore::ColumnDialogNames() const {
    std::vector<std::string> names;
    // Each bit of the mask stands for the kind of the same number, so the names come in kind
    // order, not by grid position.
    for (int kind = 0; kind <= 8; ++kind)
        if ((columnMask_ & (1u << kind)) != 0 && !ColumnDialogName(kind).empty())
            names.push_back(ColumnDialogName(kind));
    return names;
}

void TKundeValgCore::SortView() {
    // view_ holds positions in list_, one for each row. Whatever adds, removes or reloads entries
    // must sort again before a row is looked up, or the rows point at the wrong entries.
    view_ = list_.SortedOrder(sortKind_, sortDesc_);
}

// Sorts again and drops all marks: a mark on row 3 would otherwise pass to whichever customer
// lands there.
void TKundeValgCore::FillGrid() {
    SortView();
    marks_.assign(view_.size(), false);
}

// The way from a grid row to its entry. The pointer leads into list_, so it must not be used after
// the list is loaded or cleared again.
const TPrvdKundeBlockObj* TKundeValgCore::RowEntry(int row) const {
    if (row < 0 || row >= static_cast<int>(view_.size())) return nullptr;
    return list_.GetItem(view_[static_cast<std::size_t>(row)]);
}

std::string TKundeValgCore::CellText(int row, int column) const {
    const TPrvdKundeBlockObj* e = RowEntry(row);
    if (!e) return {};
    if (column == 0) return IsMarked(row) ? "X" : "";
    return ColumnText(*e, ColumnKind(column));
}

// --- Sorting ---

void TKundeValgCore::HeaderClicked(int tag) {
    // The header buttons are numbered in step with the grid positions, so the kind depends on
    // which list is shown.
    const int column = tag - kFirstHeadTag;
    const int kind = ColumnKind(column);
    // A click on the mark column or beyond the last column changes nothing.
    if (kind < 0) return;
    if (kind == sortKind_)
        sortDesc_ = !sortDesc_;
    else
        sortDesc_ = false;
    // Set only after the comparison above, which needs the old kind to tell a second click,
    // turning the order round, from a click on a new column, which starts ascending.
    sortKind_ = kind;
    sortTag_ = tag;
    FillGrid();
}

std::string TKundeValgCore::ButtonGlyph(int tag) const {
    if (tag != sortTag_) return kGlyphNone;
    return sortDesc_ ? kGlyphDescending : kGlyphAscending;
}

void TKundeValgCore::SaveSortSettings() const {
    WriteBoolToRegDB(0, RegDBAppKey("Kundeliste"), "SortDesc", sortDesc_);
    // The tag is worked out from the kind instead of taken from sortTag_, because the constructor
    // reads the stored number back through SortKindOfTag. The same kind can stand at another
    // position in the archive list and so have another button.
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", TagOfSortKind(sortKind_));
}

// --- Jump and search ---

int TKundeValgCore::JumpToInitial(const std::string& typed, int currentRow) {
    int found = -1;
    // Only the customer number and the name can be jumped in, and only when the list is sorted by
    // one of them. Under another sort the answer is -1.
    if (sortKind_ == 0 || sortKind_ == 2) {
        const std::string wanted = DanishUpper(FirstChar(typed));
        // The same key again goes on from the row after the current one, so pressing "b"
        // repeatedly steps through the customers on B. Another key starts from the top. The search
        // does not wrap, so after the last match the answer is -1.
        const int start = typed == lastTyped_ ? currentRow + 1 : 0;
        for (int r = std::max(start, 0); r < RowCount() && found < 0; ++r) {
            const std::string text = ColumnText(*RowEntry(r), sortKind_);
            if (DanishUpper(FirstChar(text)) == wanted) found = r;
        }
    }
    // Remembered also when nothing was found or the sort does not allow a jump, since the next
    // call compares with it.
    lastTyped_ = typed;
    return found;
}

int TKundeValgCore::FindText(const std::string& text, int kind, int fromRow) const {
    // Without case by the Danish rules: "ærø" finds "Ærø Invest ApS".
    const std::string wanted = DanishUpper(text);
    // Starts at the given row itself, and a negative row counts as the first. An empty text is
    // part of every text, so it is found in the first row looked at.
    for (int r = std::max(fromRow, 0); r < RowCount(); ++r)
        if (DanishUpper(ColumnText(*RowEntry(r), kind)).find(wanted) != std::string::npos) return r;
    return -1;
}

int TKundeValgCore::Search(const std::string& text, int kind, bool next, int currentRow) {
    // Going on starts after the current row, but only when a search has been made before;
    // otherwise it starts at the top. With no current row (-1) the start is row 0.
    const int from = next && searched_ ? currentRow + 1 : 0;
    if (!next) searched_ = true;
    const int row = FindText(TrimBoth(text), kind, from);
    if (row < 0) {
        const std::string what = kind == 0 ? "kundenummer" : "navn";
        ShowMessageDlgCentered(
            (next ? "Der er ikke flere kunder med det " : "Der findes ingen kunde med det ") + what,
            TMsgDlgType::mtInformation, mbOK, owner_, 0);
    }
    return row;
}

// --- Marks ---

void TKundeValgCore::ToggleMark(int row) {
    // A row outside the grid is ignored, so a click below the last customer does no harm.
    if (row < 0 || row >= static_cast<int>(marks_.size())) return;
    marks_[static_cast<std::size_t>(row)] = !marks_[static_cast<std::size_t>(row)];
}

void TKundeValgCore::ClearMarks() {
    std::fill(marks_.begin(), marks_.end(), false);
}

bool TKundeValgCore::IsMarked(int row) const {
    return row >= 0 && row < static_cast<int>(marks_.size()) &&
           marks_[static_cast<std::size_t>(row)];
}

std::vector<int> TKundeValgCore::MarkedRows() const {
    // The rows come in rising grid order, in the order shown, not in the order they were marked.
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(marks_.size()); ++r)
        if (marks_[static_cast<std::size_t>(r)]) rows.push_back(r);
    return rows;
}

// --- Run numbers and the choice ---

std::vector<std::string> TKundeValgCore::RunNumberList(const std::string& kundeId,
                                                       ListingFailure* failure) const {
    // Run numbers are looked up in the year's own folder of the list shown, so only files of the
    // current year digit count.
    const std::string& folder = mode_ == kArchiveList ? args_.ArchiveYearDir : args_.DataYearDir;
    std::vector<std::string> names;
    const ListingFailure listed =
        FindFiles(folder, kundeId + "." + yearDigit_ + "D?", false, names, false, false);
    if (failure != nullptr) *failure = listed;
    // An empty result alone does not tell a customer without files from a folder that could not be
    // listed. A caller that needs the difference must pass failure, as OkClicked does.
    if (listed.Failed()) return {};
    std::vector<std::string> items;
    for (const std::string& name : names) {
        // The mask's last "?" takes any character; only the digits 1 to 9 are run numbers.
        if (name.empty() || name.back() < '1' || name.back() > '9') continue;
        std::string comment = "Ingen kommentar";
        try {
            // The comment is only a help in the choice, so a file without one, or with one that
            // cannot be read, still becomes an item.
            if (auto block = ReadLbnrKommentar(AddBackSlash(folder) + name))
                comment = block->GetKommentar();
        } catch (const std::exception& e) {
            // A comment that cannot be read is not told as none.
            comment = "Kommentaren kan ikke læses, fordi " + StoreFailureCause(e);
        }
        items.push_back(std::string(1, name.back()) + "#" + comment);
    }
    // Each item starts with its digit, so sorting the texts puts them in run number order whatever
    // order the folder gave.
    if (items.size() > 1) std::sort(items.begin(), items.end());
    return items;
}

// Turns the chosen row into a file name for GetResult. In the local list the entry is read again
// from the file, the customer's files are looked for, and a run number is picked if needed. False
// means that the window stays open with no file name set.
bool TKundeValgCore::OkClicked(int row) {
    if (mode_ == kArchiveList) {
        // The archive window answers without a file name; its choice is not a file to open.
        result_ = kListChosen;
        fileName_.clear();
        return true;
    }
    fileName_.clear();
    const TPrvdKundeBlockObj* e = RowEntry(row);
    if (!e || list_.IndexOfKey(e->KundeId) < 0) return false;
    std::unique_ptr<TPrvdKundeBlockObj> stored;
    try {
        // The list in memory can be older than the file. Reading the entry again shows whether
        // another user has removed the customer in the meantime.
        stored = list_.ReadKunde(localListPath_, e->KundeId);
    } catch (const ESDFileInUse& ex) {
        // Another user is writing the list (an archive or a delete under way): said, not
        // passed over in silence.
        if (ex.IOCode == kIoAccessDenied)
            ShowCommandText(ListUnreadableText(localListPath_, ex), TMsgDlgType::mtError);
        else
            ShowListBusy();
        return false;
    } catch (const std::exception& ex) {
        if (const std::string text = ListUnreadableText(localListPath_, ex); !text.empty())
            ShowCommandText(text, TMsgDlgType::mtError);
        else
            ShowDamaged(ex);
        return false;
    }
    // A folder that cannot be listed says so: the customer is not taken for gone.
    const auto unreadable = [&](const ListingFailure& failure) {
        ShowCommandText("Kunde " + e->KundeId +
                            " kan ikke \xC3\xA5"
                            "bnes. " +
                            FolderUnreadableText(failure),
                        TMsgDlgType::mtError);
        return false;
    };
    bool hasFiles = false;
    if (const ListingFailure failure = LocalFilesOf(e->KundeId, hasFiles); failure.Failed())
        return unreadable(failure);
    // Both are needed: an entry without files has nothing to open, and files without an entry are
    // no longer a listed customer.
    if (!stored || !hasFiles) {
        ShowCustomerGone(e->KundeId);
        return false;
    }
    // Customer "1234" with year digit "4" and run number 2 gives "1234.4D2". Without a choice
    // below, the number comes from the list entry.
    const std::string base = e->KundeId + "." + yearDigit_ + "D";
    std::string runNumber = std::to_string(e->LoebeNr);
    if (lbNrList_) {
        ListingFailure failure;
        const std::vector<std::string> items = RunNumberList(e->KundeId, &failure);
        if (failure.Failed()) return unreadable(failure);
        // With no more than one run number there is nothing to choose, and the listed number is
        // kept.
        if (items.size() >= 2) {
            RunNumberChooser* chooser = InstalledPort<RunNumberChooser>();
            std::optional<std::string> chosen;
            if (chooser)
                chosen = chooser->Choose(items,
                                         "V\xC3\xA6lg specifikt l\xC3\xB8"
                                         "benummer",
                                         false, false);
            // A cancelled choice, an empty one or a missing chooser all stop here. The file name
            // was cleared at the start, so no earlier one is left.
            if (!chosen || chosen->empty()) return false;
            runNumber = chosen->substr(0, 1);
        }
    }
    fileName_ = base + runNumber;
    result_ = kListChosen;
    return true;
}

// The answer in has counts only when the returned failure is not set: after a listing that failed,
// an empty result proves nothing. The caller therefore tests the failure first.
ListingFailure TKundeValgCore::LocalFilesOf(const std::string& kundeId, bool& has) const {
    std::vector<std::string> files;
    const std::string mask = kundeId + ".?D?";
    ListingFailure failure = FindFiles(args_.DataDir, mask, true, files, false, false);
    if (!failure.Failed()) failure = FindFiles(args_.DataDir, mask, true, files, true, false);
    has = !files.empty();
    return failure;
}

bool ArchiveListHolds(const std::string& archiveDir, const std::string& kundeId) {
    if (archiveDir.empty()) return false;
    const std::string path = AddBackSlash(archiveDir) + "ARKIVLST.LST";
    try {
        // One that cannot be seen is not known to hold the customer, as one that cannot be read.
        if (!ProbePath(path, true).Present()) return false;
        // A list object of its own is used, so the entries in the window are not disturbed by the
        // lookup.
        TPrvdKundeListObj archive;
        return archive.ReadKunde(path, kundeId) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

std::string CustomerGoneText(const std::string& kundeId, bool archived) {
    return "Kunde " + kundeId +
           " findes ikke l\xC3\xA6ngere i det lokale dataomr\xC3\xA5"
           "de, " +
           (archived ? std::string("fordi kunden er lagt i arkivet. Kunden kan hentes fra arkivet.")
                     : std::string("fordi kunden er slettet."));
}

void TKundeValgCore::ShowCustomerGone(const std::string& kundeId) {
    // Another user has moved the customer to the archive or deleted it since the list was read.
    const bool archived = !archiveListPath_.empty() && ArchiveListHolds(args_.ArchiveDir, kundeId);
    // The text is made before the reload because kundeId may refer to the name inside an entry of
    // list_, and LoadList clears those entries.
    const std::string text = CustomerGoneText(kundeId, archived);
    LoadList();
    // Tells the window that the rows have changed under it. The flag is set before the message is
    // shown and stays until TakeListReloaded fetches it.
    listReloaded_ = true;
    ShowMessageDlgCentered(text, TMsgDlgType::mtInformation, mbOK, owner_, 0);
}

bool TKundeValgCore::TakeListReloaded() {
    // Reading the flag also resets it, so each reload is reported once.
    return std::exchange(listReloaded_, false);
}

bool TKundeValgCore::DoubleClicked(int row) {
    return mode_ == kLocalList && OkClicked(row);
}

int TKundeValgCore::GetResult(std::string& fileName) const {
    fileName = fileName_;
    return result_;
}

// --- Rebuild ---

void TKundeValgCore::RebuildList() {
    // Set again by ShowListBusy and ShowError when the rebuild stops at a list in use, so
    // afterwards it tells about this rebuild only.
    busyShown_ = false;
    const std::string& path = CurrentListPath();
    if (path.empty()) return;
    // However the rebuild ends, the grid's rows stand for what the list now holds.
    struct ViewFollows {
        TKundeValgCore& core;
        ~ViewFollows() {
            core.SortView();
            core.marks_.assign(core.view_.size(), false);
        }
    } viewFollows{*this};
    // Whether the list as it stood tells which customers it held (it was read whole).
    bool listKnown = false;
    // KeepListed takes entries from here, so what an earlier rebuild left must not remain. It is
    // filled only for the local list; the archive keeps its old entries in list_ itself.
    rebuildPrevious_.Clear(true);
    if (mode_ == kLocalList) {
        if (!ReadLocalListBeforeRebuild(path, listKnown)) return;
    } else if (!ReadArchiveListBeforeRebuild(path, listKnown)) {
        return;
    }
    // Only a list that was read can hold marks to settle or entries to purge. An absent archive
    // list goes straight on to be built from the files.
    if (mode_ == kArchiveList && listKnown && !SettleArchiveBeforeRebuild(path)) return;
    WriteRebuiltList(mode_ == kLocalList ? args_.DataDir : args_.ArchiveDir, path);
}

bool TKundeValgCore::ReadLocalListBeforeRebuild(const std::string& path, bool& listKnown) {
    // What a local delete cut off left is settled first: its entry then goes or stays.
    if (!SettleLocalDeletes()) return false;
    // The entries as listed before: a customer whose file another program holds past the
    // wait keeps its entry. A list that cannot be read gives none.
    // One that cannot be seen is read too: a list that cannot be read gives none.
    if (!ProbePath(path, true).Absent()) {
        try {
            listKnown = rebuildPrevious_.LoadFromFile(path, {});
            if (!listKnown) rebuildPrevious_.Clear(true);
        } catch (const std::exception&) {
            rebuildPrevious_.Clear(true);
        }
    }
    // The local list is built from nothing, so a customer without files drops out by not being
    // found again.
    list_.Clear(true);
    return true;
}

bool TKundeValgCore::ReadArchiveListBeforeRebuild(const std::string& path, bool& listKnown) {
    // Unlike the local list, the archive list is loaded into list_ and the files are merged into
    // it. An absent list gives true with listKnown left false.
    list_.Clear(true);
    if (ProbePath(path, true).Absent()) return true;
    // The archive list holds who has fetched each customer, which the files cannot give back: a
    // list that cannot be read is left as it is, reported as damaged but when its header is
    // refused (error 2) or another user holds it (busy).
    bool loaded = false;
    try {
        loaded = list_.LoadFromFile(path, {});
    } catch (const ESDFileInUse& e) {
        list_.Clear(true);
        if (e.IOCode == kIoAccessDenied)
            ShowCommandText(ListUnreadableText(path, e), TMsgDlgType::mtError);
        else
            ShowListBusy();
        return false;
    } catch (const std::exception& e) {
        list_.Clear(true);
        if (const std::string text = ListUnreadableText(path, e); !text.empty())
            ShowCommandText(text, TMsgDlgType::mtError);
        else
            ShowDamaged(EKundeListDamaged(path));
        return false;
    }
    if (!loaded) {
        list_.Clear(true);
        ShowError(kErrReadArchiveList, "");
        return false;
    }
    listKnown = true;
    return true;
}

bool TKundeValgCore::SettleArchiveBeforeRebuild(const std::string& path) {
    // A mark "@@@" whose command is gone is settled before the files are looked at: the files
    // of a command cut off halfway tell nothing by themselves.
    if (SettleListedMarks()) {
        // Settling can change the list in the file, so the entries in memory are read again before
        // the purge works on them. If that read fails, the rebuild stops with nothing written
        // back.
        bool reread = false;
        try {
            list_.Clear(true);
            reread = list_.LoadFromFile(path, {});
        } catch (const std::exception&) {
            reread = false;
        }
        if (!reread) {
            list_.Clear(true);
            ShowListBusy();
            return false;
        }
    }
    if (const ListingFailure failure = PurgeArchive(); failure.Failed()) {
        ShowRebuildFailure(failure);
        return false;
    }
    return true;
}

// Collects the files into list_ and saves it only when the whole scan succeeded. Year 0 is given
// for files lying directly in the folder, so an entry from a numbered year folder ranks above
// them.
void TKundeValgCore::WriteRebuiltList(const std::string& folder, const std::string& path) {
    ShowBusy("Opbygger kundeliste...");
    try {
        // A folder that cannot be listed would drop its customers from the list: the list is
        // left as it is.
        if (const ListingFailure failure = Scan(folder, 0); failure.Failed()) {
            ShowRebuildFailure(failure);
            return;
        }
        list_.SaveAllToFile(path, true);
    } catch (const ESDFileInUse&) {
        // Another user writes the list: it stays as that user leaves it.
        list_.Clear(true);
        ShowListBusy();
        return;
    } catch (const std::exception& e) {
        // The half-built entries are dropped so the grid does not show them. ShowError also takes
        // down the busy popup and the hourglass, which the normal end does by itself below.
        list_.Clear(true);
        ShowError(mode_ == kArchiveList ? kErrArchiveWrite : kErrLocalWrite,
                  KundeListWriteFailureText(path, e));
        return;
    }
    HideBusy();
    SetHourglass(false);
}

void TKundeValgCore::ShowRebuildFailure(const ListingFailure& failure) {
    list_.Clear(true);
    HideBusy();
    ShowCommandText("Kundelisten " + CurrentListPath() + " kan ikke genopbygges. " +
                        FolderUnreadableText(failure) + "\rKundelisten er ikke \xC3\xA6ndret.",
                    TMsgDlgType::mtError);
}

ListingFailure TKundeValgCore::PurgeArchive() {
    CustomerListProgress* progress = InstalledPort<CustomerListProgress>();
    if (progress) progress->Show("Unders\xC3\xB8ger kundeliste...");
    struct HideProgress {
        CustomerListProgress* progress;
        // Runs on every way out, also when a folder cannot be listed, so the progress window is
        // not left standing.
        ~HideProgress() {
            if (progress) progress->Hide();
        }
    } hide{progress};
    // Every entry's files are looked for before the first entry goes: a folder that cannot be
    // listed leaves every entry, and the claims they hold, as they are.
    const int n = list_.Count();
    std::vector<bool> gone(static_cast<std::size_t>(n), false);
    for (int pos = 0; pos < n; ++pos) {
        if (progress) progress->SetProgress(pos + 1, n);
        std::vector<std::string> found;
        // The "?" takes any year digit and D1 is run number 1, so a customer stays listed as long
        // as one year in the archive has its first file.
        const ListingFailure failure = FindFiles(
            args_.ArchiveDir, list_.GetItem(pos)->KundeId + ".?D1", true, found, true, false);
        if (failure.Failed()) return failure;
        gone[static_cast<std::size_t>(pos)] = found.empty();
    }
    // Goes from the end because Extract moves the later entries down one place. With 1 and 3 to
    // go, taking 3 first leaves 1 where it was, and gone still matches the positions.
    for (int pos = n - 1; pos >= 0; --pos) {
        if (!gone[static_cast<std::size_t>(pos)]) continue;
        const std::string key = list_.GetItem(pos)->KundeId;
        bool deleted = false;
        try {
            deleted = list_.DeleteKunde(archiveListPath_, key);
        } catch (const std::exception&) {
        }
        // A failed delete is reported and the loop goes on with the next customer. The entry
        // leaves the list in memory in either case.
        if (!deleted) ShowError(kErrDeleteEntry, list_.ErrorText);
        list_.Extract(pos);
    }
    return {};
}

// Goes down through the year folders first and then takes the folder's own files, merging each
// into list_. The first folder that cannot be listed stops the whole scan, and its failure is
// passed up through the levels.
ListingFailure TKundeValgCore::Scan(const std::string& folder, int year) {
    std::vector<std::string> subfolders;
    if (ListingFailure failure = SubFolders(folder, subfolders); failure.Failed()) return failure;
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders) {
        // Only folders named by digits alone are year folders. Sorted by name, "2003" is merged
        // before "2004".
        if (!IsDigits(name)) continue;
        int subYear = year_;
        try {
            // A name with too many digits for an int makes stoi throw; the window's year is then
            // used.
            subYear = std::stoi(name);
        } catch (const std::exception&) {
        }
        if (ListingFailure failure = Scan(AddBackSlash(folder) + name, subYear); failure.Failed())
            return failure;
    }
    std::vector<std::string> files;
    if (ListingFailure failure = FindFiles(folder, "*.?D1", false, files, false, true);
        failure.Failed())
        return failure;
    int count = 0;
    for (const std::string& file : files) {
        std::error_code typeEc;
        // The error code form turns a file that cannot be examined into a skip instead of an
        // exception.
        if (!fs::is_regular_file(file, typeEc)) continue;
        if (file.empty() || file.back() < '0' || file.back() > '9') continue;
        ++count;
        ShowBusy("Opbygger kundeliste fra " + folder + ". Antal: " + std::to_string(count));
        try {
            Merge(file, year);
        } catch (const std::exception&) {
            // A file that fails to merge is skipped.
        }
    }
    return {};
}

// Reads one customer file and joins it with the entry already listed for that customer, if there
// is one. It must be called with a name ending in a digit, which Scan has checked.
void TKundeValgCore::Merge(const std::string& file, int year) {
    std::unique_ptr<TPrvdStamdataObj> master;
    bool readFailed = false;
    try {
        master = ReadStamdata(file);
    } catch (const ESDFileInUse& e) {
        // A file in use is no reason to lose the customer, so its entry is kept. Access denied is
        // treated as a failed read, with the message below.
        if (e.IOCode != kIoAccessDenied) {
            KeepBusyEntry(file, year);
            return;
        }
        readFailed = true;
    } catch (const std::exception&) {
        readFailed = true;
    }
    if (readFailed || !master) {
        ShowMessageDlgCentered("Stamdata til kunde: " + file + " kunne ikke l\xC3\xA6ses." +
                                   "\r\n\r\n" +
                                   "Kunden er kun med i kundelisten, hvis stamdata findes i et " +
                                   "\r\n" + "andet indkomst \xC3\xA5r end det hvor fejlen er sket.",
                               TMsgDlgType::mtError, mbOK, owner_, 0);
        return;
    }
    const std::string name = FileNamePart(file);
    auto entry = std::make_unique<TPrvdKundeBlockObj>();
    entry->KundeId = KundeIdOfFile(file);
    // The last character of the name is the run number: "1234.4D1" gives '1' - '0' = 1.
    entry->LoebeNr = static_cast<std::uint16_t>(name.back() - '0');
    entry->Navn = master->GetPerson1Navn();
    entry->OprOpr = master->GetOprOpr();
    entry->OprDato = RecWord(master->Rec(), stamdata::OprDato);
    entry->RetOpr = master->GetRetOpr();
    entry->RetDato = RecWord(master->Rec(), stamdata::RetDato);
    // Who has fetched the customer is not taken from the file, so a new entry starts as not
    // fetched.
    entry->OptOpr.clear();
    entry->OptDato = 0;
    entry->Year = static_cast<std::uint16_t>(year);

    const int index = list_.IndexOfKey(entry->KundeId);
    if (index < 0) {
        list_.Add(std::move(entry));
        return;
    }
    TPrvdKundeBlockObj& e = *list_.GetItem(index);
    // Name and year follow the newest year folder, and within one year the latest change. Listed
    // under 2003, a file from 2004 gives its name even if it was changed earlier; the dates are
    // left alone here.
    if (e.Year < entry->Year || (e.Year == entry->Year && e.RetDato < entry->RetDato)) {
        e.Navn = entry->Navn;
        e.Year = entry->Year;
    }
    // The rest of the entry follows the latest change, but not when someone is named as having
    // fetched the customer: copying would wipe that name and date with the blanks set above.
    if (e.RetDato < entry->RetDato && e.OptOpr.empty()) entry->AssignTo(e);
    // Scan's mask finds only files with run number 1, so a listed higher number goes back to 1
    // once that file is found.
    if (e.LoebeNr > entry->LoebeNr) e.LoebeNr = 1;
}

void TKundeValgCore::KeepBusyEntry(const std::string& file, int year) {
    const std::string key = KundeIdOfFile(file);
    const std::string lockName = LockFileNameOf(file);
    const std::string holder =
        LockHeldByThisProcess(lockName) ? std::string() : LockHolderOf(lockName);
    ShowMessageDlgCentered("Kundefilen " + file + " er i brug af " +
                               (holder.empty() ? std::string("en anden bruger") : holder) +
                               " og kan ikke l\xC3\xA6ses nu.\r\nKunden beholder sin plads i "
                               "kundelisten. Genopbyg kundelisten igen, n\xC3\xA5r filen er ledig.",
                           TMsgDlgType::mtWarning, mbOK, owner_, 0);
    KeepListed(key, year);
}

void TKundeValgCore::KeepListed(const std::string& key, int year) {
    // The customer may already be listed, from another year's file or from the archive list as
    // loaded; a second entry for the same key must not arise.
    if (list_.IndexOfKey(key) >= 0) return;
    auto kept = std::make_unique<TPrvdKundeBlockObj>();
    if (const int index = rebuildPrevious_.IndexOfKey(key); index >= 0) {
        rebuildPrevious_.GetItem(index)->AssignTo(*kept);
    } else {
        // Not listed before either: listed under its number until its file can be read.
        kept->KundeId = key;
        // Run number 1 fits the file at hand, since the scan only looks for names ending in D1.
        kept->LoebeNr = 1;
        kept->Year = static_cast<std::uint16_t>(year);
    }
    list_.Add(std::move(kept));
}

// --- The update after a save ---

bool TKundeValgCore::UpdateCustomer(TPrvdKundeBlockObj& entry) {
    // The load has waited for the other user already: the update does not wait a second time.
    if (listBusy_) {
        // The text is handed back in the entry instead of shown, so the caller decides how to tell
        // it.
        entry.ErrorText = kKundeListInUseText;
        return false;
    }
    const int index = list_.IndexOfKey(entry.KundeId);
    if (index >= 0) {
        const TPrvdKundeBlockObj& listed = *list_.GetItem(index);
        // Saving an older year must not put an old name in the list. If the list has the name from
        // 2004 and a 2003 file is saved, the entry takes over the 2004 name and year before it is
        // written.
        if (listed.Year > entry.Year) {
            entry.Navn = listed.Navn;
            entry.Year = listed.Year;
        }
    }
    bool written = false;
    try {
        // The test for the file stands inside the try, so a list whose presence cannot be settled
        // ends as a failed write with a text, not as an exception to the caller.
        written = list_.WriteKunde(localListPath_, !ExistsOrRaise(localListPath_, "Kundelisten"),
                                   true, entry);
    } catch (const std::exception& e) {
        list_.ErrorText = KundeListWriteFailureText(localListPath_, e);
    }
    if (!written) entry.ErrorText = list_.ErrorText;
    return written;
}

// --- Printing ---

std::vector<std::string> TKundeValgCore::PrintLines(double now) const {
    std::vector<std::string> lines;
    lines.push_back("Udskrift af kundeliste fra " + args_.ProgramTitle + ". " +
                    fields::OleDateTimeText(now, '-'));
    const std::string gap = "  ";
    // The widths 13, 32, 11 and 10 with gaps of two make a line of 72 characters. The same widths
    // are used in the header, the rule below it and the rows, and must be changed in all three.
    lines.push_back(PadRight("Kundenummer", 13) + gap + PadRight("Navn", 32) + gap +
                    PadRight("Oprettet af", 11) + gap + PadRight("Rettet", 10));
    lines.push_back(std::string(13, '=') + gap + std::string(32, '=') + gap + std::string(11, '=') +
                    gap + std::string(10, '='));
    // Prints every row in the order on the screen, whether marked or not.
    for (int r = 0; r < RowCount(); ++r) {
        const TPrvdKundeBlockObj& e = *RowEntry(r);
        lines.push_back(PadRight(e.KundeId, 13) + gap + PadRight(e.Navn, 32) + gap +
                        PadRight(e.OprOpr, 11) + gap + PadRight(DateText(e.RetDato), 10));
    }
    return lines;
}

// --- Errors ---

void TKundeValgCore::ShowDamaged(const std::exception& e) {
    // The popup and the hourglass go before the message, which waits for an answer; they would
    // otherwise stay on while the user reads.
    SetHourglass(false);
    HideBusy();
    ShowMessageDlgCentered(e.what(), TMsgDlgType::mtError, mbOK, owner_, 0);
}

void TKundeValgCore::ShowListBusy() {
    // Remembers that the user has been told, so that a command stopped by the busy list can tell
    // this from other ends.
    busyShown_ = true;
    SetHourglass(false);
    HideBusy();
    ShowMessageDlgCentered(kKundeListInUseText, TMsgDlgType::mtError, mbOK, owner_, 0);
}

void TKundeValgCore::ShowError(int code, const std::string& extra) {
    // A list another user holds has been named: a command stops there and reads it no more.
    if (extra.rfind(kKundeListInUseText, 0) == 0) busyShown_ = true;
    // Needed here as in the other messages, since an error can come in the middle of a rebuild
    // with the popup up.
    SetHourglass(false);
    HideBusy();
    const std::string text = ListErrorText(code);
    ShowMessageDlgCentered(text + "\r" + extra, TMsgDlgType::mtError, mbOK, owner_, 0);
}

}  // namespace lyro::app
