// The reports as a person meets them: the share status report of 40 shares printed in
// landscape to PDF-fil and read back with pdftotext page by page, and the Excel export's save
// dialog answered with keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <map>

#include "domain/grensekontrol.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "reports/testing/report_fixture.h"
#include "reports/ui/savefiledialog.h"
#include "reports/ui/tests/report_pdf.h"
#include "store/util/clock.h"
#include "window/basedlg.h"
#include "window/testing/qttestmain.h"
#include "window/testing/windowchecks.h"

namespace lyro {
namespace {

TEST(ReportsPdf, ShareStatusOfFortySharesInLandscape) {
    testing::OutputFolder folder;
    const TReportSwitches switches = testing::ArialNine();

    testing::ReportCustomer f;
    for (int i = 0; i < 40; ++i) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK10%08d", i);
        f.AddShareOfPerson(0, isin, "Selskab nummer " + std::to_string(i), 0);
        f.Calc.Aktier[isin] = {100.0 + i, 12345.5 * i, 10000.0 + i};
    }
    ScopedPort<CalcService> calc(&f.Calc);
    ScopedPort<UserInteraction> ui(&f.Ui);

    const QString file = testing::PrintReportToPdf(
        folder, *f.Kunde, {.Kind = 2, .From = EncodeOleDate(2009, 12, 31), .Switches = switches});
    EXPECT_TRUE(testing::PdfIsLandscape(file));
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 2) << "42 rows in landscape need more than one page";
    const std::vector<std::string> texts = testing::PdfPageTexts(file, true);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string& text = texts[p - 1];
        all += text;
        const std::size_t head = text.find("ISIN-kode");
        ASSERT_NE(head, std::string::npos);
        const std::size_t firstRow = text.find("DK10");
        if (firstRow != std::string::npos) {
            EXPECT_LT(head, firstRow) << "the head row tops the page";
        }
        EXPECT_EQ(testing::Occurrences(text, "ISIN-kode"), 1u);
        EXPECT_EQ(text.find("Statusoversigt for aktier pr. 31.12.2009 for Anna Andersen") !=
                      std::string::npos,
                  p == 1);
        EXPECT_EQ(text.find("Gennemsnitsmetoden er anvendt") != std::string::npos, p == 1);
        EXPECT_EQ(text.find("LY:Duderuvavo 2009 - version: 1.20 (build: 17)") != std::string::npos,
                  p == 1)
            << "the footer on the first page only";
    }
    EXPECT_EQ(testing::Occurrences(all, "I alt"), 1u);
    EXPECT_EQ(testing::Occurrences(all, "DK10"), 40u) << "every share once";
    EXPECT_EQ(testing::Occurrences(all, "DK00"), 2u) << "and the fixture's two of the person";
    EXPECT_NE(all.find("Selskab nummer 39"), std::string::npos);
    // The sum of the market values: Alfa Bank's 1234567.891 and 12345.5 * i of the forty, each
    // rounded half to even before it is added (Beta Invest's 0.0004 is not).
    EXPECT_NE(all.find("10.864.058"), std::string::npos) << all;
}

