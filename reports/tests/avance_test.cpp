// The gain overviews on small customers: the section lists against golden texts, which gain
// lines give rows, the titles, the calculation they start, their rows in a sheet, and the
// tax-class sums of gain lines.
#include "reports/programs/avance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "domain/enums.h"
#include "domain/grensekontrol.h"
#include "domain/results.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/tests/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::Day;

struct Line {
    std::int32_t Beskatning;
    double NomSalg, SalgsSum, AnskfSum, Nedslag, Avance;
};

// Appends the gain lines to the paper's list of the person.
template <class Paper>
void AddLines(Paper& paper, std::uint8_t person, std::initializer_list<Line> lines) {
    TNySalgPerson& salg = *paper.GetSalgPerson(person);
    for (const Line& l : lines) {
        auto obj = salg.NewAvanceObj();
        obj->Beskatning = l.Beskatning;
        obj->NomSalg = l.NomSalg;
        obj->Dato = Day(2009, 6, 1);
        obj->Kurs = 200;
        obj->SalgsSum = l.SalgsSum;
        obj->AnskfSum = l.AnskfSum;
        obj->Nedslag = l.Nedslag;
        obj->Avance = l.Avance;
        salg.AddAvanceObj(std::move(obj));
    }
}

constexpr std::int32_t kSum = TAvanceObj::kSummaryLine;
const double kYearStart2009 = EncodeOleDate(2009, 1, 1);
const double kYearStart2008 = EncodeOleDate(2008, 1, 1);
const double kYearEnd2009 = EncodeOleDate(2009, 12, 31);

class Avance : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReportsForTesting();
        TKunde& k = *f.Kunde;
        k.Regnskabsprincip = rpKursvardi;
        // A summary line and two sale lines; a second share's summary; the other person's share
        // with a line of each person (the paper's movements do not filter the gains).
        AddLines(*k.GetAktie(0), 0,
                 {{kSum, 10, 2000.5, 1500, 10.5, 490},
                  {ssAINot, 6, 1200, 900, 6, 294},
                  {ssSelskab, 4, 800.5, 600, 4.5, 196}});
        AddLines(*k.GetAktie(1), 0, {{kSum, 3, 0.0004, 2.5, 0, -3.5}});
        AddLines(*k.GetAktie(2), 0, {{kSum, 1, 7, 3, 0, 4}});
        AddLines(*k.GetAktie(2), 1, {{kSum, 1, 99, 99, 0, 99}});
        for (int i = 0; i < k.ObligationCount(2); ++i) {
            TObligation& o = *k.GetObligation(i);
            if (o.FondsKode == "DK0009922320")
                AddLines(o, 0,
                         {{kSum, 100, 80000, -78000.5, 0, 1999.5}, {ssoKapIndk, 100, 1, 1, 0, 1}});
        }
    }
    void TearDown() override { ResetReportsForTesting(); }

    std::string Run(int kind, std::uint8_t person, double from, double to,
                    TMSExcel* excel = nullptr) {
        ScopedPort<CalcService> calc(&f.Calc);
        ScopedPort<UserInteraction> ui(&f.Ui);
        ScopedGranseKontrol limits([this] {
            f.Calc.Calls.push_back("GranseKontrol");
            return 0;
        });
        f.Kunde->SetPersonValgt(person);
        ResetReportLayout(hp);
        if (kind == 10)
            ReportAktieAvance(*f.Kunde, hp, person, excel, from, to);
        else
            ReportObligationAvance(*f.Kunde, hp, person, excel, from, to);
        return testing::DumpReport(hp);
    }

    testing::ReportCustomer f;
    THiPrintNT hp;
};

