#pragma once
// The memory of a table's position: the grid's top row, leftmost column and current cell kept
// in a THuskTabObj and restored.
#include <memory>

namespace lyro {
class THuskTabObj;
}

namespace lyro::app {

// The grid of a table manager as far as a remembered position needs it.
class TTablePosition {
  public:
    virtual ~TTablePosition() = default;
    virtual void SetAllowRedraw(bool allow) = 0;
    virtual int GetTopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual int GetLeftCol() const = 0;
    virtual void SetLeftCol(int col) = 0;
    virtual int LineCount() const = 0;
    virtual void GoToCell(int row, int col) = 0;
    virtual void RepaintTable() = 0;
};

// A new position object (no owner; the caller owns it) holding the grid's top row and
// leftmost column and the given row and column.
std::unique_ptr<THuskTabObj> SaveTablePos(const TTablePosition& table, int row, int col);
// With remember the grid scrolls to the remembered place and goes to the remembered cell (its
// row lowered in pos until it is below the line count); otherwise to cell 0, 0. Then the
// leftmost column becomes 0 and the grid is repainted.
void RestoreTablePos(TTablePosition& table, bool remember, THuskTabObj& pos);

}  // namespace lyro::app
