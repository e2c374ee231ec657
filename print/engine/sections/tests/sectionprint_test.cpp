// Printing the section lists into the print component's document: the cells of a row from
// its definition, the cell codes, head rows, protected blocks, page ends and the failures.
#include <algorithm>
#include <map>
#include <set>

#include "print/engine/testing/sectionfixture.h"

namespace lyro {
namespace {

using testing::SectionTest;

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

TEST_F(SectionTest, EveryPrintOperationNeedsThePrintComponent) {
    THiPrintNT lone;
    const std::vector<std::function<void()>> ops = {
        [&] { lone.PrintBody(); },       [&] { lone.PrintPageHeader(); },
        [&] { lone.PrintPageFooter(); }, [&] { lone.PrintFormHeader(); },
        [&] { lone.PrintFormFooter(); },
    };
    for (const auto& op : ops) EXPECT_EQ(MessageOf(op), "PropPrint er udefineret");
}

TEST_F(SectionTest, AnOddBlockBalanceFailsBeforeAnythingIsWritten) {
    Define("R", 1);
    hp.StartBlockProtect();
    hp.StartBlockProtect();
    hp.AddSection(SectType::Body, "R", {"a"});
    hp.StopBlockProtect();
    EXPECT_EQ(MessageOf([&] { hp.PrintBody(); }),
              "Der er registreret et ulige antal kald til Start- og StopBlockProtect");
    EXPECT_EQ(hp.BlockCounter(), 0);
    EXPECT_EQ(hp.PendingMarks().size(), 1u);
    EXPECT_THROW(print.BuildForPreview(), EHiPrintNT);
    EXPECT_FALSE(print.Active());
}

TEST_F(SectionTest, RowCellsFollowTheDefinitionAndTheTwoSwitches) {
    hp.DefineSection("R", 2, 0, {2.0, 4.0}, {2, 9}, {TFontData{}}, {false}, {2}, {3}, {4}, {5});
    hp.SetSectionCellOptionsFull("R", {true, false}, {false, true}, {0x00C0C0C0}, {0.2}, {0.3},
                                 {0.05, 0});
    hp.AddSection(SectType::Body, "R", {"a", "b"});
    struct Case {
        bool lines, shades;
        std::vector<int> rules;
        double gap;
        std::int32_t shade;
    };
    const std::vector<Case> cases = {
        {true, true, {2, 3, 4, 5}, 0.05, 0x00C0C0C0},
        {false, true, {0, 0, 0, 0}, 0.0, 0x00C0C0C0},
        {true, false, {2, 3, 4, 5}, 0.05, 0x00FFFFFF},
    };
    for (const Case& k : cases) {
        hp.EnableLines = k.lines;
        hp.EnableShades = k.shades;
        print.BuildForPreview();
        const TTableObj* t = LastRowTable();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->CellCount(), 2);
        const TCellObj& c0 = *t->CellAt(0);
        EXPECT_EQ((std::vector<int>{c0.GetTopLinW(), c0.GetBotLinW(), c0.GetLeftLinW(),
                                    c0.GetRightLinW()}),
                  k.rules);
        EXPECT_NEAR(c0.GetSecondBotLine(), k.gap, 1e-6);
        EXPECT_EQ(c0.GetShadeColor(), k.shade);
        EXPECT_EQ(t->CellAt(1)->GetShadeColor(), k.shade);
        EXPECT_FLOAT_EQ(t->CellAt(1)->GetWidth(), 4.0f);
        EXPECT_EQ(c0.GetCellTyp(), 2);
        EXPECT_EQ(t->CellAt(1)->GetCellTyp(), 2)
            << "justification 9 leaves the cell's: a copy of the one before";
        EXPECT_TRUE(c0.GetCellWrapOn());
        EXPECT_FALSE(c0.GetClipText());
        EXPECT_FLOAT_EQ(c0.GetLMargin(), 0.2f);
        EXPECT_FALSE(c0.GetFillOn());
        EXPECT_EQ(AllBodyTexts(), (std::vector<std::string>{"ab"}));
        print.Preview();  // no viewer: the document is no longer built
    }
}

TEST_F(SectionTest, AutomaticWidthsFitThePrintableWidth) {
    print.SetLeftMargin(2.0);
    print.SetRightMargin(1.0);
    Define("R", 2, {15.0}, {true});
    hp.AddSection(SectType::Body, "R", {"a", "b"});
    print.BuildForPreview();
    const TTableObj* t = LastRowTable();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->TotalWidth(), print.PageWidth() - 3.0, 1e-4);
}

