// The calculations a report cannot do without: the notes as the first report of a program run,
// computed by the real calculation library, and a calculation that fails in any report kind,
// which ends the report with one Danish message and leaves nothing to print or save.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/scripted_ui.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/testing/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::Day;

// A listed share of person 1: 20 shares of 100 bought at 100 %, 10 sold at 250 %, the year-end
// price 300 %. Its calculation dates are 0, as in a customer just opened: nothing has set them.
std::unique_ptr<TKunde> OneListedShare() {
    auto kunde = testing::CustomerBuilder().Person1("Jens Hansen", "0101601234").Build();
    TKunde& k = *kunde;
    k.Beskatning = bPerson;
    k.Regnskabsprincip = rpAnskafSumGns;
    auto share = testing::ShareOf(k, "DK0010274414").Navn("Danske Bank").Noteret(nsNoteret);
    share.Bev(pPerson1, Day(2009, 2, 2), 20).Nominel(20 * 100).Kurs(100);
    share.Bev(pPerson1, Day(2009, 6, 1), -10).Nominel(-10 * 100).Kurs(250);
    share.AarligUltimo(2009).AarligKurs(300);
    return kunde;
}

// The notes of shares under market value as the first report of a run: the library reads the
// to-year 0 of a customer just opened as the income year, so the figures are those of a later
// run - the purchase 2.000, the sale -2.500, the adjustment 3.500, the 10 shares held at the
// end 3.000 - and no failure is shown.
TEST(ReportCalculation, TheNotesAsTheFirstReportOfARunHaveTheirFigures) {
    auto kunde = OneListedShare();
    ASSERT_EQ(kunde->BeregnTilDato, 0);
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll installed(dll);
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    const testing::KindRun notes{.Kind = 12, .Principle = rpKursvardi, .Switches = {}};

    THiPrintNT first;
    const std::string firstRun = testing::RunReportKind(*kunde, first, notes);
    EXPECT_NE(
        firstRun.find("S Body: DK0010274414 | Danske Bank |  | 2.000 | -2.500 | 3.500 | 3.000"),
        std::string::npos)
        << firstRun;
    EXPECT_TRUE(ui.CalcErrors.empty());
    EXPECT_TRUE(ui.Messages.empty());

    // After a status report, which sets the calculation dates, the notes are the same.
    THiPrintNT status;
    testing::RunReportKind(*kunde, status,
                           {.Kind = 2, .From = Day(2009, 12, 31), .To = 0, .Switches = {}});
    THiPrintNT later;
    EXPECT_EQ(testing::RunReportKind(*kunde, later, notes), firstRun);
    EXPECT_TRUE(ui.CalcErrors.empty());
}

// Every calculation fails, as the library's do through the wrapper.
class FailingCalc : public CalcService {
  public:
    void BeregnAarlAktie(TKunde&, const std::string&) override { Fail(); }
    void BeregnAarlObligation(TKunde&, const std::string&) override { Fail(); }
    void BeregnNyeStykvaerdier(TKunde&, const std::string&) override { Fail(); }
    void BeregnNyeStykvaerdierAktie(TKunde&, TAktie&) override { Fail(); }
    void BeregnStatusAktie(TKunde&, TAktie&, TDekStatusAktieOutput&) override { Fail(); }
    void BeregnStatusObligation(TKunde&, TObligation&, TDekStatusOblOutput&) override { Fail(); }
    void BeregnOvsOgNoteAktie(TKunde&, TAktie&, TDekOvsKursOvsNomNoteOutput&) override { Fail(); }
    void BeregnOvsOgNoteObligation(TKunde&, TObligation&, TDekOvsKursOvsNomNoteOutput&) override {
        Fail();
    }
    void BeregnTotalOvsAktie(TKunde&, TAktie&, TDekTotalOvsOutput&) override { Fail(); }
    void BeregnTotalOvsObligation(TKunde&, TObligation&, TDekTotalOvsOutput&) override { Fail(); }
    void BeregnNoteRegnskabAktie(TKunde&, TAktie&, TDekRegnskabNoteROOutput&) override { Fail(); }
    void BeregnNoteRegnskabObligation(TKunde&, TObligation&, TDekRegnskabNoteROOutput&) override {
        Fail();
    }
    void BeregnAvanceAktie(TKunde&, bool) override { Fail(); }
    void BeregnAvanceObligation(TKunde&, bool, bool) override { Fail(); }
    double BeregnObligationBevHandelsrente(std::uint8_t, double, double, double, double) override {
        Fail();
        return 0;
    }
    int Calls = 0;

  private:
    void Fail() {
        ++Calls;
        throw std::runtime_error("DllBeregnStatusAktie:No such file or directory");
    }
};

// In every kind, printed or exported: a kind that calculates ends at its first failure with
// the one Danish message naming it (no routine, no system text) and shows nothing else; a kind
// that calculates nothing is not touched by the failing service.
TEST(ReportCalculation, AFailedCalculationEndsEveryKindWithOneDanishMessage) {
    auto kunde = testing::BuildFullReportCustomer();
    FailingCalc calc;
    ScopedPort<CalcService> calcInstalled(&calc);
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    int calculating = 0;
    for (const TReportKindInfo& row : ReportKinds())
        for (bool toSheet : {false, true}) {
            SCOPED_TRACE(std::to_string(row.Kind) + (toSheet ? " to a workbook" : " printed"));
            calc.Calls = 0;
            TMSExcel excel;
            excel.Connect();
            const bool status = row.Box == TReportBox::Status;
            THiPrintNT hp;
            try {
                testing::RunReportKind(*kunde, hp,
                                       {.Kind = row.Kind,
                                        .From = status ? Day(2009, 12, 31) : Day(2009, 1, 1),
                                        .To = status ? 0 : Day(2009, 12, 31),
                                        .Principle = rpKursvardi,
                                        .Excel = toSheet ? &excel : nullptr,
                                        .Switches = {}});
                EXPECT_EQ(calc.Calls, 0) << "a failed calculation let the report through";
            } catch (const EReportCalcFailed& e) {
                ++calculating;
                EXPECT_EQ(calc.Calls, 1) << "the report went on after the failure";
                EXPECT_EQ(e.Message(), ReportCalcFailedText(GetPrintTitle(row.Kind)));
                EXPECT_EQ(e.Message().find("Dll"), std::string::npos);
                EXPECT_EQ(e.Message().find("No such file"), std::string::npos);
            }
            EXPECT_TRUE(ui.CalcErrors.empty());
            EXPECT_TRUE(ui.Messages.empty());
        }
    EXPECT_GE(calculating, 2 * 15) << "most kinds calculate";
}

TEST(ReportCalculation, TheMessageNamesTheReport) {
    EXPECT_EQ(ReportCalcFailedText("Aktier: Noter"),
              "Udskriften \"Aktier: Noter\" kunne ikke laves, fordi tallene til den ikke kunne "
              "beregnes. Intet af den er udskrevet eller gemt.");
}

}  // namespace
}  // namespace lyro