TEST(ReportsPdf, ShareDetailOfThirtySharesInLandscape) {
    testing::OutputFolder folder;
    TReportSwitches switches = testing::ArialNine();
    switches.Decimals = 2;

    testing::ReportCustomer f;
    for (int i = 0; i < 30; ++i) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK20%08d", i);
        TAktie& a = f.AddShareOfPerson(0, isin, "Detalje nummer " + std::to_string(i), 0);
        auto sale = a.NewBevagelseAktie();
        sale->Dato = EncodeOleDate(2009, 3, 1 + i % 28);
        sale->Antal = sale->AntalStyk = -4;
        sale->NominelBelob = -400;
        sale->Kurs = 210.25;
        sale->Omkostninger = 29;
        sale->Bilagnr = std::to_string(100 + i);
        a.AddBevagelse(std::move(sale));
    }
    ScopedPort<CalcService> calc(&f.Calc);
    ScopedPort<UserInteraction> ui(&f.Ui);

    const QString file = testing::PrintReportToPdf(folder, *f.Kunde,
                                                   {.Kind = 7,
                                                    .From = EncodeOleDate(2008, 1, 1),
                                                    .To = EncodeOleDate(2009, 12, 31),
                                                    .Switches = switches});
    EXPECT_TRUE(testing::PdfIsLandscape(file));
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 2) << "62 movements in landscape need more than one page";
    const std::vector<std::string> texts = testing::PdfPageTexts(file, true);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string& text = texts[p - 1];
        all += text;
        EXPECT_EQ(testing::Occurrences(text, "ISIN-kode"), 1u) << "the head row on every page";
        // pdftotext gives the title's double blanks as one; the section test holds them exact.
        EXPECT_EQ(
            text.find("Detailoversigt for aktier for perioden 01.01.2008") != std::string::npos,
            p == 1);
    }
    EXPECT_EQ(testing::Occurrences(all, "DK20"), 30u) << "each share's code on its first row only";
    EXPECT_EQ(testing::Occurrences(all, "210,25"), 30u) << "every sale once";
    EXPECT_EQ(testing::Occurrences(all, "02.05.2008"), 32u) << "every purchase once";
    EXPECT_NE(all.find("Detalje nummer 29"), std::string::npos);
    EXPECT_EQ(all.find("I alt"), std::string::npos) << "no sum row";
}

// The page (from 1) of each text: the first page whose text holds it, 0 when none does.
std::map<std::string, int> PagesOf(const std::vector<std::string>& pages,
                                   const std::vector<std::string>& texts) {
    std::map<std::string, int> at;
    for (const std::string& t : texts) {
        at[t] = 0;
        for (std::size_t p = 0; p < pages.size() && at[t] == 0; ++p)
            if (pages[p].find(t) != std::string::npos) at[t] = static_cast<int>(p) + 1;
    }
    return at;
}

