// Drawing one table row on the printer's recording canvas, 10 pixels per centimetre: three
// cells of 2 cm from x = 1 cm, so the cells run 10-29, 30-49, 50-69 before snapping (the
// second and third snap left to 29 and 49, the right edges of the cells before them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/engine/elements/table.h"
#include "print/engine/testing/printerjob.h"

namespace lyro {
namespace {

using testing::PrinterJobTest;

class DrawRowTest : public PrinterJobTest {
  protected:
    void SetUp() override {
        PrinterJobTest::SetUp();
        table.SetMapping(trans.get());
        for (int i = 0; i < 3; ++i) {
            auto c = std::make_unique<TCellObj>();
            c->SetWidth(2);
            table.AddCell(std::move(c));
        }
    }
    // The LINE calls as "x1,y1-x2,y2/width", in order.
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (const auto& c : Recorded().CallsOf("LINE"))
            out.push_back(std::to_string(c.args[0]) + "," + std::to_string(c.args[1]) + "-" +
                          std::to_string(c.args[2]) + "," + std::to_string(c.args[3]) + "/" +
                          std::to_string(c.pen.width));
        return out;
    }
    TTableObj table;
};

using RowTexts = std::vector<std::string>;

TEST_F(DrawRowTest, SharedTopRuleIsDrawnOnceAcross) {
    // Default cells: top rule 1 and left rule 1 each. Row at y 1 cm, 0.5 cm high: 10 to 14.
    EXPECT_EQ(table.DrawRow(0.5, 1.0, 1.0), 4);
    EXPECT_EQ(Drawn(),
              (RowTexts{"10,10-10,14/1", "29,10-29,14/1", "49,10-49,14/1", "10,10-69,10/1"}));
    EXPECT_EQ(TableDrawState().LastRowBottom, 14);
    EXPECT_FALSE(TableDrawState().LastCommonBottom.Present);
}

TEST_F(DrawRowTest, NoTopRuleUnderACommonBottomRuleOfTheRowBefore) {
    for (int i = 0; i < 3; ++i) table.GetCell(i).SetBotLinW(1);
    table.DrawRow(0.5, 1.0, 1.0);
    EXPECT_EQ(Drawn().back(), "10,14-69,14/1");
    const auto& last = TableDrawState().LastCommonBottom;
    EXPECT_TRUE(last.Present);
    EXPECT_EQ(last.Row, 14);
    EXPECT_EQ(last.Length, 59);
    Recorded().ClearLog();
    // The next row starts at 15, snaps to the row bottom 14: its top rule is already there.
    table.DrawRow(0.5, 1.5, 1.0);
    EXPECT_EQ(Drawn(),
              (RowTexts{"10,14-10,19/1", "29,14-29,19/1", "49,14-49,19/1", "10,19-69,19/1"}));
    // A wider top rule than the bottom rule before it is drawn.
    Recorded().ClearLog();
    for (int i = 0; i < 3; ++i) table.GetCell(i).SetTopLinW(2);
    table.DrawRow(0.5, 2.0, 1.0);
    EXPECT_EQ(Drawn()[3], "10,19-69,19/2");
}

TEST_F(DrawRowTest, ShadedCellFillsBelowItsTopAndDrawsItsOwnRules) {
    for (int i = 0; i < 3; ++i) table.GetCell(i).SetBotLinW(1);
    table.GetCell(1).SetShadeColor(0xC0C0C0);
    Canvas& canvas = trans->GetCanvas();  // the printer's canvas, drawing on the recording one
    canvas.SetPen({PenStyle::Dash, 0x123456, 7});
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    canvas.MoveTo(3, 4);
    Recorded().ClearLog();
    table.DrawRow(0.5, 1.0, 1.0);
    const auto fills = Recorded().CallsOf("FILLRECT");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args, (std::vector<int32_t>{29, 12, 49, 16}));  // y + 2 to bottom + 2
    EXPECT_EQ(fills[0].brush.color, 0xC0C0C0u);
    EXPECT_EQ(Drawn(), (RowTexts{"10,10-10,14/1", "29,10-49,10/1", "29,14-49,14/1",
                                 "29,10-29,14/1",  // the shaded cell
                                 "49,10-49,14/1", "10,10-69,10/1", "10,14-69,14/1"}));
    // Pen, its position and brush are as before.
    EXPECT_EQ(canvas.Pen(), pen);
    EXPECT_EQ(canvas.Brush(), brush);
    EXPECT_EQ(canvas.PenPos(), (CanvasPoint{3, 4}));
}

