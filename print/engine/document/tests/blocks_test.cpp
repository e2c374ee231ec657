// Protected blocks: the tree itself, and where the lines of ended blocks land on the pages.
// Rows of the table document are 1.2 x 0.4233 = 0.508 cm high; the page body is 29.7 cm.
#include "print/engine/document/blocks.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "print/engine/testing/docfixture.h"
#include "store/util/notifier.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

using testing::DocTest;

// --- the tree on its own ---------------------------------------------------------------

std::unique_ptr<TLineObj> TextLine(const std::string& text, double height) {
    auto line = std::make_unique<TLineObj>();
    // The text goes in as the line's first code, because TextOf reads code 0 and nothing else.
    line->AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, text));
    line->Height_Line = height;
    return line;
}

// Gives "none" for a null line, so a missing line can be compared like any other. The cast is
// unchecked: code 0 of the line must be a TCodeStrObj, as it is in the lines TextLine builds.
std::string TextOf(const TLineObj* line) {
    return line ? std::string(static_cast<const TCodeStrObj*>(line->GetCode(0))->GetText())
                : "none";
}

// Builds ROOT > A > (B > C, D), then checks names, heights and order on that one tree. The
// references a to d are held while more blocks are opened, so the test relies on a block staying
// at its address as the tree grows.
TEST(BlockTree, NamesNestingHeightsAndDocumentOrder) {
    TBlockStruct tree;
    TSettingsRec settings;
    EXPECT_EQ(tree.Root().Path(), "ROOT");
    EXPECT_FALSE(tree.CloseBlock(bac_None, settings, 0.8)) << "the root is never closed";
    TBlockObj& a = tree.OpenBlock("A", bt_PageProtect, 0.8, settings);
    a.BlockPage->AddLine(TextLine("a0", 1.0));
    a.BlockPage->AddLine(TextLine("a1", 1.0));
    TBlockObj& b = tree.OpenBlock("B", bt_Other, 0.8, settings);
    b.AfterParLinNr = 0;  // between a0 and a1
    b.BlockPage->AddLine(TextLine("b0", 0.5));
    TBlockObj& c = tree.OpenBlock("C", bt_None, 0.8, settings);
    c.AfterParLinNr = -1;  // before b0
    c.BlockPage->AddLine(TextLine("c0", 0.25));
    // CloseBlock returns true only when the close brings the tree back to the root. These two
    // close C and then B, and A is still open after both. The root's own refusal above gives the
    // same false, so false does not tell whether a block was closed.
    EXPECT_FALSE(tree.CloseBlock(bac_None, settings, 0.8));
    EXPECT_FALSE(tree.CloseBlock(bac_None, settings, 0.8));
    TBlockObj& d = tree.OpenBlock("D", bt_Other, 0.8, settings);
    d.AfterParLinNr = 1;  // after a1
    d.BlockPage->AddLine(TextLine("d0", 2.0));
    // D is dropped with its 2.0 cm line still in it. The block stays in the tree, and the height
    // and line searches below have to pass over it.
    EXPECT_FALSE(tree.CloseBlock(bac_DropBlock, settings, 0.8));

    EXPECT_EQ(c.Path(), "ROOT,A,B,C");
    // Dropped D is still listed, and ParentListNr below is each block's index among its parent's
    // children, dropped ones counted.
    EXPECT_EQ(a.ChildNames(), "B,D");
    EXPECT_EQ(b.ParentListNr, 0);
    EXPECT_EQ(d.ParentListNr, 1);
    // Only blocks above the asking one count: A is bt_PageProtect itself, but its sole ancestor is
    // the root, so it answers false.
    EXPECT_TRUE(c.HasProtectedAncestor());
    EXPECT_FALSE(a.HasProtectedAncestor());
    EXPECT_TRUE(d.IsDropped());

    // One call on the root fills in the whole tree. HeightPage is the sum of a block's own lines;
    // HeightTree adds up HeightPage and HeightTree of its children that are not dropped. For A
    // that is B's 0.5 + 0.25 = 0.75, without D's 2.0; A's own lines, 1.0 + 1.0, are in its
    // HeightPage alone.
    tree.Root().ComputeHeights();
    EXPECT_DOUBLE_EQ(c.HeightPage, 0.25);
    EXPECT_DOUBLE_EQ(b.HeightTree, 0.25);
    EXPECT_DOUBLE_EQ(a.HeightPage, 2.0);
    EXPECT_DOUBLE_EQ(a.HeightTree, 0.75) << "the dropped block takes no room";

    // Document order: a0, c0, b0, a1, (d0 dropped).
    EXPECT_EQ(TextOf(a.LastLine()), "a1");
    // C lies inside B but before b0, so B still ends in its own line.
    EXPECT_EQ(TextOf(b.LastLine()), "b0");
    EXPECT_EQ(TextOf(d.LastLine()), "none") << "a dropped block has no last line";
    EXPECT_EQ(TextOf(b.LineBefore(b.BlockPage->GetLine(0))), "c0");
    EXPECT_EQ(TextOf(c.LineBefore(c.BlockPage->GetLine(0))), "a0") << "what precedes the parent";
    // The step from a1 back to a0 meets B, which hangs between them, so the answer is the last
    // line of B's subtree and not a0.
    EXPECT_EQ(TextOf(a.LineBefore(a.BlockPage->GetLine(1))), "b0");
    EXPECT_EQ(TextOf(a.LineBefore(a.BlockPage->GetLine(0))), "none") << "nothing before the block";

    EXPECT_TRUE(tree.CloseBlock(bac_PageProtect, settings, 0.8)) << "back at the root";
    EXPECT_FALSE(tree.AnyOpen());
    // The references a to d are not used after this, since Clear takes the blocks out of the root.
    tree.Clear();
    EXPECT_TRUE(tree.Root().Children.empty());
}

