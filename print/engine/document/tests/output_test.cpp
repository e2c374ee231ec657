// Output of a finished document: which pages are printed in which order with page range,
// copies and collation, the page breaks of the job, and the one- and two-page preview.
#include <cstdio>
#include <fstream>

#include "print/engine/elements/positioned.h"
#include "print/engine/recordingcanvas.h"
#include "print/engine/testing/docfixture.h"
#include "print/engine/testing/twopagedoc.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

using testing::DocTest;

class OutputTest : public DocTest {
  protected:
    // A document of n pages whose bodies say "Side 1" ... "Side n".
    void BuildPages(int n, TTransObj* mapping = nullptr) {
        doc = std::make_unique<testing::ScriptedDocument>();
        doc->StartDocument(mapping ? mapping : trans.get());
        for (int p = 1; p <= n; ++p) {
            Line("Side " + std::to_string(p));
            if (p < n) doc->EndPage();
        }
        doc->FinishDocument();
        ASSERT_EQ(doc->PageCount(), n);
    }
    // The printed sheets, each as the index of the page whose text it shows (-1: none).
    std::vector<int> Sheets() const {
        std::vector<int> sheets;
        for (const auto& call : backend->Canvas().Calls()) {
            if (call.op == "STARTPAGE") sheets.push_back(-1);
            if (call.op == "TEXTOUT" && call.text.rfind("Side ", 0) == 0 && !sheets.empty())
                sheets.back() = std::stoi(call.text.substr(5)) - 1;
        }
        return sheets;
    }
    int Count(const std::string& op) const {
        return static_cast<int>(backend->Canvas().CallsOf(op).size());
    }
};

