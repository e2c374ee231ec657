// Placing text in a cell: alignment with overflow, wrapped lines, the asterisk run and the
// leader. Texts measure 0.125 cm a character (exact in binary), the cell starts at x = 10.
#include "print/engine/elements/celltext.h"

#include <gtest/gtest.h>

#include "print/engine/recordingcanvas.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

const TextMeasure kMeasure = [](std::string_view s) { return 0.125 * utf8::Length(s); };

// A cell of the type and width with margins 0.25 and 0.5.
TCellFields Cell(std::uint8_t typ, float width) {
    TCellFields f;
    f.CellTyp = typ;
    f.Width = width;
    f.LMargin = 0.25f;
    f.RMargin = 0.5f;
    return f;
}

TEST(CellText, AlignmentAndOverflow) {
    struct Case {
        const char* why;
        std::uint8_t typ;
        float width;
        const char* text;
        double x;
    };
    const Case cases[] = {
        {"left: after the left margin", CellTyp::LeftCell, 4, "abcd", 10.25},
        {"left: also when too wide", CellTyp::LeftCell, 1, "abcdefghijkl", 10.25},
        {"centre: (4 + 0.25 - 0.5) / 2 - 0.25", CellTyp::CenterCell, 4, "abcd", 11.625},
        {"right: 4 - 0.5 - 0.5", CellTyp::RightCell, 4, "abcd", 13},
        {"right: narrow but fitting", CellTyp::RightCell, 1.5f, "abcd", 10.5},
        {"right: too wide starts at the cell edge, not the margin", CellTyp::RightCell, 1, "abcde",
         10},
        {"decimal: up to the last comma", CellTyp::DecimCell, 4, "1.234,56", 12.875},
        {"decimal: no comma, the whole text", CellTyp::DecimCell, 4, "1.234", 12.875},
        {"decimal: too wide", CellTyp::DecimCell, 0.5f, "12345,6", 10},
    };
    for (const auto& c : cases) {
        TCellFields f = Cell(c.typ, c.width);
        f.DecimPos = 0.5f;
        TCellObj cell;
        cell.SetFields(f);
        EXPECT_DOUBLE_EQ(CellTextX(cell, 10, c.text, kMeasure), c.x) << c.why;
    }
}

TEST(CellText, WrappedLinesAlignDecimalAsRight) {
    const struct {
        std::uint8_t typ;
        double lineWidth;
        double x;
    } cases[] = {
        {CellTyp::LeftCell, 1, 10.25},
        {CellTyp::CenterCell, 1, 11.375},  // (4 + 0.25 - 0.5) / 2 - 0.5
        {CellTyp::RightCell, 1, 12.5},
        {CellTyp::DecimCell, 1, 12.5},
        {CellTyp::RightCell, 3.75, 10},
    };
    for (const auto& c : cases) {
        TCellObj cell;
        cell.SetFields(Cell(c.typ, 4));
        EXPECT_DOUBLE_EQ(WrappedLineX(cell, 10, c.lineWidth), c.x) << int(c.typ);
    }
}

TEST(CellText, AsteriskRun) {
    // 100 "*" of a 12 pt font at 600 dpi on the recording canvas: 50 px each, 5000 px.
    RecordingCanvas canvas;
    canvas.SetFontHeight(-100);
    const int width100 = canvas.TextWidth(std::string(100, '*'));
    ASSERT_EQ(width100, 5000);
    const struct {
        int cellPx, width100Px, count;
    } cases[] = {{437, width100, 8}, {400, width100, 8}, {399, width100, 7},
                 {49, width100, 0},  {100, 333, 30},     {100, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AsteriskCount(c.cellPx, c.width100Px), c.count) << c.cellPx;
}

TEST(CellText, Leader) {
    // Unit ". " is 0.25 wide; cell 4 wide with margins 0.25 and 0.5, text starting at 10.25.
    TCellObj cell;
    cell.SetFields(Cell(CellTyp::LeftCell, 4));
    cell.SetFillOn(true);
    cell.SetFillSpaces(1);
    const struct {
        double drawn;
        int units;
    } cases[] = {{1.0, 9}, {3.0, 1}, {3.25, 0}, {5, 0}};
    for (const auto& c : cases) {
        const auto leader = CellLeader(cell, 10.25, c.drawn, kMeasure);
        if (c.units == 0) {
            EXPECT_FALSE(leader) << c.drawn;
            continue;
        }
        ASSERT_TRUE(leader) << c.drawn;
        std::string expected;
        for (int i = 0; i < c.units; ++i) expected += ". ";
        EXPECT_EQ(leader->Text, expected);
        // It ends at the text start + Width - RMargin.
        EXPECT_DOUBLE_EQ(leader->X + kMeasure(leader->Text), 10.25 + 4 - 0.5) << c.drawn;
    }
    cell.SetFillChar('-');
    cell.SetFillSpaces(0);
    EXPECT_EQ(CellLeader(cell, 10.25, 3.0, kMeasure)->Text, "-----");  // 8 - 3
    // A font that measures nothing gives no leader (and no endless run).
    EXPECT_FALSE(CellLeader(cell, 0, 0, [](std::string_view) { return 0.0; }));
    // Only a left cell with the fill on.
    cell.SetFillOn(false);
    EXPECT_FALSE(CellLeader(cell, 10.25, 0, kMeasure));
    TCellObj right;
    right.SetFields(Cell(CellTyp::RightCell, 4));
    right.SetFillOn(true);
    EXPECT_FALSE(CellLeader(right, 10.25, 0, kMeasure));
}

}  // namespace
}  // namespace lyro