TEST(BlockTree, DroppingABlockDropsItsWholeSubtree) {
    TBlockStruct tree;
    TSettingsRec s;
    TBlockObj& outer = tree.OpenBlock("Ydre", bt_Other, 0.8, s);
    TBlockObj& inner = tree.OpenBlock("Indre", bt_PageProtect, 0.8, s);
    // The inner block is closed first with an action of its own; dropping the outer one afterwards
    // must overwrite it.
    tree.CloseBlock(bac_PageProtect, s, 0.8);
    tree.CloseBlock(bac_DropBlock, s, 0.8);
    EXPECT_EQ(outer.BlockAction, bac_DropBlock);
    EXPECT_EQ(inner.BlockAction, bac_DropBlock);
}

TEST(BlockTree, DumpShowsEveryBlockWithItsLinesAndChildrenIndented) {
    TBlockStruct tree;
    TSettingsRec s;
    TBlockObj& a = tree.OpenBlock("A", bt_PageProtect, 0.8, s);
    a.BlockPage->AddLine(TextLine("a0", 1.0));
    // B gets no lines and is dropped, so it adds nothing to the heights in the dump.
    tree.OpenBlock("B", bt_Other, 0.8, s).AfterParLinNr = 0;
    tree.CloseBlock(bac_DropBlock, s, 0.8);
    tree.CloseBlock(bac_PageProtect, s, 0.8);
    tree.Root().ComputeHeights();
    // Pointers are then written as running numbers, 00000001 for the first, instead of addresses
    // that differ from run to run. The switch is not tied to this tree, so it is turned off again
    // right after the dump.
    SetPtrToHexNumbering(true);
    std::ostringstream out;
    tree.DumpToText(out, 0);
    SetPtrToHexNumbering(false);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    // Keeps just the lines about tree structure and heights, plus the text line, so that other
    // fields in the dump can change without breaking this test.
    for (std::string l; std::getline(in, l);)
        if (l.find("Block") != std::string::npos || l.find("HeightPage") != std::string::npos ||
            l.find("HeightTree") != std::string::npos ||
            l.find("AfterParLinNr") != std::string::npos ||
            l.find("NrOfLines") != std::string::npos || l.find("Parent") != std::string::npos ||
            l.find("\"a0\"") != std::string::npos)
            lines.push_back(l);
    // Heights have a decimal comma and three decimals, and each level is indented five columns
    // further. The root's HeightTree of 1,000 is A's single line of 1.0; A's own HeightTree is
    // 0,000 because B is dropped and empty.
    const std::vector<std::string> expected = {
        "****TBlockStruct****",
        "****TBlock****:00000001",
        "BlockId=           ROOT",
        "HeightPage=           0,000",
        "HeightTree=           1,000",
        "AfterParLinNr=     -1",
        "ParentBlock=       ",
        "ParentListNr=      0",
        "BlockType=         bt_None",
        "BlockAction=       bac_None",
        "BlockPage=         nil",
        "NrOfLines=         0",
        "     ****TBlock****:00000002",
        "     BlockId=           ROOT,A",
        "     HeightPage=           1,000",
        "     HeightTree=           0,000",
        "     AfterParLinNr=     -1",
        "     ParentBlock=       ROOT",
        "     ParentListNr=      0",
        "     BlockType=         bt_PageProtect",
        "     BlockAction=       bac_PageProtect",
        "     BlockPage=         :00000003",
        "     NrOfLines=         1",
        "                  \"a0\"",  // the block's line, its codes 3 + 10 further in
        "          ****TBlock****:00000005",
        "          BlockId=           ROOT,A,B",
    };
    // Guards the range below, which would run past the end if the dump were shorter. Lines beyond
    // the expected ones are not compared.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

// --- blocks in a table document --------------------------------------------------------

struct Placed {
    // Counted from 0; Find gives -1 when the text is on no page.
    int page;
    std::string text;
    // In cm from the top of the page body: pos is the line's PosFromTop, while top and bottom are
    // the edges of the room it takes.
    double pos, top, bottom;
};

// Fixture for table documents. Helpers such as Row and Block feed rows to doc, and PlacedLines
// reads the result back from its pages. A test may replace doc to start afresh, while table lives
// on from one document to the next and keeps any change made to its cells.
class BlockDocTest : public DocTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, as trans is used below for the table's mapping.
        DocTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            auto cell = std::make_unique<TCellObj>();
            cell->SetWidth(5);
            table.AddCell(std::move(cell));
        }
        table.SetMapping(trans.get());
    }
    void Row(const std::string& text) {
        // The size is set for each row, so the 0.508 cm row height holds whatever came before: 12
        // pt is 0.4233 cm, times 1.2.
        doc->SetFontSize(12);
        doc->BeginCell(0);
        doc->AddText(text);
        doc->EndCell();
        doc->EndLine();
    }
    void StartTable(const std::string& head = "Navn") {
        Start();
        doc->SetTableOn(true);
        doc->InsertTableDef(&table);
        DefineHead(head);
    }
    // The row between the two calls becomes the head that tops the pages. Called again later, even
    // inside an open block, it replaces the head in force.
    void DefineHead(const std::string& head) {
        doc->BeginTableHeadDef();
        doc->InsertTableDef(&table);
        Row(head);
        doc->EndTableHeadDef();
    }
    void Block(const std::string& prefix, int rows, TBlockType type = bt_PageProtect,
               TBlockAction action = bac_PageProtect) {
        doc->BeginBlock("HiPrintNTBlock" + prefix, type);
        // Rows are numbered from 1 in the same form as Names builds them, so the two can be
        // compared directly.
        for (int i = 1; i <= rows; ++i) Row(prefix + " " + std::to_string(i));
        doc->EndBlock(action);
    }
    // Every body line that shows text, in page and line order.
    std::vector<Placed> PlacedLines() const {
        std::vector<Placed> out;
        for (int p = 0; p < doc->PageCount(); ++p)
            for (const auto& l : doc->Pages[p]->Body->Page->Lines()) {
                std::string t;
                // Joins all the text codes of a line, since a row can hold several runs with style
                // codes between them.
                for (const auto& c : l->Codes())
                    if (IsObjOfClass<TCodeStrObj>(c.get()))
                        t += static_cast<const TCodeStrObj*>(c.get())->GetText();
                // Lines that hold nothing but table or style codes are left out, so an index in
                // the result is not a line number on the page.
                if (t.empty()) continue;
                const double top = l->PosFromTop - l->LineTop;
                out.push_back({p, t, l->PosFromTop, top, top + l->Height_Line});
            }
        return out;
    }
    // Rows in order, each once; on every page the lines follow each other without overlap.
    void ExpectEveryRowOnceInOrder(const std::vector<std::string>& rows) const {
        std::vector<std::string> got;
        const auto placed = PlacedLines();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // The two head texts are left out of the row list, as heads are repeated on new pages;
            // the overlap check below still includes them.
            if (placed[i].text != "Navn" && placed[i].text != "Ny") got.push_back(placed[i].text);
            if (i > 0 && placed[i].page == placed[i - 1].page) {
                // The small allowance takes up rounding in the added heights. A gap between two
                // lines passes here, so tests that care about gaps compare top and bottom
                // themselves.
                EXPECT_GE(placed[i].top + 1e-9, placed[i - 1].bottom)
                    << placed[i].text << " overlaps";
            }
        }
        // Comparing the whole list catches a lost row, a doubled one and a wrong order at once.
        EXPECT_EQ(got, rows);
    }
    // Gives the first line whose whole text matches. If there is none, the page is -1, which no
    // real page has, so a check of the page fails instead of the test crashing.
    Placed Find(const std::string& text) const {
        for (const auto& p : PlacedLines())
            if (p.text == text) return p;
        return {-1, "", 0, 0, 0};
    }
    static std::vector<std::string> Names(const std::string& prefix, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(prefix + " " + std::to_string(i));
        return out;
    }
    static std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // Rows that fill the first page of a table document, and where a page's rows start.
    int RowsOnFirstPage() {
        // The test's own document is set aside and put back at the end, so that measuring leaves
        // it as it was.
        auto saved = std::move(doc);
        doc = std::make_unique<testing::ScriptedDocument>();
        StartTable();
        // 200 rows of 0.508 cm come to 101.6 cm, more than three bodies of 29.7 cm, so the second
        // page read below is sure to exist.
        for (int i = 1; i <= 200; ++i) Row("Post " + std::to_string(i));
        int n = 0;
        // Adds 1 for each row on the first page, the comparison counting as 0 or 1; the head is
        // not counted.
        for (const auto& p : PlacedLines()) n += p.page == 0 && p.text != "Navn";
        rowTopOfPage2_ = 0;
        for (const auto& p : PlacedLines())
            if (p.page == 1 && p.text != "Navn") {
                // The first row below the repeated head; page 1 is the second page.
                rowTopOfPage2_ = p.pos;
                break;
            }
        doc = std::move(saved);
        return n;
    }

    // Handed to documents by address, and changed by one test between rows; that test shows that
    // rows already made keep the cells they had.
    TTableObj table;
    // Filled in by RowsOnFirstPage, so it is 0 until that has been called.
    double rowTopOfPage2_ = 0;
};

