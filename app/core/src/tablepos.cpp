/*
 * Carries a table's scroll position and current cell across a reload: SaveTablePos captures them
 * in an object the caller owns, and RestoreTablePos applies them with redrawing held back.
 */
#include "app/core/tablepos.h"

#include "domain/undergruppe.h"

namespace lyro::app {

std::unique_ptr<THuskTabObj> SaveTablePos(const TTablePosition& table, int row, int col) {
    auto pos = TBusinessObj::Create<THuskTabObj>(nullptr);
    pos->TopRow = table.GetTopRow();
    pos->LeftCol = table.GetLeftCol();
    pos->CurRow = row;
    pos->CurCol = col;
    return pos;
}

void RestoreTablePos(TTablePosition& table, bool remember, THuskTabObj& pos) {
    if (remember) {
        table.SetAllowRedraw(false);
        table.SetTopRow(pos.TopRow);
        table.SetLeftCol(pos.LeftCol);
        const int lines = table.LineCount();
        // The table may have shrunk: row 9 of 5 lines becomes 4. An empty table gets no GoToCell.
        if (lines > 0) {
            while (pos.CurRow >= lines) --pos.CurRow;
            table.GoToCell(pos.CurRow, pos.CurCol);
        }
        table.SetAllowRedraw(true);
    } else {
        table.GoToCell(0, 0);
    }
    table.SetLeftCol(0);
    table.RepaintTable();
}

}  // namespace lyro::app
