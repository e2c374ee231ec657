// How the table manager answers its grid: cell data and attributes, the editors' check and
// store, clicks, keys, the active-cell hook and the drawing plan of each cell.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/picturemask.h"
#include "holdings/core/tablemanager.h"
#include "store/util/amount.h"
#include "store/util/dateconv.h"
#include "store/util/utf8.h"

namespace lyro::holdings {

namespace {

// Marked as not returning, so a branch that ends in this call needs no return value after it.
[[noreturn]] void Fail(const std::string& message) {
    throw ETableManager(message);
}
// Without a grid one locked row is assumed, so CellEditable still refuses row 0.
int LockedRowsOf(const GridView* grid) {
    return grid != nullptr ? grid->LockedRows() : 1;
}

// Raised for sub spec cells whose ButtonPosition is neither 0 nor 1, or whose ButtonStyle is not
// 0.
[[noreturn]] void UnknownFault() {
    Fail("Der opstod en ukendt fejl");
}

// Takes off blanks only; tabs stay. A text of nothing but blanks becomes empty, which
// StoreEditText reads as 0 for numbers and dates.
std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Reads hours and minutes with optional seconds into seconds since midnight: 10:30:15 gives 36000
// + 1800 + 15 = 37815. The result is written only on success.
bool ParseGridTime(const std::string& text, std::int32_t& seconds) {
    int h = 0, m = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
    // Fewer than two numbers is no time, and four conversions mean that something follows the
    // seconds. An empty text gives a negative count and is refused, unlike an empty date.
    if (n < 2 || n > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    seconds = h * 3600 + m * 60 + s;
    return true;
}

}  // namespace

// Reads day, month and year in that order, either as one run of eight digits or as three parts
// split by a hyphen, slash, point or blank. A text without digits is accepted as day 0, the empty
// date. On failure days is left as it was.
bool ParseGridDateText(const std::string& text, std::int32_t& days) {
    int parts[3] = {0, 0, 0};
    int count = 0, digits = 0, longest = 0;
    bool any = false;
    std::string all;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            // A digit after three finished parts would start a fourth. The test must come before
            // the write, as parts has room for three.
            if (count > 2) return false;
            parts[count] = parts[count] * 10 + (ch - '0');
            all += ch;
            ++digits;
            longest = std::max(longest, digits);
            any = true;
            // The limit also keeps the sum within an int: even the ninth digit, added just above,
            // gives at most 999,999,999.
            if (digits > 8) return false;
        } else if (ch == '-' || ch == '/' || ch == '.' || ch == ' ') {
            // Only a separator that follows a digit ends a part, so "24. 12. 1998" still has three
            // parts although point and blank stand together.
            if (digits > 0) ++count, digits = 0;
        } else {
            return false;
        }
    }
    // The last part usually has no separator after it and is counted here.
    if (digits > 0) ++count;
    if (!any) {
        days = 0;
        return true;
    }
    int day, month, year;
    // A single run is cut by position: 24121998 becomes day 24, month 12, year 1998.
    if (count == 1 && all.size() == 8) {
        day = std::stoi(all.substr(0, 2)), month = std::stoi(all.substr(2, 2)),
        year = std::stoi(all.substr(4));
    } else if (count == 3 && longest <= 4) {
        day = parts[0], month = parts[1], year = parts[2];
    } else {
        return false;
    }
    // The year has to be written in full: 24-12-98 gives year 98, which is below 1600 and refused.
    if (year < 1600 || !IsCalendarDate(day, month, year)) return false;
    days = GridDateFromDmy(day, month, year);
    return true;
}

// Takes ownership and hands back a reference. The list holds owning pointers, so the object does
// not move when more are adopted.
TManagedObject& TTableManager::Adopt(std::unique_ptr<TManagedObject> object) {
    adopted_.push_back(std::move(object));
    return *adopted_.back();
}

// For a combo box the grid gets the address of the cell's list index instead of the bound value.
// GridDoneEdit later carries the choice over to the bound integer.
TCellPtr TTableManager::GetCellData(int row, int col) {
    TCell* cell = TryGetCell(row, col);
    if (cell == nullptr) return {};
    if (cell->CellDef->CellType() == csComboBox) return &cell->ItemIndex;
    return cell->Data;
}