// Rows begun under the same table share one set of cells, and equal font size codes are one shared
// object. The test also checks that changing a cell gives the changed table a set of its own and
// leaves the other rows alone.
TEST_F(BlockDocTest, RowsOfOneTableHoldItsCellsAndTheirStyleCodesOnce) {
    StartTable();
    doc->BeginBlock("HiPrintNTBlockA", bt_PageProtect);
    for (int i = 1; i <= 3; ++i) {
        doc->InsertTableDef(&table);
        Row("A " + std::to_string(i));
    }
    doc->EndBlock(bac_PageProtect);
    // Changing a cell of the table in force must not reach rows A 1 to A 3, which are checked
    // below to be 5 wide still.
    table.GetCell(1).SetWidth(2);  // another table from here on
    doc->InsertTableDef(&table);
    Row("B");
    doc->InsertTableDef(&table);
    Row("C");
    doc->FinishDocument();

    // The table and the font size code of each body row that shows text.
    std::vector<const TTableObj*> tables;
    std::vector<const TCodeBaseObj*> sizes;
    for (const auto& page : doc->Pages)
        for (const auto& l : page->Body->Page->Lines()) {
            const TTableObj* t = nullptr;
            const TCodeBaseObj* size = nullptr;
            bool text = false;
            for (const auto& c : l->Codes()) {
                if (IsObjOfClass<TTableObj>(c.get())) t = static_cast<const TTableObj*>(c.get());
                if (IsObjOfClass<TCodeIntegerObj>(c.get()) &&
                    static_cast<const TCodeIntegerObj*>(c.get())->Kind == IntegerKind::FONTSIZE)
                    size = c.get();
                text = text || (IsObjOfClass<TCodeStrObj>(c.get()) &&
                                !static_cast<const TCodeStrObj*>(c.get())->GetText().empty());
            }
            // A line counts only if it has both text and a table code; its size may be null here
            // and is asserted later.
            if (text && t) {
                tables.push_back(t);
                sizes.push_back(size);
            }
        }
    // Fixes what the indices below mean: 0 to 2 are A 1 to A 3, 3 is B and 4 is C. It also stops
    // the test before an index could run past the end.
    ASSERT_EQ(tables.size(), 5u);
    for (int i : {1, 2}) EXPECT_TRUE(tables[i]->SharesCellsWith(*tables[0])) << "row A " << i + 1;
    EXPECT_FALSE(tables[3]->SharesCellsWith(*tables[0])) << "a row of other cells";
    EXPECT_TRUE(tables[4]->SharesCellsWith(*tables[3]));
    EXPECT_FALSE(table.SharesCellsWith(*tables[3])) << "the table in force keeps its own cells";
    EXPECT_FLOAT_EQ(tables[0]->CellAt(1)->GetWidth(), 5);
    EXPECT_FLOAT_EQ(tables[3]->CellAt(1)->GetWidth(), 2);
    for (const TCodeBaseObj* size : sizes) {
        ASSERT_NE(size, nullptr);
        EXPECT_TRUE(size->IsShared());
        // The same object and not just an equal value: one size code serves all five rows.
        EXPECT_EQ(size, sizes[0]);
    }

    // Drawing a row merges and clears only that row's copy of the cells.
    TTableObj* drawn = const_cast<TTableObj*>(tables[1]);
    // GetCell hands out a cell that may be changed, so this row first gets its own copy of the
    // cells; CellAt only reads and leaves the sharing as it is. The border of width 1 therefore
    // shows in row A 2 and not in A 1.
    drawn->GetCell(0).SetRightLinW(1);
    EXPECT_FALSE(drawn->SharesCellsWith(*tables[0]));
    EXPECT_EQ(tables[0]->CellAt(0)->GetRightLinW(), 0);
}