TEST_F(OutputTest, RangeCopiesAndCollationChooseTheSheets) {
    struct Case {
        const char* what;
        int pages;
        std::uint8_t range;
        int from, to, copies;
        bool collate;
        std::vector<int> sheets;
    };
    const Case cases[] = {
        {"all pages", 5, 0, 1, 3, 1, false, {0, 1, 2, 3, 4}},
        {"page numbers 1 to 3", 5, 2, 1, 3, 1, false, {1, 2, 3}},
        {"a first page beyond the end starts at 0", 5, 2, 7, 3, 1, false, {0, 1, 2, 3}},
        {"a last page beyond the end ends at the last", 5, 2, 1, 9, 1, false, {1, 2, 3, 4}},
        {"a last page before the first is ignored", 5, 2, 3, 1, 1, false, {3, 4}},
        {"collated copies", 3, 0, 0, 0, 2, true, {0, 1, 2, 0, 1, 2}},
        {"uncollated copies", 3, 0, 0, 0, 2, false, {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& k : cases) {
        BuildPages(k.pages);
        doc->PrintRange = k.range;
        doc->FromPage = k.from;
        doc->ToPage = k.to;
        doc->Copies = k.copies;
        doc->Collate = k.collate;
        backend->Canvas().ClearLog();
        Printer().JobTitle = "Udskrift";
        doc->OutputPages(true);
        EXPECT_EQ(Sheets(), k.sheets) << k.what;
        // One job; a new page between every two sheets and none after the last.
        EXPECT_EQ(Count("STARTDOC"), 1) << k.what;
        EXPECT_EQ(Count("ENDDOC"), 1) << k.what;
        EXPECT_EQ(Count("STARTPAGE") - 1, static_cast<int>(k.sheets.size()) - 1) << k.what;
        EXPECT_EQ(Count("ENDPAGE"), static_cast<int>(k.sheets.size())) << k.what;
        EXPECT_FALSE(Printer().IsPrinting()) << k.what;
    }
}

TEST_F(OutputTest, ADocumentWithoutPagesPrintsNothing) {
    BuildPages(2);
    doc->DiscardDocument();
    ASSERT_EQ(doc->PageCount(), 0);
    backend->Canvas().ClearLog();
    doc->OutputPages(true);
    EXPECT_TRUE(backend->Canvas().Log().empty()) << "no job, no page, nothing drawn";
    EXPECT_FALSE(Printer().IsPrinting());
}

TEST_F(OutputTest, OwnJobPrintsOnThePrinterAndGivesTheMappingBackToThePreview) {
    RecordingCanvas screen;
    TTransObj preview(&screen);
    BuildPages(2, &preview);
    ASSERT_FALSE(preview.IsPrinter());
    screen.ClearLog();
    backend->Canvas().ClearLog();
    doc->OutputPages(true);
    EXPECT_EQ(Sheets(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(screen.CallsOf("TEXTOUT").empty()) << "nothing drawn on the preview";
    EXPECT_FALSE(preview.IsPrinter()) << "the preview target again";
    // Printed in printer pixels: 12 pt is 100 pixels high on the 600 dpi device.
    const auto texts = backend->Canvas().CallsOf("TEXTOUT");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().font.height, -100);
}

TEST_F(OutputTest, InTheCallersJobOnlyPagesAreAdded) {
    BuildPages(3);
    Printer().BeginDocument();
    backend->Canvas().ClearLog();
    doc->OutputPages(false);
    EXPECT_EQ(Sheets().size(), 2u) << "the first sheet is the job's own page";
    EXPECT_EQ(Count("STARTDOC"), 0);
    EXPECT_EQ(Count("ENDDOC"), 0);
    EXPECT_EQ(Count("STARTPAGE"), 2);
    EXPECT_TRUE(Printer().IsPrinting()) << "the caller ends its job";
    Printer().EndDoc();
}

TEST_F(OutputTest, AFailureMidJobAbortsTheOwnJob) {
    // Page 2 holds a picture file that exists but is no picture: drawing it raises.
    const testing::TempDir dir;
    const std::string bad = dir / "bad.png";
    std::ofstream(bad) << "no picture";
    RecordingCanvas screen;
    TTransObj preview(&screen);
    BuildPages(3, &preview);
    auto pic = std::make_unique<TPicObj>(bad);
    pic->OXLen = pic->OYLen = 1;
    doc->Pages[1]->Body->Page->GetLine(0)->AddCode(std::move(pic));
    backend->Canvas().ClearLog();
    EXPECT_THROW(doc->OutputPages(true), EInvalidGraphic);
    EXPECT_EQ(Count("ABORTDOC"), 1);
    EXPECT_EQ(Count("ENDDOC"), 0) << "nothing is printed";
    EXPECT_FALSE(Printer().IsPrinting());
    EXPECT_FALSE(preview.IsPrinter()) << "the preview target again";
    std::remove(bad.c_str());
}

TEST_F(OutputTest, TwoPagePreviewDrawsThePageAndTheNextOne) {
    RecordingCanvas screen;
    TTransObj preview(&screen);
    preview.SetTwoPages(true);
    BuildPages(3, &preview);
    const TPageSlot left = preview.PageSlots[0], right = preview.PageSlots[1];
    // Where a page's text lands: the slot whose horizontal span holds it.
    const auto slotsOfTexts = [&] {
        std::vector<std::string> out;
        for (const auto& c : screen.CallsOf("TEXTOUT")) {
            const int x = c.args[0];
            const std::string slot = x >= left.Left && x < left.Left + left.Width      ? "L"
                                     : x >= right.Left && x < right.Left + right.Width ? "R"
                                                                                       : "?";
            out.push_back(slot + ":" + c.text);
        }
        return out;
    };
    const auto clears = [&] {
        std::vector<int> out;
        for (const auto& c : screen.CallsOf("FILLRECT")) out.push_back(c.args[0]);
        return out;
    };

    screen.ClearLog();
    doc->DrawPage(1);
    EXPECT_EQ(slotsOfTexts(), (std::vector<std::string>{"L:Side 2", "R:Side 3"}));

    screen.ClearLog();
    doc->DrawPage(2);
    EXPECT_EQ(slotsOfTexts(), (std::vector<std::string>{"L:Side 3"}))
        << "the right slot stays empty";
    EXPECT_EQ(clears(), (std::vector<int>{right.Left, left.Left})) << "both slots cleared";

    screen.ClearLog();
    doc->DrawPage(3);
    EXPECT_TRUE(screen.Log().empty()) << "no page 4: nothing is drawn";

    // One-page mode: slot 0 cleared, the page drawn; an index beyond the pages only clears.
    preview.SetTwoPages(false);
    screen.ClearLog();
    doc->DrawPage(0);
    ASSERT_EQ(screen.CallsOf("TEXTOUT").size(), 1u);
    EXPECT_EQ(screen.CallsOf("TEXTOUT")[0].text, "Side 1");
    screen.ClearLog();
    doc->DrawPage(5);
    EXPECT_EQ(screen.CallsOf("FILLRECT").size(), 1u);
    EXPECT_TRUE(screen.CallsOf("TEXTOUT").empty());
}

// A print job may free each page once it is printed for the last time: the sheets come out
// exactly as when every page is kept (each page's body starts with the table in force at the
// end of the pages before it), and afterwards only the pages never printed remain.
TEST_F(DocTest, PagesFreedAsTheyArePrintedPrintTheSameSheets) {
    struct Case {
        const char* what;
        std::uint8_t range;
        int from, to, copies;
        bool collate;
    };
    const Case cases[] = {
        {"once", 0, 0, 0, 1, false},
        {"collated copies", 0, 0, 0, 2, true},
        {"uncollated copies", 0, 0, 0, 2, false},
        {"the second page only", 2, 1, 1, 1, false},
    };
    for (const Case& k : cases) {
        std::vector<std::string> logs[2];
        for (int release = 0; release < 2; ++release) {
            ResetTableDrawJob();
            testing::TwoPageDocument document;
            document.Build(trans.get());
            ASSERT_EQ(document.PageCount(), 2);
            document.PrintRange = k.range;
            document.FromPage = k.from;
            document.ToPage = k.to;
            document.Copies = k.copies;
            document.Collate = k.collate;
            document.ReleaseOutputPages = release == 1;
            backend->Canvas().ClearLog();
            document.OutputPages(true);
            logs[release] = backend->Canvas().Log();
            if (release == 1) {
                EXPECT_EQ(document.Pages[0] == nullptr, k.range == 0) << k.what;
                EXPECT_EQ(document.Pages[1], nullptr) << k.what;
            }
        }
        EXPECT_GT(logs[0].size(), 10u) << k.what;
        EXPECT_EQ(logs[1], logs[0]) << k.what;
    }
}

}  // namespace
}  // namespace lyro
