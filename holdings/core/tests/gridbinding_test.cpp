// How the manager answers its grid: clicks, editing, attributes, drawing plans and the chained
// handlers.
#include <gtest/gtest.h>

#include "holdings/core/tablemanager.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::FakeGrid;

int kGridForm = 0;

std::unique_ptr<TCellDef> GridDef(const std::string& name, TCellStyle type,
                                  TCellDataType data = dtInteger) {
    auto d = std::make_unique<TCellDef>(name, &kGridForm);
    d->SetCellType(type);
    if (type != csStatic && type != csSubSpec) d->SetDataType(data);
    return d;
}

// Two columns of 100 pixels; rows of 19: header, a level-0 line with a sub-line, the sub-line,
// a check box line, a `csSubSpec` line and a last line.
struct Clicks : ::testing::Test, testing::FakeGridTable {
    std::int32_t value = 5;
    std::uint8_t check = 0;
    std::vector<std::pair<int, int>> fired;
    int defClicks = 0;
    void SetUp() override {
        m.SetColCount(2);
        m.SetColWidths({100});
        m.SetColFixed(0);
        m.SetColFixed(1);
        m.AddCellDef(GridDef("T", csStatic));
        m.AddCellDef(GridDef("CHK", csCheckBox)).SetOnClick([this](TCell&, int, int) {
            ++defClicks;
        });
        auto& sub = m.AddCellDef(GridDef("SUB", csSubSpec, dtInteger));
        sub.ButtonPosition = 1;
        m.AddLineDef("TEXT", -1, {"T"});
        m.AddLineDef("CHECK", -1, {"CHK"});
        m.AddLineDef("SUBS", -1, {"T", "SUB"});
        m.SetAllowRedraw(true);
        m.AddLine("TEXT", {"head", "head"}, 0, {0});
        m.AddLine("TEXT", {"top", "x"}, 0, {0});
        m.AddLine("TEXT", {"sub", "x"}, 1, {0});
        m.AddLine("CHECK", {TCellPtr(&check), TCellPtr(&check)}, 0, {0});
        m.AddLine("SUBS", {"s", TCellPtr(&value)}, 0, {0});
        m.AddLine("TEXT", {"last", "x"}, 0, {0});
        m.FitColumns();
        m.OnClick = [this](TCell&, int r, int c) { fired.push_back({r, c}); };
    }
    bool At(int row, int col, int x, int y) {
        grid.SetActiveCell(row, col);
        return m.ClickFires(row, col, x, y);
    }
};

TEST_F(Clicks, GlyphAreaOtherColumnsLastLineAndCheckBoxes) {
    // g = MarginLeft 2 at level 0: x 2..13, y 2..13.
    const struct {
        int row, col, x, y;
        bool fires;
    } cases[] = {
        {1, 0, 2, 2, true},   {1, 0, 13, 13, true}, {1, 0, 1, 5, false},
        {1, 0, 14, 5, false}, {1, 0, 5, 14, false}, {1, 0, 50, 5, false},  // right of the glyph
        {1, 1, 50, 5, true},                                               // column 1 of the line
        {2, 0, 50, 5, true},                         // a line without sub-lines
        {3, 0, 5, 5, false},  {3, 1, 5, 5, false},   // check boxes never
        {5, 0, 5, 5, false},  {5, 1, 50, 5, false},  // the last line
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.row, c.col, c.x, c.y), c.fires)
            << c.row << "," << c.col << " " << c.x << "," << c.y;
    // Not the active cell: nothing.
    grid.SetActiveCell(2, 0);
    EXPECT_FALSE(m.ClickFires(1, 1, 50, 5));
}

TEST_F(Clicks, SubSpecButtonOnEitherSideAndUnknownPositions) {
    TCellDef& sub = m.FindCellDef("SUB");
    // Right: b = 100 - 14 - 2 = 84, x 84..97, y 2..15.
    EXPECT_TRUE(At(4, 1, 84, 2));
    EXPECT_TRUE(At(4, 1, 97, 15));
    EXPECT_FALSE(At(4, 1, 83, 5));
    EXPECT_FALSE(At(4, 1, 90, 16));
    sub.ButtonPosition = 0;  // left: b = 2
    EXPECT_TRUE(At(4, 1, 2, 5));
    EXPECT_TRUE(At(4, 1, 15, 5));
    EXPECT_FALSE(At(4, 1, 16, 5));
    sub.ButtonPosition = 2;
    try {
        At(4, 1, 5, 5);
        FAIL();
    } catch (const ETableManager& e) {
        EXPECT_EQ(e.Message(), "Der opstod en ukendt fejl");
    }
    EXPECT_THROW(m.PlanCellPaint(4, 1, {0, 0, 100, 19}), ETableManager);
    sub.ButtonPosition = 1;
    sub.ButtonStyle = 1;
    EXPECT_THROW(m.PlanCellPaint(4, 1, {0, 0, 100, 19}), ETableManager);
}