// A row's size is set after the line has begun, so each line opens with the size left by the row
// before. Rows of a block are placed later, at its end, and must still open with the size that was
// in force when they were written.
TEST_F(BlockDocTest, EveryReplayedRowBeginsInTheFontItWasBegunIn) {
    StartTable();
    // Each row sets its own size; the next row begins in it.
    const auto row = [&](const std::string& text, int size) {
        doc->SetFontSize(size);
        doc->BeginCell(0);
        doc->AddText(text);
        doc->EndCell();
        doc->EndLine();
    };
    row("Foer", 12);
    doc->BeginBlock("A", bt_PageProtect);
    row("A 1", 18);
    row("A 2", 18);
    row("A 3", 10);
    doc->EndBlock(bac_PageProtect);
    doc->BeginBlock("B", bt_PageProtect);
    row("B 1", 10);
    row("B 2", 12);
    doc->EndBlock(bac_PageProtect);
    doc->FinishDocument();

    std::vector<std::pair<std::string, int>> begun;
    for (const auto& l : doc->Pages[0]->Body->Page->Lines()) {
        std::string text;
        int size = 0;
        for (const auto& c : l->Codes()) {
            // Takes the first size code alone, the one the line begins with; the row's own setting
            // comes after it.
            if (size == 0 && IsObjOfClass<TCodeIntegerObj>(c.get()) &&
                static_cast<const TCodeIntegerObj*>(c.get())->Kind == IntegerKind::FONTSIZE)
                size = static_cast<const TCodeIntegerObj*>(c.get())->Value;
            if (IsObjOfClass<TCodeStrObj>(c.get()))
                text += static_cast<const TCodeStrObj*>(c.get())->GetText();
        }
        // Three characters pick out "A 1" to "B 2" and leave out "Navn" and "Foer".
        if (text.size() == 3) begun.emplace_back(text, size);
    }
    // A 1 begins in the 12 of "Foer", A 2 and A 3 in the 18 set by the row before them, B 1 in the
    // 10 of A 3 across the block border, and B 2 in the 10 of B 1.
    EXPECT_EQ(begun, (std::vector<std::pair<std::string, int>>{
                         {"A 1", 12}, {"A 2", 18}, {"A 3", 18}, {"B 1", 10}, {"B 2", 10}}));
}

