// The notes, total overview, accounting note and fixed-asset register as a person reads them:
// printed to PDF-fil and read back with pdftotext page by page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/enums.h"
#include "print/qt/testing/pdftext.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "reports/ui/tests/report_pdf.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

// The text from its first character that is no blank or line end.
std::string FromFirstWord(const std::string& text) {
    const std::size_t at = text.find_first_not_of(" \n\r\f");
    return at == std::string::npos ? std::string() : text.substr(at);
}

class TotalsPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        switches.Font.Name = "Arial";
        switches.Font.SetSize(9);
        f.Kunde->GetPerson1().Navn = "Jens Hansen";
        f.Kunde->SlutDato = EncodeOleDate(2009, 12, 31);
    }

    // The kind run for person 1 (the notes under the principle given).
    QString Print(int kind, std::uint8_t principle = 0) { return PrintTo(folder, kind, principle); }
    QString PrintTo(const testing::OutputFolder& to, int kind, std::uint8_t principle = 0) {
        ScopedPort<CalcService> calc(&f.Calc);
        ScopedPort<UserInteraction> ui(&f.Ui);
        return testing::PrintReportToPdf(
            to, *f.Kunde, {.Kind = kind, .Principle = principle, .Switches = switches});
    }

    // One folder per printed report.
    testing::OutputFolder folder, second, third;
    test::ReportCustomer f;
    TReportSwitches switches;  // what the runs are given
};

TEST_F(TotalsPdf, TheRegisterStartsItsSecondTableOnPageTwo) {
    for (const char* isin : {"DK0010244508", "DK0060036564", "DK0009922320", "DK0009765432"}) {
        TDekRegnskabNoteROOutput n{};
        n.AnsPrimo = 1000;
        n.AnsUltimo = 1250.5;
        n.VaerdiOver3Aar = 800;
        n.OpsPrimo = 12;
        n.NedsUltimo = 7;
        n.VaerdiUltimo = 1243.5;
        f.Calc.NoteRegnskab[isin] = n;
    }
    const QString file = Print(15);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(testing::PdfIsLandscape(file));
    ASSERT_EQ(testing::PdfPageCount(file), 2);
    const std::vector<std::string> pages = testing::PdfPageTexts(file, true);
    ASSERT_EQ(pages.size(), 2u);
    const std::string& page1 = pages[0];
    const std::string& page2 = pages[1];
    EXPECT_EQ(FromFirstWord(page1).rfind("Rudizevorarori for finansielle anlægsaktiver (", 0), 0u)
        << page1;
    EXPECT_EQ(testing::Occurrences(page1, "I alt"), 1u) << "table 1's sum row";
    EXPECT_EQ(testing::Occurrences(page1, "Anskf."), 4u);
    EXPECT_EQ(testing::Occurrences(page1, "Opskr."), 0u);
    EXPECT_NE(page1.find("4.000"), std::string::npos) << "the four acquisition sums";
    EXPECT_EQ(FromFirstWord(page2).rfind("Anlægs-", 0), 0u) << "table 2's head opens page 2\n"
                                                            << page2;
    EXPECT_LT(page2.find("Opskr."), page2.find("DK0"));
    EXPECT_EQ(testing::Occurrences(page2, "I alt"), 1u);
    EXPECT_EQ(testing::Occurrences(page2, "DK0"), 4u);
    EXPECT_NE(page2.find("4.976"), std::string::npos)
        << "the accounting values' sum, each 1243.5 rounded to 1244";
}

