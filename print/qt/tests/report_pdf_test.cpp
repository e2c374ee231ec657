// A report built only through the section layer and printed to PDF-fil: a form header, a
// head row repeated on every page, 120 body rows in 12 protected blocks, a sum row and a
// footer cell with the page number; read back with pdftotext page by page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <regex>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/engine/testing/sectionjob.h"
#include "print/qt/qtcanvas.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/pdfcanvaspage.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

using testing::PdfPageText;
using testing::PdfStreams;
using testing::PdfWord;
using testing::PdfWords;
using testing::SectionJob;

// A cell of the width, justification and font with no automatic width and no rules.
TSectionCell Plain(double width, std::uint8_t just, const TFontData& font) {
    return {.Width = width,
            .CellJust = just,
            .AutoWidth = false,
            .Font = font,
            .TopLine = 0,
            .BotLine = 0,
            .LeftLine = 0,
            .RightLine = 0};
}

TEST(ReportPdf, HeadRowOnEveryPageRowsOnceAndPageNumbers) {
    testing::OutputFolder folder;
    testing::PdfFilPrinter printer(folder.path());

    SectionJob job;
    TProgPrint& print = job.print;
    THiPrintNT& hp = job.hp;
    print.SetLeftMargin(1.5);
    print.SetRightMargin(1.0);

    TFontData arial;
    arial.Name = "Arial";
    arial.SetSize(10);
    TFontData bold = arial;
    bold.Style = TFontData::fsBold;
    TFontData title = bold;
    title.SetSize(16);
    hp.DefineSection(TSectionLayout("Titel", 0).Cell(Plain(18.0, 0, title)));
    // The paper's name, then two amounts; the head ruled above (1) and below (2).
    const auto table = [](const std::string& name, const TFontData& f, std::int32_t top,
                          std::int32_t bottom) {
        TSectionCell paper = Plain(8.0, 0, f);
        paper.TopLine = top;
        paper.BotLine = bottom;
        TSectionCell amount = paper;
        amount.CellJust = 2;
        return TSectionLayout(name, 0).Cell(paper).CellsOfWidths({4.0, 6.0}, amount);
    };
    hp.DefineSection(table("Hoved", bold, 1, 2));
    hp.DefineSection(table("Linie", arial, 0, 0));
    hp.DefineSection(TSectionLayout("Fod", 0).Cell(Plain(18.0, 1, arial)));
    hp.AddSection(SectType::FormHeader, "Titel", {"Beholdningsoversigt 2009"});
    hp.AddBlankSection(SectType::FormHeader, 0.3);
    // A head row as the reports add it: part of the head repeated on the following pages, and
    // the same row in the body of the first.
    hp.AddSection(SectType::BodyHeadRow, "Hoved", {"Papirnavn", "Antal", "Kursværdi"});
    hp.AddSection(SectType::Body, "Hoved", {"Papirnavn", "Antal", "Kursværdi"});
    for (int b = 0; b < 12; ++b) {
        hp.StartBlockProtect();
        for (int i = 1; i <= 10; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Række %03d", b * 10 + i);
            hp.AddSection(SectType::Body, "Linie",
                          {name, std::to_string(10 * i), std::to_string(1000 + b) + ",00"});
        }
        hp.StopBlockProtect();
    }
    hp.AddSection(SectType::Body, "Hoved", {"I alt", "", "123.456,00"});
    for (SectType t : {SectType::PageFooter, SectType::FormFooter})
        hp.AddSection(t, "Fod", {"Side #CSIDE#c"});

    print.Print();
    const QStringList files = printer.Files();
    ASSERT_EQ(files.size(), 1);
    const QString file = printer.FilePath(files[0]);
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 3) << "120 rows do not fit on two pages";
    const std::vector<std::string> texts = testing::PdfPageTexts(file, true);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));

    std::map<std::string, int> seen;
    const std::regex rowPattern("Række (\\d{3})");
    for (int p = 1; p <= pages; ++p) {
        const std::string& text = texts[p - 1];
        const std::size_t head = text.find("Papirnavn");
        const std::size_t firstRow = text.find("Række ");
        ASSERT_NE(head, std::string::npos) << "page " << p;
        if (firstRow != std::string::npos) {
            EXPECT_LT(head, firstRow) << "the head row tops page " << p;
        }
        EXPECT_EQ(text.find("Papirnavn", head + 1), std::string::npos) << "once on page " << p;
        EXPECT_NE(text.find("Side " + std::to_string(p) + " / " + std::to_string(pages)),
                  std::string::npos)
            << "page " << p;
        EXPECT_EQ(text.find("Beholdningsoversigt") != std::string::npos, p == 1);
        // A block of ten rows is never split: the rows on a page are whole blocks.
        int rowsHere = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), rowPattern);
             it != std::sregex_iterator(); ++it) {
            ++seen[(*it)[1]];
            ++rowsHere;
        }
        EXPECT_EQ(rowsHere % 10, 0) << "page " << p;
        EXPECT_EQ(text.find("I alt") != std::string::npos, p == pages);
    }
    ASSERT_EQ(seen.size(), 120u);
    for (const auto& [row, count] : seen) EXPECT_EQ(count, 1) << "row " << row;

    printer.Finish();
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