TEST_F(BlockDocTest, APageProtectedBlockMovesWholeWhenItDoesNotFit) {
    const int perPage = RowsOnFirstPage();
    // The second case puts 5 + 10 + 5 = 20 rows on one page, so a page must hold more than that.
    ASSERT_GT(perPage, 20);
    const double firstRowBelowHead = rowTopOfPage2_;
    struct Case {
        const char* what;
        int before;    // rows before the block
        bool pageEnd;  // an explicit page end before the block
        int blockRows;
        int firstPage;   // where the block's first row lands
        bool belowHead;  // directly below the repeated head
    };
    // In the first case 3 rows of room are left for 10, so the block moves. 70 rows are 35.56 cm
    // and fit no body of 29.7 cm: moving such a block helps only if rows stand above it, so it
    // starts below the head of a new page and runs on to the one after.
    const Case cases[] = {
        {"10 rows 3 rows above the bottom: to the next page", perPage - 3, false, 10, 1, true},
        {"10 rows that fit stay", 5, false, 10, 0, false},
        {"on a page of only the head the block stays and breaks", perPage, true, 70, 1, true},
        {"taller than a page, after rows: a new page, then on", 5, false, 70, 1, true},
    };
    for (const Case& k : cases) {
        doc = std::make_unique<testing::ScriptedDocument>();
        StartTable();
        for (int i = 1; i <= k.before; ++i) Row("Post " + std::to_string(i));
        // With perPage rows the page is already full; the explicit end must still lead to page 1
        // and not leave an empty page between.
        if (k.pageEnd) doc->EndPage();
        Block("Blok", k.blockRows);
        for (int i = 1; i <= 5; ++i) Row("Efter " + std::to_string(i));
        doc->FinishDocument();
        ExpectEveryRowOnceInOrder(
            Concat({Names("Post", k.before), Names("Blok", k.blockRows), Names("Efter", 5)}));
        const Placed first = Find("Blok 1");
        EXPECT_EQ(first.page, k.firstPage) << k.what;
        if (k.belowHead) {
            EXPECT_NEAR(first.pos, firstRowBelowHead, 1e-9) << k.what;
        }
        if (k.blockRows <= perPage)
            EXPECT_EQ(Find("Blok " + std::to_string(k.blockRows)).page, k.firstPage)
                << k.what << ": whole";
        else
            EXPECT_EQ(Find("Blok " + std::to_string(k.blockRows)).page, k.firstPage + 1)
                << k.what << ": runs on";
        // The rows before a moved block stay behind on the first page.
        if (k.before > 0 && !k.pageEnd) {
            EXPECT_EQ(Find("Post " + std::to_string(k.before)).page, 0) << k.what;
        }
        // The rows after the block follow its last row.
        EXPECT_EQ(Find("Efter 1").top, Find("Blok " + std::to_string(k.blockRows)).bottom)
            << k.what;
    }
}