bool TTableManager::GetCellAttributes(int row, int col, TCellAttributes& attrs) const {
    const TCell* cell = TryGetCell(row, col);
    if (cell == nullptr) return false;
    attrs.Font = cell->CellDef->Font;
    // An enabled cell is read-only if either the whole table or the cell says so. A disabled cell
    // is always read-only and has its own pair of colours.
    if (cell->Enabled) {
        attrs.ReadOnly = ReadOnly || cell->ReadOnly;
        attrs.TextColor = cell->TextColor;
        attrs.Color = cell->Color;
    } else {
        attrs.ReadOnly = true;
        attrs.TextColor = cell->DisabledTextColor;
        attrs.Color = cell->DisabledColor;
    }
    // The font was copied from the cell definition, so its colour has to be replaced once the
    // cell's text colour is known.
    attrs.Font.Color = attrs.TextColor;
    attrs.GridHighlight = attrs.GridHighlightText = false;
    // Only the active row below the locked ones is highlighted. A disabled cell in it gets the
    // highlight but not the highlighted text.
    if (grid_ != nullptr && grid_->RowHighlight() && row == grid_->ActiveRow() &&
        row >= grid_->LockedRows()) {
        attrs.GridHighlight = true;
        attrs.GridHighlightText = cell->Enabled;
    }
    return true;
}

// GetCellAttributes has to succeed first: it shows that the cell exists, and only then may the
// line and cell be indexed directly below.
bool TTableManager::CellEditable(int row, int col) const {
    TCellAttributes attrs;
    if (row < LockedRowsOf(grid_) || !GetCellAttributes(row, col, attrs) || attrs.ReadOnly)
        return false;
    const TCellStyle type = lines_[row]->Cells[col]->CellDef->CellType();
    return type != csStatic && type != csSubSpec;
}

// Numbers come from the bound value without thousands separators, and dates as dd-mm-yyyy. A cell
// whose data is of another kind or a null pointer falls through to the text that the table
// displays.
std::string TTableManager::GetEditText(int row, int col) const {
    const TCell* cell = TryGetCell(row, col);
    if (cell == nullptr) return "";
    const TCellDef& def = *cell->CellDef;
    if (def.DataType() == dtDouble)
        if (auto p = std::get_if<double*>(&cell->Data); p != nullptr && *p != nullptr)
            return FormatFloat15(**p, def.Decimals(), false);
    if (def.DataType() == dtInteger)
        if (auto p = std::get_if<std::int32_t*>(&cell->Data); p != nullptr && *p != nullptr)
            return std::to_string(**p);
    if (def.DataType() == dtDate)
        if (auto p = std::get_if<TGridDate*>(&cell->Data); p != nullptr && *p != nullptr) {
            TDateTimeParts date;
            // A day number that is no calendar date opens the editor empty; ParseGridDateText
            // turns an empty text back into 0.
            if (!GridDateToDmy((*p)->Days, date.Day, date.Month, date.Year)) return "";
            return FormatDateTime("dd-mm-yyyy", date);
        }
    return GetCellText(*cell);
}