TEST_F(SectionTest, CellCodesBecomePlaceholdersBetweenTheirTexts) {
    Define("R", 3);
    hp.AddSection(SectType::Body, "R", {"#CHEADER1#c", "Side #CSIDE#c af #CN#c!", "a#cb"});
    print.BuildForPreview();
    EXPECT_EQ(codes, (std::vector<std::string>{"HEADER1", "SIDE", "N"}))
        << "a text with #c but no #C holds no placeholder";
    EXPECT_EQ(AllBodyTexts(), (std::vector<std::string>{"[HEADER1]Side 1 / 1 af [N]!a#cb"}));
}

TEST_F(SectionTest, HeadRowRepeatsOnEveryPageAndEveryRowPrintsOnce) {
    Define("R", 1);
    // As the reports add a head row: repeated on the following pages, and a body row.
    hp.AddSection(SectType::BodyHeadRow, "R", {"Hoved"});
    hp.AddSection(SectType::Body, "R", {"Hoved"});
    for (int i = 1; i <= 120; ++i) hp.AddSection(SectType::Body, "R", {"r" + std::to_string(i)});
    print.BuildForPreview();
    const auto pages = BodyTexts();
    ASSERT_GT(pages.size(), 1u);
    std::vector<std::string> rows;
    for (const auto& page : pages) {
        std::vector<std::string> texts;
        for (const auto& t : page)
            if (!t.empty()) texts.push_back(t);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Hoved");
        for (std::size_t i = 1; i < texts.size(); ++i) rows.push_back(texts[i]);
    }
    ASSERT_EQ(rows.size(), 120u);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(rows[i - 1], "r" + std::to_string(i));
}

// The texts drawn on each printed page, from the draw log (TEXTOUT and TEXTRECT between
// STARTPAGE and ENDPAGE).
std::vector<std::vector<std::string>> DrawnPages(const RecordingCanvas& canvas) {
    std::vector<std::vector<std::string>> pages;
    for (const auto& call : canvas.Calls()) {
        if (call.op == "STARTPAGE") pages.emplace_back();
        if ((call.op == "TEXTOUT" || call.op == "TEXTRECT") && !pages.empty() &&
            call.text.find_first_not_of(' ') != std::string::npos)
            pages.back().push_back(call.text);
    }
    return pages;
}

// A table's head row repeats above the rows of its own table only. A protected block that
// moves to the next page after the table has ended (a table of other columns: the tax-field
// block after a gain table) starts that page without the ended table's head; one that
// continues the table gets it; one that defines its own head gets that. Rows of another
// table that run on to a new page outside a block start it bare too.
TEST_F(SectionTest, AMovedBlockRepeatsOnlyTheHeadOfItsOwnTable) {
    Define("Gevinst", 3, {3.0, 5.0, 3.0});
    Define("Skat", 2, {8.0, 3.0});
    struct Case {
        const char* what;
        bool block;       // the rows after the table are a protected block
        const char* def;  // their definition
        bool ownHead;     // the block defines a head of its own first
        const char* topOfPage2;
    } cases[] = {
        {"a block of another table", true, "Skat", false, "Tekst"},
        {"a block continuing the table", true, "Gevinst", false, "Papir"},
        {"a block with its own head", true, "Skat", true, "Felt"},
        {"rows of another table", false, "Skat", false, "Linje 4"},
        {"rows continuing the table", false, "Gevinst", false, "Papir"},
    };
    const auto table = [&](int rows) {
        hp.ClearBody();
        hp.AddSection(SectType::BodyHeadRow, "Gevinst", {"Papir", "Navn", "Avance"});
        hp.AddSection(SectType::Body, "Gevinst", {"Papir", "Navn", "Avance"});
        for (int i = 1; i <= rows; ++i)
            hp.AddSection(SectType::Body, "Gevinst", {"DK" + std::to_string(i), "x", "1"});
    };
    // The table's rows that fill page 1.
    table(200);
    print.BuildForPreview();
    const auto full = BodyTexts();
    ASSERT_GT(full.size(), 1u);
    const int perPage = static_cast<int>(full[0].size()) - 2;  // the head and the blank first
    print.Preview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows up to three rows above the bottom of page 1.
        table(perPage - 3);
        if (c.block) hp.StartBlockProtect();
        if (c.ownHead) {
            hp.AddSection(SectType::BodyHeadRow, c.def, {"Felt", "Beløb"});
            hp.AddSection(SectType::Body, c.def, {"Felt", "Beløb"});
        }
        for (int i = 1; i <= 10; ++i)
            hp.AddSection(SectType::Body, c.def,
                          i == 1 ? std::vector<std::string>{"Tekst", "1"}
                                 : std::vector<std::string>{"Linje " + std::to_string(i), "2"});
        if (c.block) hp.StopBlockProtect();
        backend->Canvas().ClearLog();
        print.Print();
        const auto pages = DrawnPages(backend->Canvas());
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_FALSE(pages[1].empty());
        EXPECT_EQ(pages[1].front(), c.topOfPage2);
        EXPECT_EQ(std::count(pages[1].begin(), pages[1].end(), "Papir"),
                  std::string(c.topOfPage2) == "Papir" ? 1 : 0);
        if (c.block) {
            const auto& first = pages[0];
            EXPECT_EQ(std::count(first.begin(), first.end(), "Linje 10"), 0)
                << "the block moved whole";
        }
    }
}