TEST_F(BlockDocTest, ADroppedBlockPrintsNothingNorItsNestedBlocks) {
    for (const bool dropOuter : {true, false}) {
        doc = std::make_unique<testing::ScriptedDocument>();
        StartTable();
        Row("A");
        doc->BeginBlock("Ydre", bt_Other);
        Row("X1");
        doc->BeginBlock("Indre", bt_PageProtect);
        Row("Y1");
        // When the outer block is the one dropped, the inner is closed normally, so Y1 can vanish
        // only through its parent. In the other run the inner block alone is dropped, and X1 and
        // X2 around it must remain.
        doc->EndBlock(dropOuter ? bac_None : bac_DropBlock);
        Row("X2");
        doc->EndBlock(dropOuter ? bac_DropBlock : bac_None);
        Row("B");
        doc->FinishDocument();
        if (dropOuter)
            ExpectEveryRowOnceInOrder({"A", "B"});
        else
            ExpectEveryRowOnceInOrder({"A", "X1", "X2", "B"});
        EXPECT_EQ(Find("B").top, Find(dropOuter ? "A" : "X2").bottom)
            << "no gap where nothing was placed";
    }
}

// The outer row and its 70 nested rows take 71 x 0.508 = 36.07 cm, more than a body holds. The
// whole tree moves to page 1 and stays there. A protected block's own rows do break when they are
// too many, as the case table above shows; rows of a block nested in it do not.
TEST_F(BlockDocTest, RowsNestedInAProtectedBlockNeverBreakAPage) {
    StartTable();
    Row("Post 1");  // carries the head's marker: blank when a block's fit is tested
    Row("Post 2");
    doc->BeginBlock("Ydre", bt_PageProtect);
    Row("Ydre 1");
    Block("Indre", 70, bt_Other, bac_None);
    doc->EndBlock(bac_PageProtect);
    doc->FinishDocument();
    ExpectEveryRowOnceInOrder(Concat({{"Post 1", "Post 2", "Ydre 1"}, Names("Indre", 70)}));
    EXPECT_EQ(Find("Ydre 1").page, 1) << "the outer block does not fit after a row";
    EXPECT_EQ(Find("Indre 70").page, 1) << "its nested rows stay on one page";
}