TEST(ReportPdf, AHandlerRaisingInPrintLeavesNoFileAndTheNextPrintWorks) {
    testing::OutputFolder folder;
    testing::PdfFilPrinter printer(folder.path());
    TProgPrint print;
    bool fail = true;
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.AddText("Udskrift");
        p.EndLine();
        if (fail) throw Exception("fejl");
    };
    EXPECT_THROW(print.Print(), Exception);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no file, no temp file";
    fail = false;
    print.Print();
    const QStringList files = printer.Files();
    ASSERT_EQ(files.size(), 1);
    EXPECT_NE(PdfPageText(printer.FilePath(files[0]), 1, true).find("Udskrift"), std::string::npos);
    printer.Finish();
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

constexpr double kPointsPerCm = 72 / 2.54;
constexpr double kPdfBorderPt = 5 / 10.0 * kPointsPerCm;  // the PDF file's printable border

// The report of a statement: amounts too wide for their cells, a footer with a top rule on
// every page under a form header, and a top margin.
TEST(ReportPdf, AmountsFootersAndMarginsAsAReaderSeesThem) {
    testing::OutputFolder folder;
    testing::PdfFilPrinter printer(folder.path());

    SectionJob job;
    TProgPrint& print = job.print;
    THiPrintNT& hp = job.hp;
    print.SetLeftMargin(1.5);
    print.SetRightMargin(1.0);
    print.SetTopMargin(1.5);
    TFontData arial;
    arial.Name = "Arial";
    arial.SetSize(9);
    TFontData small = arial;
    small.SetSize(8);
    TFontData title = arial;
    title.Style = TFontData::fsBold;
    title.SetSize(16);
    hp.DefineSection(TSectionLayout("Titel", 0).Cell(Plain(18.0, 0, title)));
    hp.DefineSection(
        TSectionLayout("Linie", 0).Cell(Plain(8.0, 0, arial)).Cell(Plain(3.0, 2, arial)));
    // The footer with a rule above.
    TSectionCell footText = Plain(8.0, 0, small), footAmount = Plain(6.0, 2, small);
    footText.TopLine = footAmount.TopLine = 1;
    hp.DefineSection(TSectionLayout("Fod", 0).Cell(footText).Cell(footAmount));
    hp.AddSection(SectType::FormHeader, "Titel", {"Avanceopgørelse 2009"});
    // The amounts of the column: some fit, some are too wide for its 3 cm at 9 pt.
    const std::vector<std::string> amounts = {"1.234,00",
                                              "12.345.678,00",
                                              "-12.345.678,00",
                                              "999.999.999.999,00",
                                              "-999.999.999,00",
                                              "9.999.999.999.999,00",
                                              "99.999.999.999.999,00",
                                              "123456789012345678901234,00"};
    for (int i = 0; i < 130; ++i)
        hp.AddSection(SectType::Body, "Linie",
                      {"Post " + std::to_string(i + 1), amounts[i % amounts.size()]});
    hp.AddSection(SectType::PageFooter, "Fod", {"Udskrevet", "Side #CSIDE#c"});
    hp.AddSection(SectType::FormFooter, "Fod", {"Udskrevet", "Side #CSIDE#c"});
    print.Print();
    const QStringList files = printer.Files();
    ASSERT_EQ(files.size(), 1);
    const QString file = printer.FilePath(files[0]);
    const auto pages = PdfWords(file);
    ASSERT_GE(pages.size(), 3u);

    // The amount column: from 1.5 + 8 cm to 1.5 + 11 cm right of the printable area's edge.
    const double cellLeft = kPdfBorderPt + 9.5 * kPointsPerCm;
    const double cellRight = kPdfBorderPt + 12.5 * kPointsPerCm;
    std::map<std::string, int> shown;
    int asterisks = 0;
    double footerBaseline = -1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const PdfWord& w : pages[p]) {
            if (w.xMin < cellLeft - 1 || w.xMax > cellRight + 30 || w.text == "Side") continue;
            if (w.text.find_first_not_of('*') == std::string::npos) {
                ++asterisks;
                EXPECT_LE(w.xMax, cellRight + 0.5) << "asterisks inside the cell";
            } else if (std::find(amounts.begin(), amounts.end(), w.text) != amounts.end()) {
                ++shown[w.text];
                EXPECT_LE(w.xMax, cellRight + 0.5) << w.text << " whole inside its cell";
            } else if (w.text.find('/') == std::string::npos && w.yMin < 780) {
                ADD_FAILURE() << "page " << p + 1 << ": \"" << w.text << "\" is no whole amount";
            }
        }
        // The footer stands at the same place on every page.
        const auto side = std::find_if(pages[p].begin(), pages[p].end(),
                                       [](const PdfWord& w) { return w.text == "Side"; });
        ASSERT_NE(side, pages[p].end()) << "page " << p + 1;
        if (p == 0) footerBaseline = side->yMax;
        EXPECT_NEAR(side->yMax, footerBaseline, 0.01) << "the footer of page " << p + 1;
    }
    EXPECT_GT(shown["1.234,00"], 0);
    EXPECT_GT(shown["-12.345.678,00"], 0);
    EXPECT_GT(shown["999.999.999.999,00"], 0) << "just fits";
    EXPECT_EQ(shown.count("9.999.999.999.999,00"), 0u) << "a character too wide";
    EXPECT_EQ(shown.count("99.999.999.999.999,00"), 0u) << "far too wide";
    EXPECT_EQ(shown.count("123456789012345678901234,00"), 0u);
    EXPECT_GT(asterisks, 0);

    // The title 1.5 cm below the printable area's top: its row's top edge, less the text's
    // distance from it (the row's upper tenth of a line).
    const auto head = std::find_if(pages[0].begin(), pages[0].end(),
                                   [](const PdfWord& w) { return w.text == "Avanceopgørelse"; });
    ASSERT_NE(head, pages[0].end());
    EXPECT_NEAR(head->yMin, kPdfBorderPt + 1.5 * kPointsPerCm, 3);

    // Rules are never of width 0 (as thin as the printer can draw).
    for (const std::string& s : PdfStreams(file))
        EXPECT_FALSE(std::regex_search(s, std::regex("(^|\\s)0 w\\b"))) << "a 0 w rule";

    // The footer's top rule on every page: a dark row of pixels (14 cm long) just above the
    // footer's text, on the pages drawn at 100 dpi without smoothing.
    QProcess render;
    render.start("pdftoppm", {"-r", "100", "-gray", "-aa", "no", "-aaVector", "no", "-png", file,
                              QDir(folder.path()).filePath("side")});
    render.waitForFinished(60000);
    const QStringList images =
        QDir(folder.path()).entryList({"side*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(static_cast<std::size_t>(images.size()), pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QImage image(QDir(folder.path()).filePath(images[static_cast<int>(p)]));
        const auto printed = std::find_if(pages[p].begin(), pages[p].end(),
                                          [](const PdfWord& w) { return w.text == "Udskrevet"; });
        ASSERT_NE(printed, pages[p].end());
        const int textTop = static_cast<int>(printed->yMin * 100 / 72);
        int longest = 0;
        for (int y = textTop - 12; y < textTop; ++y) {
            int dark = 0;
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
            longest = std::max(longest, dark);
        }
        EXPECT_GT(longest, 500) << "the footer rule on page " << p + 1;
    }
    printer.Finish();
}