TEST_F(Clicks, MouseDownsGoThroughTheGridPointAndChain) {
    std::vector<int> order;
    FakeGrid other;
    other.hooks.MouseDown = [&](int, TShiftState, int, int) { order.push_back(2); };
    TTableManager chained;
    chained.SetOvcTable(&other);
    chained.OnClick = [&](TCell&, int, int) { order.push_back(1); };
    chained.SetAllowRedraw(true);
    other.hooks.MouseDown(1, 0, 5, 5);  // no lines: only the grid's own handler
    EXPECT_EQ(order, std::vector<int>{2});

    // Rows: header 0..18, line 1 at 19..37. Column 1 starts at x 100.
    grid.SetActiveCell(1, 1);
    grid.hooks.MouseDown(1, ssLeft, 150, 25);
    grid.SetActiveCell(1, 0);
    grid.hooks.MouseDown(1, ssLeft, 60, 25);  // right of the glyph
    grid.hooks.MouseDown(1, ssLeft, 5, 22);   // on the glyph
    grid.hooks.MouseDown(1, ssLeft, 5, 500);  // below the lines
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    // Scrolled: the top row 3 comes right under the header.
    grid.topRow = 3;
    grid.SetActiveCell(3, 0);
    int row, col, cx, cy;
    ASSERT_TRUE(m.CellAtPoint(104, 19 + 19 + 3, row, col, cx, cy));
    EXPECT_EQ(std::tie(row, col, cx, cy), std::make_tuple(4, 1, 4, 3));
    // The check box: the definition's click fires, the manager's does not.
    grid.SetActiveCell(3, 0);
    m.CellClick();
    EXPECT_EQ(defClicks, 1);
}

TEST(GridBinding, ComboStoresTheChosenEntrysValue) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetColCount(1);
    auto& combo = m.AddCellDef(GridDef("CB", csComboBox));
    combo.DropDownValues().Add("ti", 10);
    combo.DropDownValues().Add("tyve", 20);
    combo.DropDownValues().Add("tredive", 30);
    EXPECT_EQ(combo.GridCell().Items, (std::vector<std::string>{"ti", "tyve", "tredive"}));
    m.AddLineDef("L", -1, {"CB"});
    m.SetAllowRedraw(true);
    std::int32_t bound = 30;
    m.AddLine("L", {TCellPtr(&bound)}, 0, {0});
    m.AddLine("L", {TCellPtr(&bound)}, 0, {0});
    EXPECT_EQ(m.GetCell(1, 0).ItemIndex, 2);  // from the bound value
    // The grid edits the item index; done edit stores the entry's value.
    auto data = m.GetCellData(1, 0);
    ASSERT_TRUE(std::holds_alternative<std::int32_t*>(data));
    *std::get<std::int32_t*>(data) = 1;
    int doneEdits = 0;
    m.OnDoneEdit = [&](TTableManager&, TCell&, int, int) { ++doneEdits; };
    table.grid.hooks.DoneEdit(1, 0);
    EXPECT_EQ(bound, 20);
    EXPECT_EQ(m.GetCell(1, 0).ItemIndex, 1);
    EXPECT_EQ(doneEdits, 1);
    EXPECT_THROW(table.grid.hooks.DoneEdit(5, 0), ETableManager);  // outside the lines
    bool allow = true;
    EXPECT_THROW(table.grid.hooks.BeginEdit(5, 0, allow), ETableManager);
}

