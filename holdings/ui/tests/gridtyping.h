#pragma once
// Typing into a cell of a holdings grid as the operator does: the cell made active, Return
// opens its editor and the text replaces the old one; Return ends the edit when asked to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "holdings/ui/tableex.h"

namespace lyro::testing {

inline void TypeIntoGridCell(holdings::TOvcTableEx& grid, int line, int col, const char* text,
                             bool finish) {
    grid.setFocus();
    grid.SetActiveCell(line, col);
    QTest::keyClick(&grid, Qt::Key_Return);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (finish) QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace lyro::testing
