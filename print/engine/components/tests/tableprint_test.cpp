// The table component and its column objects: creation and marking, the fill settings that
// do not mark, detached columns, deletions and the calls that need a print component.
#include "print/engine/testing/compfixture.h"

namespace lyro {
namespace {

using testing::ComponentTest;

TEST_F(ComponentTest, CellThreeOnAnEmptyListCreatesFourAndTheNextBuildCallInsertsTheTable) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        TLineObj& line = *p.Document().CurrentLine;
        table.ClearColumns();
        // ClearColumns has itself marked the table, so the flag is reset to show that Cell(3) sets
        // it.
        p.TableChanged = false;
        auto c = table.Cell(3);
        EXPECT_EQ(table.ColumnObjects(), 4);
        EXPECT_TRUE(p.TableChanged);
        // This write makes the table append cells 0 to 3, which is why the inserted definition has
        // four cells although only the last one was given a width.
        c->SetWidth(2.5);
        EXPECT_TRUE(TablesOf(line).empty()) << "nothing goes in before a build call";
        // AddText flushes the changed definition into the line before its text and clears the
        // flag, so the second AddText has nothing to insert.
        p.AddText("x");
        const auto tables = TablesOf(line);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0]->CellCount(), 4);
        EXPECT_FLOAT_EQ(tables[0]->CellAt(3)->GetWidth(), 2.5f);
        EXPECT_FALSE(p.TableChanged);
        p.AddText("y");
        EXPECT_EQ(TablesOf(line).size(), 1u) << "an unchanged table is not inserted again";
    };
    print.BuildForPreview();
}

TEST_F(ComponentTest, ColumnSettersWriteTheBoundCell) {
    print.OnCreatePrint = [&](TProgPrint&) {
        auto c = table.Cell(0);
        c->SetCellTyp(2);
        // The reference is taken after the first write, when the cell is sure to exist. No later
        // line adds or deletes a cell, so it goes on naming the same one.
        const TCellObj& cell = *table.BoundTable()->CellAt(0);
        EXPECT_EQ(cell.GetCellTyp(), 2);
        // The cell holds 2 at this point, so the 0 that follows comes from this write and is not a
        // leftover default.
        c->SetCellTyp(7);
        EXPECT_EQ(cell.GetCellTyp(), 0) << "an unknown justification is LeftCell";
        c->SetWidth(-1.0);
        EXPECT_EQ(c->GetWidth(), 0.0);
        c->SetTopLinW(3);
        c->SetBotLinW(4);
        c->SetLeftLinW(5);
        c->SetRightLinW(6);
        c->SetSecondBotLine(0.2);
        c->SetShadeColor(0x123456);
        c->SetAutowidth(true);
        c->SetClipText(false);
        c->SetCellWrapOn(false);
        c->SetLMargin(0.3);
        c->SetRMargin(0.4);
        EXPECT_EQ((std::vector<int>{cell.GetTopLinW(), cell.GetBotLinW(), cell.GetLeftLinW(),
                                    cell.GetRightLinW()}),
                  (std::vector<int>{3, 4, 5, 6}));
        EXPECT_DOUBLE_EQ(cell.GetSecondBotLine(), 0.2);
        EXPECT_EQ(cell.GetShadeColor(), 0x123456);
        EXPECT_TRUE(c->GetAutowidth());
        EXPECT_FALSE(cell.GetClipText());
        EXPECT_FALSE(cell.GetCellWrapOn());
        // Widths and margins are cast to float on the way in and compared as floats; the gap of
        // the second bottom line is passed on as a double.
        EXPECT_FLOAT_EQ(cell.GetLMargin(), 0.3f);
        EXPECT_FLOAT_EQ(cell.GetRMargin(), 0.4f);
    };
    print.BuildForPreview();
}

TEST_F(ComponentTest, FillSettingsReachTheDocumentOnlyWithTheNextMarkingChange) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        TLineObj& line = *p.Document().CurrentLine;
        table.Cell(0)->SetWidth(2.0);
        p.AddText("a");
        ASSERT_EQ(TablesOf(line).size(), 1u);
        // These three change the bound table only. The definition already in the line is a copy,
        // so it keeps its old fill.
        table.Cell(0)->SetFillOn(true);
        table.Cell(0)->SetFillChar('-');
        table.Cell(0)->SetFillSpaces(2);
        EXPECT_FALSE(p.TableChanged);
        p.AddText("b");
        EXPECT_EQ(TablesOf(line).size(), 1u);
        // The width is already 2.0, but a setter marks the table without comparing values. That is
        // enough to insert a new definition, which carries the fill settings made earlier.
        table.Cell(0)->SetWidth(2.0);
        p.AddText("c");
        const auto tables = TablesOf(line);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_FALSE(tables[0]->CellAt(0)->GetFillOn()) << "the copy in the line kept its value";
        EXPECT_TRUE(tables[1]->CellAt(0)->GetFillOn());
        EXPECT_EQ(tables[1]->CellAt(0)->GetFillSpaces(), 2);
    };
    print.BuildForPreview();
}