TEST(GridBinding, ValidationRefusesAndReportsTheCode) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetColCount(1);
    auto& def = m.AddCellDef(GridDef("D", csPicture, dtDouble));
    def.SetPictureMask("99,999,999.99");
    def.SetDecimals(2);
    std::vector<std::string> seen;
    std::vector<int> errors;
    def.SetOnValidate([&](TTableManager&, TCell&, std::uint16_t& code, const std::string& text) {
        seen.push_back(text);
        if (text == "13") code = 32769;
    });
    def.SetOnError([&](TTableManager&, TCell&, const std::string&, std::uint16_t code) {
        errors.push_back(code);
    });
    m.AddLineDef("L", -1, {"D"});
    m.SetAllowRedraw(true);
    double bound = 1;
    m.AddLine("L", {TCellPtr()}, 0, {0});
    m.AddLine("L", {TCellPtr(&bound)}, 0, {0});
    EXPECT_FALSE(m.StoreEditText(1, 0, " 13 "));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(seen.back(), "13");  // trimmed
    EXPECT_TRUE(m.StoreEditText(1, 0, "1234,5"));
    EXPECT_EQ(bound, 1234.5);
    EXPECT_EQ(m.GetCellText(m.GetCell(1, 0)), "1.234,50");
    EXPECT_EQ(m.GetEditText(1, 0), "1234,50");
    EXPECT_FALSE(m.StoreEditText(1, 0, "12a"));           // no number: the field's own refusal
    EXPECT_FALSE(m.StoreEditText(1, 0, "123456789,00"));  // more digits than the mask
    EXPECT_EQ(errors, (std::vector<int>{32769, oeInvalidNumber, oeInvalidNumber}));
    EXPECT_EQ(bound, 1234.5);
}

TEST(GridBinding, AttributesFollowEnablingReadOnlyAndTheRowHighlight) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetColCount(1);
    auto& def = m.AddCellDef(GridDef("E", csPicture, dtInteger));
    def.Color = clWindow;
    def.Font.Color = clWindowText;
    m.AddLineDef("L", -1, {"E"});
    std::int32_t v = 0;
    m.AddLine("L", {TCellPtr(&v)}, 0, {0});
    TCellAttributes a;
    EXPECT_FALSE(m.GetCellAttributes(0, 0, a));  // the redraw switch is off
    m.SetAllowRedraw(true);
    m.AddLine("L", {TCellPtr(&v)}, 0, {0});
    ASSERT_TRUE(m.GetCellAttributes(1, 0, a));
    EXPECT_FALSE(a.ReadOnly);
    EXPECT_EQ(a.Color, clWindow);
    EXPECT_TRUE(m.CellEditable(1, 0));
    EXPECT_FALSE(m.CellEditable(0, 0));  // the header row
    TCell& cell = m.GetCell(1, 0);
    cell.Enabled = false;
    cell.DisabledTextColor = RGB(1, 2, 3);
    ASSERT_TRUE(m.GetCellAttributes(1, 0, a));
    EXPECT_TRUE(a.ReadOnly);
    EXPECT_EQ(a.TextColor, RGB(1, 2, 3));
    EXPECT_EQ(a.Color, clBtnFace);
    // The active row under the row highlight: the grid's colours, a disabled cell's text kept.
    table.grid.rowHighlight = true;
    table.grid.SetActiveCell(1, 0);
    ASSERT_TRUE(m.GetCellAttributes(1, 0, a));
    EXPECT_TRUE(a.GridHighlight);
    EXPECT_FALSE(a.GridHighlightText);
    EXPECT_EQ(a.TextColor, RGB(1, 2, 3));
    cell.Enabled = true;
    ASSERT_TRUE(m.GetCellAttributes(1, 0, a));
    EXPECT_TRUE(a.GridHighlightText);
    m.ReadOnly = true;
    EXPECT_FALSE(m.CellEditable(1, 0));
    EXPECT_FALSE(m.GetCellAttributes(2, 0, a));
}

