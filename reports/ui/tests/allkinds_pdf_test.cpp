// Every report kind as a person reads it: printed to PDF-fil with the real calculation library
// for a customer with papers in every group (BuildFullReportCustomer), for each person, and
// read back page by page. With LYRO_PRINT_SHOTS set the files are kept to look at.
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/enums.h"
#include "domain/testing/bulk_customer.h"
#include "domain/testing/scripted_ui.h"
#include "print/qt/testing/pdftext.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "reports/ui/tests/report_pdf.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

TEST(AllKindsPdf, EveryKindPrintsReadablePagesForBothPersons) {
    auto kunde = testing::BuildFullReportCustomer();
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    ASSERT_GE(dll.BeregnGranseKontrol(*kunde), 0);
    ASSERT_GT(kunde->GetGraenser().AktieGraenseAllCount(), 0) << "the customer has a limit";

    const testing::OutputFolder all;
    for (const TReportKindInfo& row : ReportKinds())
        for (std::uint8_t person : {0, 1}) {
            const int kind = row.Kind;
            const std::string name = "kind" + std::string(kind < 10 ? "0" : "") +
                                     std::to_string(kind) + "_person" + std::to_string(person + 1);
            SCOPED_TRACE(name);
            // A status report's date, else the income year; the notes under market value, as
            // the dialog preselects.
            const bool status = row.Box == TReportBox::Status;
            const double from = status ? EncodeOleDate(2009, 12, 31) : EncodeOleDate(2009, 1, 1);
            const double to = status ? 0 : EncodeOleDate(2009, 12, 31);
            const testing::OutputFolder one;
            const QString printed = testing::PrintReportToPdf(one, *kunde,
                                                              {.Kind = kind,
                                                               .Person = person,
                                                               .From = from,
                                                               .To = to,
                                                               .Principle = rpKursvardi,
                                                               .Switches = testing::ArialNine()});
            ASSERT_FALSE(printed.isEmpty());
            const QString file = all.filePath(QString::fromStdString(name + ".pdf"));
            ASSERT_TRUE(QFile::rename(printed, file));
            // The text tool ends every page with a form feed, so its pages are the file's.
            const std::vector<std::string> texts = testing::PdfPageTexts(file, true);
            const int pages = static_cast<int>(texts.size());
            ASSERT_GE(pages, 1);
            for (int p = 1; p <= pages; ++p) {
                const std::string& text = texts[p - 1];
                EXPECT_NE(text.find_first_not_of(" \n\r\f"), std::string::npos)
                    << "page " << p << " is empty";
                EXPECT_EQ(text.find("**"), std::string::npos)
                    << "page " << p << " has an amount too wide for its cell:\n"
                    << text;
            }
        }
}

// Kind 11 with more and more sales, so that its tax-field block and its remarks come to stand
// at every place near the foot of page 1. Where the tax-field block no longer fits below the
// gain table, it moves whole to page 2, which starts with the block's own head row ("Tekst",
// "Beløb"), not with a repeat of the finished gain table's nine-column head; and the remarks'
// heading is never left alone at the foot of a page: it stands on the page of the first remark.
TEST(AllKindsPdf, KindElevensTaxFieldsAndRemarksMoveWithTheirOwnHeads) {
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    bool moved = false;
    const auto pageOf = [](const std::vector<std::string>& texts, const std::string& what) {
        for (std::size_t p = 1; p <= texts.size(); ++p)
            if (texts[p - 1].find(what) != std::string::npos) return static_cast<int>(p);
        return 0;
    };
    for (int sales = 4; sales <= 24; ++sales) {
        SCOPED_TRACE(std::to_string(sales) + " sales");
        auto kunde = testing::BuildFullReportCustomer();
        for (int i = 0; i < sales; ++i) {
            auto share = testing::ShareOf(*kunde, testing::BenchIsin(100 + i))
                             .Navn("Salg " + std::to_string(i + 1))
                             .Noteret(nsNoteret);
            share.Bev(pPerson1, testing::Day(2007, 3, 1), 10).Nominel(1000).Kurs(100);
            share.Bev(pPerson1, testing::Day(2009, 8, 3), -10).Nominel(-1000).Kurs(120);
        }
        TCallDll dll(LinkedRO2009Api());
        ScopedCallDll installed(dll);
        const testing::OutputFolder folder;
        const QString file = testing::PrintReportToPdf(folder, *kunde,
                                                       {.Kind = 11,
                                                        .From = EncodeOleDate(2009, 1, 1),
                                                        .To = EncodeOleDate(2009, 12, 31),
                                                        .Switches = testing::ArialNine()});
        ASSERT_FALSE(file.isEmpty());
        const std::vector<std::string> texts = testing::PdfPageTexts(file);
        const int pages = static_cast<int>(texts.size());
        ASSERT_GE(pages, 1);
        EXPECT_EQ(pageOf(texts, "Bemærkninger til opgørelsen"),
                  pageOf(texts, "Feltnumrene ovenfor"))
            << "the remarks' heading stands with its first remark";
        if (pages < 2) continue;
        const std::vector<std::string> laidOut = testing::PdfPageTexts(file, true);
        ASSERT_EQ(laidOut.size(), static_cast<std::size_t>(pages));
        const std::string& page1 = laidOut[0];
        const std::string& page2 = laidOut[1];
        if (page1.find("Selskabsindkomst") != std::string::npos ||
            page2.find(".2009") != std::string::npos)
            continue;  // the block fits on page 1, or gain rows (dated) run on to page 2
        moved = true;
        SCOPED_TRACE(page2);
        const std::size_t first = page2.find_first_not_of(" \n\r\f");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(page2.compare(first, 5, "Tekst"), 0) << "the block's own head tops page 2";
        EXPECT_EQ(page2.find("Nominelt"), std::string::npos);
        EXPECT_EQ(page2.find("Nedslag"), std::string::npos);
        EXPECT_NE(page2.find("I alt"), std::string::npos) << "the block moved whole";
    }
    EXPECT_TRUE(moved) << "no number of sales moved the tax-field block alone to page 2";
}

}  // namespace
}  // namespace lyro
