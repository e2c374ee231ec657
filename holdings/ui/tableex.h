#pragma once
// The grid every table of the holdings uses: a QTableView that shows a table manager's sheet
// without holding data. It implements the manager's GridView: the manager owns rows, heights,
// widths and hidden rows, and the grid takes them over each time its redrawing comes on (a
// model reset while updates are off, the state pushed back after it). Line 0, the header, is
// painted by the grid's own header; model row r is line r + 1. A model reads the cells' texts
// and attributes and writes edited values through the manager; a delegate paints each cell by
// the manager's drawing plan (margins, insets, wrapping, the plus/minus glyph, the "…"
// button) and makes the editors: picture fields under their mask, a "dd-mm-yyyy" entry for
// dates, a combo box by item index, and the tri-state check box toggled in place.
// SetTableLook gives a grid the program's look; FillWithGrid and AddExpandActions build a
// docked panel's grid and its expand and collapse.
#include <QColor>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "holdings/core/gridview.h"
#include "holdings/core/tabcolors.h"

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;

namespace lyro::holdings {

class TTableManager;
class SheetModel;
class SheetDelegate;
class SheetHeader;

class TOvcTableEx : public QTableView, public GridView, public TextMeasurer {
  public:
    explicit TOvcTableEx(QWidget* parent = nullptr);
    ~TOvcTableEx() override;

    // The manager driving the grid (set when the manager is given the grid: SetOvcTable).
    TTableManager* TabMan = nullptr;
    // Fired after the grid handled a change of its size.
    std::function<void(TOvcTableEx*)> OnResize;
    // Binds the grid to the manager (TabMan and the manager's SetOvcTable).
    void Bind(TTableManager& manager);

    int HelpContext() const { return helpContext_; }
    void SetRowHighlight(bool on) { rowHighlight_ = on; }
    // Whether a refused value keeps an editor open.
    bool Editing() const;

    // GridView
    GridHooks& Hooks() override { return hooks_; }
    int ClientWidth() const override;
    bool AllowRedraw() const override { return allowRedraw_; }
    void SetAllowRedraw(bool on) override;
    void LayoutChanged() override;
    int ActiveRow() const override;
    int ActiveCol() const override;
    void SetActiveCell(int row, int col) override;
    int TopRow() const override;
    void SetTopRow(int row) override;
    int LeftCol() const override;
    void SetLeftCol(int col) override;
    void InvalidateCell(int row, int col) override;
    void InvalidateAll() override;
    bool RowHighlight() const override { return rowHighlight_; }
    void SetHelpContext(int context) override { helpContext_ = context; }
    bool StopEditing(bool keep) override;
    const TextMeasurer* Measurer() const override { return this; }

    // TextMeasurer, with the cell fonts mapped to installed faces.
    int TextHeight(const std::string& text, int width, const TFont& font, int alignment,
                   bool wrap) const override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

  private:
    friend class SheetDelegate;
    // A font's metrics and the advances of its first 256 characters, kept per cell font.
    struct FontMeasure;
    const FontMeasure& MeasureOf(const TFont& font) const;
    void PushState();
    int HeaderHeight() const;

    GridHooks hooks_;
    SheetModel* model_;
    SheetDelegate* delegate_;
    SheetHeader* header_;
    bool allowRedraw_ = true;
    bool dirty_ = true;
    bool rowHighlight_ = false;
    bool moving_ = false;
    int helpContext_ = 0;
    int noIndexCol_ = 0;  // the active column while the active cell is in row 0
    // What the view shows now, so that a push changes only what differs.
    std::vector<int> shownHeights_;
    std::vector<char> shownHidden_;
    std::vector<int> shownWidths_;
    std::vector<char> shownColHidden_;
    mutable std::vector<std::unique_ptr<FontMeasure>> fonts_;
};

// The program's look of a grid: single border, one locked header row and no locked column,
// the area outside the cells in the button face colour, solid grid lines, rows and columns not
// resizable by the user; with RowHighlight whole rows are browsed and the active row shows in
// the tooltip colours; editors on the window colour; the grid takes part in tabbing.
void SetTableLook(TOvcTableEx* Grid, bool RowHighlight);

// A grid filling a docked panel inside a frame: the grid named gridName, the frame (put in
// `frame`) frameName.
TOvcTableEx* FillWithGrid(QWidget* panel, const char* frameName, const char* gridName,
                          QFrame*& frame);

// "&Udfold alle" (Ctrl+U) and "&Sammenfold alle" (Ctrl+S) at the foot of a panel's popup menu,
// their short cuts working anywhere on the panel.
void AddExpandActions(QWidget* panel, QMenu* menu, QAction*& expand, QAction*& collapse);

// A sheet colour on the screen: system colours from the application's palette.
QColor SheetColour(TColor colour);
// A key as the manager's key events carry it (the virtual key code; 0 for keys without one).
std::uint16_t VirtualKeyOf(const QKeyEvent& e);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace lyro::holdings
