// The calculations a report cannot do without: the notes as the first report of a program run,
// computed by the real calculation library, and a calculation that fails in any report kind,
// which ends the report with one Danish message and leaves nothing to print or save.
#include <gtest/gtest.h>

#include <cerrno>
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

// The library as linked, but its limit check fails while Fail is set, as a library call does
// (errno set, an exception); the gains calculations are counted.
struct FailingLimitCheckApi {
    static inline bool Fail = false;
    static inline int Gains = 0;
    static std::int32_t GranseKontrol(std::int32_t civilstand) {
        if (Fail) {
            errno = ENOENT;
            throw std::runtime_error("BeregnGranseKontrol");
        }
        return LinkedRO2009Api().BeregnGranseKontrol(civilstand);
    }
    static std::int32_t AktieAvance(std::int32_t civilstand, std::int32_t person, std::int32_t fra,
                                    std::int32_t til) {
        ++Gains;
        return LinkedRO2009Api().BeregnAktieAvance(civilstand, person, fra, til);
    }
    static RO2009Api Api() {
        RO2009Api api = LinkedRO2009Api();
        api.BeregnGranseKontrol = &GranseKontrol;
        api.BeregnAktieAvance = &AktieAvance;
        return api;
    }
};

// The share gains reports run the limit check first: when it fails the report ends there with
// the one Danish message naming it (no box naming the routine, no gains calculated, nothing
// printed or saved), and the check runs again in the next report; so do the other share
// reports of a customer just opened. The calculate command and the other callers of the check
// still have it shown and go on with no limits exceeded.
TEST(ReportCalculation, AFailedLimitCheckEndsAShareReportWithOneDanishMessage) {
    const RO2009Api api = FailingLimitCheckApi::Api();
    TCallDll dll(api);
    ScopedCallDll installed(dll);
    for (std::int32_t kind : {10, 11})
        for (bool toSheet : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (toSheet ? " to a workbook" : " printed"));
            auto kunde = testing::BuildFullReportCustomer();
            testing::ScriptedUserInteraction ui;
            ScopedPort<UserInteraction> uiInstalled(&ui);
            const testing::KindRun run{
                .Kind = kind, .From = Day(2009, 1, 1), .To = Day(2009, 12, 31), .Switches = {}};
            TMSExcel excel;
            excel.Connect();
            testing::KindRun failing = run;
            failing.Excel = toSheet ? &excel : nullptr;
            FailingLimitCheckApi::Fail = true;
            FailingLimitCheckApi::Gains = 0;
            THiPrintNT hp;
            try {
                testing::RunReportKind(*kunde, hp, failing);
                ADD_FAILURE() << "the report went on after its limit check failed";
            } catch (const EReportCalcFailed& e) {
                EXPECT_EQ(e.Message(), ReportCalcFailedText(GetPrintTitle(kind)));
            }
            EXPECT_EQ(FailingLimitCheckApi::Gains, 0);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
            EXPECT_TRUE(ui.CalcErrors.empty());

            FailingLimitCheckApi::Fail = false;
            THiPrintNT after;
            EXPECT_NE(testing::RunReportKind(*kunde, after, run), "");
            EXPECT_EQ(FailingLimitCheckApi::Gains, 1);
            EXPECT_TRUE(ui.Messages.empty());
        }

    // The other share reports of a customer just opened: the same.
    for (std::int32_t kind : {2, 7, 12}) {
        SCOPED_TRACE(kind);
        auto kunde = testing::BuildFullReportCustomer();
        testing::ScriptedUserInteraction ui;
        ScopedPort<UserInteraction> uiInstalled(&ui);
        const bool status = kind == 2;
        const testing::KindRun run{.Kind = kind,
                                   .From = status ? Day(2009, 12, 31) : Day(2009, 1, 1),
                                   .To = status ? 0 : Day(2009, 12, 31),
                                   .Principle = rpKursvardi,
                                   .Switches = {}};
        FailingLimitCheckApi::Fail = true;
        THiPrintNT hp;
        try {
            testing::RunReportKind(*kunde, hp, run);
            ADD_FAILURE() << "the report went on after its limit check failed";
        } catch (const EReportCalcFailed& e) {
            EXPECT_EQ(e.Message(), ReportCalcFailedText(GetPrintTitle(kind)));
        }
        FailingLimitCheckApi::Fail = false;
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
        EXPECT_TRUE(ui.CalcErrors.empty());
    }

    // Any other caller: the check's failure is shown naming it, and the count is 0.
    auto kunde = testing::BuildFullReportCustomer();
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiInstalled(&ui);
    FailingLimitCheckApi::Fail = true;
    EXPECT_EQ(kunde->EnsureGranseKontrol(), 0);
    FailingLimitCheckApi::Fail = false;
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("beregningsrutine"), std::string::npos);
}

TEST(ReportCalculation, TheMessageNamesTheReport) {
    EXPECT_EQ(ReportCalcFailedText("Aktier: Noter"),
              "Udskriften \"Aktier: Noter\" kunne ikke laves, fordi tallene til den ikke kunne "
              "beregnes. Intet af den er udskrevet eller gemt.");
}

}  // namespace
}  // namespace lyro