TEST_F(BlockDocTest, ALastLineOfTableCodesJoinsTheLineBefore) {
    TTableObj other;
    other.GetCell(0).SetWidth(8);
    other.SetMapping(trans.get());
    // In a block of several lines: joined to the block's row before it, after a CR.
    StartTable();
    doc->BeginBlock("B", bt_PageProtect);
    Row("R1");
    Row("R2");
    // Leaves a line that holds table codes but no text when the block ends; placed as a line of
    // its own, it would show as an empty row.
    doc->InsertTableDef(&other);
    doc->EndBlock(bac_PageProtect);
    Row("Efter");
    doc->FinishDocument();
    ExpectEveryRowOnceInOrder({"R1", "R2", "Efter"});
    const TPageObj& body = *doc->Pages[0]->Body->Page;
    int r2 = -1;
    for (int i = 0; i < body.LineCount(); ++i)
        if (body.Lines()[i]->ContainsText("R2", true)) r2 = i;
    // Stops here if the row was not found, as r2 is used as an index below.
    ASSERT_GE(r2, 0);
    const auto& codes = body.Lines()[r2]->Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2]->GetDescription(), "<CR>");
    EXPECT_TRUE(IsObjOfClass<TTableObj>(codes.back().get()));
    EXPECT_EQ(body.Lines()[r2 + 1]->ContainsText("Efter", true), true) << "no line between";

    // A block of only that line: its codes go to the line before the block.
    doc = std::make_unique<testing::ScriptedDocument>();
    StartTable();
    Row("Før");
    doc->BeginBlock("B", bt_PageProtect);
    doc->InsertTableDef(&other);
    doc->EndBlock(bac_PageProtect);
    Row("Efter");
    doc->FinishDocument();
    ExpectEveryRowOnceInOrder({"Før", "Efter"});
    const TPageObj& body2 = *doc->Pages[0]->Body->Page;
    const TLineObj* before = nullptr;
    for (const auto& l : body2.Lines())
        if (l->ContainsText("Før", true)) before = l.get();
    ASSERT_NE(before, nullptr);
    // The block has no other line to join, so its table code ends up in a line that was placed
    // before the block was opened.
    EXPECT_TRUE(IsObjOfClass<TTableObj>(before->Codes().back().get()));
    EXPECT_EQ(before->Codes()[before->CodeCount() - 2]->GetDescription(), "<CR>");
}

TEST_F(BlockDocTest, APlainLineReplayedPastTheBottomOpensTheNextPage) {
    // 37 plain lines of 0.762 cm fill a page.
    Start();
    for (int i = 1; i <= 35; ++i) Line("Linje " + std::to_string(i));
    // bt_Other asks for no protection, so this block may be split: 36 and 37 fill the first page
    // and 38 opens the next.
    doc->BeginBlock("P", bt_Other);
    for (int i = 36; i <= 40; ++i) Line("Linje " + std::to_string(i));
    doc->EndBlock(bac_None);
    Line("Linje 41");
    doc->FinishDocument();
    std::vector<std::string> texts;
    for (const auto& p : PlacedLines()) texts.push_back(p.text);
    EXPECT_EQ(texts, Names("Linje", 41));
    EXPECT_EQ(Find("Linje 37").page, 0);
    EXPECT_EQ(Find("Linje 38").page, 1);
    EXPECT_NEAR(Find("Linje 38").top, 0, 1e-9) << "at the top of the new body";
    EXPECT_NEAR(Find("Linje 41").top, Find("Linje 40").bottom, 1e-9);
    // The same lines without a block give the same pages and places.
    auto plain = PlacedLines();
    // The lines gathered above are copies, so they can still be compared after their document is
    // gone.
    doc = std::make_unique<testing::ScriptedDocument>();
    Start();
    for (int i = 1; i <= 41; ++i) Line("Linje " + std::to_string(i));
    doc->FinishDocument();
    const auto reference = PlacedLines();
    // Both lists are walked by one index below, so they must be equally long.
    ASSERT_EQ(reference.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].page, reference[i].page) << plain[i].text;
        EXPECT_NEAR(plain[i].pos, reference[i].pos, 1e-9) << plain[i].text;
    }
}

