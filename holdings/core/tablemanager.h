#pragma once
// The table manager: it turns one grid into a sheet of typed lines. Named cell definitions
// (cell type, alignment, data type, picture mask, colours, font, events) and named line
// definitions (a height and a cell definition per column) are registered once; each showing of
// the table adds lines, one cell per column. An editable cell does not hold its value: it
// points at the caller's own variable, which must stay in place while the line exists. Lines
// carry a level; the following lines of a greater level are its sub-lines, shown and hidden by
// the plus/minus glyph in the first column. Columns are fixed or stretching, fitted to the
// grid's client width, and rows grow to show wrapped texts.
//
// The manager owns the sheet's layout (row heights, hidden rows, column widths); the grid
// (GridView) only shows it. It also answers the grid: cell data and attributes, editing,
// clicks, keys and the drawing plan of each cell (holdings/core/src/gridbinding.cpp).
// Everything runs on the GUI thread. Every error raises ETableManager and leaves the manager
// as it was.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/core/tablepos.h"
#include "holdings/core/gridview.h"
#include "holdings/core/tabcolors.h"
#include "store/util/exception.h"

namespace lyro::holdings {

LYRO_DECLARE_EXCEPTION(ETableManager, Exception);

class TTableManager;
class TLine;
class TCell;

// Cell types.
enum TCellStyle : std::uint8_t {
    csPicture = 0,
    csSubSpec = 1,
    csCheckBox = 2,
    csComboBox = 3,
    csStatic = 4
};
// Alignments.
enum : std::uint8_t { taLeft = 0, taCenter = 1, taRight = 2 };
// Data types of picture and `csSubSpec` cells.
enum TCellDataType : std::uint8_t {
    dtText = 0,
    dtInteger = 1,
    dtDouble = 2,
    dtBoolean = 3,
    dtDate = 4,
    dtTime = 5
};

// A date as the grid counts it: days since 1 January 1600; 0 or less is no date.
struct TGridDate {
    std::int32_t Days = 0;
};
// A time as the grid counts it: seconds since midnight.
struct TGridTime {
    std::int32_t Seconds = 0;
};

// Why the picture field itself refuses an entry (the codes its error event reports).
constexpr std::uint16_t oeRangeError = 1;     // below the lowest value, or too large
constexpr std::uint16_t oeInvalidNumber = 2;  // no number, or not what the mask allows
constexpr std::uint16_t oeInvalidDate = 3;
constexpr std::uint16_t oeInvalidTime = 4;

// The longest text a text cell holds (a length byte's worth of characters).
constexpr std::size_t kMaxCellText = 255;

// What a cell points at: the caller's variable of the cell's data type (a text, a 32-bit
// integer, a double, a byte (booleans and check box states 0 off, 1 on, 2 grey), a date, a
// time), or for a static cell its text in the line.
using TCellPtr = std::variant<std::monostate, std::string*, std::int32_t*, double*, std::uint8_t*,
                              TGridDate*, TGridTime*>;
// A value given to AddLine: an integer or a text (static cells) or a pointer (every other cell).
using TLineValue = std::variant<std::int64_t, std::string, TCellPtr>;
// The second form of AddLine: pointers only; a static cell copies the text its pointer
// points at.
struct TPointerList {
    explicit TPointerList(std::vector<TCellPtr> items) : Items(std::move(items)) {}
    std::vector<TCellPtr> Items;
};

// Day numbers and texts of the grid's dates ("dd-mm-yyyy").
std::int32_t GridDateFromDmy(int day, int month, int year);
// False for no date (0 or less).
bool GridDateToDmy(std::int32_t days, int& day, int& month, int& year);
// A date entry: day, month and year as digits with "-", "/" or "." between ("15-03-2009"), or
// the eight digits alone; an empty entry (blanks and separators only) gives 0. False when it
// is no calendar date from 1600 on.
bool ParseGridDateText(const std::string& text, std::int32_t& days);

// An object the manager keeps for as long as it lives (the event objects of its cell sets).
class TManagedObject {
  public:
    virtual ~TManagedObject() = default;
};

// The editor a definition's cells get: its kind and the settings of the picture field.
struct TGridCell {
    TCellStyle Kind = csPicture;
    std::string PictureMask;
    int MaxLength = 0;  // 0: no limit beyond the text limit
    int DecimalPlaces = 0;
    std::string RangeLo;  // the lowest value accepted ("" none)
    bool RightAlign = false;
    bool ReadOnly = false;
    TCellDataType DataType = dtInteger;
    int Alignment = taLeft;
    std::vector<std::string> Items;  // combo box entries
    int Margin = 0;                  // check box margin
};

struct TDropDownValue {
    std::string Text;
    std::int32_t Value = 0;
};

class TCellDef;

// The entries of a combo box definition; changing them refills the combo's items.
class TDropDownValueList {
  public:
    explicit TDropDownValueList(TCellDef& owner) : owner_(owner) {}
    void Add(const std::string& text, std::int32_t value);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const TDropDownValue& operator[](int i) const { return items_.at(i); }