TEST_F(TotalsPdf, NoBlockOfTheTotalOverviewIsSplitAcrossPages) {
    // The fixture's shares are left out (all nominal figures 0); thirty shares with figures.
    for (int i = 0; i < 30; ++i) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK30%08d", i);
        f.AddShareOfPerson(0, isin, "Papir nummer " + std::to_string(i), 0);
        TDekTotalOvsOutput r{};
        r.NominelPrimo = 100 + i;
        r.NominelUltimo = 100 + i;
        r.KursPrimo = r.KursUltimo = 12345.5 * (i + 1);
        r.AnskGnsPrimo = r.AnskGnsUltimo = 1000.25 * (i + 1);
        r.AnskGnsGns = 101.5;
        r.AnskLifoPrimo = r.AnskLifoUltimo = 999.75 * (i + 1);
        f.Calc.TotalOvs[isin] = r;
    }
    const QString file = Print(6);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(testing::PdfIsLandscape(file));
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 3) << "thirty blocks of five rows";
    const std::vector<std::string> texts = testing::PdfPageTexts(file, true);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));
    std::size_t names = 0;
    int sumPage = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string& text = texts[p - 1];
        const std::size_t blocks = testing::Occurrences(text, "Papir nummer");
        names += blocks;
        // Each block whole: its name with its four rows on the same page.
        EXPECT_EQ(testing::Occurrences(text, "Nominel"), blocks);
        EXPECT_EQ(testing::Occurrences(text, "Kursværdi"), blocks);
        EXPECT_EQ(testing::Occurrences(text, "Anskaffelsessum, Gns."), blocks);
        EXPECT_EQ(testing::Occurrences(text, "Anskaffelsessum, Fifo"), blocks);
        EXPECT_EQ(testing::Occurrences(text, "Urealiseret"), 2u) << "the head on every page";
        const bool first = text.find("I alt nominel") != std::string::npos;
        const bool last = text.find("I alt ansk.sum, Fifo") != std::string::npos;
        EXPECT_EQ(first, last) << "the sum block whole";
        if (first) sumPage = p;
    }
    EXPECT_EQ(names, 30u);
    EXPECT_EQ(sumPage, pages);
}

