// Page layout: the page-full test, page breaks, footers, empty pages and the table head.
#include "print/engine/elements/positioned.h"
#include "print/engine/testing/docfixture.h"

namespace lyro {
namespace {

using testing::DocTest;

// Builds scripted documents through the DocTest fixture, finishes them and reads the resulting
// pages back, to pin down where pages break and what stands at their top and bottom. A test sets
// callbacks and switches first, then starts the document, adds lines and page ends, and in most
// cases calls FinishDocument before it looks at Pages. The helper below counts the body lines that
// hold at least one text code, so lines with only settings codes do not distort the count. The
// table tests share a fixture with a two-cell table and a two-line head.
std::vector<int> LinesPerPage(const TDocuObj& d) {
    std::vector<int> out;
    for (const auto& p : d.Pages) {
        int n = 0;
        for (const auto& l : p->Body->Page->Lines())
            for (const auto& c : l->Codes())
                if (IsObjOfClass<TCodeStrObj>(c.get())) {
                    ++n;
                    break;
                }
        out.push_back(n);
    }
    return out;
}

TEST_F(DocTest, PagesHoldAsManyLinesAsTheHeightAllows) {
    // H = 29.7, h = 0, L = f = 0.762: line n fits while (n - 1) x 0.762 + 2 x 0.762 <= 29.7,
    // so 37 lines a page (37 x 0.762 + 0.762 = 28.956; the 38th would end at 29.718).
    Start();
    for (int i = 1; i <= 150; ++i) Line("Linje " + std::to_string(i));
    doc->FinishDocument();
    // 150 lines are 4 x 37 = 148 on four full pages and 2 on a fifth.
    EXPECT_EQ(LinesPerPage(*doc), (std::vector<int>{37, 37, 37, 37, 2}));
    // Lines that set no font measure with the font in force: the same pages, none overfull.
    auto again = std::make_unique<testing::ScriptedDocument>();
    again->StartDocument(trans.get());
    for (int i = 1; i <= 150; ++i) {
        again->AddText("Linje " + std::to_string(i));
        again->EndLine();
    }
    again->FinishDocument();
    EXPECT_EQ(LinesPerPage(*again), (std::vector<int>{37, 37, 37, 37, 2}));
    // A preview paginates like the print: its canvas (0.1 mm units, 12 pt = 42 units) would
    // give lines of 0.756 cm and 38 a page.
    RecordingCanvas screen;
    TTransObj preview(&screen);
    auto shown = std::make_unique<testing::ScriptedDocument>();
    shown->StartDocument(&preview);
    for (int i = 1; i <= 150; ++i) {
        shown->SetFontSize(12);
        shown->AddText("Linje " + std::to_string(i));
        shown->EndLine();
    }
    shown->FinishDocument();
    EXPECT_EQ(LinesPerPage(*shown), (std::vector<int>{37, 37, 37, 37, 2}));
    // Page indexes start at 0: index 1 is the second page, and with 37 lines before it its first
    // text is number 38.
    EXPECT_EQ(BodyTexts(1).front(), "Linje 38");
    const TLineObj& first = *doc->Pages[1]->Body->Page->GetLine(0);
    // 0.42332 x 0.8 is 0.33866 and 80 x 29.7 / 7016 is 0.33865, together about 0.6773 cm. The line
    // was first placed below 37 others, more than 28 cm down, so a position that was not
    // recomputed after the move would fail here.
    EXPECT_NEAR(first.PosFromTop, 0.42332 * 0.8 + 80 * 29.7 / 7016, 1e-4)
        << "the moved line starts the page";
}

TEST_F(DocTest, FormAndPageFootersByFormFooterOnFirstPage) {
    doc = std::make_unique<testing::ScriptedDocument>();
    // Each call builds a fresh document, since the footers of a finished one are already filled
    // in. It returns the first footer text of each page in page order.
    auto footers = [&](bool onFirst, int pages) {
        doc = std::make_unique<testing::ScriptedDocument>();
        component.formFooterOnFirstPage = onFirst;
        doc->onFooter = [](TDocuObj& d, bool form) {
            d.AddText(form ? "form" : "page");
            d.EndLine();
        };
        Start();
        for (int p = 1; p <= pages; ++p) {
            Line("side " + std::to_string(p));
            // A page end is set only between pages; FinishDocument closes the last one. One more
            // EndPage would leave an empty page at the end.
            if (p < pages) doc->EndPage();
        }
        doc->FinishDocument();
        std::vector<std::string> out;
        // at(0) throws when a footer holds no text, so a page without a footer fails the test
        // instead of being skipped.
        for (const auto& p : doc->Pages) out.push_back(Texts(*p->Footer->Page).at(0));
        return out;
    };
    EXPECT_EQ(footers(true, 1), (std::vector<std::string>{"form"}));
    EXPECT_EQ(footers(true, 3), (std::vector<std::string>{"form", "page", "page"}));
    // With the switch off the form footer moves from the first page to the last. In a one-page
    // document these are the same page, so both settings give "form" there.
    EXPECT_EQ(footers(false, 3), (std::vector<std::string>{"page", "page", "form"}));
    EXPECT_EQ(footers(false, 1), (std::vector<std::string>{"form"}));
}

TEST(EmptyLines, TextWrappedTextAndPicturesCountBeforeTheHeadMarker) {
    TDivCalcObj dc;
    struct Case {
        const char* what;
        std::function<void(TLineObj&)> fill;
        bool empty;
    };
    // Only text and pictures make a line count as filled; a font code alone does not.
    const std::vector<Case> cases = {
        {"no codes", [](TLineObj&) {}, true},
        {"a font code",
         [](TLineObj& l) { l.AddCode(std::make_unique<TCodeBooleanObj>(BooleanKind::BOLD, true)); },
         true},
        {"a text run",
         [](TLineObj& l) { l.AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, "x")); },
         false},
        {"a picture", [](TLineObj& l) { l.AddCode(std::make_unique<TPicObj>("mangler.png")); },
         false},
        {"text after TBLHEAD",
         [](TLineObj& l) {
             // The marker goes in before the text. The check does not count what follows it, so
             // this line is empty although it holds a text run.
             l.AddCode(std::make_unique<TCodeSingObj>(SingKind::TBLHEAD));
             l.AddCode(std::make_unique<TCodeStrObj>(StrKind::TextRun, "x"));
         },
         true},
    };
    for (const Case& k : cases) {
        TLineObj line;
        k.fill(line);
        EXPECT_EQ(dc.IsLineEmpty(line), k.empty) << k.what;
    }
}