  private:
    friend class TCellDef;
    void Refill();
    TCellDef& owner_;
    std::vector<TDropDownValue> items_;
};

// Events of a cell definition.
using TCellValidateEvent = std::function<void(TTableManager& manager, TCell& cell,
                                              std::uint16_t& errorCode, const std::string& text)>;
using TCellErrorEvent = std::function<void(TTableManager& manager, TCell& cell,
                                           const std::string& errorText, std::uint16_t errorCode)>;
using TCellExitEvent = std::function<void()>;
using TCellMouseDownEvent =
    std::function<void(int button, TShiftState shift, int x, int y, TCell* cell)>;
using TCellClickEvent = std::function<void(TCell& cell, int row, int col)>;
using TCellKeyEvent = std::function<void(std::uint16_t& key, TShiftState shift, TCell& cell)>;
using TCellChangeEvent = std::function<void(TCell& cell)>;

// The window that owns a definition's editor (opaque to the core).
using TFieldOwner = const void*;

class TCellDef {
  public:
    // Raises "OvcFieldOwner skal være assigned" without an owner. The name is trimmed.
    TCellDef(const std::string& name, TFieldOwner owner);

    const std::string& Name() const { return name_; }
    bool ReadOnly() const { return readOnly_; }
    // Raises "Celler af typen csSubSpec eller csStatic kan kun være read-only" for false on a
    // `csSubSpec` or `csStatic` definition.
    void SetReadOnly(bool value);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    TCellStyle CellType() const { return cellType_; }
    // A fresh editor of the new type (`csSubSpec` and `csStatic` ones read-only), the data
    // type and alignment applied again.
    void SetCellType(TCellStyle type);
    TCellDataType DataType() const { return dataType_; }
    void SetDataType(TCellDataType type);
    int Decimals() const { return decimals_; }
    // Also the picture field's decimal places.
    void SetDecimals(int n);
    // The picture field's mask and its maximum length (the mask's length).
    void SetPictureMask(const std::string& mask);
    // "" for cells that are not picture fields.
    std::string GetPictureMask() const;
    void SetRangeLo(const std::string& text) { gridCell_.RangeLo = text; }
    void SetOnValidate(TCellValidateEvent e) { OnValidate = std::move(e); }
    void SetOnError(TCellErrorEvent e) { OnError = std::move(e); }
    void SetOnClick(TCellClickEvent e) { OnClick = std::move(e); }
    void SetOnChange(TCellChangeEvent e) { OnChange = std::move(e); }

    TTableManager* Manager() const { return manager_; }
    TFieldOwner OvcFieldOwner() const { return owner_; }
    const TGridCell& GridCell() const { return gridCell_; }
    TDropDownValueList& DropDownValues() { return dropDown_; }
    const TDropDownValueList& DropDownValues() const { return dropDown_; }

    bool WordWrap = true;
    TColor Color = clWindow;
    TFont Font;
    int MarginLeft = 2;
    int MarginRight = 2;
    std::uint8_t ButtonStyle = 0;     // 0: the dot button, the only style
    std::uint8_t ButtonPosition = 0;  // 0 left, 1 right
    bool ThousandSeparator = true;

    TCellValidateEvent OnValidate;
    TCellErrorEvent OnError;
    TCellExitEvent OnExit;
    TCellMouseDownEvent OnMouseDown;
    TCellClickEvent OnClick;
    TCellKeyEvent OnKeyDown;
    TCellKeyEvent OnKeyUp;
    TCellChangeEvent OnChange;