TEST_F(DrawRowTest, CellRulesFramesAndSecondBottomRule) {
    table.GetCell(0).SetBotLinW(2);  // the bottom rules differ: each cell draws its own
    table.GetCell(1).SetSecondBotLine(0.3);
    table.GetCell(2).SetRightLinW(3);
    table.GetCell(2).SetFrameColor(0x0000FF);
    EXPECT_EQ(table.DrawRow(0.5, 1.0, 1.0), 8);
    EXPECT_EQ(Drawn(), (RowTexts{"10,14-29,14/2", "10,10-10,14/1", "29,14-49,14/0", "29,11-49,11/0",
                                 "29,10-29,14/1",  // second: 3 px above
                                 "49,10-49,14/1", "69,10-69,14/3", "10,10-69,10/1"}));
    const auto calls = Recorded().CallsOf("LINE");
    EXPECT_EQ(calls[6].pen.color, 0x0000FFu);
    EXPECT_EQ(calls.back().pen.color, 0x0000FFu) << "common rules take the last cell's colour";
}

TEST_F(DrawRowTest, FramedShadedRowUnderACommonBottomRuleDrawsEveryCallInOrder) {
    // A row with a common bottom rule, then one of mixed cells 0.5 cm lower: every drawing
    // call of the second row with its pen and brush, in the order drawn.
    for (int i = 0; i < 3; ++i) table.GetCell(i).SetBotLinW(1);
    table.DrawRow(0.5, 1.0, 1.0);
    Recorded().ClearLog();
    TCellObj& first = table.GetCell(0);
    first.SetFrameColor(0x0000FF);
    first.SetShadeColor(0xC0C0C0);
    first.SetSecondBotLine(0.3);
    first.SetRightLinW(2);
    TCellObj& second = table.GetCell(1);
    second.SetShadeColor(0xE0E0E0);
    second.SetRowRules(0, RowRule::Double, 0);
    TCellObj& third = table.GetCell(2);
    third.SetTopLinW(3);
    third.SetFrameColor(0x00FF00);
    third.SetRowRules(RowRule::Single, 0, RowRule::Double);
    // Top 15 snaps to the bottom 14 of the row before; bottom 15 + 10 - 1 = 24, middle 19.
    // The top rules differ (the third is 3 wide): each cell draws its own; the bottom rules
    // are common, so only the shaded cells draw their own, and the common one comes last.
    EXPECT_EQ(table.DrawRow(1.0, 1.5, 1.0), 16);
    EXPECT_EQ(Recorded().Log(),
              (RowTexts{"FILLRECT 10,16,29,26 brush=0,$C0C0C0", "LINE 10,14-29,14 pen=0,1,$0000FF",
                        "LINE 10,24-29,24 pen=0,1,$0000FF",
                        "LINE 10,21-29,21 pen=0,1,$0000FF",  // second bottom rule, 3 px up
                        "LINE 10,14-10,24 pen=0,1,$0000FF", "LINE 29,14-29,24 pen=0,2,$0000FF",
                        "FILLRECT 29,16,49,26 brush=0,$E0E0E0", "LINE 29,14-49,14 pen=0,1,$000000",
                        "LINE 29,24-49,24 pen=0,1,$000000", "LINE 29,14-29,24 pen=0,1,$000000",
                        "LINE 29,17-49,17 pen=0,1,$000000",  // double centre
                        "LINE 29,22-49,22 pen=0,1,$000000", "LINE 49,14-69,14 pen=0,3,$00FF00",
                        "LINE 49,14-49,24 pen=0,1,$00FF00",
                        "LINE 49,14-69,14 pen=0,1,$00FF00",  // single top row rule
                        "LINE 49,24-69,24 pen=0,1,$00FF00",  // double bottom row rule
                        "LINE 49,19-69,19 pen=0,1,$00FF00", "LINE 10,24-69,24 pen=0,1,$00FF00"}));
    EXPECT_EQ(TableDrawState().LastRowBottom, 24);
    EXPECT_TRUE(TableDrawState().LastCommonBottom.Present);
}

