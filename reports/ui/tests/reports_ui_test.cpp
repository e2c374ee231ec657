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
#include <optional>
#include <regex>

#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "reports/programs/detailbev.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/programs/stamstatus.h"
#include "reports/tests/report_fixture.h"
#include "reports/ui/savefiledialog.h"
#include "store/util/clock.h"
#include "window/testing/qttestmain.h"

namespace lyro {
namespace {

std::string PageSize(const QString& file) {
    std::smatch m;
    const std::string info = testing::RunTool("pdfinfo", {file}).toStdString();
    return std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+ x [0-9.]+)")) ? m[1].str()
                                                                                       : "";
}

// The one PDF the test printed to the folder; its pages are landscape.
QString TheLandscapePdf(const testing::OutputFolder& folder) {
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(files.size(), 1);
    if (files.size() != 1) return {};
    const QString file = QDir(folder.path()).filePath(files[0]);
    const std::string size = PageSize(file);
    EXPECT_FALSE(size.empty());
    if (size.empty()) return file;
    EXPECT_GT(std::stod(size), std::stod(size.substr(size.find('x') + 1))) << "landscape " << size;
    return file;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ReportsPdf, ShareStatusOfFortySharesInLandscape) {
    testing::EnsureQtApp();
    testing::OutputFolder folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    std::optional<ScopedPrinterBackend> installed(std::in_place, backend);
    ResetReportsForTesting();
    GetPrintFont().Name = "Arial";
    GetPrintFont().SetSize(9);

    testing::ReportCustomer f;
    for (int i = 0; i < 40; ++i) {
        char isin[16];
        std::snprintf(isin, sizeof isin, "DK10%08d", i);
        f.AddShareOfPerson(0, isin, "Selskab nummer " + std::to_string(i), 0);
        f.Calc.Aktier[isin] = {100.0 + i, 12345.5 * i, 10000.0 + i};
    }
    ScopedPort<CalcService> calc(&f.Calc);
    ScopedPort<UserInteraction> ui(&f.Ui);

    TProgPrint print;
    TTablePrint table;
    print.SetTable(&table);
    print.SetPrintOrient(1);
    THiPrintNT hp;
    hp.ProgPrint = &print;
    // As the report-selection dialog binds them: the form footer closes the first page.
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.FormFooterOnFirstPage = true;
        hp.PrintBody();
    };
    print.OnGetHeader = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormHeader() : hp.PrintPageHeader();
    };
    print.OnGetFooter = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormFooter() : hp.PrintPageFooter();
    };
    ResetReportLayout(hp);
    ReportAktieStatus(*f.Kunde, hp, 0, nullptr, EncodeOleDate(2009, 12, 31));
    print.Print();

    const QString file = TheLandscapePdf(folder);
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 2) << "42 rows in landscape need more than one page";
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string text = testing::PdfPageText(file, p, true);
        all += text;
        const std::size_t head = text.find("ISIN-kode");
        ASSERT_NE(head, std::string::npos);
        const std::size_t firstRow = text.find("DK10");
        if (firstRow != std::string::npos)
            EXPECT_LT(head, firstRow) << "the head row tops the page";
        EXPECT_EQ(Count(text, "ISIN-kode"), 1u);
        EXPECT_EQ(text.find("Statusoversigt for aktier pr. 31.12.2009 for Anna Andersen") !=
                      std::string::npos,
                  p == 1);
        EXPECT_EQ(text.find("Gennemsnitsmetoden er anvendt") != std::string::npos, p == 1);
        EXPECT_EQ(text.find("LY:Duderuvavo 2009 - version: 1.20 (build: 17)") != std::string::npos,
                  p == 1)
            << "the footer on the first page only";
    }
    EXPECT_EQ(Count(all, "I alt"), 1u);
    EXPECT_EQ(Count(all, "DK10"), 40u) << "every share once";
    EXPECT_EQ(Count(all, "DK00"), 2u) << "and the fixture's two of the person";
    EXPECT_NE(all.find("Selskab nummer 39"), std::string::npos);
    // The sum of the market values: Alfa Bank's 1234567.891 and 12345.5 * i of the forty, each
    // rounded half to even before it is added (Beta Invest's 0.0004 is not).
    EXPECT_NE(all.find("10.864.058"), std::string::npos) << all;

    installed.reset();
    ResetPrintEngineForTesting();
    ResetReportsForTesting();
}

TEST(ReportsPdf, ShareDetailOfThirtySharesInLandscape) {
    testing::EnsureQtApp();
    testing::OutputFolder folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    std::optional<ScopedPrinterBackend> installed(std::in_place, backend);
    ResetReportsForTesting();
    GetPrintFont().Name = "Arial";
    GetPrintFont().SetSize(9);
    ReportDecimals = 2;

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

    TProgPrint print;
    TTablePrint table;
    print.SetTable(&table);
    print.SetPrintOrient(ReportLandscape(7) ? 1 : 0);
    THiPrintNT hp;
    hp.ProgPrint = &print;
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.FormFooterOnFirstPage = true;
        hp.PrintBody();
    };
    print.OnGetHeader = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormHeader() : hp.PrintPageHeader();
    };
    print.OnGetFooter = [&](TProgPrint&, bool form) {
        form ? hp.PrintFormFooter() : hp.PrintPageFooter();
    };
    ResetReportLayout(hp);
    ReportAktieDetail(*f.Kunde, hp, 0, nullptr, EncodeOleDate(2008, 1, 1),
                      EncodeOleDate(2009, 12, 31));
    print.Print();

    const QString file = TheLandscapePdf(folder);
    const int pages = testing::PdfPageCount(file);
    ASSERT_GE(pages, 2) << "62 movements in landscape need more than one page";
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string text = testing::PdfPageText(file, p, true);
        all += text;
        EXPECT_EQ(Count(text, "ISIN-kode"), 1u) << "the head row on every page";
        // pdftotext gives the title's double blanks as one; the section test holds them exact.
        EXPECT_EQ(
            text.find("Detailoversigt for aktier for perioden 01.01.2008") != std::string::npos,
            p == 1);
    }
    EXPECT_EQ(Count(all, "DK20"), 30u) << "each share's code on its first row only";
    EXPECT_EQ(Count(all, "210,25"), 30u) << "every sale once";
    EXPECT_EQ(Count(all, "02.05.2008"), 32u) << "every purchase once";
    EXPECT_NE(all.find("Detalje nummer 29"), std::string::npos);
    EXPECT_EQ(all.find("I alt"), std::string::npos) << "no sum row";

    installed.reset();
    ResetPrintEngineForTesting();
    ResetReportsForTesting();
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

}  // namespace
}  // namespace lyro