  private:
    friend class TTableManager;
    friend class TDropDownValueList;
    void ApplyTypeAndAlignment();
    std::string name_;
    TFieldOwner owner_;
    bool readOnly_ = false;
    int alignment_ = taLeft;
    TCellStyle cellType_ = csPicture;
    TCellDataType dataType_ = dtInteger;
    int decimals_ = 2;
    TGridCell gridCell_;
    TDropDownValueList dropDown_{*this};
    TTableManager* manager_ = nullptr;
};

class TLineDef {
  public:
    std::vector<TCellDef*> CellDefs;  // one per column, owned by the manager
    int Height = 0;
    std::string Name;
};

class TCell {
  public:
    bool ReadOnly = false;
    TCellDef* CellDef = nullptr;
    TColor Color = clWindow;
    TColor TextColor = clWindowText;
    TCellPtr Data;
    TColor DisabledColor = clBtnFace;
    TColor DisabledTextColor = clGrayText;
    std::int32_t ItemIndex = 0;
    bool Enabled = true;
    std::int32_t Tag = 0;
    TLine* Line = nullptr;
};

class TLine {
  public:
    TLine(TTableManager* manager, TLineDef* lineDef) : LineDef(lineDef), Manager(manager) {}
    std::vector<std::unique_ptr<TCell>> Cells;
    void* Data = nullptr;  // the caller's object; never used by the manager
    bool Expandable = true;
    int Level() const { return level_; }
    TLineDef* LineDef;
    TTableManager* Manager;
    TLine* Parent = nullptr;
    std::deque<std::string> Texts;  // the static cells' texts

    // Raises "Der er ikke tilknyttet et Manager" without a manager. The parent becomes the
    // nearest earlier line of a smaller level.
    void SetLevel(int level);
    // Raises "Der er ikke tilknyttet et Manager" without a manager; the cells are bound to
    // the new definition's columns (keeping their switches and colours), missing ones made.
    void SetLineDef(const std::string& name);

    // The grid row's state, which the grid takes over; set by the manager only.
    int RowHeight = 0;
    bool Hidden = false;

  private:
    friend class TTableManager;
    int level_ = 0;
    // FitColumns' measure of RowHeight: the generation of column widths it was made at (-1:
    // none) and whether the line had sub-lines then. A line added back unchanged
    // (AddTakenLine) keeps it while both still hold.
    int measuredAt_ = -1;
    bool measuredWithSub_ = false;
    bool keepsHeight_ = false;
};

struct TColProperty {
    int Width = 100;  // pixels for a fixed column, a weight for a stretching one
    int MinWidth = 0;
    bool Fixed = false;
    bool Hidden = false;
    int GridWidth = 100;  // the width the grid shows, set by FitColumns
};

// A manager's click event and its own edit and key events.
using TTableManagerClickEvent = std::function<void(TCell& cell, int row, int col)>;
using TTMCellBeginEditNotifyEvent =
    std::function<void(TTableManager& manager, TCell& cell, int row, int col, bool& allowIt)>;
using TTMCellNotifyEvent =
    std::function<void(TTableManager& manager, TCell& cell, int row, int col)>;
using TTMKeyEvent = std::function<void(TTableManager& manager, TCell* activeCell, int row, int col,
                                       std::uint16_t& key, TShiftState shift)>;

// What a cell looks like: its font and colours and whether it may be edited.
struct TCellAttributes {
    TFont Font;
    bool ReadOnly = false;
    TColor Color = clWindow;
    TColor TextColor = clWindowText;
    // The grid's row highlight paints the background (the active row) and the text (its
    // enabled cells; a disabled one keeps DisabledTextColor).
    bool GridHighlight = false;
    bool GridHighlightText = false;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum class TGlyph { None, Plus, Minus, DisabledPlus, DisabledMinus, Dot, DisabledDot };

// How one cell is drawn: fill the cell with Background, draw Text into TextRect (aligned,
// wrapped when Wrap), then the glyph at its place.
struct TCellPaint {
    TCellAttributes Attributes;  // background, text colour, font, the row highlight
    std::string Text;
    TRect TextRect;
    int Alignment = taLeft;
    bool Wrap = true;
    TGlyph Glyph = TGlyph::None;
    int GlyphLeft = 0, GlyphTop = 0;
};

// The sizes of the glyphs.
constexpr int kExpandGlyphSize = 12;
constexpr int kButtonGlyphSize = 14;
// Pixels of indentation per level.
constexpr int kLevelIndent = 12;

class TTableManager : public app::TTablePosition {
  public:
    TTableManager();
    ~TTableManager() override;
    TTableManager(const TTableManager&) = delete;
    TTableManager& operator=(const TTableManager&) = delete;

    static constexpr const char* Version = "0.93";

    // --- properties ---
    bool AutoIndent = true;
    bool AutoIndentContent = false;
    bool ReadOnly = false;
    bool HandlesHelpContext = false;
    TTableManagerClickEvent OnClick;
    TTMCellBeginEditNotifyEvent OnBeginEdit;
    TTMCellNotifyEvent OnDoneEdit;
    TTMKeyEvent OnKeyDown;

