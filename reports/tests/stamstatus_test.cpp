// The master data and status reports on a small customer: the section lists against golden
// texts, the person and subgroup filters, the rate column, the calculation they start, and
// their rows in a sheet; with the calculation library, how often the share status run builds
// each share for it.
#include "reports/programs/stamstatus.h"

#include <gtest/gtest.h>

#include "bridge/calldll.h"
#include "bridge/calllog.h"
#include "bridge/ro2009api.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

const double kStatusDate = EncodeOleDate(2009, 12, 31);

class StamStatus : public ::testing::Test {
  protected:
    // Runs the report of the kind for the person through the dispatcher.
    std::string Run(int kind, std::uint8_t person, TMSExcel* excel = nullptr) {
        return f.Run(hp, {.Kind = kind,
                          .Person = person,
                          .From = kStatusDate,
                          .Excel = excel,
                          .Switches = switches});
    }

    testing::ReportCustomer f;
    TReportSwitches switches;  // what the runs are given
    THiPrintNT hp;
};

TEST_F(StamStatus, SectionListsOfTheFourKinds) {
    struct Case {
        int kind;
        const char* selected;  // a subgroup to select, or ""
        std::uint8_t decimals;
        const char* golden;
    } cases[] = {
        {1, "", 0, "kind1.txt"},          {16, "", 2, "kind16.txt"}, {2, "", 0, "kind2.txt"},
        {2, "Alfa", 2, "kind2_alfa.txt"}, {17, "", 0, "kind17.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        testing::ReportCustomer fresh;
        std::swap(f.Kunde, fresh.Kunde);
        if (*c.selected) f.Select(c.selected);
        switches.Decimals = c.decimals;
        const std::string dump = Run(c.kind, 0);
        EXPECT_EQ(dump, testing::Golden(c.golden, dump));
    }
}

TEST_F(StamStatus, OnlyTheOtherPersonsPapersGiveTitleHeadAndEmptySums) {
    auto kunde = testing::CustomerBuilder().Build();
    kunde->GetPerson1().Navn = "Anna Andersen";
    testing::ReportCustomer other;
    std::swap(f.Kunde, kunde);
    f.AddShareOfPerson(1, "DK0010244508", "Alfa Bank", 0);
    testing::BondOf(*f.Kunde, "DK0009922320")
        .Terminsdato(testing::Day(1900, 1, 1))
        .Bev(1, testing::Day(2009, 1, 5), 10)
        .PostType(ptKob)
        .Valoerdato(testing::Day(2009, 1, 5) + 2)
        .Kurs(99);
    for (int kind : {1, 2, 16, 17}) {
        SCOPED_TRACE(kind);
        const std::string dump = Run(kind, 0);
        EXPECT_EQ(dump.find("DK00"), std::string::npos) << dump;
        EXPECT_NE(dump.find("Anna Andersen"), std::string::npos);
        EXPECT_NE(dump.find("S BodyHeader: ISIN-kode"), std::string::npos);
        if (kind == 2) {
            EXPECT_NE(dump.find("S BodySum: #BI alt#b | #B#b | #B#b | #B#b | #B#b | #B#b | #B#b | "
                                "#B#b | #B#b\n"),
                      std::string::npos)
                << dump;
        }
        if (kind == 17) {
            EXPECT_NE(dump.find("S BodySum: #BI alt#b | #B#b | #B#b | #B#b | #B#b | #B#b | "
                                "#B#b | #B#b\n"),
                      std::string::npos)
                << dump;
        }
    }
    // Without zero suppression the empty sums read 0.
    switches.SuppressZero = false;
    switches.Decimals = 2;
    EXPECT_NE(Run(17, 0).find("#B0,00#b | #B0,00#b"), std::string::npos);
}

TEST_F(StamStatus, TheRateColumnOfTheBondMasterData) {
    struct Case {
        bool suppress;
        std::uint8_t decimals;
        double rate;
        const char* text;
    } cases[] = {
        {true, 2, 4, "4,00 %"},  {true, 0, 4, "4 %"},      {true, 2, 0, " %"},
        {false, 2, 0, "0,00 %"}, {true, 1, 3.25, "3,3 %"},
    };
    for (const Case& c : cases) {
        switches.SuppressZero = c.suppress;
        switches.Decimals = c.decimals;
        f.Kunde->FindObligation("DK0009922320")->RenteSats = c.rate;
        const std::string dump = Run(16, 0);
        EXPECT_NE(dump.find("DK0009922320 | Realkredit 4 % 2029 | " + std::string(c.text) + " | "),
                  std::string::npos)
            << c.rate << "\n"
            << dump;
    }
}

TEST_F(StamStatus, StatusReportsComputeAtTheStatusDate) {
    Run(2, 0);
    EXPECT_EQ(f.Kunde->BeregnFraDato, kStatusDate);
    EXPECT_EQ(f.Kunde->BeregnTilDato, kStatusDate);
    const auto& calls = f.Calc.Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeregnStatusAktie"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeregnStatusObligation"), 0);
    f.Calc.Calls.clear();
    Run(17, 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeregnStatusObligation"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeregnStatusAktie"), 0);
}