TEST_F(DrawRowTest, RowRulesAloneWithTheRuleSwitchOffThenCleared) {
    TableDrawState().RulesOn = false;
    table.GetCell(0).SetRowRules(RowRule::Double, 0, 0);
    table.GetCell(1).SetRowRules(0, RowRule::Single, 0);
    table.GetCell(2).SetRowRules(0, 0, RowRule::Double);
    table.GetCell(2).SetShadeColor(0xC0C0C0);
    // Row 10 to 29, middle 19.
    EXPECT_EQ(table.DrawRow(2.0, 1.0, 1.0), 5);
    EXPECT_EQ(Drawn(), (RowTexts{"10,10-29,10/1", "10,15-29,15/1",     // double top: 5 apart
                                 "29,17-49,17/1",                      // centre: middle - 2
                                 "49,29-69,29/1", "49,24-69,24/1"}));  // double bottom
    EXPECT_TRUE(Recorded().CallsOf("FILLRECT").empty());
    EXPECT_EQ(TableDrawState().LastRowBottom, 29);
    for (int i = 0; i < 3; ++i)
        for (int pos = 0; pos < 3; ++pos)
            EXPECT_EQ(table.CellAt(i)->GetRowRule(pos), RowRule::None);
    Recorded().ClearLog();
    EXPECT_EQ(table.DrawRow(2.0, 1.0, 1.0), 0);
    EXPECT_TRUE(Recorded().Calls().empty());
}

TEST_F(DrawRowTest, RowRulesWithTheSwitchOnAndADoubleCentre) {
    table.GetCell(0).SetRowRules(0, RowRule::Double, 0);
    table.DrawRow(2.0, 1.0, 1.0);
    const RowTexts lines = Drawn();
    // After cell 0's left rule: centre lines at 19 - 2 and 19 + 3.
    EXPECT_EQ(lines[1], "10,17-29,17/1");
    EXPECT_EQ(lines[2], "10,22-29,22/1");
}

TEST_F(DrawRowTest, FixedHeightAndEmptyTables) {
    table.SetTableHeight(1.0);
    table.DrawRow(0.5, 1.0, 1.0);  // the fixed height wins: bottom 19
    EXPECT_EQ(Drawn()[0], "10,10-10,19/1");
    TTableObj empty;
    empty.SetMapping(trans.get());
    EXPECT_EQ(empty.DrawRow(1, 1, 1), 0);
    TTableObj unmapped;
    unmapped.GetCell(0);
    EXPECT_EQ(unmapped.DrawRow(1, 1, 1), 0);
}

TEST_F(DrawRowTest, ResetsOfTheSharedDrawingState) {
    for (int i = 0; i < 3; ++i) table.GetCell(i).SetBotLinW(1);
    table.DrawRow(0.5, 1.0, 1.0);
    TableDrawState().RulesOn = false;
    ResetTableDrawJob();  // a new job: the rows before are forgotten, the switch stays
    EXPECT_EQ(TableDrawState().LastRowBottom, 0);
    EXPECT_FALSE(TableDrawState().LastCommonBottom.Present);
    EXPECT_FALSE(TableDrawState().RulesOn);
    table.DrawRow(0.5, 1.0, 1.0);
    ResetPrintEngineForTesting();  // everything back to the start
    EXPECT_TRUE(TableDrawState().RulesOn);
    EXPECT_EQ(TableDrawState().LastRowBottom, 0);
}

}  // namespace
}  // namespace lyro