// Works in three steps: the definition's own check, the conversion into local values, and the
// write to the bound variable. An error in either of the first two leaves the bound value
// untouched.
bool TTableManager::StoreEditText(int row, int col, const std::string& text) {
    TCell& cell = GetCell(row, col);
    TCellDef& def = *cell.CellDef;
    const std::string trimmed = TrimBlanks(text);
    std::uint16_t code = 0;
    // The handler can refuse the entry by setting a code. The conversion is then skipped and the
    // code goes straight to OnError.
    if (def.OnValidate) def.OnValidate(*this, cell, code, trimmed);

    // The field's own conversion.
    const TGridCell& field = def.GridCell();
    const app::TPictureMask mask(field.PictureMask);
    double number = 0;
    std::int32_t whole = 0;
    std::string textValue;
    if (code == 0) {
        switch (def.DataType()) {
            case dtText:
                // Text is stored as typed, with its outer blanks; only the other types use the
                // trimmed form.
                textValue = text;
                // Lengths count characters, not bytes. The text is decoded before it is cut, so a
                // letter of several bytes is not split.
                if (field.MaxLength > 0 &&
                    utf8::Length(textValue) > static_cast<std::size_t>(field.MaxLength))
                    textValue = utf8::Encode(utf8::Decode(textValue).substr(0, field.MaxLength));
                textValue = utf8::Encode(utf8::Decode(textValue).substr(0, kMaxCellText));
                break;
            case dtInteger:
            case dtDouble:
            case dtBoolean: {
                // An empty entry counts as 0 but still has to pass the lower limit: with a limit
                // of 1 it is a range error.
                if (trimmed.empty()) {
                    number = 0;
                } else if (!app::ParsePictureNumber(trimmed, number) ||
                           (mask.IsNumeric() && !mask.AcceptsNumericEntry(trimmed))) {
                    code = oeInvalidNumber;
                    break;
                }
                double lo = 0;
                if (!field.RangeLo.empty() && app::ParsePictureNumber(field.RangeLo, lo) &&
                    number < lo)
                    code = oeRangeError;
                if (def.DataType() == dtInteger) {
                    // Runs even after a range error and may replace its code: 0.5 with a lower
                    // limit of 1 ends as an invalid number.
                    if (number != std::trunc(number))
                        code = oeInvalidNumber;
                    else if (std::fabs(number) > std::numeric_limits<std::int32_t>::max())
                        code = oeRangeError;
                    else
                        whole = static_cast<std::int32_t>(number);
                }
                break;
            }
            case dtDate:
                if (!ParseGridDateText(trimmed, whole)) code = oeInvalidDate;
                break;
            case dtTime:
                if (!ParseGridTime(trimmed, whole)) code = oeInvalidTime;
                break;
        }
    }
    if (code != 0) {
        if (def.OnError) def.OnError(*this, cell, "", code);
        return false;
    }
    const TCellPtr& d = cell.Data;
    // The target is chosen by the kind of pointer in the cell, not by DataType, and at most one of
    // these lines writes. With a null pointer nothing is stored, yet the result is still true.
    if (auto p = std::get_if<std::string*>(&d); p && *p) **p = textValue;
    if (auto p = std::get_if<std::int32_t*>(&d); p && *p) **p = whole;
    if (auto p = std::get_if<double*>(&d); p && *p) **p = number;
    if (auto p = std::get_if<std::uint8_t*>(&d); p && *p) **p = number != 0 ? 1 : 0;
    if (auto p = std::get_if<TGridDate*>(&d); p && *p) (*p)->Days = whole;
    if (auto p = std::get_if<TGridTime*>(&d); p && *p) (*p)->Seconds = whole;
    return true;
}

// Keeps the editor off the button of the active sub spec cell, on the left for position 0 and on
// the right for position 1. The row and column passed in are not used.
void TTableManager::SizeCellEditor(int, int, TRect& rect) const {
    const TCell* cell = ActiveCell();
    if (cell == nullptr || cell->CellDef->CellType() != csSubSpec) return;
    if (cell->CellDef->ButtonPosition == 0)
        rect.Left += kButtonGlyphSize;
    else if (cell->CellDef->ButtonPosition == 1)
        rect.Right -= kButtonGlyphSize;
}

// Walks the widths and heights to turn a grid point into a cell and a position within it. The
// outputs count only when the result is true; col and cellX may already be set when no row is
// found.
bool TTableManager::CellAtPoint(int x, int y, int& row, int& col, int& cellX, int& cellY) const {
    if (grid_ == nullptr || LineCount() == 0) return false;
    // A table can have fewer lines than the grid has locked rows, so the count is capped before
    // lines are indexed.
    const int locked = std::min(LockedRowsOf(grid_), LineCount());
    // Columns: from the grid's left column, the shown ones.
    col = -1;
    int left = 0;
    for (int c = std::max(grid_->LeftCol(), 0); c < colCount_; ++c) {
        if (cols_[c]->Hidden) continue;
        // The right edge belongs to the next column: after a first column of width 100, x = 100
        // hits the second with cellX 0.
        if (x >= left && x < left + cols_[c]->GridWidth) {
            col = c;
            cellX = x - left;
            break;
        }
        left += cols_[c]->GridWidth;
    }
    if (col < 0) return false;
    // Rows: the locked ones, then the shown ones from the top row.
    int top = 0;
    for (int r = 0; r < locked; ++r) {
        if (y >= top && y < top + lines_[r]->RowHeight) {
            row = r;
            cellY = y - top;
            return true;
        }
        top += lines_[r]->RowHeight;
    }
    // Starting no earlier than the locked rows keeps a small top row from counting them twice.
    for (int r = std::max(grid_->TopRow(), locked); r < LineCount(); ++r) {
        if (lines_[r]->Hidden) continue;
        if (y >= top && y < top + lines_[r]->RowHeight) {
            row = r;
            cellY = y - top;
            return true;
        }
        top += lines_[r]->RowHeight;
    }
    return false;
}