// The words of the page's line that holds `word` (the same top within a point), left to right.
std::vector<testing::PdfWord> LineOf(const std::vector<testing::PdfWord>& page,
                                     const std::string& word) {
    const auto at = std::find_if(page.begin(), page.end(),
                                 [&](const testing::PdfWord& w) { return w.text == word; });
    if (at == page.end()) return {};
    std::vector<testing::PdfWord> line;
    for (const testing::PdfWord& w : page)
        if (std::abs(w.yMin - at->yMin) < 1.0) line.push_back(w);
    std::sort(line.begin(), line.end(),
              [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    return line;
}

// A 12-character ISIN code in its 2.5 cm column at the default report font prints whole and
// ends clear of the column rule: between the code and the next column's text lie at least
// the two cell margins of 0.1 cm.
TEST_F(TotalsPdf, AnIsinCodePrintsWholeInsideItsColumn) {
    switches.Font.Name = "MS Sans Serif";
    switches.Font.SetSize(10);
    const double margins = 2 * 0.1 * 72 / 2.54;
    for (const char* isin : {"DK0000000060", "DK0099999999"}) {
        f.AddShareOfPerson(0, isin, "Bredt navn", 0);
        f.Calc.Oversigter[isin] = {};
    }
    const QString file = Print(12, rpKursvardi);
    ASSERT_FALSE(file.isEmpty());
    const auto words = testing::PdfWords(file);
    ASSERT_FALSE(words.empty());
    for (const char* isin : {"DK0000000060", "DK0099999999"}) {
        SCOPED_TRACE(isin);
        const auto line = LineOf(words[0], isin);
        ASSERT_GE(line.size(), 2u) << "the code whole, and its name";
        ASSERT_EQ(line[0].text, isin);
        EXPECT_GE(line[1].xMin - line[0].xMax, margins - 0.5)
            << "code ends at " << line[0].xMax << ", the name starts at " << line[1].xMin;
    }
}

// The bold sums of the total overview: a seven-digit negative sum with two decimals prints as
// its figure in the 2.1 cm column, not as the asterisks of an overflow.
TEST_F(TotalsPdf, ASevenDigitNegativeBoldSumFitsItsColumn) {
    switches.Font.Name = "MS Sans Serif";
    switches.Font.SetSize(10);
    switches.Decimals = 2;
    f.AddShareOfPerson(0, "DK3000000001", "Stor beholdning", 0);
    TDekTotalOvsOutput r{};
    r.NominelPrimo = r.NominelUltimo = 100;
    r.KursPrimo = -1836530;
    r.KursUltimo = -183653;
    f.Calc.TotalOvs["DK3000000001"] = r;
    const QString file = Print(6);
    ASSERT_FALSE(file.isEmpty());
    const std::string text = testing::PdfText(file, true);
    EXPECT_EQ(testing::Occurrences(text, "-1.836.530,00"), 2u)
        << "the paper's row and the bold sum\n"
        << text;
    EXPECT_EQ(testing::Occurrences(text, "-183.653,00"), 2u);
    EXPECT_EQ(text.find("***"), std::string::npos) << text;
}

TEST_F(TotalsPdf, NotesAndTheAccountingNoteInPortrait) {
    f.Kunde->GetPerson1().Navn =
        "Jens Christian Hansen-Møllerskov Kristoffersen Bjerregaard Vestergaard";
    TDekOvsKursOvsNomNoteOutput& o = f.Calc.Oversigter["DK0009922320"];
    o.NotePrimo = 98000;
    o.NoteAfgang = -19500;
    o.NoteKursReg = 700.5;
    o.NoteUltimo = 79200.5;
    const QString bonds = Print(27, rpAnskafSumGns);
    ASSERT_FALSE(bonds.isEmpty());
    EXPECT_FALSE(testing::PdfIsLandscape(bonds));
    const std::string text = testing::PdfText(bonds, true);
    // The long title wraps inside its cell: its end stands on a line of its own.
    const std::size_t start = text.find("Noter for obligationer for indkomståret 2009");
    const std::size_t end = text.find("gennemsnitsmetoden");
    ASSERT_NE(start, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    EXPECT_NE(text.substr(start, end - start).find('\n'), std::string::npos) << text;
    EXPECT_NE(text.find("98.000"), std::string::npos);
    EXPECT_LT(end, text.find("ISIN-kode"));

    // The share notes under the average method: six columns, the sum row one box.
    f.Calc.Oversigter["DK0010244508"].NotePrimo = 1500;
    f.Calc.Oversigter["DK0010244508"].NoteKursReg = 99.75;
    f.Calc.Oversigter["DK0010244508"].NoteUltimo = 1900.25;
    const QString shares = PrintTo(second, 12, rpAnskafSumGns);
    ASSERT_FALSE(shares.isEmpty());
    const std::string shareText = testing::PdfText(shares, true);
    EXPECT_NE(shareText.find("Oversigten er baseret på: Anskaffelsessum efter gennemsnitsmetoden"),
              std::string::npos);
    EXPECT_EQ(shareText.find("Regulering"), std::string::npos);
    EXPECT_EQ(shareText.find("100"), std::string::npos) << "the adjustment nowhere";
    EXPECT_EQ(testing::Occurrences(shareText, "1.900"), 2u) << "the row and the sum";

    f.Kunde->GetPerson1().Navn = "Jens Hansen";
    f.Calc.NoteRegnskab["DK0010244508"].AnsPrimo = 1234567.891;
    switches.Decimals = 2;
    const QString note = PrintTo(third, 8);
    ASSERT_FALSE(note.isEmpty());
    EXPECT_FALSE(testing::PdfIsLandscape(note));
    const std::string noteText = testing::PdfText(note, true);
    EXPECT_NE(noteText.find("Regnskabsnote for finansielle anlægsaktiver (aktier) for Jens Hansen "
                            "pr. 31.12.2009"),
              std::string::npos);
    EXPECT_NE(noteText.find("1.234.567,89"), std::string::npos);
    EXPECT_EQ(testing::Occurrences(noteText, "0,00"), 15u) << "every other amount shown as 0,00";
}

}  // namespace
}  // namespace lyro