TEST_F(BlockDocTest, AHeadDefinedInsideABlockIsRepeatedWhenTheBlockMoves) {
    const int perPage = RowsOnFirstPage();
    StartTable("Navn");
    // Leaves room for 2 rows, too little for the new head and 5 rows, so the block has to move.
    for (int i = 1; i <= perPage - 2; ++i) Row("Post " + std::to_string(i));
    doc->BeginBlock("B", bt_PageProtect);
    // The new head is defined while the block is still open, before it is known on which page the
    // block will land. The page the block moves to must be topped by "Ny" and not by "Navn", which
    // was in force on the page before.
    DefineHead("Ny");
    for (int i = 1; i <= 5; ++i) Row("Blok " + std::to_string(i));
    doc->EndBlock(bac_PageProtect);
    doc->FinishDocument();
    ExpectEveryRowOnceInOrder(Concat({Names("Post", perPage - 2), Names("Blok", 5)}));
    ASSERT_EQ(Find("Blok 1").page, 1);
    const auto placed = PlacedLines();
    const auto first =
        std::find_if(placed.begin(), placed.end(), [](const Placed& p) { return p.page == 1; });
    ASSERT_NE(first, placed.end());
    EXPECT_EQ(first->text, "Ny") << "the block's own head tops the new page";
}

// Block calls in a footer or a table head, an end with nothing open, and blocks left open at the
// end each give a notice. The text around them is still printed.
TEST_F(BlockDocTest, MisplacedBlockCallsWarnAndLoseNoRow) {
    struct Notices : Notifier {
        void Notify(NoticeKind, const std::string& text) override { seen.push_back(text); }
        std::vector<std::string> seen;
    } notices;
    // Set up before StartTable, because the footer already warns while the document starts. It
    // holds the address of notices, which is declared first and so outlives it.
    ScopedNotifier scoped(&notices);
    doc->onFooter = [](TDocuObj& d, bool) {
        // No EndBlock follows: the refused call opened nothing, and an end here would bring a
        // notice of its own.
        d.BeginBlock("Fod", bt_PageProtect);  // a footer has nothing to keep together
        d.AddText("Fod");
        d.EndLine();
    };
    StartTable();
    doc->EndBlock(bac_PageProtect);  // nothing open
    doc->BeginTableHeadDef();
    doc->BeginBlock("Hoved", bt_PageProtect);
    doc->EndTableHeadDef();
    Row("A");
    doc->BeginBlock("Ydre", bt_PageProtect);
    Row("B");
    doc->BeginBlock("Indre", bt_Other);
    Row("C");
    // Open blocks are ended from the inside out, so the path with Indre is reported first and the
    // shorter one after it. Rows B and C are placed all the same.
    doc->FinishDocument();  // both still open
    ExpectEveryRowOnceInOrder({"A", "B", "C"});
    // The order is part of the check. The footer's two notices come ahead of the stray EndBlock,
    // so both are given while the document starts.
    EXPECT_EQ(
        notices.seen,
        (std::vector<std::string>{
            "BeginBlock: Fod outside the body", "BeginBlock: Fod outside the body",
            "EndBlock: no open block", "BeginBlock: Hoved outside the body",
            "FinishDocument: open block ROOT,Ydre,Indre", "FinishDocument: open block ROOT,Ydre"}));
    EXPECT_FALSE(doc->Blocks.AnyOpen());
}

}  // namespace
}  // namespace lyro