    int ColCount() const { return colCount_; }
    // Discards the lines and line definitions, keeps the cell definitions; new columns of
    // weight 50 stretch equally.
    void SetColCount(int n);
    int DefaultLineHeight() const { return defaultLineHeight_; }
    void SetDefaultLineHeight(int h) { defaultLineHeight_ = h; }
    GridView* OvcTable() const { return grid_; }
    // Binds the grid: the manager's handlers go before the grid's own ones (which it keeps
    // and calls after its own). nullptr unbinds nothing and does nothing.
    void SetOvcTable(GridView* grid);
    bool Active() const { return active_; }
    int LastFitWidth() const { return lastFitWidth_; }

    // --- columns ---
    // Raises "Der er angivet for mange cellevidder i kald til "SetColWidths"" for more widths
    // than columns; the columns after the last width get the last width.
    void SetColWidths(const std::vector<int>& widths);
    void SetColFixed(int col);
    void SetColMinWidth(int col, int pixels);
    // Suspends the grid's redrawing (it comes on with the next SetAllowRedraw (true)).
    void SetColHidden(int col, bool hidden);
    const TColProperty& ColProperty(int col) const { return *cols_.at(col); }
    // Widths to the client width and row heights to the wrapped texts.
    void FitColumns();

    // --- definitions ---
    // Raises "Der eksisterer allerede en celledefinition med navnet "%s"" when the name is
    // registered (case ignored); otherwise the manager owns the definition.
    TCellDef& AddCellDef(std::unique_ptr<TCellDef> def);
    // Exact name; raises "Der findes ikke en TCellDef med navn "%s"".
    TCellDef& FindCellDef(const std::string& name) const;
    int CellDefCount() const { return static_cast<int>(cellDefs_.size()); }
    // Height -1: DefaultLineHeight. Column i gets name i, the last found one after that.
    TLineDef& AddLineDef(const std::string& name, int height,
                         const std::vector<std::string>& cellDefs);
    // Raises "Der findes ikke en TLineDef med navn "%s"".
    TLineDef& FindLineDef(const std::string& name) const;
    void ClearLineDefs();

    // --- lines ---
    // Raises "De angivne data i kolonne %d er invalide for celletypen" for a value of the wrong
    // kind (static cells take an integer or a text, every other cell a pointer).
    TLine& AddLine(const std::string& lineDef, const std::vector<TLineValue>& values, int level,
                   const std::vector<std::int32_t>& tags);
    TLine& AddLine(const std::string& lineDef, const TPointerList& values, int level,
                   const std::vector<std::int32_t>& tags);
    void ClearLines();
    // Removes every line as ClearLines does and hands them to the caller, who may add the
    // ones that stay as they were back with AddTakenLine: a large sheet rebuilt after a small
    // change makes and measures only the lines that changed.
    std::vector<std::unique_ptr<TLine>> TakeLines();
    // Appends a line taken from this manager with its texts, data, definition and cells as
    // they were (switches, tags and colours too) and its own state (shown, expandable) fresh
    // as AddLine makes it; FitColumns keeps the row height of a line of static texts while the
    // column widths and its level are those it was measured at. Raises "Linjen tilhører ikke denne
    // manager" for a line of another manager or of a line definition since cleared.
    TLine& AddTakenLine(std::unique_ptr<TLine> line, int level);
    int LineCount() const override { return static_cast<int>(lines_.size()); }
    TLine& Line(int row) const { return *lines_.at(row); }
    // Raises "Ugyldige koordinater i kald til GetCell(). Række %d, Kolonne %d".
    TCell& GetCell(int row, int col) const;
    // nullptr while the redraw switch is off or where GetCell would raise.
    TCell* TryGetCell(int row, int col) const;
    TCell* ActiveCell() const;
    TLine* ActiveLine() const;
    // Row and column, -1 and -1 when the cell is in no line.
    void FindCell(const TCell* cell, int& row, int& col) const;
    void GoToCell(const TCell* cell);
    void GoToCell(int row, int col) override;
    void InvalidateCells(const std::vector<TCell*>& cells);
    void RepaintTable() override;
    // Raises "OvcTable er ikke defineret" without a grid.
    void SetAllowRedraw(bool on) override;
    int GetTopRow() const override;
    void SetTopRow(int row) override;
    int GetLeftCol() const override;
    void SetLeftCol(int col) override;

    // --- sub-lines ---
    // Whether the line at row has sub-lines (it is not the last and the next is deeper).
    bool HasSubLines(int row) const;
    void ToggleSubLines(int row);
    void ExpandLine(int row, bool all);
    void CollapseLine(int row);
    void CollapseAll();
    void ShowSubLines(bool show, int row, bool all);