TEST(ReportsPdf, DetailedShareGainsKeepEachShareAndTheTaxFieldsOnOnePage) {
    testing::OutputFolder folder;
    TReportSwitches switches = testing::ArialNine();
    switches.Decimals = 2;

    test::ReportCustomer f;
    f.Kunde->Beskatning = bPerson;
    f.Kunde->GetPerson1().Navn = "Jens Hansen";
    // Each line's price tells it apart: the fillers' 1xx,25, the long share's 5xx,75.
    const auto addLine = [](TAktie& a, std::int32_t cls, double kurs, double avance) {
        auto line = a.GetSalgPerson(0)->NewAvanceObj();
        line->Beskatning = cls;
        line->NomSalg = 10;
        line->Dato = EncodeOleDate(2009, 6, 1);
        line->Kurs = kurs;
        line->SalgsSum = 1000;
        line->AnskfSum = -900;
        line->Avance = avance;
        a.GetSalgPerson(0)->AddAvanceObj(std::move(line));
    };
    // Twelve shares of two lines each fill most of the first page.
    constexpr int kFillers = 12;
    std::vector<std::string> fillerLines;
    for (int i = 0; i < kFillers; ++i) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK30%08d", i);
        TAktie& a = f.AddShareOfPerson(0, isin, "Fylde nummer " + std::to_string(i), 0);
        addLine(a, TAvanceObj::kSummaryLine, 100 + 2 * i + 0.25, 100);
        addLine(a, ssSelskab, 101 + 2 * i + 0.25, 100);
        fillerLines.push_back(std::to_string(100 + 2 * i) + ",25");
        fillerLines.push_back(std::to_string(101 + 2 * i) + ",25");
    }
    // A share of 26 lines, which fits on a page below the head row, and one of 30, which does
    // not: a summary line and sales each, the prices telling the lines apart.
    const auto addShare = [&](const char* isin, const char* name, int lines, int kurs) {
        TAktie& a = f.AddShareOfPerson(0, isin, name, 0);
        std::vector<std::string> texts;
        for (int i = 0; i < lines; ++i) {
            addLine(a, i == 0 ? TAvanceObj::kSummaryLine : ssAINot, kurs + i + 0.75, 1);
            texts.push_back(std::to_string(kurs + i) + ",75");
        }
        return texts;
    };
    const std::vector<std::string> fits = addShare("DK4000000000", "Lang aktie", 26, 500);
    const std::vector<std::string> longer = addShare("DK5000000000", "Længere aktie", 30, 700);
    TAktie* big = nullptr;
    for (int i = 0; i < f.Kunde->AktieCount(); ++i)
        if (f.Kunde->GetAktie(i)->FondsKode == "DK5000000000") big = f.Kunde->GetAktie(i);
    ASSERT_NE(big, nullptr);
    ScopedPort<CalcService> calc(&f.Calc);
    ScopedPort<UserInteraction> ui(&f.Ui);
    ScopedGranseKontrol limits([](TKunde&) { return 0; });

    // Prints the report to the folder and gives the text of its pages.
    const auto printPages = [&](const testing::OutputFolder& out) {
        const QString file = testing::PrintReportToPdf(out, *f.Kunde,
                                                       {.Kind = 11,
                                                        .From = EncodeOleDate(2009, 1, 1),
                                                        .To = EncodeOleDate(2009, 12, 31),
                                                        .Switches = switches});
        EXPECT_TRUE(testing::PdfIsLandscape(file));
        std::vector<std::string> pages = testing::PdfPageTexts(file, true);
        EXPECT_EQ(pages.size(), static_cast<std::size_t>(testing::PdfPageCount(file)));
        return pages;
    };
    const std::vector<std::string> pages = printPages(folder);
    ASSERT_GE(pages.size(), 2u);
    std::string all;
    for (const std::string& page : pages) all += page;
    // Every line once.
    for (const auto& lines : {fillerLines, fits, longer})
        for (const std::string& l : lines) EXPECT_EQ(testing::Occurrences(all, l), 1u) << l;
    EXPECT_EQ(testing::Occurrences(all, "DK30"), std::size_t(kFillers))
        << "each filler's code on its first row";
    EXPECT_EQ(testing::Occurrences(all, "DK4000000000"), 1u);
    EXPECT_EQ(testing::Occurrences(all, "DK5000000000"), 1u);

    // The share of 26 lines would have started at the foot of the fillers' page: it moved whole
    // to the next page, below the repeated head row.
    const int fillerPage = PagesOf(pages, {fillerLines.back()}).at(fillerLines.back());
    const auto at = PagesOf(pages, fits);
    for (const std::string& l : fits) EXPECT_EQ(at.at(l), fillerPage + 1) << l;
    const std::string& page = pages[fillerPage];
    ASSERT_NE(page.find("ISIN-kode"), std::string::npos);
    EXPECT_LT(page.find("ISIN-kode"), page.find("DK4000000000"));
    EXPECT_EQ(testing::Occurrences(page, "DK30"), 0u);
    // The one of 30 lines, longer than a page, starts on a page of its own below the head and
    // runs on to the next.
    const auto longAt = PagesOf(pages, longer);
    EXPECT_EQ(longAt.at(longer.front()), fillerPage + 2);
    const std::string& longPage = pages[fillerPage + 1];
    EXPECT_LT(longPage.find("ISIN-kode"), longPage.find("DK5000000000"));
    EXPECT_EQ(longAt.at(longer.back()), fillerPage + 3);
    for (const std::string& l : longer) EXPECT_GE(longAt.at(l), fillerPage + 2) << l;

    // The tax-field block on one page, head to total.
    const std::vector<std::string> block = {"Tekst",
                                            "Selskabsindkomst (gevinst/tab)",
                                            "(felt 502)",
                                            "(felt 312)",
                                            "(felt 504)",
                                            "(felt 314)",
                                            "(felt 828)",
                                            "(felt 239)",
                                            "(rubrik 434)",
                                            "Personlig indkomst",
                                            "Skattefri indkomst",
                                            "I alt"};
    const auto blockAt = PagesOf(pages, block);
    for (const std::string& b : block) {
        EXPECT_NE(blockAt.at(b), 0) << b;
        EXPECT_EQ(blockAt.at(b), blockAt.at("Tekst")) << b;
    }
    // Twelve fillers' company gains of 100; the long shares' lines are share income.
    EXPECT_NE(all.find("1.200,00"), std::string::npos);
    EXPECT_NE(all.find("Bemærkninger til opgørelsen:"), std::string::npos);

    // Without the share of 30 lines the block would start at the foot of the page of 26: it
    // moves whole to the next page.
    big->GetSalgPerson(0)->Clear();
    testing::OutputFolder second;
    const std::vector<std::string> shorter = printPages(second);
    const auto shortAt = PagesOf(shorter, block);
    const int fitsPage = PagesOf(shorter, {fits.back()}).at(fits.back());
    for (const std::string& b : block) EXPECT_EQ(shortAt.at(b), fitsPage + 1) << b;
}