TEST_F(ComponentTest, ColumnsTakenBeforeARebindAreDetached) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        // Holding the object matters: an object that only the component holds would be kept as a
        // spare at the re-bind and not lose its owner.
        auto old = table.Cell(0);
        old->SetWidth(4.0);
        EXPECT_EQ(old->GetWidth(), 4.0);
        table.BeginTableHead();  // re-binds to the head's table
        EXPECT_FALSE(old->Attached());
        // The flag is cleared after the re-bind so that only the write through the detached column
        // could set it again.
        p.TableChanged = false;
        old->SetWidth(9.0);
        EXPECT_EQ(old->GetWidth(), 0.0) << "a detached column reads 0";
        EXPECT_FALSE(old->GetAutowidth());
        EXPECT_FALSE(p.TableChanged) << "and writes nothing";
        table.EndTableHead();
    };
    print.BuildForPreview();
    // The last binding made during the build must not remain, or the component would keep pointing
    // at a table of the finished document.
    EXPECT_EQ(table.BoundTable(), nullptr) << "no table is bound once the document is finished";
}

TEST_F(ComponentTest, DeleteAndClearColumns) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        table.ClearColumns();
        // The widths 1, 2 and 3 tell the columns apart, so a later read shows which cell a column
        // object names.
        for (int i = 0; i < 3; ++i) table.Cell(i)->SetWidth(1.0 + i);
        auto first = table.Cell(0);
        auto third = table.Cell(2);
        // With three columns the valid indexes are 0 to 2, so 3 is the first one refused.
        EXPECT_FALSE(table.DeleteColumn(3));
        EXPECT_FALSE(table.DeleteColumn(-1));
        p.TableChanged = false;
        // The object in third moves from index 2 to 1 together with its cell, so it still reads
        // 3.0. The deleted column's object is detached instead.
        EXPECT_TRUE(table.DeleteColumn(0));
        EXPECT_TRUE(p.TableChanged);
        EXPECT_FALSE(first->Attached());
        EXPECT_EQ(table.ColumnCount(), 2);
        EXPECT_EQ(third->GetWidth(), 3.0) << "the later column now names the cell at its new index";
        table.ClearColumns();
        EXPECT_EQ(table.ColumnCount(), 0);
        EXPECT_FALSE(third->Attached());

        // The columns of the next row are new to whoever still holds an old one.
        table.Cell(1)->SetWidth(2.0);
        // The held object has a second owner, so ClearColumns may not reuse it. Were it handed out
        // again as a column of the next row, a write through the old pointer would change the new
        // table.
        auto held = table.Cell(1);
        table.ClearColumns();
        for (int i = 0; i < 3; ++i) table.Cell(i)->SetWidth(5.0 + i);
        EXPECT_FALSE(held->Attached());
        EXPECT_NE(held, table.Cell(1));
        EXPECT_EQ(held->GetWidth(), 0.0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Cell(i)->GetWidth(), 5.0 + i) << i;
    };
    print.BuildForPreview();
}

TEST_F(ComponentTest, RepeatedHeadLinesAskTheTableComponentForTheirCodes) {
    std::vector<int> modes;
    table.OnGetTableCode1 = [&](TTablePrint& sender, std::uint8_t mode, std::string& s) {
        EXPECT_EQ(&sender, &table);
        modes.push_back(mode);
        // On entry s holds the name given to AddTableUserCode, here "K", so the line is printed as
        // "Hoved K".
        s = "Hoved " + s;
    };
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableOn(true);
        table.BeginTableHead();
        table.Cell(0)->SetWidth(5.0);
        table.BeginCell(0);
        // With true the code is answered by OnGetTableCode1; the text is fetched through the event
        // and not stored with the head.
        table.AddTableUserCode(true, "K");
        table.EndCell();
        p.EndLine();
        table.EndTableHead();
        // EndTableHead has bound the component to another table, so column 0 now names a different
        // cell and needs its width again.
        table.Cell(0)->SetWidth(5.0);
        // Eighty one-line rows run past the first page, which forces the head to be repeated on
        // the next.
        for (int i = 0; i < 80; ++i) {
            table.BeginCell(0);
            p.AddText("r" + std::to_string(i));
            table.EndCell();
            p.EndLine();
        }
    };
    print.BuildForPreview();
    const auto pages = BodyTexts();
    // The checks below index pages[1], so the test stops here if everything fitted on one page.
    ASSERT_GT(pages.size(), 1u);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), 1) << "head lines repeated on a new page";
    ASSERT_FALSE(pages[1].empty());
    EXPECT_EQ(pages[1].front(), "Hoved K");
}

TEST(TablePrintAlone, CallsThatNeedAPrintComponentDoNothingWithoutOne) {
    TTablePrint t;
    // The table is destroyed before the component bound to it. That works because the component's
    // destructor lets go of its column objects without touching the table.
    TTableObj tbl;
    t.Bind(&tbl);
    // The empty table gives no column objects at Bind, so Cell(1) makes two and the write appends
    // two cells. The mark has no print component to go to and is dropped.
    t.Cell(1)->SetWidth(2.0);
    EXPECT_EQ(tbl.CellCount(), 2) << "columns write without a print component";
    // Index 0 exists, so the refusal comes from the missing print component and not from the range
    // check.
    EXPECT_FALSE(t.DeleteColumn(0));
    t.ClearColumns();
    t.BeginTableHead();
    t.BeginCell(0);
    t.AddTableUserCode(false, "X");
    t.EndCell();
    t.EndTableHead();
    // ClearColumns returned before it reached the table, and the head calls did not re-bind, so
    // both cells and the binding are unchanged.
    EXPECT_EQ(tbl.CellCount(), 2);
    EXPECT_EQ(t.BoundTable(), &tbl);
}

}  // namespace
}  // namespace lyro