TEST_F(DocTest, EmptyPagesAtTheEndAreRemovedButOneAlwaysStays) {
    struct Case {
        const char* what;
        int textPages;
        int endPages;
        int expected;
    };
    for (const Case& k : {Case{"trailing empty page", 2, 2, 2}, Case{"one empty page", 0, 0, 1},
                          Case{"all pages empty", 0, 3, 1}}) {
        doc = std::make_unique<testing::ScriptedDocument>();
        Start();
        for (int i = 0; i < k.textPages; ++i) {
            Line("tekst");
            if (i + 1 < k.textPages) doc->EndPage();
        }
        // When there is text, one page end is left for the next statement, so endPages calls
        // follow the last text in either case: 2 - 1 + 1 = 2 in the first case, 0 and 3 in the
        // others.
        for (int i = 0; i < k.endPages - (k.textPages ? 1 : 0); ++i) doc->EndPage();
        if (k.textPages) doc->EndPage();
        doc->FinishDocument();
        EXPECT_EQ(doc->PageCount(), k.expected) << k.what;
    }
}

// Adds a table of two cells, each 5 cm wide, and helpers that type rows and define a head. The
// tests still call Start themselves, so they can set callbacks and switches before it.
class TableDocTest : public DocTest {
  protected:
    void SetUp() override {
        DocTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            auto cell = std::make_unique<TCellObj>();
            cell->SetWidth(5);
            table.AddCell(std::move(cell));
        }
        table.SetMapping(trans.get());
    }
    // Types one row with both cells on the same line. BodyTexts joins the texts of a line, so
    // Row("Navn", "Beløb") is read back as "NavnBeløb".
    void Row(const std::string& a, const std::string& b) {
        doc->SetFontSize(12);
        doc->BeginCell(0);
        doc->AddText(a);
        doc->EndCell();
        doc->BeginCell(1);
        doc->AddText(b);
        doc->EndCell();
        doc->EndLine();
    }
    void DefineHead() {
        doc->SetTableOn(true);
        doc->InsertTableDef(&table);
        doc->BeginTableHeadDef();
        // The table is inserted once before the head definition begins and once inside it, ahead
        // of the head's own rows.
        doc->InsertTableDef(&table);
        Row("Navn", "Beløb");
        doc->SetFontSize(12);
        doc->BeginCell(0);
        // The argument true makes this a table code, answered by onTableCode1. With no callback
        // set the name itself is shown: "ENHED" instead of "ENHED kr.".
        doc->AddTableUserCode(true, "ENHED");
        doc->EndCell();
        doc->EndLine();
        doc->EndTableHeadDef();
    }
    TTableObj table;
};