// A one-pixel rule on a PDF page is one device pixel wide wherever it comes: first on the page,
// after texts, after other rules. The PDF writer keeps a stroke
// width of its own, taken from the pen only when the pen or the hints change: a canvas that
// leaves the painter's state as the last call left it must still have it taken (a rule drawn
// with the writer's first width is a tenth as wide).
TEST(ReportPdf, RulesKeepTheirWidthAmongTexts) {
    testing::EnsureQtApp();
    QTemporaryDir folder;
    const QString file = folder.filePath("rules.pdf");
    {
        testing::PdfCanvasPage page(file);
        QtCanvas& canvas = page.canvas;
        CanvasFont font;
        font.name = "Arial";
        font.height = -100;
        canvas.SetFont(font);
        for (int row = 0; row < 3; ++row) {
            const int y = 200 + row * 300;
            canvas.MoveTo(100, y);
            canvas.LineTo(2001, y);
            canvas.MoveTo(100, y + 20);
            canvas.LineTo(2001, y + 20);
            canvas.TextOut(100, y + 150, "Række " + std::to_string(row + 1));
        }
    }
    std::string content;
    for (const std::string& s : PdfStreams(file))
        if (s.find(" Tj") != std::string::npos) content += s;
    ASSERT_FALSE(content.empty());
    // A rule from x 100 along y is drawn as the outline of its pixel row: y - 0.5 to y + 0.5.
    for (const int y : {200, 220, 500, 520, 800, 820}) {
        SCOPED_TRACE(y);
        const std::regex edge("(^|\\s)100 " + std::to_string(y - 1) + "\\.50* m\\b");
        EXPECT_TRUE(std::regex_search(content, edge)) << content;
    }
}

}  // namespace
}  // namespace lyro
