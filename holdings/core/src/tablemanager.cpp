// The table manager's model: definitions, lines, columns, sub-lines, fitting and the texts
// cells show. How it answers the grid is in gridbinding.cpp.
#include "holdings/core/tablemanager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

#include "store/util/amount.h"
#include "store/util/dateconv.h"
#include "store/util/utf8.h"

namespace lyro::holdings {

namespace {

// Declared noreturn so that functions returning a reference, such as FindCellDef and FindLineDef,
// can end on a call to it after a failed search without a return statement.
[[noreturn]] void Raise(const std::string& message) {
    throw ETableManager(message);
}

// A string of blanks alone gives an empty string. Past that test at least one other character
// exists, so the search from the end cannot fail.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Bytes outside A to Z stay as they are, so UTF-8 letters such as "Æ" are not folded. Names that
// differ in the case of such a letter count as different in AddCellDef.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// At most the cell text limit of characters.
std::string LimitText(const std::string& text) {
    // i is a byte offset and n counts code points. Cutting at i therefore cannot split a
    // multi-byte character, and a text within the limit comes back whole.
    std::size_t i = 0, n = 0;
    while (i < text.size() && n < kMaxCellText) {
        utf8::NextCodePoint(text, i);
        ++n;
    }
    return text.substr(0, i);
}

bool IsNone(const TCellPtr& p) {
    return std::visit(
        [](auto v) {
            // An empty variant holds a monostate, which cannot be compared with nullptr, hence the
            // compile-time branch. A typed pointer that is null counts as none too.
            if constexpr (std::is_same_v<decltype(v), std::monostate>)
                return true;
            else
                return v == nullptr;
        },
        p);
}

// Whether a pointer is of the kind the definition's cells bind.
bool PointerFits(const TCellDef& def, const TCellPtr& p) {
    // The cell type decides before the data type: a check box binds a byte and a combo box a
    // 32-bit integer whatever DataType says. A static cell accepts no pointer here, because
    // AddLine stores its text in the line itself and points the cell there.
    switch (def.CellType()) {
        case csCheckBox:
            return std::holds_alternative<std::uint8_t*>(p);
        case csComboBox:
            return std::holds_alternative<std::int32_t*>(p);
        case csStatic:
            return false;
        default:
            break;
    }
    switch (def.DataType()) {
        case dtText:
            return std::holds_alternative<std::string*>(p);
        case dtInteger:
            return std::holds_alternative<std::int32_t*>(p);
        case dtDouble:
            return std::holds_alternative<double*>(p);
        case dtBoolean:
            return std::holds_alternative<std::uint8_t*>(p);
        case dtDate:
            return std::holds_alternative<TGridDate*>(p);
        case dtTime:
            return std::holds_alternative<TGridTime*>(p);
    }
    return false;
}

// Days since 1 March of year 0 (proleptic Gregorian), shifted so 1 January 1600 is 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February are counted as the last months of the year before, which puts a leap
    // day at the end of the counted year. 1 January 1600 thus becomes year 1599, with era 3 and
    // year 399 of that era.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before the month: 0, 31, 61, 92
    // and so on. 1 January is month 10, so 1532 / 5 = 306 days after 1 March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}
// Works out to 584328, from 3 * 146097 + 146037. GridDateFromDmy subtracts it and GridDateToDmy
// adds it back, so both must use the same value.
const std::int64_t kDay1600 = DaysFromCivil(1600, 1, 1);

// A date or time by a cell's picture mask ("dd/mm/yyyy"; empty: "DD/MM/YYYY" or "HH:MM:SS"),
// "/" the date separator "-". The date cells' masks hold the date letters only and the time
// cells' the time letters only, so the one date-time helper writes both.
std::string FormatByMask(const std::string& mask, const TDateTimeParts& parts, bool date) {
    if (mask.empty()) return FormatDateTime(date ? "DD/MM/YYYY" : "HH:MM:SS", parts);
    return FormatDateTime(mask, parts);
}

}  // namespace

// 2 January 1600 gives 1. The parts are not checked, so the caller must pass a real calendar date.
std::int32_t GridDateFromDmy(int day, int month, int year) {
    return static_cast<std::int32_t>(DaysFromCivil(year, month, day) - kDay1600);
}

// Zero and negative counts mean no date: the result is false and the three outputs are left
// untouched. GetCellText then shows a blank date.
bool GridDateToDmy(std::int32_t days, int& day, int& month, int& year) {
    if (days <= 0) return false;
    const std::int64_t z = days + kDay1600;
    // Reverses DaysFromCivil. For days = 1, z is 584329, era 3 and day of era 146038; that gives
    // year 399 of the era, day 307 of the year and month 10 from March, which is 2 January 1600.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // The leap days are taken out before dividing by 365. Without this the last days of a long run
    // of years would land in the following year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so one is added back for them.
    year = static_cast<int>(yoe + era * 400) + (month <= 2);
    return true;
}

// --- TDropDownValueList ---

void TDropDownValueList::Add(const std::string& text, std::int32_t value) {
    items_.push_back({text, value});
    Refill();
}

void TDropDownValueList::Clear() {
    items_.clear();
    Refill();
}

// The grid cell gets the texts alone, in the order of items_, so a position means the same entry
// in both lists. FinishCells relies on this when it stores a position as ItemIndex. SetCellType
// calls this as well, since it replaces the grid cell.
void TDropDownValueList::Refill() {
    owner_.gridCell_.Items.clear();
    for (const auto& v : items_) owner_.gridCell_.Items.push_back(v.Text);
}

// --- TCellDef ---

TCellDef::TCellDef(const std::string& name, TFieldOwner owner) : name_(Trim(name)), owner_(owner) {
    // A definition cannot exist without an owner function. The name is stored trimmed, so lookups
    // must use it without surrounding blanks.
    if (owner == nullptr) Raise("OvcFieldOwner skal være assigned");
    ApplyTypeAndAlignment();
}

// readOnly_ and the grid cell's switch are kept equal. MakeLine and SetLineDef copy the value into
// the cells, so a change here does not reach lines that already exist.
void TCellDef::SetReadOnly(bool value) {
    if (!value && (cellType_ == csSubSpec || cellType_ == csStatic))
        Raise("Celler af typen csSubSpec eller csStatic kan kun være read-only");
    readOnly_ = value;
    gridCell_.ReadOnly = value;
}

void TCellDef::SetAlignment(int alignment) {
    alignment_ = alignment;
    ApplyTypeAndAlignment();
}

// The grid cell is replaced by a fresh one, and only the read-only switch, drop-down texts,
// alignment and data type are put back. Set the cell type before the picture mask and the
// decimals, or the grid cell loses them.
void TCellDef::SetCellType(TCellStyle type) {
    TGridCell fresh;
    fresh.Kind = type;
    if (type == csCheckBox) fresh.Margin = 2;
    gridCell_ = fresh;
    cellType_ = type;
    // Turning a definition into one of these types forces read-only. Changing to another type
    // later does not lift it; SetReadOnly(false) has to be called then.
    if (type == csSubSpec || type == csStatic) readOnly_ = true;
    gridCell_.ReadOnly = readOnly_;
    dropDown_.Refill();
    ApplyTypeAndAlignment();
}

void TCellDef::SetDataType(TCellDataType type) {
    dataType_ = type;
    ApplyTypeAndAlignment();
}

void TCellDef::SetDecimals(int n) {
    decimals_ = n;
    gridCell_.DecimalPlaces = n;
}

void TCellDef::SetPictureMask(const std::string& mask) {
    // For other cell types the mask is ignored without an error, and GetPictureMask answers with
    // an empty string.
    if (cellType_ != csPicture && cellType_ != csSubSpec) return;
    gridCell_.PictureMask = mask;
    // The length is counted in characters, not bytes: "dd/mm/yyyy" allows 10.
    gridCell_.MaxLength = static_cast<int>(utf8::Length(mask));
}

std::string TCellDef::GetPictureMask() const {
    return cellType_ == csPicture || cellType_ == csSubSpec ? gridCell_.PictureMask : "";
}

void TCellDef::ApplyTypeAndAlignment() {
    gridCell_.Alignment = alignment_;
    if (cellType_ == csPicture || cellType_ == csSubSpec) {
        // A boolean leaves the field's data type as it was.
        if (dataType_ != dtBoolean) gridCell_.DataType = dataType_;
        gridCell_.RightAlign = alignment_ == taRight;
    }
}

// --- TLine ---

void TLine::SetLevel(int level) {
    if (Manager == nullptr) Raise("Der er ikke tilknyttet et Manager");
    level_ = level;
    Parent = nullptr;
    if (level <= 0) return;
    // Finds this line's own position so that only earlier lines are considered as parent. If the
    // line is not in the manager's list, own stays -1 and the search starts at the last line, as
    // if this one were about to be appended.
    int own = -1;
    for (int i = Manager->LineCount() - 1; i >= 0; --i)
        if (&Manager->Line(i) == this) {
            own = i;
            break;
        }
    // The first earlier line with a smaller level becomes the parent. After levels 0, 1, 2 a line
    // of level 1 gets the first line, not the second. Only this line's Parent is set; the lines
    // after it keep theirs.
    for (int i = (own < 0 ? Manager->LineCount() : own) - 1; i >= 0; --i)
        if (Manager->Line(i).Level() < level) {
            Parent = &Manager->Line(i);
            break;
        }
}

void TLine::SetLineDef(const std::string& name) {
    if (Manager == nullptr) Raise("Der er ikke tilknyttet et Manager");
    // The lookup raises on an unknown name before anything is changed, so the line then keeps its
    // old definition.
    TLineDef& def = Manager->FindLineDef(name);
    LineDef = &def;
    // Cells are created where the line has fewer than the definition. Existing cells keep their
    // Data and Tag, so the new definition must suit the variables they are already bound to.
    for (int c = 0; c < static_cast<int>(def.CellDefs.size()); ++c) {
        if (c >= static_cast<int>(Cells.size())) {
            Cells.push_back(std::make_unique<TCell>());
            Cells.back()->Line = this;
        }
        // The cell takes over its new definition's read-only switch and colours.
        TCell& cell = *Cells[c];
        const TCellDef& cd = *def.CellDefs[c];
        cell.CellDef = def.CellDefs[c];
        cell.ReadOnly = cd.ReadOnly();
        cell.Color = cd.Color;
        cell.TextColor = cd.Font.Color;
    }
}

// --- RedrawPause ---

RedrawPause::RedrawPause(GridView* grid) : grid_(grid) {
    // Remembers whether drawing was on. A nested pause finds it off and leaves it so, which means
    // the outermost pause alone turns it on again. A null grid is allowed, so callers need not
    // test for one.
    if (grid_ != nullptr) {
        was_ = grid_->AllowRedraw();
        if (was_) grid_->SetAllowRedraw(false);
    }
}

RedrawPause::~RedrawPause() {
    if (grid_ != nullptr && was_) grid_->SetAllowRedraw(true);
}

// --- TTableManager: creation and columns ---

TTableManager::TTableManager() {
    SetColCount(colCount_);
}

TTableManager::~TTableManager() = default;

// Attach the grid before adding line definitions and lines, since SetColCount clears both. The
// grid's earlier hooks are kept in previous_ before they are replaced. The new hooks capture this
// manager, which must live as long as the grid can call them.
void TTableManager::SetOvcTable(GridView* grid) {
    if (grid == nullptr) return;
    grid_ = grid;
    SetColCount(colCount_);
    previous_ = grid->Hooks();
    GridHooks& h = grid->Hooks();
    h.MouseDown = [this](int b, TShiftState s, int x, int y) { GridMouseDown(b, s, x, y); };
    h.BeginEdit = [this](int r, int c, bool& allow) { GridBeginEdit(r, c, allow); };
    h.DoneEdit = [this](int r, int c) { GridDoneEdit(r, c); };
    h.KeyDown = [this](std::uint16_t& key, TShiftState s) { GridKeyDown(key, s); };
    h.ActiveCellMoving = [this](int cmd, int& r, int& c) { GridActiveCellMoving(cmd, r, c); };
}

// Starts the columns afresh: lines and line definitions go, and fixed, hidden and minimum-width
// settings return to their defaults. Cell definitions stay, as they do not depend on the number of
// columns.
void TTableManager::SetColCount(int n) {
    // Lines hold plain pointers to their line definitions, so they must be destroyed first. The
    // line definitions go too, because each holds one cell definition per column of the old count.
    ClearLines();
    ClearLineDefs();
    // Leaves at least one column that is not locked: with 2 locked columns a request for 1 gives
    // 3.
    if (grid_ != nullptr) n = std::max(n, grid_->LockedCols() + 1);
    colCount_ = n;
    cols_.clear();
    for (int i = 0; i < n; ++i) cols_.push_back(std::make_unique<TColProperty>());
    SetColWidths({50});
    Layout();
}

// The last width is repeated for the remaining columns: {80, 40} with four columns gives 80, 40,
// 40, 40. An empty list changes nothing, while more widths than columns raises an error. GridWidth
// follows Width until FitColumns shares out the space.
void TTableManager::SetColWidths(const std::vector<int>& widths) {
    if (static_cast<int>(widths.size()) > colCount_)
        Raise("Der er angivet for mange cellevidder i kald til \"SetColWidths\"");
    if (widths.empty()) return;
    for (int c = 0; c < colCount_; ++c) {
        cols_[c]->Width = widths[std::min<std::size_t>(c, widths.size() - 1)];
        cols_[c]->GridWidth = cols_[c]->Width;
    }
}

void TTableManager::SetColFixed(int col) {
    if (col >= 0 && col < colCount_) cols_[col]->Fixed = true;
}

void TTableManager::SetColMinWidth(int col, int pixels) {
    if (col >= 0 && col < colCount_) cols_[col]->MinWidth = pixels;
}

void TTableManager::SetColHidden(int col, bool hidden) {
    if (col < 0 || col >= colCount_) return;
    cols_[col]->Hidden = hidden;
    if (grid_ != nullptr) {
        grid_->SetAllowRedraw(false);
        grid_->LayoutChanged();
    }
}

void TTableManager::Layout() {
    if (grid_ != nullptr) grid_->LayoutChanged();
}

// The row is as high as its tallest cell. A cell without word wrap, or any cell when there is no
// measurer, counts with the definition's height. The widths come from GridWidth, so FitColumns
// must settle the columns before it calls this.
int TTableManager::MeasureRowHeight(const TLine& line, int row) const {
    const TextMeasurer* measurer = grid_ != nullptr ? grid_->Measurer() : nullptr;
    int height = 0;
    const bool sub = HasSubLines(row);
    std::string shown;
    for (int c = 0; c < static_cast<int>(line.Cells.size()) && c < colCount_; ++c) {
        const TCell& cell = *line.Cells[c];
        const TCellDef& def = *cell.CellDef;
        int h = line.LineDef->Height;
        if (def.WordWrap && measurer != nullptr) {
            int extra = def.MarginLeft + def.MarginRight;
            // A line with sub-lines has its first cell indented by one step more than its level,
            // so at level 1 two steps are taken off the text width.
            if (c == 0 && sub) extra += line.Level() * kLevelIndent + kLevelIndent;
            const int width = cols_[c]->GridWidth - extra - 1;
            // A static cell's text is measured where it lies.
            const std::string* text = nullptr;
            if (def.CellType() == csStatic && std::holds_alternative<std::string*>(cell.Data)) {
                text = std::get<std::string*>(cell.Data);
            } else {
                shown = GetCellText(cell);
                text = &shown;
            }
            // Margins and indent can use up a narrow column, so the measurer gets a width of at
            // least 1. An empty text is not measured and counts as 0.
            const int th = text->empty() ? 0
                                         : measurer->TextHeight(*text, std::max(width, 1), def.Font,
                                                                def.Alignment(), true);
            // With a definition height of 18, a text 30 high gives 35, while one 10 high stays at
            // 18.
            h = std::max(th + 5, line.LineDef->Height);
        }
        height = std::max(height, h);
    }
    return height;
}

// Shares the grid's width between the columns that are neither fixed nor hidden, in proportion to
// Width, and then brings row heights and shownHeight_ up to date. The order matters, since wrapped
// text is measured in the new widths.
void TTableManager::FitColumns() {
    if (grid_ == nullptr) return;
    int weights = 0, fixed = 0;
    for (const auto& c : cols_) {
        if (!c->Fixed && !c->Hidden) weights += c->Width;
        if (c->Fixed && !c->Hidden) fixed += c->Width;
    }
    // Avoids a division by zero when the sharing columns all have width 0.
    weights = std::max(weights, 1);
    RedrawPause pause(grid_);
    const int client = grid_->ClientWidth();
    for (const auto& c : cols_) {
        if (c->Fixed || c->Hidden) {
            c->GridWidth = c->Width;
        } else {
            // With a client width of 401, a fixed column of 100 and sharing columns of 50 and 100,
            // 300 is divided into 100 and 200. The product is taken in 64 bits so it cannot
            // overflow an int.
            const long long w = static_cast<long long>(client - fixed - 1) * c->Width / weights;
            // Minimum widths are not taken from the other columns' shares, so the total may exceed
            // the client width.
            c->GridWidth = std::max({static_cast<int>(w), c->MinWidth, 1});
        }
    }
    std::vector<int> widths;
    widths.reserve(cols_.size());
    for (const auto& c : cols_) widths.push_back(c->GridWidth);
    // A new generation number makes every height measured under the old widths or by another
    // measurer out of date, without touching the lines here.
    if (widths != measuredWidths_ || grid_->Measurer() != measuredBy_) {
        ++widthsGeneration_;
        measuredWidths_ = std::move(widths);
        measuredBy_ = grid_->Measurer();
    }
    // Summed anew from the rows that are not locked and not hidden. Between fits, AppendLineAt and
    // ShowSubLines adjust the sum themselves.
    shownHeight_ = 0;
    const int locked = grid_->LockedRows();
    for (int r = 0; r < LineCount(); ++r) {
        TLine& line = *lines_[r];
        const bool sub = HasSubLines(r);
        // A height is reused only if AddTakenLine allowed it, the widths are those it was measured
        // at, and the line still has or lacks sub-lines as then. The last matters because
        // sub-lines change the first cell's indent.
        if (!line.keepsHeight_ || line.measuredAt_ != widthsGeneration_ ||
            line.measuredWithSub_ != sub) {
            line.RowHeight = MeasureRowHeight(line, r);
            line.measuredAt_ = widthsGeneration_;
            line.measuredWithSub_ = sub;
        }
        if (r >= locked && !line.Hidden) shownHeight_ += line.RowHeight;
    }
    grid_->LayoutChanged();
    // Read again after the layout change, so that CheckWidth compares against the width the
    // finished layout left.
    lastFitWidth_ = grid_->ClientWidth();
}

// --- definitions ---

TCellDef& TTableManager::AddCellDef(std::unique_ptr<TCellDef> def) {
    // Names that differ only in ASCII case are refused as duplicates, yet FindCellDef compares
    // exactly. After adding "Dato", "dato" can be neither added nor found.
    const std::string key = LowerAscii(def->Name());
    for (const auto& d : cellDefs_)
        if (LowerAscii(d->Name()) == key)
            Raise("Der eksisterer allerede en celledefinition med navnet \"" + def->Name() + "\"");
    def->manager_ = this;
    cellDefs_.push_back(std::move(def));
    return *cellDefs_.back();
}

TCellDef& TTableManager::FindCellDef(const std::string& name) const {
    for (const auto& d : cellDefs_)
        if (d->Name() == name) return *d;
    Raise("Der findes ikke en TCellDef med navn \"" + name + "\"");
}

// A height of -1 takes the default. The last cell definition is repeated for the remaining
// columns, so {"a", "b"} with four columns gives a, b, b, b; an empty list raises an error. Names
// are not checked for duplicates, and FindLineDef returns the first match.
TLineDef& TTableManager::AddLineDef(const std::string& name, int height,
                                    const std::vector<std::string>& cellDefs) {
    auto def = std::make_unique<TLineDef>();
    def->Name = name;
    def->Height = height == -1 ? defaultLineHeight_ : height;
    TCellDef* last = nullptr;
    for (int c = 0; c < colCount_; ++c) {
        if (c < static_cast<int>(cellDefs.size())) last = &FindCellDef(cellDefs[c]);
        if (last == nullptr) Raise("Der findes ikke en TCellDef med navn \"\"");
        def->CellDefs.push_back(last);
    }
    lineDefs_.push_back(std::move(def));
    return *lineDefs_.back();
}

TLineDef& TTableManager::FindLineDef(const std::string& name) const {
    for (const auto& d : lineDefs_)
        if (d->Name == name) return *d;
    Raise("Der findes ikke en TLineDef med navn \"" + name + "\"");
}

// Lines point to these definitions without owning them, so clear the lines first, as SetColCount
// does.
void TTableManager::ClearLineDefs() {
    while (!lineDefs_.empty()) lineDefs_.pop_back();
}

// --- lines ---

std::unique_ptr<TLine> TTableManager::MakeLine(const std::string& lineDef, int level) {
    // Builds a line that is not yet in the table, with one cell per column and the definition's
    // colours and read-only switch copied in. Its level and parent are set by AppendLineAt.
    TLineDef& def = FindLineDef(lineDef);
    auto line = std::make_unique<TLine>(this, &def);
    for (int c = 0; c < colCount_; ++c) {
        auto cell = std::make_unique<TCell>();
        const TCellDef& cd = *def.CellDefs[c];
        cell->CellDef = def.CellDefs[c];
        cell->ReadOnly = cd.ReadOnly();
        cell->Color = cd.Color;
        cell->TextColor = cd.Font.Color;
        cell->Line = line.get();
        line->Cells.push_back(std::move(cell));
    }
    line->RowHeight = def.Height;
    (void)level;
    return line;
}

void TTableManager::FinishCells(TLine& line, const std::vector<std::int32_t>& tags) {
    for (int c = 0; c < colCount_; ++c) {
        TCell& cell = *line.Cells[c];
        // The last tag is repeated for the remaining columns; with no tags the cells keep their
        // default.
        if (!tags.empty()) cell.Tag = tags[std::min<std::size_t>(c, tags.size() - 1)];
        if (cell.CellDef->CellType() == csComboBox &&
            std::holds_alternative<std::int32_t*>(cell.Data)) {
            // Turns the bound value into a position in the drop-down list. If several entries
            // share the value, the last one wins; if none has it, ItemIndex stays as it was. This
            // runs when the line is added, so the variable must hold its value by then.
            const std::int32_t v = *std::get<std::int32_t*>(cell.Data);
            const TDropDownValueList& list = cell.CellDef->DropDownValues();
            for (int i = 0; i < list.Count(); ++i)
                if (list[i].Value == v) cell.ItemIndex = i;
        }
    }
}

// Static cells get a text stored in the line, while other cells are bound to the caller's
// variable, which must outlive the line. Missing or null pointers leave a cell empty, and surplus
// values are ignored. Invalid data raises before the line joins the table, so the table is then
// unchanged.
TLine& TTableManager::AddLine(const std::string& lineDef, const std::vector<TLineValue>& values,
                              int level, const std::vector<std::int32_t>& tags) {
    auto line = MakeLine(lineDef, level);
    for (int c = 0; c < colCount_ && c < static_cast<int>(values.size()); ++c) {
        TCell& cell = *line->Cells[c];
        const TLineValue& v = values[c];
        const auto bad = [c] {
            Raise("De angivne data i kolonne " + std::to_string(c) + " er invalide for celletypen");
        };
        if (cell.CellDef->CellType() == csStatic) {
            if (const auto* i = std::get_if<std::int64_t>(&v))
                line->Texts.push_back(std::to_string(*i));
            else if (const auto* s = std::get_if<std::string>(&v))
                line->Texts.push_back(s->size() <= kMaxCellText ? *s : LimitText(*s));
            else
                bad();
            // The cell points into Texts, so the strings there must not move when later columns
            // add theirs.
            cell.Data = &line->Texts.back();
        } else {
            const auto* p = std::get_if<TCellPtr>(&v);
            if (p == nullptr) bad();
            if (!IsNone(*p)) {
                if (!PointerFits(*cell.CellDef, *p)) bad();
                cell.Data = *p;
            }
        }
    }
    FinishCells(*line, tags);
    return AppendLineAt(std::move(line), level);
}

TLine& TTableManager::AddLine(const std::string& lineDef, const TPointerList& values, int level,
                              const std::vector<std::int32_t>& tags) {
    auto line = MakeLine(lineDef, level);
    for (int c = 0; c < colCount_ && c < static_cast<int>(values.Items.size()); ++c) {
        TCell& cell = *line->Cells[c];
        const TCellPtr& p = values.Items[c];
        if (IsNone(p)) continue;
        if (cell.CellDef->CellType() == csStatic) {
            const auto* s = std::get_if<std::string*>(&p);
            if (s == nullptr)
                Raise("De angivne data i kolonne " + std::to_string(c) +
                      " er invalide for celletypen");
            // The string is copied, so later changes to the caller's static text do not show. The
            // other cells stay bound to the variables themselves.
            line->Texts.push_back(LimitText(**s));
            cell.Data = &line->Texts.back();
        } else {
            if (!PointerFits(*cell.CellDef, p))
                Raise("De angivne data i kolonne " + std::to_string(c) +
                      " er invalide for celletypen");
            cell.Data = p;
        }
    }
    FinishCells(*line, tags);
    return AppendLineAt(std::move(line), level);
}

TLine& TTableManager::AppendLineAt(std::unique_ptr<TLine> line, int level) {
    RedrawPause pause(grid_);
    lines_.push_back(std::move(line));
    TLine& added = *lines_.back();
    // Locked rows do not count towards the shown height. With one locked row, which is also
    // assumed when there is no grid, the first line is left out.
    if (LineCount() > (grid_ != nullptr ? grid_->LockedRows() : 1)) shownHeight_ += added.RowHeight;
    // The parent is the nearest earlier line of a smaller level. Every line between a line and
    // its own parent is at least as deep as the line, so the search follows the parents up
    // from the line before instead of stepping back over each sub-line.
    added.level_ = level;
    added.Parent = nullptr;
    if (level > 0) {
        // After levels 0, 1, 2 a new line of level 1 starts at the level 2 line, goes up to the
        // level 1 line and stops at level 0, which becomes its parent.
        TLine* p = LineCount() >= 2 ? lines_[lines_.size() - 2].get() : nullptr;
        while (p != nullptr && p->Level() >= level) p = p->Parent;
        added.Parent = p;
    }
    Layout();
    return added;
}

void TTableManager::ClearLines() {
    lines_.clear();
    shownHeight_ = 0;
    helpRow_ = -1;
    Layout();
}

// The lines are swapped out before ClearLines, which then resets the counters and the layout
// without destroying them. The caller owns them now, but they still point to this manager's line
// definitions, which must remain if the lines are to come back.
std::vector<std::unique_ptr<TLine>> TTableManager::TakeLines() {
    std::vector<std::unique_ptr<TLine>> taken;
    taken.swap(lines_);
    ClearLines();
    return taken;
}

TLine& TTableManager::AddTakenLine(std::unique_ptr<TLine> line, int level) {
    // Compares the definition's address with those still held before anything is read through it.
    // A null line, another manager's line or one whose definition has been cleared is refused.
    const bool known = line != nullptr && line->Manager == this &&
                       std::any_of(lineDefs_.begin(), lineDefs_.end(),
                                   [&](const auto& d) { return d.get() == line->LineDef; });
    if (!known) Raise("Linjen tilhører ikke denne manager");
    // Only static texts are known to be as they were; a cell that shows a variable is
    // measured again. The cells themselves are not visited (their definitions are the
    // line's): a large sheet's cells lie all over the memory.
    bool staticTexts = true;
    for (const TCellDef* def : line->LineDef->CellDefs)
        staticTexts = staticTexts && def->CellType() == csStatic;
    line->Expandable = true;
    line->Hidden = false;
    // The level sets the first cell's indent and so the width its text wraps in; at another level
    // the old height may not hold. This must be worked out before AppendLineAt stores the new
    // level.
    line->keepsHeight_ = staticTexts && line->Level() == level;
    return AppendLineAt(std::move(line), level);
}

TCell& TTableManager::GetCell(int row, int col) const {
    if (row < 0 || row >= LineCount() || col < 0 ||
        col >= static_cast<int>(lines_[row]->Cells.size()))
        Raise("Ugyldige koordinater i kald til GetCell(). Række " + std::to_string(row) +
              ", Kolonne " + std::to_string(col));
    return *lines_[row]->Cells[col];
}

// Gives null where GetCell raises, and also while SetAllowRedraw(false) holds, even for valid
// coordinates. ActiveCell and ActiveLine are therefore null in that time too.
TCell* TTableManager::TryGetCell(int row, int col) const {
    if (!active_ || row < 0 || row >= LineCount() || col < 0 ||
        col >= static_cast<int>(lines_[row]->Cells.size()))
        return nullptr;
    return lines_[row]->Cells[col].get();
}

TCell* TTableManager::ActiveCell() const {
    return grid_ != nullptr ? TryGetCell(grid_->ActiveRow(), grid_->ActiveCol()) : nullptr;
}

TLine* TTableManager::ActiveLine() const {
    TCell* c = ActiveCell();
    return c != nullptr ? c->Line : nullptr;
}

// Compares addresses over the whole table, so the cost grows with its size, and InvalidateCells
// pays it for each cell it is given. Both results are -1 if the cell is null or not found.
void TTableManager::FindCell(const TCell* cell, int& row, int& col) const {
    row = col = -1;
    if (cell == nullptr) return;
    for (int r = 0; r < LineCount(); ++r)
        for (int c = 0; c < static_cast<int>(lines_[r]->Cells.size()); ++c)
            if (lines_[r]->Cells[c].get() == cell) {
                row = r, col = c;
                return;
            }
}

void TTableManager::GoToCell(const TCell* cell) {
    int r, c;
    FindCell(cell, r, c);
    if (r >= 0) GoToCell(r, c);
}

void TTableManager::GoToCell(int row, int col) {
    if (grid_ != nullptr) grid_->SetActiveCell(row, col);
}

void TTableManager::InvalidateCells(const std::vector<TCell*>& cells) {
    if (grid_ == nullptr) return;
    RedrawPause pause(grid_);
    for (TCell* cell : cells) {
        int r, c;
        FindCell(cell, r, c);
        if (r >= 0) grid_->InvalidateCell(r, c);
    }
}

void TTableManager::RepaintTable() {
    if (grid_ == nullptr) return;
    RedrawPause pause(grid_);
    grid_->InvalidateAll();
}

// Besides the grid's drawing this switches active_, which TryGetCell obeys. RedrawPause leaves
// active_ alone, so cells can still be looked up during a pause.
void TTableManager::SetAllowRedraw(bool on) {
    if (grid_ == nullptr) Raise("OvcTable er ikke defineret");
    active_ = on;
    if (grid_->AllowRedraw() != on) grid_->SetAllowRedraw(on);
}

int TTableManager::GetTopRow() const {
    return grid_ != nullptr ? grid_->TopRow() : 0;
}
int TTableManager::GetLeftCol() const {
    return grid_ != nullptr ? grid_->LeftCol() : 0;
}

void TTableManager::SetTopRow(int row) {
    if (grid_ == nullptr) return;
    RedrawPause pause(grid_);
    grid_->SetTopRow(row);
}

void TTableManager::SetLeftCol(int col) {
    if (grid_ == nullptr) return;
    RedrawPause pause(grid_);
    grid_->SetLeftCol(col);
}

// --- sub-lines ---

bool TTableManager::HasSubLines(int row) const {
    return row >= 0 && row + 1 < LineCount() && lines_[row + 1]->Level() > lines_[row]->Level();
}

void TTableManager::CheckWidth() {
    if (grid_ != nullptr && grid_->ClientWidth() != lastFitWidth_) FitColumns();
}

// The next line's state decides the direction. Opening shows one level only, while closing hides
// the deeper levels too, so that reopening starts from the nearest level.
void TTableManager::ToggleSubLines(int row) {
    if (row < 0 || row + 1 >= LineCount()) return;
    if (lines_[row + 1]->Hidden)
        ShowSubLines(true, row, false);
    else
        ShowSubLines(false, row, true);
    CheckWidth();
}

void TTableManager::ExpandLine(int row, bool all) {
    ShowSubLines(true, row, all);
    CheckWidth();
}

void TTableManager::CollapseLine(int row) {
    ShowSubLines(false, row, true);
    CheckWidth();
}

// The inner block ends the pause before CheckWidth runs, so the client width is read after drawing
// has been restored.
void TTableManager::CollapseAll() {
    {
        RedrawPause pause(grid_);
        for (int r = 0; r < LineCount(); ++r)
            if (lines_[r]->Level() == 0) ShowSubLines(false, r, true);
    }
    CheckWidth();
}

void TTableManager::ShowSubLines(bool show, int row, bool all) {
    if (row < 0 || row >= LineCount()) return;
    RedrawPause pause(grid_);
    const int level = lines_[row]->Level();
    for (int i = row + 1; i < LineCount(); ++i) {
        TLine& line = *lines_[i];
        if (line.Level() == level) break;
        // For a row of level 0 followed by levels 1, 2, 1, showing without all opens both level 1
        // lines and leaves level 2 as it was. Lines already in the wanted state are skipped, or
        // their height would be added or subtracted twice.
        if ((line.Level() == level + 1 || (all && line.Level() > level)) && line.Hidden == show) {
            line.Hidden = !show;
            shownHeight_ += show ? line.RowHeight : -line.RowHeight;
        }
    }
    Layout();
}

// --- texts ---

std::string TTableManager::GetCellText(const TCell& cell) const {
    if (IsNone(cell.Data)) return "";
    const TCellDef& def = *cell.CellDef;
    if (def.CellType() == csStatic) return *std::get<std::string*>(cell.Data);
    const TCellPtr& d = cell.Data;
    if (auto p = std::get_if<std::string*>(&d)) return **p;
    // Their bound values are a switch and a list value, neither of which is shown as text here.
    if (def.CellType() == csCheckBox || def.CellType() == csComboBox) return "";
    switch (def.DataType()) {
        case dtInteger:
            if (auto p = std::get_if<std::int32_t*>(&d))
                return FormatFloat15(**p, 0, def.ThousandSeparator);
            break;
        case dtDouble:
            if (auto p = std::get_if<double*>(&d))
                return FormatFloat15(**p, def.Decimals(), def.ThousandSeparator);
            break;
        case dtBoolean:
            if (auto p = std::get_if<std::uint8_t*>(&d)) return **p != 0 ? "True" : "False";
            break;
        case dtDate:
            if (auto p = std::get_if<TGridDate*>(&d)) {
                TDateTimeParts day;
                if (!GridDateToDmy((*p)->Days, day.Day, day.Month, day.Year)) return "  -  -";
                return FormatByMask(def.GetPictureMask(), day, true);
            }
            break;
        case dtTime:
            if (auto p = std::get_if<TGridTime*>(&d)) {
                const int s = (*p)->Seconds;
                // 3725 seconds become 1 hour, 2 minutes and 5 seconds. Hours are not wrapped at
                // 24, so 90000 seconds give hour 25.
                TDateTimeParts time;
                time.Hour = s / 3600;
                time.Minute = s / 60 % 60;
                time.Second = s % 60;
                return FormatByMask(def.GetPictureMask(), time, false);
            }
            break;
        case dtText:
            break;
    }
    return "";
}

}  // namespace lyro::holdings