bool TTableManager::ClickFires(int row, int col, int cellX, int cellY) const {
    const TCell& cell = GetCell(row, col);
    const TCellDef& def = *cell.CellDef;
    const bool active = grid_ != nullptr && grid_->ActiveRow() == row && grid_->ActiveCol() == col;
    switch (def.CellType()) {
        case csPicture:
        case csStatic: {
            if (!active || row == LineCount() - 1) return false;
            // In the first column of a line with sub lines only the plus or minus sign reacts;
            // elsewhere the whole cell does.
            if (!HasSubLines(row) || col != 0) return true;
            // The same sum as the glyph position in PlanCellPaint, so the two must be changed
            // together. With a left margin of 2 at level 0 the sign reacts from x = 2 to 13.
            const int g = def.MarginLeft + (AutoIndent ? cell.Line->Level() * kLevelIndent : 0);
            return cellX >= g && cellX <= g + 11 && cellY >= 2 && cellY <= 13;
        }
        case csSubSpec: {
            int b = 0;
            if (def.ButtonPosition == 0)
                b = def.MarginLeft;
            else if (def.ButtonPosition == 1)
                b = cols_[col]->GridWidth - kButtonGlyphSize - def.MarginRight;
            else
                UnknownFault();
            // Both bounds are included, which makes the reacting area 14 by 14 pixels.
            return active && cellX >= b && cellX <= b + 13 && cellY >= 2 && cellY <= 15;
        }
        case csCheckBox:
        case csComboBox:
            return false;
    }
    return false;
}

// Only works out what to draw; the drawing is left to the caller. A position without a cell gives
// no plan.
std::optional<TCellPaint> TTableManager::PlanCellPaint(int row, int col, const TRect& r) const {
    TCellPaint p;
    if (!GetCellAttributes(row, col, p.Attributes)) return std::nullopt;
    const TCell& cell = *lines_[row]->Cells[col];
    const TCellDef& def = *cell.CellDef;
    p.Text = GetCellText(cell);
    p.Alignment = def.Alignment();
    p.Wrap = def.WordWrap;
    const bool sub = HasSubLines(row);
    // The plus or minus sign and a sub spec button would both claim the first column, so this
    // combination raises an error.
    if (col == 0 && sub && def.CellType() == csSubSpec)
        Fail(
            "En subspec er ikke tilladt i den første kolonne\rhvis den følgende linies level er "
            "større end liniens egen level");
    const int level = cell.Line->Level();
    if (col == 0 && sub) {
        const int glyph = r.Left + def.MarginLeft + (AutoIndent ? level * kLevelIndent : 0);
        // The text starts 14 to the right of the sign: with r.Left 0, a margin of 2 and level 0
        // the sign is at 2 and the text at 16.
        p.TextRect = {glyph + 14, r.Top + 2, r.Right - def.MarginRight, r.Bottom - 2};
        // A line with sub lines has a following line, and whether that one is hidden tells if the
        // group is collapsed.
        const bool collapsed = lines_[row + 1]->Hidden;
        p.Glyph = cell.Enabled ? (collapsed ? TGlyph::Plus : TGlyph::Minus)
                               : (collapsed ? TGlyph::DisabledPlus : TGlyph::DisabledMinus);
        p.GlyphLeft = glyph;
        p.GlyphTop = r.Top + 2;
        return p;
    }
    TRect text = r;
    // Applies to lines without a sign of their own, and only when the table asks for indented
    // content, as the gain table and the price sheet do.
    if (col == 0 && level > 0 && AutoIndentContent) text.Left += level * kLevelIndent + 2;
    if (def.CellType() == csSubSpec) {
        if (def.ButtonStyle != 0) UnknownFault();
        if (def.ButtonPosition == 0) {
            text.Left += kButtonGlyphSize;
            p.GlyphLeft = r.Left + def.MarginLeft;
        } else if (def.ButtonPosition == 1) {
            text.Right -= kButtonGlyphSize;
            p.GlyphLeft = r.Right - def.MarginRight - 13;
        } else {
            UnknownFault();
        }
        // The margins come off the rectangle and again when the text is drawn.
        text.Left += def.MarginLeft;
        text.Right -= def.MarginRight;
        p.Glyph = cell.Enabled ? TGlyph::Dot : TGlyph::DisabledDot;
        p.GlyphTop = r.Top + 2;
    }
    // With both margins 2, ordinary text starts 2 inside the cell. A sub spec's text starts 4
    // inside on the side without the button, and further in by the button size on the other.
    p.TextRect = {text.Left + def.MarginLeft, text.Top + 2, text.Right - def.MarginRight,
                  text.Bottom - 2};
    return p;
}

// --- the grid's handlers ---

