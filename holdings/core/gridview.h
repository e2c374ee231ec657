#pragma once
// What the table manager needs of the grid that shows its sheet, without a window: the view
// state it reads and sets (client width, active cell, scroll place, redrawing, the help
// context, the open editor), the hooks through which the grid reports mouse, key and editing
// events, and the measuring of wrapped texts. The window layer's grid implements it; tests use
// a small fake. The grid holds no data: rows, heights, widths and hidden rows are the
// manager's, and the grid takes them over each time its redrawing comes on.
#include <cstdint>
#include <functional>
#include <string>

#include "holdings/core/tabcolors.h"

namespace lyro::holdings {

// The shift state of a key or mouse event.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8 };
using TShiftState = unsigned;

// The grid command of Enter: edit the active cell.
constexpr int kGridCommandEdit = 69;

// A cell font: the name as the forms give it (the window layer maps it to an installed face),
// the size in points and the text colour.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    TColor Color = clWindowText;
    bool Bold = false;
};

// The grid's own handlers, which the manager chains behind its own when it binds the grid.
// The grid calls them; an empty one is skipped.
struct GridHooks {
    // A mouse button went down at (x, y) in grid client coordinates.
    std::function<void(int button, TShiftState shift, int x, int y)> MouseDown;
    std::function<void(int row, int col, bool& allowIt)> BeginEdit;
    std::function<void(int row, int col)> DoneEdit;
    std::function<void(std::uint16_t& key, TShiftState shift)> KeyDown;
    // The active cell is about to move to (row, col); a handler may change the target.
    std::function<void(int command, int& row, int& col)> ActiveCellMoving;
};

class TextMeasurer;

class GridView {
  public:
    virtual ~GridView() = default;
    virtual GridHooks& Hooks() = 0;
    // The width the columns share, without the vertical scroll bar when it shows.
    virtual int ClientWidth() const = 0;
    // Locked (non-scrolling) rows and columns: one header row, no locked column.
    virtual int LockedRows() const { return 1; }
    virtual int LockedCols() const { return 0; }
    virtual bool AllowRedraw() const = 0;
    // Off: nothing is painted and row, width and hidden-row changes wait. On: the grid takes
    // over the manager's rows, heights, widths and hidden rows and repaints.
    virtual void SetAllowRedraw(bool on) = 0;
    // Rows, heights or hidden rows changed (applied at once while redrawing is on).
    virtual void LayoutChanged() = 0;
    virtual int ActiveRow() const = 0;
    virtual int ActiveCol() const = 0;
    virtual void SetActiveCell(int row, int col) = 0;
    virtual int TopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual int LeftCol() const = 0;
    virtual void SetLeftCol(int col) = 0;
    virtual void InvalidateCell(int row, int col) = 0;
    virtual void InvalidateAll() = 0;
    // The option that highlights the whole active row.
    virtual bool RowHighlight() const = 0;
    virtual void SetHelpContext(int context) = 0;
    // Ends an open editor: keep stores its value (false while the value is refused, the
    // editor then stays open), otherwise the value is dropped. True when no editor is open.
    virtual bool StopEditing(bool keep) = 0;
    // What measures wrapped texts for FitColumns; nullptr: rows keep their lines' heights.
    virtual const TextMeasurer* Measurer() const = 0;
};

// Measures the height of a text drawn from (0, 0) into a width, tabs expanded, word-wrapped
// when wrap is set; alignment 0 left, 1 centre, 2 right.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual int TextHeight(const std::string& text, int width, const TFont& font, int alignment,
                           bool wrap) const = 0;
};

}  // namespace lyro::holdings