// Runs act on the file dialog once it is shown modally.
void OnSaveDialog(std::function<void(QFileDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

TEST(ReportsSaveDialog, ANameGetsItsSuffixAndACancelGivesNone) {
    testing::EnsureQtApp();
    testing::OutputFolder folder;
    QtSaveFileChooser chooser;
    OnSaveDialog([&](QFileDialog* d) {
        EXPECT_EQ(d->objectName(), "SaveDialog1");
        EXPECT_EQ(d->nameFilters(), QStringList{"Microsoft Excel Workbook (*.xlsx)"});
        d->setDirectory(folder.path());
        auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, "aktier");
        testing::SaveShot(d, "reports_save_dialog");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const auto chosen = chooser.ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QDir(folder.path()).filePath("aktier.xlsx").toStdString());

    OnSaveDialog([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(chooser.ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix).has_value());
}

// Made without a window, the dialog opens over the window in front (the report selection,
// shown modally) and F1 in it opens that window's page.
TEST(ReportsSaveDialog, OpensOverTheWindowInFrontWhoseHelpF1Opens) {
    testing::EnsureQtApp();
    TfGABaseDialog selection;
    selection.HelpContext = 1024;
    selection.setWindowModality(Qt::ApplicationModal);
    selection.show();
    QtSaveFileChooser chooser;
    QWidget* parent = nullptr;
    std::vector<int> helped;
    OnSaveDialog([&](QFileDialog* d) {
        parent = d->parentWidget();
        helped = testing::HelpContextsOfHelpKey(d);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(chooser.ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix).has_value());
    EXPECT_EQ(parent, &selection);
    EXPECT_EQ(helped, std::vector<int>{1024});
}

TEST(ReportsSaveDialog, StartsInTheDocumentsFolderThenInTheLastFolderUsed) {
    testing::EnsureQtApp();
    testing::OutputFolder documents, other;
    const QByteArray kept = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_DOCUMENTS_DIR", documents.path().toUtf8());
    struct Restore {
        QByteArray value;
        ~Restore() {
            if (value.isEmpty())
                qunsetenv("XDG_DOCUMENTS_DIR");
            else
                qputenv("XDG_DOCUMENTS_DIR", value);
        }
    } restore{kept};
    QtSaveFileChooser chooser;
    QString started;
    OnSaveDialog([&](QFileDialog* d) {
        started = d->directory().absolutePath();
        d->setDirectory(other.path());
        auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, "obligationer");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_TRUE(chooser.ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix).has_value());
    EXPECT_EQ(started, QDir(documents.path()).absolutePath());
    OnSaveDialog([&](QFileDialog* d) {
        started = d->directory().absolutePath();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(chooser.ChooseSaveFile(kExcelFileFilter, kExcelFileSuffix).has_value());
    EXPECT_EQ(started, QDir(other.path()).absolutePath());
}

}  // namespace
}  // namespace lyro