TEST(GridBinding, DrawingPlansMarginsIndentsAndGlyphs) {
    testing::FakeGridTable table;
    TTableManager& m = table.m;
    m.SetColCount(2);
    m.AutoIndentContent = true;
    m.AddCellDef(GridDef("T", csStatic));
    auto& sub = m.AddCellDef(GridDef("S", csSubSpec, dtInteger));
    m.AddLineDef("L", -1, {"T"});
    m.AddLineDef("SUB0", -1, {"S", "S"});
    m.SetAllowRedraw(true);
    m.AddLine("L", {"h"}, 0, {0});
    m.AddLine("L", {"a"}, 0, {0});
    m.AddLine("L", {"b"}, 1, {0});
    m.AddLine("L", {"c"}, 2, {0});
    const TRect cell{100, 19, 200, 38};
    // Level 1 with sub-lines: glyph at 100 + 2 + 12, text 14 further, the right margin and the
    // vertical inset.
    auto p = m.PlanCellPaint(2, 0, cell);
    EXPECT_EQ(p->GlyphLeft, 114);
    EXPECT_EQ(p->GlyphTop, 21);
    EXPECT_EQ(
        std::make_tuple(p->TextRect.Left, p->TextRect.Top, p->TextRect.Right, p->TextRect.Bottom),
        std::make_tuple(128, 21, 198, 36));
    // Level 2 without sub-lines: indented content, 2 x 12 + 2, then the left margin.
    p = m.PlanCellPaint(3, 0, cell);
    EXPECT_EQ(p->Glyph, TGlyph::None);
    EXPECT_EQ(p->TextRect.Left, 100 + 26 + 2);
    // A `csSubSpec` cell: margins twice, the glyph's width on the button's side.
    m.AddLine("SUB0", {TCellPtr(), TCellPtr()}, 0, {0});
    p = m.PlanCellPaint(4, 1, cell);
    EXPECT_EQ(p->Glyph, TGlyph::Dot);
    EXPECT_EQ(p->GlyphLeft, 102);
    EXPECT_EQ(p->TextRect.Left, 100 + 14 + 2 + 2);
    EXPECT_EQ(p->TextRect.Right, 200 - 2 - 2);
    sub.ButtonPosition = 1;
    p = m.PlanCellPaint(4, 1, cell);
    EXPECT_EQ(p->GlyphLeft, 200 - 2 - 13);
    EXPECT_EQ(p->TextRect.Right, 200 - 14 - 2 - 2);
    TRect editor{0, 0, 100, 19};
    table.grid.SetActiveCell(4, 1);
    m.SizeCellEditor(4, 1, editor);
    EXPECT_EQ(editor.Right, 100 - 14);
    // Column 0 of a line with sub-lines may not be a `csSubSpec` cell.
    m.AddLine("L", {"d"}, 1, {0});
    try {
        m.PlanCellPaint(4, 0, cell);
        FAIL();
    } catch (const ETableManager& e) {
        EXPECT_EQ(e.Message(),
                  "En subspec er ikke tilladt i den første kolonne\rhvis den følgende linies level "
                  "er større end liniens egen level");
    }
    m.SetAllowRedraw(false);
    EXPECT_FALSE(m.PlanCellPaint(1, 0, cell).has_value());
}

TEST(GridBinding, HandlersChainKeysAndHelpContexts) {
    FakeGrid grid;
    std::vector<std::string> order;
    grid.hooks.KeyDown = [&](std::uint16_t& key, TShiftState) {
        order.push_back("form " + std::to_string(key));
    };
    TTableManager m;
    m.SetOvcTable(&grid);
    m.SetColCount(1);
    m.AddCellDef(GridDef("T", csStatic));
    m.AddLineDef("L", -1, {"T"});
    m.SetAllowRedraw(true);
    m.AddLine("L", {"h"}, 0, {10});
    m.AddLine("L", {"a"}, 0, {11});
    m.OnKeyDown = [&](TTableManager&, TCell* cell, int row, int, std::uint16_t& key, TShiftState) {
        order.push_back("manager " + std::to_string(row) + (cell ? " cell" : " none"));
        key = 40;
    };
    grid.SetActiveCell(1, 0);
    std::uint16_t key = 13;
    grid.hooks.KeyDown(key, 0);
    grid.SetActiveCell(9, 0);
    grid.hooks.KeyDown(key, 0);
    EXPECT_EQ(order,
              (std::vector<std::string>{"manager 1 cell", "form 40", "manager 9 none", "form 40"}));

    m.HandlesHelpContext = true;
    int row = 1, col = 0;
    grid.hooks.ActiveCellMoving(0, row, col);
    EXPECT_EQ(grid.helpContext, 11);
    row = 5;
    grid.hooks.ActiveCellMoving(0, row, col);
    EXPECT_EQ(grid.helpContext, 0);  // no cell there
    // A panel that sets its own handler after binding replaces the manager's.
    int remembered = -1;
    grid.hooks.ActiveCellMoving = [&](int, int& r, int&) { remembered = r; };
    row = 0;
    grid.hooks.ActiveCellMoving(0, row, col);
    EXPECT_EQ(remembered, 0);
    EXPECT_EQ(grid.helpContext, 0);
    // The change event needs an active cell.
    grid.SetActiveCell(-1, -1);
    EXPECT_THROW(m.CellChange(), ETableManager);
}

}  // namespace
}  // namespace lyro::holdings
