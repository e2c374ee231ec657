// Where a report's page parts land on the recording printer (A4 at 600 dpi): the footer with
// its rule on every page, at the same place on the last page as on the others, and the four
// stored margins of the print component moving the header and footer.
#include <map>

#include "print/engine/recordingcanvas.h"
#include "print/engine/testing/sectionfixture.h"
#include "print/engine/transobj.h"

namespace lyro {
namespace {

using testing::SectionTest;

// One printed page: its footer text's cell rectangle and baseline, and the horizontal rules.
struct PrintedPage {
    int footerTop = -1, footerBaseline = -1;
    int titleTop = -1;
    std::vector<int> ruleRows;
};

class PagePartsTest : public SectionTest {
  protected:
    static TFontData Arial(int size) {
        TFontData f;
        f.Name = "Arial";
        f.SetSize(size);
        return f;
    }
    // A cell of the width, justification and font with no automatic width, and a rule of that
    // width above it only.
    static TSectionCell Cell(double width, std::uint8_t just, const TFontData& font,
                             std::int32_t top = 0) {
        return {.Width = width,
                .CellJust = just,
                .AutoWidth = false,
                .Font = font,
                .TopLine = top,
                .BotLine = 0,
                .LeftLine = 0,
                .RightLine = 0};
    }
    // A title in the form header (when asked), 130 body rows and the footer "Fod" with a top
    // rule as the page footer and the form footer.
    void Report(int bodySize, int footerSize, bool title) {
        hp.DefineSection(TSectionLayout("Titel", 0).Cell(Cell(18.0, 0, Arial(16))));
        hp.DefineSection(TSectionLayout("Linie", 0)
                             .Cell(Cell(8.0, 0, Arial(bodySize)))
                             .Cell(Cell(6.0, 2, Arial(bodySize))));
        hp.DefineSection(TSectionLayout("Fod", 0)
                             .Cell(Cell(8.0, 0, Arial(footerSize), 1))
                             .Cell(Cell(6.0, 2, Arial(footerSize), 1)));
        if (title) hp.AddSection(SectType::FormHeader, "Titel", {"Titel"});
        for (int i = 1; i <= 130; ++i)
            hp.AddSection(SectType::Body, "Linie", {"Række " + std::to_string(i), "1.234,00"});
        hp.AddSection(SectType::PageFooter, "Fod", {"Fod", "#CSIDE#c"});
        hp.AddSection(SectType::FormFooter, "Fod", {"Fod", "#CSIDE#c"});
    }
    std::vector<PrintedPage> PrintedPages() {
        backend->Canvas().ClearLog();
        print.Print();
        std::vector<PrintedPage> pages;
        for (const auto& c : backend->Canvas().Calls()) {
            if (c.op == "STARTPAGE") pages.emplace_back();
            if (pages.empty()) continue;
            if (c.op == "TEXTRECT" && c.text == "Fod") {
                pages.back().footerTop = c.args[1];
                pages.back().footerBaseline = c.args[5];
            }
            if (c.op == "TEXTRECT" && c.text == "Titel") pages.back().titleTop = c.args[1];
            if (c.op == "LINE" && c.args[1] == c.args[3])
                pages.back().ruleRows.push_back(c.args[1]);
        }
        return pages;
    }
};

TEST_F(PagePartsTest, TheFooterAndItsRuleStandAtTheSamePlaceOnEveryPage) {
    struct Case {
        int body, footer;
        bool title;
    };
    const Case cases[] = {{9, 9, false}, {9, 9, true},   {9, 10, false},
                          {9, 10, true}, {10, 8, false}, {10, 8, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("body " + std::to_string(k.body) + " pt, footer " + std::to_string(k.footer) +
                     " pt" + (k.title ? ", form header" : ""));
        hp.ClearSectionDefs();
        hp.ClearBody();
        hp.ClearFormHeader();
        hp.ClearPageFooter();
        hp.ClearFormFooter();
        Report(k.body, k.footer, k.title);
        const auto pages = PrintedPages();
        ASSERT_GE(pages.size(), 2u);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const PrintedPage& page = pages[p];
            ASSERT_GE(page.footerTop, 0) << "page " << p + 1;
            EXPECT_EQ(page.footerBaseline, pages[0].footerBaseline) << "page " << p + 1;
            // The row's top edge may snap to the bottom of a body row a few pixels above it.
            EXPECT_NEAR(page.footerTop, pages[0].footerTop, 4) << "page " << p + 1;
            EXPECT_NE(std::find(page.ruleRows.begin(), page.ruleRows.end(), page.footerTop),
                      page.ruleRows.end())
                << "the footer's top rule on page " << p + 1;
        }
    }
}

TEST_F(PagePartsTest, TheStoredTopAndBottomMarginsMoveTheHeaderAndTheFooter) {
    Report(9, 9, true);
    const auto flush = PrintedPages();
    print.SetTopMargin(1.5);
    print.SetBotMargin(1.0);
    const auto inset = PrintedPages();
    ASSERT_EQ(flush.size(), inset.size());
    ASSERT_GE(flush[0].titleTop, 0);
    TTransObj mapping(nullptr);
    const int top = mapping.HeightToDevice(1.5), bottom = mapping.HeightToDevice(1.0);
    EXPECT_NEAR(inset[0].titleTop - flush[0].titleTop, top, 1)
        << "1.5 cm below the printable area's top";
    EXPECT_NEAR(flush[0].footerTop - inset[0].footerTop, bottom, 1) << "1 cm higher";
    EXPECT_NEAR(flush.back().footerTop - inset.back().footerTop, bottom, 1) << "the last page";
    EXPECT_EQ(print.TopMargin(), 1.5) << "kept after the print";
}

}  // namespace
}  // namespace lyro