TEST_F(TableDocTest, TheTableHeadRepeatsAtTheTopOfEveryNewPage) {
    std::vector<int> modes;
    doc->onTableCode1 = [&](std::uint8_t mode, const std::string& name) {
        modes.push_back(mode);
        return name + " kr.";
    };
    Start();
    DefineHead();
    // Rows of 0.508 cm (1.2 x 0.4233) under a head of two: 54 rows on each full page.
    for (int i = 1; i <= 120; ++i) Row("Post " + std::to_string(i), std::to_string(i * 100));
    doc->FinishDocument();
    // 120 rows are 54 + 54 + 12, hence three pages.
    ASSERT_EQ(doc->PageCount(), 3);
    for (int p = 1; p <= 2; ++p) {
        const auto texts = BodyTexts(p);
        // Guards the reads of texts[0] to texts[2] below.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], "NavnBeløb") << "page " << p + 1;
        EXPECT_EQ(texts[1], "ENHED kr.") << "page " << p + 1;
        EXPECT_EQ(texts[2].substr(0, 5), "Post ");
        const TLineObj& head = *doc->Pages[p]->Body->Page->GetLine(0);
        EXPECT_TRUE(head.IsTableOn);
    }
    // Two calls, both with mode 1, match the two pages on which the head is repeated.
    EXPECT_EQ(modes, (std::vector<int>{1, 1}));
    // Every row once, in order, over the three pages.
    std::vector<std::string> rows;
    for (int p = 0; p < 3; ++p)
        for (const auto& t : BodyTexts(p))
            if (t.rfind("Post ", 0) == 0) rows.push_back(t);
    ASSERT_EQ(rows.size(), 120u);
    // The two cells are joined: "Post 120" and 120 x 100 = "12000". In the same way rows[54], the
    // 55th row, is "Post 55" and "5500".
    EXPECT_EQ(rows.back(), "Post 12012000");
    EXPECT_EQ(rows[54], "Post 555500") << "page 2 starts with row 55";
}

TEST_F(TableDocTest, SuppressEmptyPagesMakesNoPageForAHeadOnlyPage) {
    SuppressEmptyPages = true;
    Start();
    DefineHead();
    for (int i = 1; i <= 60; ++i) Row("Post " + std::to_string(i), "1");
    // 60 rows fill one page with 54 and leave 6 on the second, so pages is 2 and also serves as
    // the index of the page made next.
    const int pages = doc->PageCount();
    doc->EndPage();
    EXPECT_EQ(doc->PageCount(), pages + 1);
    EXPECT_EQ(BodyTexts(pages).size(), 2u) << "the new page starts with the head";
    EXPECT_EQ(doc->CurrentLine->CodeCount(), 0) << "what follows goes below the head";
    doc->EndPage();  // the new page shows only the head
    EXPECT_EQ(doc->PageCount(), pages + 1);
    SuppressEmptyPages = false;
    // The current page still shows only the head, as at the call before; the switch alone decides
    // whether a new page follows.
    doc->EndPage();
    EXPECT_EQ(doc->PageCount(), pages + 2) << "without the switch the page is made";
    Row("efter", "2");
    EXPECT_EQ(BodyTexts(pages + 1), (std::vector<std::string>{"NavnBeløb", "ENHED", "efter2"}));
    doc->FinishDocument();
}

TEST_F(DocTest, UserCode2IsResolvedPerPageWithItsModePageAndTotal) {
    std::vector<std::string> calls;
    doc->onHeader = [](TDocuObj& d, bool) {
        d.AddUserCode(false, "H");
        d.EndLine();
    };
    doc->onFooter = [](TDocuObj& d, bool) {
        d.AddUserCode(false, "F");
        d.EndLine();
    };
    // The total is already 3 in the calls for page 1, so the codes are resolved only once the
    // number of pages is known.
    doc->onUserCode2 = [&](std::uint8_t mode, std::uint16_t page, std::uint16_t total,
                           const std::string& name) {
        const std::string s =
            name + std::to_string(mode) + ":" + std::to_string(page) + "/" + std::to_string(total);
        calls.push_back(s);
        return s;
    };
    Start();
    for (int p = 1; p <= 3; ++p) {
        doc->SetFontSize(12);
        doc->AddText("side ");
        doc->AddUserCode(false, "B");
        doc->EndLine();
        if (p < 3) doc->EndPage();
    }
    doc->FinishDocument();
    // Calls come page by page, each in the order header, body, footer. The header has mode 0 on
    // the first page and 1 on later ones, the body 4, the footer 2 and on the last page 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"H0:1/3", "B4:1/3", "F2:1/3", "H1:2/3", "B4:2/3",
                                               "F2:2/3", "H1:3/3", "B4:3/3", "F3:3/3"}));
    // Three codes on each of three pages make nine.
    EXPECT_EQ(component.userCodes.size(), 9u) << "the placeholders are listed for the component";
}

}  // namespace
}  // namespace lyro