    // The height of the shown lines below the header row (what the grid must show).
    long long ShownRowsHeight() const { return shownHeight_; }

    // The text a cell shows.
    std::string GetCellText(const TCell& cell) const;

    // The manager keeps the object until it is destroyed (after its definitions).
    TManagedObject& Adopt(std::unique_ptr<TManagedObject> object);

    // --- answering the grid (holdings/core/src/gridbinding.cpp) ---
    // The value the grid edits: nullptr-like (monostate) unless Active and the cell exists; a
    // combo box cell's ItemIndex.
    TCellPtr GetCellData(int row, int col);
    // False unless Active and the row is a line.
    bool GetCellAttributes(int row, int col, TCellAttributes& attrs) const;
    // Whether the grid may open an editor on the cell (its attributes say so).
    bool CellEditable(int row, int col) const;
    // The text an editor starts with: the raw entry (no thousands separators).
    std::string GetEditText(int row, int col) const;
    // The picture field's check and store of an edited text: the definition's OnValidate
    // first (with the text trimmed), then the field's own conversion; a refused text fires
    // OnError (when assigned) and leaves the bound value alone. True when stored.
    bool StoreEditText(int row, int col, const std::string& text);
    // The editor's rectangle; a `csSubSpec` cell gives up the button's side.
    void SizeCellEditor(int row, int col, TRect& rect) const;
    // The cell under a grid client point with the point relative to the cell; false outside.
    bool CellAtPoint(int x, int y, int& row, int& col, int& cellX, int& cellY) const;
    // Whether a click at the cell-relative point fires the manager's OnClick. Raises "Der
    // opstod en ukendt fejl" for a `csSubSpec` button position other than 0 or 1.
    bool ClickFires(int row, int col, int cellX, int cellY) const;
    // How the cell is drawn in a cell rectangle; nothing while Active is off or beyond the
    // lines. Raises for a `csSubSpec` cell in column 0 of a line with sub-lines and for
    // an unknown button style or position.
    std::optional<TCellPaint> PlanCellPaint(int row, int col, const TRect& cellRect) const;

    // The grid cell events of the active cell's definition.
    void CellExit();
    void CellMouseDown(int button, TShiftState shift, int x, int y);
    void CellClick();
    void CellKeyDown(std::uint16_t& key, TShiftState shift);
    void CellKeyUp(std::uint16_t& key, TShiftState shift);
    // Raises the GetCell error when the active position is no cell.
    void CellChange();

  private:
    void RequireDefinition();
    void CheckWidth();
    void ApplyColumn(int col);
    TLine& AppendLineAt(std::unique_ptr<TLine> line, int level);
    std::unique_ptr<TLine> MakeLine(const std::string& lineDef, int level);
    void FinishCells(TLine& line, const std::vector<std::int32_t>& tags);
    void Layout();
    int MeasureRowHeight(const TLine& line, int row) const;
    // The grid's handlers.
    void GridMouseDown(int button, TShiftState shift, int x, int y);
    void GridBeginEdit(int row, int col, bool& allowIt);
    void GridDoneEdit(int row, int col);
    void GridKeyDown(std::uint16_t& key, TShiftState shift);
    void GridActiveCellMoving(int command, int& row, int& col);

    bool active_ = false;
    int colCount_ = 3;
    int defaultLineHeight_ = 19;
    int lastFitWidth_ = 0;
    int helpRow_ = -1;
    // Bumped whenever FitColumns gives the columns other widths or the grid changes.
    int widthsGeneration_ = 0;
    std::vector<int> measuredWidths_;
    const TextMeasurer* measuredBy_ = nullptr;
    long long shownHeight_ = 0;
    GridView* grid_ = nullptr;
    // Declared first, so it outlives the definitions whose events use it.
    std::vector<std::unique_ptr<TManagedObject>> adopted_;
    std::vector<std::unique_ptr<TCellDef>> cellDefs_;
    std::vector<std::unique_ptr<TColProperty>> cols_;
    std::vector<std::unique_ptr<TLineDef>> lineDefs_;
    std::vector<std::unique_ptr<TLine>> lines_;
    GridHooks previous_;
};

// Suspends the grid's redrawing for a scope and restores it as it was.
class RedrawPause {
  public:
    explicit RedrawPause(GridView* grid);
    ~RedrawPause();
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

  private:
    GridView* grid_;
    bool was_ = false;
};

}  // namespace lyro::holdings