TEST_F(SectionTest, ProtectedBlocksStayOnOnePageAndTheCounterNeverResets) {
    Define("R", 1);
    for (int b = 0; b < 12; ++b) {
        hp.StartBlockProtect();
        for (int i = 1; i <= 10; ++i)
            hp.AddSection(SectType::Body, "R", {"b" + std::to_string(b) + "r" + std::to_string(i)});
        hp.StopBlockProtect();
    }
    print.BuildForPreview();
    EXPECT_EQ(hp.BlockCounter(), 12);
    const auto pages = BodyTexts();
    ASSERT_GT(pages.size(), 1u);
    std::map<std::string, std::set<std::size_t>> pagesOfBlock;
    int rows = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const auto& t : pages[p])
            if (!t.empty()) {
                pagesOfBlock[t.substr(0, t.find('r'))].insert(p);
                ++rows;
            }
    EXPECT_EQ(rows, 120);
    EXPECT_EQ(pagesOfBlock.size(), 12u);
    for (const auto& [block, on] : pagesOfBlock)
        EXPECT_EQ(on.size(), 1u) << block << " split over pages";

    // The same lists build again (preview, then print); the names keep counting.
    print.Preview();  // no viewer: the document is no longer built
    print.BuildForPreview();
    EXPECT_EQ(hp.BlockCounter(), 24);
    EXPECT_EQ(AllBodyTexts().size(), 120u);
}

TEST_F(SectionTest, AStopNoSectionTookIsEmittedAfterTheBodyInEveryDocument) {
    Define("R", 1);
    hp.StartBlockProtect();
    hp.AddSection(SectType::Body, "R", {"eneste"});
    hp.StopBlockProtect();
    for (int run = 0; run < 2; ++run) {
        print.BuildForPreview();
        EXPECT_EQ(AllBodyTexts(), (std::vector<std::string>{"eneste"})) << "run " << run;
        EXPECT_EQ(&print.Document().Blocks.Current(), &print.Document().Blocks.Root())
            << "the block was closed";
        print.Preview();  // no viewer: the document is no longer built
    }
}

TEST_F(SectionTest, PageEndsBreakAndTheNoPageBreakSwitchIsRestored) {
    Define("R", 1);
    hp.AddSection(SectType::Body, "R", {"side1"});
    hp.NewPage();
    hp.AddSection(SectType::Body, "R", {"side2"});
    print.OnCreatePrint = [&](TProgPrint& p) {
        hp.PrintBody();
        EXPECT_FALSE(p.GetNoPageBreak());
    };
    print.BuildForPreview();
    const auto pages = BodyTexts();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{"", "side1"}))
        << "the leading blank section, then the row";
    EXPECT_EQ(pages[1], (std::vector<std::string>{"side2"}));
}

TEST_F(SectionTest, ASectionWhoseDefinitionWasClearedPrintsNoCells) {
    Define("R", 1);
    hp.AddSection(SectType::Body, "R", {"væk"});
    hp.ClearSectionDefs();
    print.BuildForPreview();
    EXPECT_TRUE(AllBodyTexts().empty());
}

TEST_F(SectionTest, HeadersAndFootersComeFromTheirLists) {
    Define("R", 1);
    hp.AddSection(SectType::FormHeader, "R", {"forside"});
    hp.AddSection(SectType::PageHeader, "R", {"side"});
    hp.AddSection(SectType::FormFooter, "R", {"formfod #CSIDE#c"});
    hp.AddSection(SectType::PageFooter, "R", {"fod"});
    hp.AddSection(SectType::Body, "R", {"krop"});
    print.BuildForPreview();
    const TDocuPageObj& page = *print.Document().Pages[0];
    EXPECT_EQ(Texts(*page.Header->Page), (std::vector<std::string>{"forside"}));
    EXPECT_EQ(Texts(*page.Footer->Page), (std::vector<std::string>{"formfod 1 / 1"}));
}

}  // namespace
}  // namespace lyro
