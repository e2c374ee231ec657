// Every report kind of the registry printed through the report-selection dialog to PDF-fil for
// the reports' small customer, as an operator prints one report: each gives one PDF in the
// kind's orientation whose first page carries the program's footer.
//
// With LYRO_REPORT_PDF_DIR set the PDFs are also copied there as "kind<N>.pdf", so the printed
// output of two builds can be compared.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "domain/testing/fake_runcontext.h"
#include "print/qt/testing/pdfprinter.h"
#include "print/qt/testing/pdftext.h"
#include "print/qt/testing/qtapp.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "reports/ui/tests/report_pdf.h"
#include "reports/ui/tfprint.h"
#include "store/settings/appfolders.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

TEST(EveryKindPdf, EachKindPrintsOneDocumentInItsOrientation) {
    testing::EnsureQtApp();
    testing::OutputFolder files;
    SetUserFolderForTesting(files.filePath("user").toStdString());
    SetProgramFolderForTesting(files.filePath("program").toStdString() + "/");
    testing::FakeRunContext context;
    ScopedPort<RunContext> contextInstalled(&context);
    {
        testing::PdfFilPrinter printer;
        testing::ReportCustomer f;
        f.Kunde->StartDato = EncodeOleDate(2009, 1, 1);
        f.Kunde->SlutDato = EncodeOleDate(2009, 12, 31);
        ScopedPort<CalcService> calc(&f.Calc);
        ScopedPort<UserInteraction> ui(&f.Ui);
        TfPrint dlg(*f.Kunde);
        dlg.A.cbPrincip->setCurrentIndex(0);
        dlg.O.cbPrincip->setCurrentIndex(0);
        const char* keep = std::getenv("LYRO_REPORT_PDF_DIR");
        for (const TReportKindInfo& row : ReportKinds()) {
            const int kind = row.Kind;
            SCOPED_TRACE("kind " + std::to_string(kind));
            testing::OutputFolder out;
            printer.SetFolder(out.path());
            dlg.SelectionList.Clear();
            TPrValgObj& entry = dlg.SelectionList.Add();
            entry.Kind = static_cast<std::uint8_t>(kind);
            const bool status = row.Box == TReportBox::Status;
            entry.FraDato = status ? f.Kunde->SlutDato : f.Kunde->StartDato;
            entry.TilDato = f.Kunde->SlutDato;
            dlg.PrintKind(kind);
            const QStringList pdfs = printer.Files();
            ASSERT_EQ(pdfs.size(), 1);
            const QString file = printer.FilePath(pdfs[0]);
            EXPECT_EQ(testing::PdfIsLandscape(file), ReportLandscape(kind));
            EXPECT_NE(testing::PdfPageText(file, 1, true).find("LY:Duderuvavo 2009"),
                      std::string::npos);
            if (keep)
                QFile::copy(file, QDir(QString::fromLocal8Bit(keep))
                                      .filePath(QStringLiteral("kind%1.pdf").arg(kind)));
        }
    }
    SetUserFolderForTesting("");
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace lyro
