// Tables without drawing: the cell list, geometry through the unit mapping (10 px per cm),
// table height, fitting to a width, merged vertical rules, row metrics, cell rectangles,
// copies and comparison.
#include "print/engine/elements/table.h"

#include <gtest/gtest.h>

#include "print/engine/canvas.h"
#include "print/engine/elements/line.h"
#include "print/engine/testing/printerjob.h"

namespace lyro {
namespace {

using testing::PrinterJobTest;

class TableTest : public PrinterJobTest {
  protected:
    void SetUp() override {
        PrinterJobTest::SetUp();
        table.SetMapping(trans.get());
    }
    // A table of cells of the given widths.
    void Cells(std::initializer_list<float> widths) {
        for (float w : widths) {
            auto c = std::make_unique<TCellObj>();
            c->SetWidth(w);
            table.AddCell(std::move(c));
        }
    }
    TTableObj table;
};

TEST_F(TableTest, GetCellExtendsWithCopiesOfTheLastCell) {
    TCellObj& first = table.GetCell(0);  // an empty table gets a default cell
    EXPECT_EQ(table.CellCount(), 1);
    EXPECT_EQ(first.GetTopLinW(), 1);
    EXPECT_EQ(first.GetLeftLinW(), 1);
    EXPECT_EQ(first.GetShadeColor(), 0xFFFFFF);
    first.SetWidth(2);
    first.SetShadeColor(0xC0C0C0);
    table.RecalcGeometry();

    table.GetCell(3);
    ASSERT_EQ(table.CellCount(), 4);
    const float xpos[] = {0, 2, 4, 6};
    for (int i = 0; i < 4; ++i) {
        const TCellObj& c = *table.CellAt(i);
        EXPECT_EQ(c.GetWidth(), 2) << i;
        EXPECT_EQ(c.GetXPos(), xpos[i]) << i;
        EXPECT_EQ(c.GetWidthPix(), 20) << i;
        EXPECT_EQ(c.GetXPosPix(), i == 0 ? 0 : 20) << i;  // its own width, not its position
        EXPECT_EQ(c.GetShadeColor(), 0xC0C0C0) << i;
    }
    EXPECT_EQ(table.TotalWidth(), 8);
    EXPECT_EQ(table.CellAt(4), nullptr);
}

TEST_F(TableTest, AddingAndDeletingCellsRecomputesPositions) {
    Cells({1.5f, 2, 3});
    EXPECT_EQ(table.CellAt(2)->GetXPos(), 3.5f);
    EXPECT_FALSE(table.DeleteCell(3));
    EXPECT_TRUE(table.DeleteCell(0));
    EXPECT_EQ(table.CellCount(), 2);
    EXPECT_EQ(table.CellAt(1)->GetXPos(), 2);
    EXPECT_EQ(table.TotalWidth(), 5);
    EXPECT_EQ(TTableObj().TotalWidth(), 0);
    // A negative width is stored as 0.
    table.GetCell(0).SetWidth(-1);
    EXPECT_EQ(table.CellAt(0)->GetWidth(), 0);
}

TEST_F(TableTest, TableHeight) {
    Cells({2, 2});
    table.SetTableHeight(1.2);
    EXPECT_TRUE(table.Region(0).TableHeightCalled);
    EXPECT_FLOAT_EQ(table.GetTableHeight(), 1.2f);
    EXPECT_FLOAT_EQ(table.CellAt(1)->GetHeight(), 1.2f);
    EXPECT_EQ(table.CellAt(1)->GetHeightPix(), 12);
    // Below 0.001 only the fixed height is cleared; the cells keep theirs.
    table.SetTableHeight(0.0005);
    EXPECT_FALSE(table.Region(0).TableHeightCalled);
    EXPECT_EQ(table.GetTableHeight(), 0);
    EXPECT_FLOAT_EQ(table.CellAt(0)->GetHeight(), 1.2f);
    table.SetTableHeight(-0.0009);
    EXPECT_FALSE(table.Region(0).TableHeightCalled);
}

TEST_F(TableTest, FitToWidth) {
    // Total 20: autowidth cells of 4 and 6 (A = 10) beside fixed cells of 3 and 7.
    struct Case {
        double available;
        float auto1, auto2;
    };
    const Case cases[] = {
        {15, 2, 3},  // D = 5: x 0.5
        {25, 6, 9},  // D = -5: x 1.5
        {10, 4, 6},  // D = 10 is not below A: unchanged
        {20, 4, 6},  // D = 0
    };
    for (const auto& c : cases) {
        TTableObj t;
        t.SetMapping(trans.get());
        for (auto [w, a] : {std::pair{3.0f, false}, {4.0f, true}, {7.0f, false}, {6.0f, true}}) {
            auto cell = std::make_unique<TCellObj>();
            cell->SetWidth(w);
            cell->SetAutowidth(a);
            t.AddCell(std::move(cell));
        }
        t.FitToWidth(c.available);
        EXPECT_FLOAT_EQ(t.CellAt(1)->GetWidth(), c.auto1) << c.available;
        EXPECT_FLOAT_EQ(t.CellAt(3)->GetWidth(), c.auto2) << c.available;
        EXPECT_EQ(t.CellAt(0)->GetWidth(), 3) << c.available;
        EXPECT_FLOAT_EQ(t.CellAt(3)->GetXPos(), 10 + c.auto1) << c.available;
    }
}

TEST_F(TableTest, FitToWidthWithoutAutowidthCellsUsesTheLast) {
    Cells({5, 5});
    table.FitToWidth(8);
    EXPECT_TRUE(table.CellAt(1)->GetAutowidth());
    EXPECT_FALSE(table.CellAt(0)->GetAutowidth());
    EXPECT_FLOAT_EQ(table.CellAt(1)->GetWidth(), 3);
    EXPECT_EQ(table.CellAt(1)->GetWidthPix(), 30);
    // A last cell of width 0 gives nothing to scale.
    TTableObj t;
    t.AddCell(std::make_unique<TCellObj>());
    t.FitToWidth(5);
    EXPECT_EQ(t.CellAt(0)->GetWidth(), 0);
    TTableObj().FitToWidth(5);  // no cells: nothing
}

TEST_F(TableTest, MergeVerticalRules) {
    Cells({1, 1, 1, 1});
    table.GetCell(0).SetRightLinW(2);
    table.GetCell(1).SetLeftLinW(3);
    table.GetCell(1).SetRightLinW(0);
    table.GetCell(2).SetLeftLinW(4);
    table.GetCell(2).SetRightLinW(1);
    table.GetCell(3).SetLeftLinW(1);
    EXPECT_EQ(table.MergeVerticalRules(), 2);
    EXPECT_EQ(table.CellAt(0)->GetRightLinW(), 3);  // 2 | 3 -> 3 | 0
    EXPECT_EQ(table.CellAt(1)->GetLeftLinW(), 0);
    EXPECT_EQ(table.CellAt(2)->GetLeftLinW(), 4);   // no rule on the left side: kept
    EXPECT_EQ(table.CellAt(2)->GetRightLinW(), 1);  // 1 | 1 -> 1 | 0
    EXPECT_EQ(table.CellAt(3)->GetLeftLinW(), 0);
    EXPECT_EQ(table.MergeVerticalRules(), 0);
}

TEST_F(TableTest, RowMetrics) {
    // Ascent 0.4 + descent 0.1 = 0.5; 0.1 above and below.
    TRowMetrics m = table.RowMetrics(0.4, 0.1, true);
    EXPECT_NEAR(m.Height, 0.6, 1e-6);
    EXPECT_NEAR(m.Baseline, 0.45, 1e-6);
    table.SetTableHeight(1.0);
    m = table.RowMetrics(0.4, 0.1, true);  // centred in the fixed height
    EXPECT_NEAR(m.Height, 1.0, 1e-6);
    EXPECT_NEAR(m.Baseline, 0.65, 1e-6);
    m = table.RowMetrics(0.4, 0.1, false);
    EXPECT_NEAR(m.Height, 0.6, 1e-6);
}

// A wrap code with n lines of the given font ascent and descent.
std::unique_ptr<TCodeWrapObj> Wrapped(int n, float ascent, float descent) {
    std::string text = "x";
    for (int i = 1; i < n; ++i) text += "_x";
    auto w = std::make_unique<TCodeWrapObj>(text);
    w->MaxAscent = ascent;
    w->MaxDescent = descent;
    return w;
}

class TDerivedWrap : public TCodeWrapObj {
  public:
    LYRO_STORED_CLASS(TDerivedWrap, 2080)
    TDerivedWrap() : TCodeWrapObj("a_b_c_d") { MaxAscent = 1; }
};

TEST_F(TableTest, RowMetricsOfWrappedCells) {
    struct Case {
        const char* why;
        int n;
        float ascent, descent;
        double height, baseline;
    };
    // Line text: ascent 0.4, descent 0.1, so a plain row is 0.6 high with its baseline at 0.45.
    const Case cases[] = {
        // T = 0.5 x 3 x 1.05 + 0.5 x 0.15 = 1.65, B = 1.65 - 0.05 - 0.1 = 1.5.
        {"three lines of the line's font", 3, 0.4f, 0.1f, 1.65, 1.5},
        // T = 0.225, B = 0.195: lifted to the plain baseline (T 0.48, B 0.45), stretched to the
        // plain height (T 0.6, B 0.57), then given the plain room below the baseline (T 0.72).
        {"two lines of a small font", 2, 0.08f, 0.02f, 0.72, 0.57},
    };
    for (const auto& c : cases) {
        TLineObj line;
        line.AddCode(std::make_unique<TCodeStrObj>(0, "plain"));
        line.AddCode(Wrapped(c.n, c.ascent, c.descent));
        line.AddCode(Wrapped(1, 5, 5));                  // one line: not a wrapped cell
        line.AddCode(std::make_unique<TDerivedWrap>());  // not exactly a wrap code
        const TRowMetrics m = table.RowMetricsWrapped(true, line, 0.4, 0.1);
        EXPECT_NEAR(m.Height, c.height, 1e-6) << c.why;
        EXPECT_NEAR(m.Baseline, c.baseline, 1e-6) << c.why;
    }
    // Without wrapped cells the plain metrics apply, with the fixed height when asked.
    table.SetTableHeight(2);
    TLineObj plain;
    EXPECT_NEAR(table.RowMetricsWrapped(true, plain, 0.4, 0.1).Height, 2, 1e-6);
    EXPECT_NEAR(table.RowMetricsWrapped(false, plain, 0.4, 0.1).Height, 0.6, 1e-6);
}

TEST_F(TableTest, SegmentBaselines) {
    auto w = Wrapped(3, 0.4f, 0.1f);
    double b = -1;
    EXPECT_TRUE(table.SegmentBaseline(*w, 3, 1.5, b));
    EXPECT_NEAR(b, 1.5, 1e-9);
    EXPECT_TRUE(table.SegmentBaseline(*w, 1, 1.5, b));
    EXPECT_NEAR(b, 1.5 - 2 * 0.5 * 1.05, 1e-6);  // the plain row's baseline, 0.45
    EXPECT_FALSE(table.SegmentBaseline(*w, 4, 1.5, b));
    EXPECT_FALSE(table.SegmentBaseline(*w, 0, 1.5, b));
}

TEST_F(TableTest, CellRectSnapsToTheRowAboveAndTheCellBefore) {
    Cells({2, 2.1f, 1});
    CanvasRect r;
    EXPECT_FALSE(TTableObj().CellRect(0, 0, 1, 0, 0, r));
    EXPECT_FALSE(table.CellRect(3, 0, 1, 0, 0, r));
    // Row at top 1.2 cm (12 px) under a row ending at pixel 9; left 1 cm.
    ASSERT_TRUE(table.CellRect(0, 9, 0.5, 1.2, 1.0, r));
    EXPECT_EQ(r, (CanvasRect{10, 9, 29, 16}));  // top 12 snapped to 9; bottom 12 + 5 - 1
    ASSERT_TRUE(table.CellRect(1, 9, 0.5, 1.2, 1.0, r));
    EXPECT_EQ(r, (CanvasRect{29, 9, 50, 16}));  // left 30 snapped to 29; right 30 + 21 - 1
    ASSERT_TRUE(table.CellRect(2, 0, 0.5, 1.2, 1.0, r));
    EXPECT_EQ(r, (CanvasRect{50, 12, 60, 16}));  // left 51 snapped to 50; 12 is not near 0
    // The larger of the row height and the cell's own height counts.
    table.GetCell(0).SetHeight(1);
    ASSERT_TRUE(table.CellRect(0, 0, 0.5, 1.2, 1.0, r));
    EXPECT_EQ(r.bottom, 21);
}

// A table whose cell list can hold something that is not exactly a cell.
class TForeignCell : public TCellObj {
  public:
    LYRO_STORED_CLASS(TForeignCell, 2250)
};
class TOpenTable : public TTableObj {
  public:
    using TTableObj::CellList;
};

TEST_F(TableTest, CloneCopiesEverythingAndRefusesAForeignCell) {
    Cells({1, 2});
    table.CoorX = 0.5;
    table.CellUpFact = 0.2f;
    table.SetTableHeight(0.7);
    table.Region(0).TableLMarginCalled = true;
    auto copy = CloneAs(table);
    EXPECT_TRUE(table.IsEqual(copy.get()));
    EXPECT_EQ(copy->Mapping(), trans.get());
    EXPECT_NE(copy->CellAt(0), table.CellAt(0));

    struct Change {
        const char* what;
        void (*apply)(TTableObj&);
    };
    const Change changes[] = {
        {"CoorY", [](TTableObj& t) { t.CoorY = 1; }},
        {"CellLineFact", [](TTableObj& t) { t.CellLineFact = 0.06f; }},
        {"a margin pair", [](TTableObj& t) { t.Region(0).TableRMargin = 1; }},
        {"region 1", [](TTableObj& t) { t.Region(1).SpareCalled = true; }},
        {"a cell field", [](TTableObj& t) { t.GetCell(1).SetFillOn(true); }},
        {"a cell more", [](TTableObj& t) { t.GetCell(2); }},
    };
    for (const auto& c : changes) {
        auto other = CloneAs(table);
        c.apply(*other);
        EXPECT_FALSE(table.IsEqual(other.get())) << c.what;
    }
    EXPECT_FALSE(table.IsEqual(nullptr));

    TOpenTable open;
    open.AddCell(std::make_unique<TCellObj>());
    open.AddCell(std::make_unique<TCellObj>());
    open.CellList()[1] = std::make_unique<TForeignCell>();
    TTableObj target;
    target.AddCell(std::make_unique<TCellObj>());
    try {
        open.AssignTo(target);
        ADD_FAILURE() << "no error";
    } catch (const EPrtTableWidth& e) {
        EXPECT_EQ(e.Message(), "CellError: i=1");
    }
    EXPECT_EQ(target.CellCount(), 1) << "a refused copy leaves the target as it was";
}

TEST_F(TableTest, TablesWithTheSameCellsShareThemAndEachChangeStaysInItsOwnTable) {
    Cells({1, 2, 3});
    table.GetCell(0).SetRightLinW(2);  // meets cell 1's left rule: a pair to merge
    table.GetCell(2).SetRowRules(RowRule::Single, RowRule::None, RowRule::None);
    EXPECT_FALSE(CloneAs(table)->SharesCellsWith(table)) << "a copy has cells of its own";

    struct Change {
        const char* what;
        void (*apply)(TTableObj&);
    };
    const Change changes[] = {
        {"a cell field", [](TTableObj& t) { t.GetCell(1).SetFillOn(true); }},
        {"a cell more", [](TTableObj& t) { t.GetCell(3); }},
        {"a cell less", [](TTableObj& t) { t.DeleteCell(0); }},
        {"the table height", [](TTableObj& t) { t.SetTableHeight(0.7); }},
        {"fitting to a width", [](TTableObj& t) { t.FitToWidth(3); }},
        {"merged rules", [](TTableObj& t) { EXPECT_EQ(t.MergeVerticalRules(), 1); }},
        {"all cells deleted", [](TTableObj& t) { t.DeleteAllCells(); }},
        {"a drawn row's one-row rules", [](TTableObj& t) { EXPECT_GT(t.DrawRow(0.5, 1, 1), 0); }},
        {"the geometry of no mapping",
         [](TTableObj& t) {
             t.SetMapping(nullptr);
             t.RecalcGeometry();
         }},
    };
    for (const auto& c : changes) {
        auto a = CloneAs(table);
        auto b = CloneAs(table);
        ASSERT_TRUE(b->ShareCellsWith(*a)) << c.what;
        ASSERT_TRUE(a->SharesCellsWith(*b)) << c.what;
        EXPECT_EQ(a->CellAt(1), b->CellAt(1)) << c.what;
        c.apply(*b);
        EXPECT_FALSE(table.IsEqual(b.get())) << c.what;
        EXPECT_TRUE(table.IsEqual(a.get())) << c.what << ": the other table is as it was";
        EXPECT_FALSE(a->SharesCellsWith(*b)) << c.what;
    }

    // Each table merges its own rules once, shared or not.
    auto a = CloneAs(table);
    auto b = CloneAs(table);
    b->ShareCellsWith(*a);
    EXPECT_EQ(a->MergeVerticalRules(), 1);
    EXPECT_EQ(b->MergeVerticalRules(), 1);
    EXPECT_EQ(b->MergeVerticalRules(), 0);

    // Cells that differ, or that are not all plain cells, are not taken.
    auto other = CloneAs(table);
    other->GetCell(2).SetWidth(4);
    EXPECT_FALSE(other->ShareCellsWith(table));
    EXPECT_FLOAT_EQ(other->CellAt(2)->GetWidth(), 4);
    TOpenTable open;
    open.AddCell(std::make_unique<TCellObj>());
    open.CellList()[0] = std::make_unique<TForeignCell>();
    TTableObj plain;
    plain.AddCell(std::make_unique<TCellObj>());
    EXPECT_FALSE(plain.ShareCellsWith(open));
    EXPECT_FALSE(open.ShareCellsWith(plain));
}

TEST_F(TableTest, ACopySharingTheModelsCellsIsTheCopyCloneMakes) {
    Cells({1, 2});
    table.CoorX = 0.5;
    table.SetTableHeight(0.7);
    table.GetCell(1).SetRowRules(RowRule::Double, RowRule::None, RowRule::None);
    const auto model = CloneAs(table);

    const auto copy = table.CloneSharingCells(*model);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(table.IsEqual(copy.get()));
    EXPECT_TRUE(copy->SharesCellsWith(*model));
    EXPECT_FALSE(table.SharesCellsWith(*model)) << "the table keeps its own cells";
    EXPECT_EQ(copy->Mapping(), trans.get());
    copy->GetCell(0).SetFillOn(true);
    EXPECT_TRUE(table.IsEqual(model.get())) << "a change of the copy stays in the copy";

    struct Case {
        const char* what;
        void (*apply)(TTableObj&);
    };
    const Case others[] = {
        {"a cell field", [](TTableObj& t) { t.GetCell(0).SetShadeColor(0xC0C0C0); }},
        {"a cell more", [](TTableObj& t) { t.GetCell(2); }},
        {"no cells", [](TTableObj& t) { t.DeleteAllCells(); }},
    };
    for (const auto& c : others) {
        auto other = CloneAs(table);
        c.apply(*other);
        EXPECT_EQ(table.CloneSharingCells(*other), nullptr) << c.what;
    }

    TOpenTable open;
    open.AddCell(std::make_unique<TCellObj>());
    open.CellList()[0] = std::make_unique<TForeignCell>();
    TTableObj plain;
    plain.AddCell(std::make_unique<TCellObj>());
    EXPECT_EQ(open.CloneSharingCells(plain), nullptr) << "a foreign cell is never shared";
    EXPECT_EQ(plain.CloneSharingCells(open), nullptr);
}

TEST_F(TableTest, CellsDeletedAllAtOnceLeaveNothingInTheCellsThatFollow) {
    Cells({1, 2, 3});
    for (int i = 0; i < 3; ++i) {
        TCellObj& c = table.GetCell(static_cast<std::uint16_t>(i));
        c.SetFillOn(true);
        c.SetShadeColor(0xC0C0C0);
        c.SetRowRules(RowRule::Single, RowRule::Double, RowRule::Single);
    }
    table.DeleteAllCells();
    EXPECT_EQ(table.CellCount(), 0);
    EXPECT_EQ(table.TotalWidth(), 0);

    // The next cells are those of a table that never held any.
    TTableObj fresh;
    fresh.SetMapping(trans.get());
    table.GetCell(0).SetWidth(2);
    fresh.GetCell(0).SetWidth(2);
    table.GetCell(3);
    fresh.GetCell(3);
    EXPECT_TRUE(fresh.IsEqual(&table));
    EXPECT_EQ(table.CellAt(3)->GetXPos(), 6);

    // A foreign cell leaves with the table's cells, never to come back as a plain one.
    TOpenTable open;
    open.AddCell(std::make_unique<TCellObj>());
    open.CellList()[0] = std::make_unique<TForeignCell>();
    open.DeleteAllCells();
    open.GetCell(1);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(IsObjOfClass<TCellObj>(open.CellAt(i))) << i;
}

}  // namespace
}  // namespace lyro