// A status calculation that fails ends the report at that paper with the one Danish message
// naming the report; the library's text is shown to no one, and no figures are made up.
TEST_F(StamStatus, AFailedCalculationEndsTheReportWithOneDanishMessage) {
    f.Calc.FailAt = "BeregnStatusAktie";
    try {
        Run(2, 0);
        ADD_FAILURE() << "the report went on without its figures";
    } catch (const EReportCalcFailed& e) {
        EXPECT_EQ(e.Message(), ReportCalcFailedText(GetPrintTitle(2)));
        EXPECT_EQ(e.Message().find("Dll"), std::string::npos);
    }
    EXPECT_TRUE(f.Ui.CalcErrors.empty());
    EXPECT_TRUE(f.Ui.Messages.empty());
    const auto& calls = f.Calc.Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeregnStatusAktie"), 1);
}

TEST_F(StamStatus, ShareStatusInASheetIsNumbersRoundedHalfToEven) {
    TMSExcel excel;
    excel.Connect();
    const std::string dump = Run(2, 0, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    auto text = [&](int r, int c) { return std::get<std::string>(cells.at({r, c}).Value); };
    auto number = [&](int r, int c) { return std::get<double>(cells.at({r, c}).Value); };
    EXPECT_EQ(text(1, 1), "Statusoversigt for aktier pr. 31.12.2009 for Anna Andersen");
    EXPECT_EQ(text(2, 1), "Gennemsnitsmetoden er anvendt");
    EXPECT_EQ(text(3, 4), "Beholdning_kursværdi");
    EXPECT_EQ(text(4, 1), "DK0010244508");
    EXPECT_EQ(number(4, 3), 2) << "2.5";
    EXPECT_EQ(number(4, 4), 1234568);
    EXPECT_EQ(number(4, 5), 4) << "3.5";
    EXPECT_EQ(number(4, 7), 2) << "dividend KI 2.5";
    EXPECT_EQ(number(5, 3), 4) << "3.5";
    EXPECT_EQ(number(5, 4), 0) << "not suppressed";
    EXPECT_EQ(text(6, 1), "I alt");
    EXPECT_EQ(text(6, 2), "");
    EXPECT_EQ(number(6, 3), 6) << "the sum of the rounded amounts";
    EXPECT_EQ(number(6, 4), 1234568) << "the sum of the amounts shown; 0.0004 is not added";
    EXPECT_EQ(cells.count({7, 1}), 0u);
    EXPECT_EQ(cells.count({4, 10}), 0u);
    EXPECT_EQ(dump.find("S Body:"), std::string::npos) << "no rows on the layer";
    EXPECT_NE(dump.find("S Fod:"), std::string::npos) << "the footer touches only the layer";

    switches.Decimals = 2;
    TMSExcel two;
    two.Connect();
    Run(2, 0, &two);
    EXPECT_EQ(std::get<double>(two.ActiveSheet()->at({4, 4}).Value), 1234567.89);
    EXPECT_EQ(std::get<double>(two.ActiveSheet()->at({6, 3}).Value), 6) << "2.5 + 3.5";
}

TEST_F(StamStatus, BondStatusAndMasterDataInASheetAreText) {
    f.Select("Alfa");
    TMSExcel excel;
    excel.Connect();
    Run(17, 0, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    auto text = [&](int r, int c) { return std::get<std::string>(cells.at({r, c}).Value); };
    EXPECT_EQ(text(1, 1), "Statusoversigt for obligationer pr. 31.12.2009 for Anna Andersen");
    EXPECT_EQ(text(2, 1), "(For undergruppe: Alfa)");
    EXPECT_EQ(text(3, 1), "ISIN-kode");
    EXPECT_EQ(text(4, 1), "DK0009922320");
    EXPECT_EQ(text(4, 3), "100.000");
    EXPECT_EQ(text(4, 6), "4.000");
    EXPECT_EQ(cells.at({4, 3}).Format, TCellFormat::Text);
    EXPECT_EQ(text(5, 1), "I alt") << "one bond in the subgroup";
    EXPECT_EQ(text(5, 3), "100.000");
    EXPECT_EQ(cells.count({6, 1}), 0u);

    TMSExcel stam;
    stam.Connect();
    Run(1, 1, &stam);
    EXPECT_EQ(std::get<std::string>(stam.ActiveSheet()->at({1, 1}).Value),
              "Stamoplysninger for aktier Bo Berg");
    EXPECT_EQ(stam.ActiveSheet()->count({4, 1}), 0u) << "Bo's share is in no selected subgroup";
}

// With the calculation library: a report's calculation is one run that builds each share for
// the library once (the share status report's status and overview cycles per share, its limit
// check and its gains all send it), and every report kind prints what a run that builds each
// share afresh for every cycle prints.
TEST(StatusWithLibrary, TheShareStatusBuildsEachShareOnceAndEveryKindPrintsAsBuiltAfresh) {
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    for (const TReportKindInfo& row : ReportKinds())
        for (std::uint8_t person : {0, 1}) {
            SCOPED_TRACE("kind " + std::to_string(row.Kind) + ", person " +
                         std::to_string(person + 1));
            const bool status = row.Box == TReportBox::Status;
            const testing::KindRun run{.Kind = row.Kind,
                                       .Person = person,
                                       .From = status ? kStatusDate : EncodeOleDate(2009, 1, 1),
                                       .To = status ? 0 : kStatusDate,
                                       .Principle = 1};
            // Two equal customers without limits: the first run of each makes them.
            auto keptKunde = testing::BuildFullReportCustomer();
            auto freshKunde = testing::BuildFullReportCustomer();
            TCallDll dll(LinkedRO2009Api());
            ScopedCallDll installed(dll);
            THiPrintNT keptHp;
            const std::string kept = testing::RunReportKind(*keptKunde, keptHp, run);
            if (row.Kind == 2) {
                EXPECT_EQ(dll.SharesBuilt(), keptKunde->AktieCount());
            }
            if (row.Papers == TReportPapers::Obligationer) {
                EXPECT_EQ(dll.SharesBuilt(), 0);
            }
            // A call log, even one that writes nothing, has every cycle build its shares.
            CallLogObserver log;
            dll.SetLog(&log);
            THiPrintNT freshHp;
            const std::string fresh = testing::RunReportKind(*freshKunde, freshHp, run);
            dll.SetLog(nullptr);
            EXPECT_EQ(kept, fresh);
            EXPECT_NE(kept.find("\nS "), std::string::npos) << "a report with sections";
        }
    EXPECT_TRUE(ui.CalcErrors.empty());
}

}  // namespace
}  // namespace lyro
