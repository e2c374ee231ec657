// A report built only through the section layer and printed to PDF-fil: a form header, a
// head row repeated on every page, 120 body rows in 12 protected blocks, a sum row and a
// footer cell with the page number; read back with pdftotext page by page.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <regex>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/qtapp.h"

namespace lyro {
namespace {

std::string PdfPageText(const QString& file, int page) {
    QProcess p;
    p.start("pdftotext",
            {"-layout", "-f", QString::number(page), "-l", QString::number(page), file, "-"});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

int PdfPages(const QString& file) {
    QProcess p;
    p.start("pdfinfo", {file});
    p.waitForFinished(60000);
    std::smatch m;
    const std::string info = p.readAllStandardOutput().toStdString();
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

TEST(ReportPdf, HeadRowOnEveryPageRowsOnceAndPageNumbers) {
    testing::EnsureQtApp();
    QTemporaryDir folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    InstallPrinterBackend(backend);

    TProgPrint print;
    TTablePrint table;
    print.SetTable(&table);
    print.SetLeftMargin(1.5);
    print.SetRightMargin(1.0);
    THiPrintNT hp;
    hp.ProgPrint = &print;
    print.OnCreatePrint = [&](TProgPrint&) { hp.PrintBody(); };
    print.OnGetHeader = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormHeader() : hp.PrintPageHeader();
    };
    print.OnGetFooter = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormFooter() : hp.PrintPageFooter();
    };
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, std::uint16_t page, std::uint16_t total,
                              std::string& s) {
        if (s == "SIDE") s = std::to_string(page) + " / " + std::to_string(total);
    };

    TFontData arial;
    arial.Name = "Arial";
    arial.SetSize(10);
    TFontData bold = arial;
    bold.Style = TFontData::fsBold;
    TFontData title = bold;
    title.SetSize(16);
    hp.DefineSection("Titel", 1, 0, {18.0}, {0}, {title}, {false}, {0}, {0}, {0}, {0});
    hp.DefineSection("Hoved", 3, 0, {8.0, 4.0, 6.0}, {0, 2, 2}, {bold}, {false}, {1}, {2}, {0},
                     {0});
    hp.DefineSection("Linie", 3, 0, {8.0, 4.0, 6.0}, {0, 2, 2}, {arial}, {false}, {0}, {0}, {0},
                     {0});
    hp.DefineSection("Fod", 1, 0, {18.0}, {1}, {arial}, {false}, {0}, {0}, {0}, {0});
    hp.AddSection(4, "Titel", {"Beholdningsoversigt 2009"});
    hp.AddBlankSection(4, 0.3);
    // A head row as the reports add it: part of the head repeated on the following pages, and
    // the same row in the body of the first.
    hp.AddSection(2, "Hoved", {"Papirnavn", "Antal", "Kursværdi"});
    hp.AddSection(1, "Hoved", {"Papirnavn", "Antal", "Kursværdi"});
    for (int b = 0; b < 12; ++b) {
        hp.StartBlockProtect();
        for (int i = 1; i <= 10; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Række %03d", b * 10 + i);
            hp.AddSection(1, "Linie",
                          {name, std::to_string(10 * i), std::to_string(1000 + b) + ",00"});
        }
        hp.StopBlockProtect();
    }
    hp.AddSection(1, "Hoved", {"I alt", "", "123.456,00"});
    for (std::uint8_t t : {3, 5}) hp.AddSection(t, "Fod", {"Side #CSIDE#c"});

    print.Print();
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = QDir(folder.path()).filePath(files[0]);
    const int pages = PdfPages(file);
    ASSERT_GE(pages, 3) << "120 rows do not fit on two pages";

    std::map<std::string, int> seen;
    const std::regex rowPattern("Række (\\d{3})");
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PdfPageText(file, p);
        const std::size_t head = text.find("Papirnavn");
        const std::size_t firstRow = text.find("Række ");
        ASSERT_NE(head, std::string::npos) << "page " << p;
        if (firstRow != std::string::npos)
            EXPECT_LT(head, firstRow) << "the head row tops page " << p;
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

    InstallPrinterBackend(nullptr);
    ResetPrintEngineForTesting();
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

TEST(ReportPdf, AHandlerRaisingInPrintLeavesNoFileAndTheNextPrintWorks) {
    testing::EnsureQtApp();
    QTemporaryDir folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    InstallPrinterBackend(backend);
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
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_NE(PdfPageText(QDir(folder.path()).filePath(files[0]), 1).find("Udskrift"),
              std::string::npos);
    InstallPrinterBackend(nullptr);
    ResetPrintEngineForTesting();
}

}  // namespace
}  // namespace lyro