void TTableManager::GridMouseDown(int button, TShiftState shift, int x, int y) {
    if (OnClick) {
        int row, col, cx, cy;
        if (CellAtPoint(x, y, row, col, cx, cy) && row < LineCount()) {
            TCell& cell = GetCell(row, col);
            if (ClickFires(row, col, cx, cy)) OnClick(cell, row, col);
        }
    }
    // The handler that was set before runs in any case, whether or not the click hit a cell or
    // fired.
    if (previous_.MouseDown) previous_.MouseDown(button, shift, x, y);
}

void TTableManager::GridBeginEdit(int row, int col, bool& allowIt) {
    TCell& cell = GetCell(row, col);
    if (OnBeginEdit) OnBeginEdit(*this, cell, row, col, allowIt);
    // Both handlers share allowIt and this one runs last, so it can overrule OnBeginEdit.
    if (previous_.BeginEdit) previous_.BeginEdit(row, col, allowIt);
}

void TTableManager::GridDoneEdit(int row, int col) {
    TCell& cell = GetCell(row, col);
    // The chosen value is written before OnDoneEdit runs, so the handler finds the bound integer
    // up to date. An index outside the list, such as -1, leaves the old value.
    if (cell.CellDef->CellType() == csComboBox) {
        const TDropDownValueList& list = cell.CellDef->DropDownValues();
        auto p = std::get_if<std::int32_t*>(&cell.Data);
        if (p != nullptr && *p != nullptr && cell.ItemIndex >= 0 && cell.ItemIndex < list.Count())
            **p = list[cell.ItemIndex].Value;
    }
    if (OnDoneEdit) OnDoneEdit(*this, cell, row, col);
    if (previous_.DoneEdit) previous_.DoneEdit(row, col);
}

void TTableManager::GridKeyDown(std::uint16_t& key, TShiftState shift) {
    // The active cell is passed as a pointer. The key goes by reference, so a change made here
    // reaches the earlier handler.
    if (OnKeyDown)
        OnKeyDown(*this, ActiveCell(), grid_->ActiveRow(), grid_->ActiveCol(), key, shift);
    if (previous_.KeyDown) previous_.KeyDown(key, shift);
}

void TTableManager::GridActiveCellMoving(int command, int& row, int& col) {
    // The help context is set only when the row changes; moving sideways in the same row keeps it.
    // A target without a cell gets context 0.
    if (HandlesHelpContext && row != helpRow_) {
        const TCell* cell = TryGetCell(row, col);
        grid_->SetHelpContext(cell != nullptr ? cell->Tag : 0);
        helpRow_ = row;
    }
    if (previous_.ActiveCellMoving) previous_.ActiveCellMoving(command, row, col);
}

// --- the grid cells' events ---

void TTableManager::CellExit() {
    if (TCell* cell = ActiveCell(); cell != nullptr && cell->CellDef->OnExit)
        cell->CellDef->OnExit();
}

void TTableManager::CellMouseDown(int button, TShiftState shift, int x, int y) {
    int row, col, cx, cy;
    // The cell is found from the point, not from the active cell. Its handler still receives x and
    // y as grid coordinates.
    if (!CellAtPoint(x, y, row, col, cx, cy)) return;
    TCell* cell = TryGetCell(row, col);
    if (cell != nullptr && cell->CellDef->OnMouseDown)
        cell->CellDef->OnMouseDown(button, shift, x, y, cell);
}

void TTableManager::CellClick() {
    if (TCell* cell = ActiveCell(); cell != nullptr && cell->CellDef->OnClick)
        cell->CellDef->OnClick(*cell, grid_->ActiveRow(), grid_->ActiveCol());
}

void TTableManager::CellKeyDown(std::uint16_t& key, TShiftState shift) {
    if (TCell* cell = ActiveCell(); cell != nullptr && cell->CellDef->OnKeyDown)
        cell->CellDef->OnKeyDown(key, shift, *cell);
}

void TTableManager::CellKeyUp(std::uint16_t& key, TShiftState shift) {
    if (TCell* cell = ActiveCell(); cell != nullptr && cell->CellDef->OnKeyUp)
        cell->CellDef->OnKeyUp(key, shift, *cell);
}

void TTableManager::CellChange() {
    TCell& cell = GetCell(grid_ != nullptr ? grid_->ActiveRow() : -1,
                          grid_ != nullptr ? grid_->ActiveCol() : -1);
    if (cell.CellDef->OnChange) cell.CellDef->OnChange(cell);
}

}  // namespace lyro::holdings