TEST_F(Avance, SectionListsOfBothKinds) {
    struct Case {
        int kind;
        const char* selected;
        std::uint8_t decimals;
        const char* golden;
    } cases[] = {
        {10, "", 0, "kind10.txt"},
        {10, "Alfa", 2, "kind10_alfa.txt"},
        {25, "", 0, "kind25.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        for (int i = 0; i < f.Kunde->UndergruppeCount(); ++i) f.Kunde->GetUndergruppe(i)->Valgt = 0;
        if (*c.selected) f.Select(c.selected);
        ReportDecimals = c.decimals;
        const std::string dump = Run(c.kind, 0, kYearStart2009, kYearEnd2009);
        EXPECT_EQ(dump, testing::Golden(c.golden, dump));
    }
}

TEST_F(Avance, TheCalculationRunsForThePeriodBeforeTheRows) {
    f.Kunde->GranseKontrolKoert = 0;
    Run(10, 0, kYearStart2008, kYearEnd2009);
    EXPECT_EQ(f.Kunde->BeregnFraDato, kYearStart2008);
    EXPECT_EQ(f.Kunde->BeregnTilDato, kYearEnd2009);
    ASSERT_FALSE(f.Calc.Calls.empty());
    EXPECT_EQ(f.Calc.Calls.front(), "GranseKontrol") << "the share limit check first";
    EXPECT_EQ(f.Calc.Calls.back(), "BeregnAvanceAktie(0)");
    f.Calc.Calls.clear();
    Run(10, 0, kYearStart2008, kYearEnd2009);
    EXPECT_EQ(std::count(f.Calc.Calls.begin(), f.Calc.Calls.end(), "GranseKontrol"), 0)
        << "once per loaded customer";
    f.Calc.Calls.clear();
    Run(25, 0, kYearStart2008, kYearEnd2009);
    ASSERT_FALSE(f.Calc.Calls.empty());
    EXPECT_EQ(f.Calc.Calls.back().rfind("BeregnAvanceObligation(", 0), 0u);
}

TEST_F(Avance, TitlesAndTheBasisLine) {
    f.Kunde->GetPerson1().Navn = "Jens Hansen";
    struct Case {
        int kind;
        double from;
        const char* title;
    } cases[] = {
        {10, kYearStart2009, "Avanceoversigt for aktier for året 2009 for Jens Hansen"},
        {10, kYearStart2008,
         "Avanceoversigt for aktier for perioden 2008 til 2009 for Jens Hansen"},
        {25, kYearStart2009, "Avanceoversigt for obligationer for året 2009 for Jens Hansen"},
        {25, kYearStart2008,
         "Avanceoversigt for obligationer for perioden 2008 til 2009 for Jens Hansen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TMSExcel excel;
        excel.Connect();
        Run(c.kind, 0, c.from, kYearEnd2009, &excel);
        const TSheetCells& cells = *excel.ActiveSheet();
        EXPECT_EQ(std::get<std::string>(cells.at({1, 1}).Value), c.title);
        EXPECT_EQ(std::get<std::string>(cells.at({2, 1}).Value),
                  c.kind == 25 ? "Oversigten er baseret på: Kursværdi" : "ISIN-kode");
    }
    f.Kunde->Regnskabsprincip = rpNoPrincip;
    EXPECT_THROW(Run(25, 0, kYearStart2009, kYearEnd2009), Exception) << "no accounting principle";
}

TEST_F(Avance, ShareRowsInASheetAreUnroundedAndNegated) {
    ReportDecimals = 0;
    TMSExcel excel;
    excel.Connect();
    Run(10, 0, kYearStart2009, kYearEnd2009, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    const std::vector<std::vector<TExportValue>> rows = {
        {std::string("DK0010244508"), std::string("Alfa Bank"), 2000.5, -1500.0, -10.5, 490.0},
        {std::string("DK0060036564"), std::string("Beta Invest"), 0.0004, -2.5, -0.0, -3.5},
        {std::string("DK0099999999"), std::string("Cirkel A/S"), 7.0, -3.0, -0.0, 4.0},
        {std::string("I alt"), std::string(""), 2000.5 + 0.0004 + 7.0, -1505.5, -10.5, 490.5},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(cells.at({int(r) + 3, int(c) + 1}).Value, rows[r][c])
                << "row " << r + 3 << " column " << c + 1;
    EXPECT_EQ(cells.count({7, 1}), 0u);
}

TEST_F(Avance, GainsGoToTheIncomeOfTheirTaxClass) {
    // Sums in the order company, share income, tax-free, personal, capital.
    struct Case {
        std::int32_t cls;
        int sum;  // -1: none
    } cases[] = {
        {ssAINot, 1},         {ssAIUnot, 1},    {ssAIUnotOvg, 1}, {ssKINot, 4},
        {ssPINaering, 3},     {ssSkattefri, 2}, {ssSelskab, 0},   {ssAINot + 128, 1},
        {ssSelskab + 128, 0}, {ssDummy1, -1},   {kSum, -1},       {ssDummy5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        double s[5] = {1, 1, 1, 1, 1};
        AddToFeltSum(c.cls, s[0], s[1], s[2], s[3], s[4], 100);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i], i == c.sum ? 101 : 1) << "sum " << i;
    }
    // Company, capital, tax-free, personal.
    struct Obl {
        std::int32_t cls;
        int sum;
    } bonds[] = {{ssoKapIndk, 1}, {ssoSkattefri, 2}, {ssoPersIndk, 3},
                 {ssoSelskab, 0}, {4, -1},           {kSum, -1}};
    for (const Obl& c : bonds) {
        SCOPED_TRACE(c.cls);
        double s[4] = {1, 1, 1, 1};
        AddToFeltSumObligation(c.cls, s[0], s[1], s[2], s[3], -100);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], i == c.sum ? -99 : 1) << "sum " << i;
    }
}

}  // namespace
}  // namespace lyro
