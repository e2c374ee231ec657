// Every report kind as a person reads it: printed to PDF-fil with the real calculation library
// for a customer with papers in every group (BuildFullReportCustomer), for each person, and
// read back page by page. With LYRO_PRINT_SHOTS set the files are kept to look at.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/enums.h"
#include "domain/testing/scripted_ui.h"
#include "print/qt/testing/pdftext.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/selection/dispatch.h"
#include "reports/selection/prvalg.h"
#include "reports/testing/report_fixture.h"
#include "reports/ui/tests/report_pdf.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

// The selection entry's dates of a kind: a status report's date, else the income year.
struct Dates {
    double from, to;
};
Dates DatesOf(int kind) {
    if (kind == 2 || kind == 17) return {EncodeOleDate(2009, 12, 31), 0};
    return {EncodeOleDate(2009, 1, 1), EncodeOleDate(2009, 12, 31)};
}

TEST(AllKindsPdf, EveryKindPrintsReadablePagesForBothPersons) {
    ResetReportsForTesting();
    GetPrintFont().Name = "Arial";
    GetPrintFont().SetSize(9);
    auto kunde = testing::BuildFullReportCustomer();
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    dll.SetKunde(kunde.get());
    ASSERT_GE(dll.BeregnGranseKontrol(), 0);
    ASSERT_GT(kunde->GetGraenser().AktieGraenseAllCount(), 0) << "the customer has a limit";

    const testing::OutputFolder all;
    for (int kind = 1; kind <= kReportKindCount; ++kind)
        for (std::uint8_t person : {0, 1}) {
            const std::string name = "kind" + std::string(kind < 10 ? "0" : "") +
                                     std::to_string(kind) + "_person" + std::to_string(person + 1);
            SCOPED_TRACE(name);
            kunde->SetPersonValgt(person);
            TPrValgListObj valg;
            TPrValgObj& entry = valg.Add();
            entry.Kind = static_cast<std::uint8_t>(kind);
            entry.FraDato = DatesOf(kind).from;
            entry.TilDato = DatesOf(kind).to;
            const testing::OutputFolder one;
            const QString printed = testing::PrintReportToPdf(one, kind, [&](THiPrintNT& hp) {
                // The notes under market value, as the dialog preselects.
                RunReport(
                    TReportDispatch{*kunde, hp, person, valg, rpKursvardi - 1, rpKursvardi - 1},
                    kind, nullptr);
            });
            ASSERT_FALSE(printed.isEmpty());
            const QString file = all.filePath(QString::fromStdString(name + ".pdf"));
            ASSERT_TRUE(QFile::rename(printed, file));
            const int pages = testing::PdfPageCount(file);
            ASSERT_GE(pages, 1);
            for (int p = 1; p <= pages; ++p) {
                const std::string text = testing::PdfPageText(file, p, true);
                EXPECT_NE(text.find_first_not_of(" \n\r\f"), std::string::npos)
                    << "page " << p << " is empty";
                EXPECT_EQ(text.find("**"), std::string::npos)
                    << "page " << p << " has an amount too wide for its cell:\n"
                    << text;
            }
        }
    dll.SetKunde(nullptr);
    ResetReportsForTesting();
}

}  // namespace
}  // namespace lyro
