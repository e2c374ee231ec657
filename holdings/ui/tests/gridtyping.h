#pragma once
// Typing into a cell of a holdings grid as the operator does: the cell made active and the
// text typed straight away, its first key opening the editor (in place of the old text);
// Return ends the edit when asked to. TypeIntoGridCellAfterEnter opens the editor with Return
// first, the grid's edit command. Clicking a cell, and which rows the grid shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "holdings/ui/tableex.h"

namespace lyro::testing {

inline void TypeIntoGridCell(holdings::TOvcTableEx& grid, int line, int col, const char* text,
                             bool finish) {
    const QString typed = QString::fromUtf8(text);
    ASSERT_FALSE(typed.isEmpty());
    grid.setFocus();
    grid.SetActiveCell(line, col);
    QTest::keyClick(&grid, typed[0].toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the first key opened no editor in line " << line << ", col "
                               << col;
    // The view's queued work after opening the editor, as between two key strokes.
    QCoreApplication::processEvents();
    QTest::keyClicks(editor, typed.mid(1));
    if (finish) QTest::keyClick(editor, Qt::Key_Return);
}

inline void TypeIntoGridCellAfterEnter(holdings::TOvcTableEx& grid, int line, int col,
                                       const char* text, bool finish) {
    grid.setFocus();
    grid.SetActiveCell(line, col);
    QTest::keyClick(&grid, Qt::Key_Return);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(text));
    if (finish) QTest::keyClick(editor, Qt::Key_Return);
}

// A click at (dx, dy) from the top left of the cell of a line and column.
inline void ClickGridCell(holdings::TOvcTableEx& grid, int line, int col, int dx, int dy) {
    const QRect r = grid.visualRect(grid.model()->index(line - 1, col));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(dx, dy));
}

// For each row of the grid, whether it is shown (not folded away).
inline std::vector<bool> GridShownRows(const holdings::TOvcTableEx& grid) {
    std::vector<bool> out;
    for (int r = 0; r < grid.model()->rowCount(); ++r) out.push_back(!grid.isRowHidden(r));
    return out;
}

}  // namespace lyro::testing
