// The gain reports on small customers: the section lists (with the protected blocks of the
// detailed reports) against golden texts, which gain lines give rows and how, the titles, the
// calculation they start, the tax-field block, the remarks, their rows in a sheet, and the
// tax-class sums of gain lines.
#include "reports/programs/avance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "domain/enums.h"
#include "domain/grensekontrol.h"
#include "domain/results.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/testing/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::Day;

// Runs the gain reports, kinds 10 and 11 for shares and 25 and 26 for bonds, on gain lines the
// tests write themselves, and checks sections, sheet cells and calculation calls. SetUp puts Line
// values on the papers through AddLines, while GainCalc supplies the tax fields in place of the
// library. Run installs the doubles and prints into hp, which DumpWithMarks and RowsOf read back;
// a run given a TMSExcel is read from its sheet. The customer, the switches and hp last for a
// whole test, so a later run sees the settings of an earlier one unless the test resets them.
struct Line {
    std::int32_t Beskatning;
    double NomSalg, SalgsSum, AnskfSum, Nedslag, Avance;
};

// Appends the gain lines to the paper's list of the person.
template <class Paper>
void AddLines(Paper& paper, std::uint8_t person, const std::vector<Line>& lines) {
    // Lines go behind those already there. A test that wants only its own lines clears the list
    // first, since SetUp has filled it.
    TNySalgPerson& salg = *paper.GetSalgPerson(person);
    for (const Line& l : lines) {
        auto obj = salg.NewAvanceObj();
        obj->Beskatning = l.Beskatning;
        obj->NomSalg = l.NomSalg;
        // Date and price are the same for every line and lie inside each period the tests ask for;
        // they appear as "01.06.2009" and "200" in the expected rows.
        obj->Dato = Day(2009, 6, 1);
        obj->Kurs = 200;
        obj->SalgsSum = l.SalgsSum;
        obj->AnskfSum = l.AnskfSum;
        obj->Nedslag = l.Nedslag;
        obj->Avance = l.Avance;
        salg.AddAvanceObj(std::move(obj));
    }
}

// Stands in the Beskatning field in place of a tax class and marks the line as the paper's
// summary.
constexpr std::int32_t kSum = TAvanceObj::kSummaryLine;

// The gain run with the tax fields fills the customer's fields with what the test set, as the
// calculation library does.
class GainCalc : public testing::PerIsinCalc {
  public:
    // The base goes first so that the call is recorded with its flag. Without skatFelter the
    // customer keeps the tax fields it had.
    void BeregnAvanceAktie(TKunde& kunde, bool skatFelter) override {
        PerIsinCalc::BeregnAvanceAktie(kunde, skatFelter);
        if (skatFelter) kunde.AktieSkatFelter = Aktie;
    }
    // Both flags reach the base and show in the recorded call: kind 25 gives
    // "BeregnAvanceObligation(1,0)" and kind 26 gives "(1,1)". Only the second decides whether the
    // tax fields are copied.
    void BeregnAvanceObligation(TKunde& kunde, bool salgsLinier, bool skatFelter) override {
        PerIsinCalc::BeregnAvanceObligation(kunde, salgsLinier, skatFelter);
        if (skatFelter) kunde.ObligationSkatFelter = Obligation;
    }
    // Zero until a test fills them, so a detailed report run without SetDistinctFields gets no
    // amounts from the tax fields.
    TDekAktieAvanceUdskrift Aktie{};
    TDekObligationAvanceUdskrift Obligation{};
};

// The body with the block marks before the sections that carry them ("[" a start, "]" a stop)
// and those still pending at the end, then the form footer.
std::string DumpWithMarks(const THiPrintNT& hp) {
    // The n-th line of the dump belongs to the n-th section of the body, so the loop below reads
    // one line for each section. A line break inside a section's text would put the two out of
    // step.
    std::istringstream lines(testing::DumpSections(hp.Body()));
    const auto marks = [](const std::vector<std::uint8_t>& m) {
        std::string out;
        // Whatever is not a start is written as a stop.
        for (std::uint8_t mark : m) out += mark == BlockMark::Start ? "[\n" : "]\n";
        return out;
    };
    std::string out = "[Body]\n";
    std::string line;
    for (const auto& s : hp.Body()) {
        std::getline(lines, line);
        out += marks(s->BlockMarks) + line + "\n";
    }
    // A mark waits for the next section to carry it. Those set after the last section are still
    // pending and would be missing from the text if only the sections were read.
    return out + marks(hp.PendingMarks()) + "[FormFooter]\n" +
           testing::DumpSections(hp.FormFooter());
}

// The sections of the body of the definitions in body order, texts joined by " | "; with more
// than one definition each row starts with its definition's name.
std::vector<std::string> RowsOf(const THiPrintNT& hp, std::initializer_list<std::string> defs) {
    std::vector<std::string> rows;
    for (const auto& s : hp.Body()) {
        // Blank sections are no TSection and are passed over, as are definitions not asked for.
        const auto* section = dynamic_cast<const TSection*>(s.get());
        if (section == nullptr ||
            std::find(defs.begin(), defs.end(), section->DefName) == defs.end())
            continue;
        // A row with an empty first cell shows two blanks after the name, as in "Body:  |
        // Selskabsindkomst"; the expected texts have to keep both.
        std::string row = defs.size() > 1 ? section->DefName + ": " : "";
        for (std::size_t i = 0; i < section->Texts.size(); ++i)
            row += (i == 0 ? "" : " | ") + section->Texts[i];
        rows.push_back(row);
    }
    return rows;
}

// The sheet's rows from `first` on, each cell as its text or its number.
std::vector<std::vector<TExportValue>> SheetRows(const TSheetCells& cells, int first) {
    std::vector<std::vector<TExportValue>> rows;
    for (const auto& [at, cell] : cells) {
        // Also keeps the index below from going negative.
        if (at.first < first) continue;
        // Cells are numbered from 1 and only filled ones are present, so rows and columns grow as
        // needed and never shrink. With first = 1 the cell {3, 2} gives three rows and lands in
        // rows[2][1]. Gaps hold a default value, and a row ends at its last filled cell, which
        // counts when whole rows are compared.
        rows.resize(std::max<std::size_t>(rows.size(), at.first - first + 1));
        auto& row = rows[at.first - first];
        row.resize(std::max<std::size_t>(row.size(), at.second));
        row[at.second - 1] = cell.Value;
    }
    return rows;
}
const double kYearStart2009 = EncodeOleDate(2009, 1, 1);
const double kYearStart2008 = EncodeOleDate(2008, 1, 1);
const double kYearEnd2009 = EncodeOleDate(2009, 12, 31);

class Avance : public ::testing::Test {
  protected:
    // The first share's summary is the sum of its two sale lines: number 6 + 4 = 10, sales 1200 +
    // 800.5 = 2000.5, cost 900 + 600 = 1500, reduction 6 + 4.5 = 10.5 and gain 294 + 196 = 490.
    // Expected totals in the tests are built on these figures, so change them together.
    void SetUp() override {
        TKunde& k = *f.Kunde;
        // The bond report names this principle under its title and fails when there is none.
        k.Regnskabsprincip = rpKursvardi;
        // A summary line and two sale lines; a second share's summary; the other person's share
        // with a line of each person (the paper's movements do not filter the gains).
        AddLines(*k.GetAktie(0), 0,
                 {{kSum, 10, 2000.5, 1500, 10.5, 490},
                  {ssAINot, 6, 1200, 900, 6, 294},
                  {ssSelskab, 4, 800.5, 600, 4.5, 196}});
        AddLines(*k.GetAktie(1), 0, {{kSum, 3, 0.0004, 2.5, 0, -3.5}});
        AddLines(*k.GetAktie(2), 0, {{kSum, 1, 7, 3, 0, 4}});
        // The figures 99 belong to person 2, so they show at once if they turn up in a report for
        // person 1.
        AddLines(*k.GetAktie(2), 1, {{kSum, 1, 99, 99, 0, 99}});
        // The bond is found by its ISIN, so its place in the list does not matter. Its cost is
        // held as a negative figure, unlike the shares': 80000 - 78000.5 = 1999.5.
        for (int i = 0; i < k.ObligationCount(2); ++i) {
            TObligation& o = *k.GetObligation(i);
            if (o.FondsKode == "DK0009922320")
                AddLines(o, 0,
                         {{kSum, 100, 80000, -78000.5, 0, 1999.5}, {ssoKapIndk, 100, 1, 1, 0, 1}});
        }
    }

    // Installs calc, not the customer's own f.Calc, which is why ReportCustomer::Run is not used.
    // The three guards must live until the report has run.
    std::string Run(int kind, std::uint8_t person, double from, double to,
                    TMSExcel* excel = nullptr) {
        ScopedPort<CalcService> installed(&calc);
        ScopedPort<UserInteraction> ui(&f.Ui);
        ScopedGranseKontrol limits([this](TKunde& kunde) {
            calc.Calls.push_back("GranseKontrol");
            calc.Kunder.push_back(&kunde);
            return 0;
        });
        return testing::RunReportKind(*f.Kunde, hp,
                                      {.Kind = kind,
                                       .Person = person,
                                       .From = from,
                                       .To = to,
                                       .Excel = excel,
                                       .Switches = switches});
    }

    // Distinct tax-form fields: person 1's a field's number, person 2's 1000 more.
    void SetDistinctFields() {
        // Each pair is person 1, person 2. The bonds use 2239 and 4340 where the shares have 239
        // and 434, so that a mix-up of the two papers shows as well as one of the two persons.
        calc.Aktie = {{502, 1502}, {504, 1504}, {312, 1312}, {314, 1314},
                      {828, 1828}, {239, 1239}, {434, 1434}};
        calc.Obligation = {{214, 1214}, {2239, 3239}, {4340, 5340}};
    }

    testing::ReportCustomer f;
    // Kept from run to run within a test, so a loop has to set each switch it varies in every
    // round.
    TReportSwitches switches;  // what the runs are given
    GainCalc calc;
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
        // Select only adds marks, so the subgroup chosen by the "Alfa" case would otherwise still
        // narrow the kind 25 report after it.
        for (int i = 0; i < f.Kunde->UndergruppeCount(); ++i) f.Kunde->GetUndergruppe(i)->Valgt = 0;
        if (*c.selected) f.Select(c.selected);
        switches.Decimals = c.decimals;
        const std::string dump = Run(c.kind, 0, kYearStart2009, kYearEnd2009);
        EXPECT_EQ(dump, testing::Golden(c.golden, dump));
    }
}

TEST_F(Avance, TheCalculationRunsForThePeriodBeforeTheRows) {
    // Makes the limit check due again. The first run does it and the second, on the same customer,
    // must not.
    f.Kunde->GranseKontrolKoert = 0;
    Run(10, 0, kYearStart2008, kYearEnd2009);
    EXPECT_EQ(f.Kunde->BeregnFraDato, kYearStart2008);
    EXPECT_EQ(f.Kunde->BeregnTilDato, kYearEnd2009);
    ASSERT_FALSE(calc.Calls.empty());
    EXPECT_EQ(calc.Calls.front(), "GranseKontrol") << "the share limit check first";
    // The 0 says that the overview asks for gains without the tax fields.
    EXPECT_EQ(calc.Calls.back(), "BeregnAvanceAktie(0)");
    calc.Calls.clear();
    Run(10, 0, kYearStart2008, kYearEnd2009);
    EXPECT_EQ(std::count(calc.Calls.begin(), calc.Calls.end(), "GranseKontrol"), 0)
        << "once per loaded customer";
    calc.Calls.clear();
    Run(25, 0, kYearStart2008, kYearEnd2009);
    ASSERT_FALSE(calc.Calls.empty());
    // The first flag asks for the sale lines, the second, 0 here, for the tax fields.
    EXPECT_EQ(calc.Calls.back(), "BeregnAvanceObligation(1,0)");

    // The detailed reports: the gains with the tax fields, for the period.
    f.Kunde->GranseKontrolKoert = 0;
    calc.Calls.clear();
    // Wipes the period left by the runs above; otherwise the end date would already be right and
    // the check below would prove nothing.
    f.Kunde->BeregnFraDato = f.Kunde->BeregnTilDato = 0;
    Run(11, 0, kYearStart2009, kYearEnd2009);
    EXPECT_EQ(f.Kunde->BeregnFraDato, kYearStart2009);
    EXPECT_EQ(f.Kunde->BeregnTilDato, kYearEnd2009);
    ASSERT_FALSE(calc.Calls.empty());
    EXPECT_EQ(calc.Calls.front(), "GranseKontrol");
    EXPECT_EQ(calc.Calls.back(), "BeregnAvanceAktie(1)");
    calc.Calls.clear();
    Run(26, 0, kYearStart2008, kYearEnd2009);
    ASSERT_FALSE(calc.Calls.empty());
    // The kind 11 run just before has done the check, and that holds for the bond report of the
    // same customer too.
    EXPECT_EQ(std::count(calc.Calls.begin(), calc.Calls.end(), "GranseKontrol"), 0);
    EXPECT_EQ(calc.Calls.back(), "BeregnAvanceObligation(1,1)");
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
        // A sheet of its own for each case, so no cells of the previous report are left in it.
        TMSExcel excel;
        excel.Connect();
        Run(c.kind, 0, c.from, kYearEnd2009, &excel);
        const TSheetCells& cells = *excel.ActiveSheet();
        EXPECT_EQ(std::get<std::string>(cells.at({1, 1}).Value), c.title);
        // The second row differs by paper: the bond report has its basis line there, the share
        // report already its column heads.
        EXPECT_EQ(std::get<std::string>(cells.at({2, 1}).Value),
                  c.kind == 25 ? "Oversigten er baseret på: Kursværdi" : "ISIN-kode");
    }
    f.Kunde->Regnskabsprincip = rpNoPrincip;
    EXPECT_THROW(Run(25, 0, kYearStart2009, kYearEnd2009), Exception) << "no accounting principle";
}

TEST_F(Avance, ShareRowsInASheetAreUnroundedAndNegated) {
    // No decimals would round 2000.5 in print; the sheet must still get 2000.5.
    switches.Decimals = 0;
    TMSExcel excel;
    excel.Connect();
    Run(10, 0, kYearStart2009, kYearEnd2009, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    // One row for each summary line and then the total; the first share's two sale lines give no
    // rows. Cost and reduction change sign: -1500 - 2.5 - 3 = -1505.5, and the gains give 490 -
    // 3.5 + 4 = 490.5. The sales total is written as a sum in row order because doubles are
    // compared exactly. A reduction of 0 becomes -0.0, which compares equal to 0.0.
    const std::vector<std::vector<TExportValue>> rows = {
        {std::string("DK0010244508"), std::string("Alfa Bank"), 2000.5, -1500.0, -10.5, 490.0},
        {std::string("DK0060036564"), std::string("Beta Invest"), 0.0004, -2.5, -0.0, -3.5},
        {std::string("DK0099999999"), std::string("Cirkel A/S"), 7.0, -3.0, -0.0, 4.0},
        {std::string("I alt"), std::string(""), 2000.5 + 0.0004 + 7.0, -1505.5, -10.5, 490.5},
    };
    // Rows 1 and 2 are the title and the heads, so r = 0 is row 3 and the total is row 6.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(cells.at({int(r) + 3, int(c) + 1}).Value, rows[r][c])
                << "row " << r + 3 << " column " << c + 1;
    // Nothing is written after the total.
    EXPECT_EQ(cells.count({7, 1}), 0u);
}

TEST_F(Avance, GainsGoToTheIncomeOfTheirTaxClass) {
    // Sums in the order company, share income, tax-free, personal, capital.
    struct Case {
        // A class with 128 added goes to the same sum as the class itself.
        std::int32_t cls;
        int sum;  // -1: none
    } cases[] = {
        {ssAINot, 1},         {ssAIUnot, 1},    {ssAIUnotOvg, 1}, {ssKINot, 4},
        {ssPINaering, 3},     {ssSkattefri, 2}, {ssSelskab, 0},   {ssAINot + 128, 1},
        {ssSelskab + 128, 0}, {ssDummy1, -1},   {kSum, -1},       {ssDummy5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The sums start at 1 rather than 0, so adding can be told from overwriting: 1 + 100 =
        // 101, and the untouched ones stay 1.
        double s[5] = {1, 1, 1, 1, 1};
        AddToFeltSum(c.cls, s[0], s[1], s[2], s[3], s[4], 100);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i], i == c.sum ? 101 : 1) << "sum " << i;
    }
    // Company, capital, tax-free, personal.
    struct Obl {
        // The bare 4 belongs to no class with a sum, and like a summary line it must leave all
        // four alone.
        std::int32_t cls;
        int sum;
    } bonds[] = {{ssoKapIndk, 1}, {ssoSkattefri, 2}, {ssoPersIndk, 3},
                 {ssoSelskab, 0}, {4, -1},           {kSum, -1}};
    for (const Obl& c : bonds) {
        SCOPED_TRACE(c.cls);
        // Bonds have four sums, without share income, and capital comes second here while it is
        // last for shares. A loss is added with its sign: 1 - 100 = -99.
        double s[4] = {1, 1, 1, 1};
        AddToFeltSumObligation(c.cls, s[0], s[1], s[2], s[3], -100);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i], i == c.sum ? -99 : 1) << "sum " << i;
    }
}

TEST_F(Avance, DetailedSectionListsWithTheirBlocks) {
    // The golden texts include the remarks, which are written only for a customer taxed as a
    // person.
    f.Kunde->Beskatning = bPerson;
    SetDistinctFields();
    struct Case {
        int kind;
        std::uint8_t decimals;
        const char* golden;
    } cases[] = {{11, 0, "kind11.txt"}, {26, 2, "kind26.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        switches.Decimals = c.decimals;
        Run(c.kind, 0, kYearStart2009, kYearEnd2009);
        // The text Run returns lacks the block marks, so the body is read again from hp, which
        // must hold this run and no later one.
        const std::string dump = DumpWithMarks(hp);
        EXPECT_EQ(dump, testing::Golden(c.golden, dump));
    }
}

TEST_F(Avance, DetailedLinesOfAShare) {
    TAktie& a = *f.Kunde->GetAktie(1);
    a.GetSalgPerson(0)->Clear();
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> rows;  // definition: texts
        const char* selskab;            // the company income line's amount
    } cases[] = {
        {"a summary and two sale lines: the summary shaded with code and name, then the classes",
         {{kSum, 10, 2000, 1500, 10, 490},
          {ssAINot, 6, 1200, 900, 6, 294},
          {ssSelskab, 4, 800, 600, 4, 196}},
         {"BodyRaster: DK0060036564 | Beta Invest | 10 | 01.06.2009 | 200 | 2.000 | 1.500 | 10 | "
          "490",
          "Body:  | AI - Noteret, alm. | 6 | 01.06.2009 | 200 | 1.200 | 900 | 6 | 294",
          "Body:  | Selskabsindkomst | 4 | 01.06.2009 | 200 | 800 | 600 | 4 | 196"},
         "196"},
        {"nothing sold: not written; a later summary shades the next line and keeps it out of "
         "the sums",
         {{kSum, 3, 1, 1, 0, 1},
          {ssSelskab, 0, 5, 5, 0, 50},
          {kSum, 0, 2, 2, 0, 2},
          {ssSelskab, 2, 9, 9, 0, 100}},
         {"BodyRaster: DK0060036564 | Beta Invest | 3 | 01.06.2009 | 200 | 1 | 1 |  | 1",
          "BodyRaster:  | Selskabsindkomst | 2 | 01.06.2009 | 200 | 9 | 9 |  | 100"},
         ""},
        {"a first line with nothing sold leaves the code and the name to the next row",
         {{kSum, 0, 1, 1, 0, 1}, {ssSelskab, 2, 9, 9, 0, 100}},
         {"BodyRaster: DK0060036564 | Beta Invest | 2 | 01.06.2009 | 200 | 9 | 9 |  | 100"},
         ""},
        {"a share without a summary line: its first line is shaded and not summed",
         {{ssSelskab, 2, 9, 9, 0, 100}, {ssSelskab, 1, 9, 9, 0, 100}},
         {"BodyRaster: DK0060036564 | Beta Invest | 2 | 01.06.2009 | 200 | 9 | 9 |  | 100",
          "Body:  | Selskabsindkomst | 1 | 01.06.2009 | 200 | 9 | 9 |  | 100"},
         "100"},
    };
    // Keeps the other shares out, so that both the rows and the company sum come from this share
    // alone.
    f.Select("Beta");
    // The second case step by step: the summary gives a shaded row with code and name; the line of
    // 0 sold is dropped and its 50 not summed; the summary of 0 gives no row but passes its
    // shading on; the last line is therefore shaded, and its 100 stays out of the sum. The company
    // amount ends at zero and prints as empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.GetSalgPerson(0)->Clear();
        AddLines(a, 0, c.lines);
        Run(11, 0, kYearStart2009, kYearEnd2009);
        EXPECT_EQ(RowsOf(hp, {"Body", "BodyRaster"}), c.rows);
        const std::vector<std::string> block = RowsOf(hp, {"BodySum"});
        ASSERT_FALSE(block.empty());
        // Company income is the first line of the tax-field block. In the last case it is 100 and
        // not 200, because the first of the two lines stands in for the missing summary.
        EXPECT_EQ(block[0], std::string("Selskabsindkomst (gevinst/tab) |  | ") + c.selskab);
    }
}

TEST_F(Avance, AClassWithoutTextFailsWithTheConvertersError) {
    AddLines(*f.Kunde->GetAktie(0), 0, {{ssDummy1, 1, 1, 1, 0, 1}});
    // Caught by hand because the message is checked too, not just the type of error.
    try {
        Run(11, 0, kYearStart2009, kYearEnd2009);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "SalgSkatToStr fejl: 'ssDummy1' har ingen streng-repræsentation.");
    }
    // The class 4 has no name in the enumeration, so the message gives the number itself. The
    // second run uses the same customer and hp after a failed one, so it also needs the section
    // layer to start afresh.
    for (int i = 0; i < f.Kunde->ObligationCount(2); ++i)
        if (f.Kunde->GetObligation(i)->FondsKode == "DK0009922320")
            AddLines(*f.Kunde->GetObligation(i), 0, {{4, 1, 1, 1, 0, 1}});
    try {
        Run(26, 0, kYearStart2009, kYearEnd2009);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "SalgSkatOblToStr fejl: '4' har ingen streng-repræsentation.");
    }
}

TEST_F(Avance, TheTaxFieldBlockOfPersonTwo) {
    // Without distinct amounts a block that took person 1's fields, or the wrong field, could look
    // right.
    SetDistinctFields();
    // Person 2's lines: company, share, personal and tax-free income.
    AddLines(*f.Kunde->GetAktie(0), 1,
             {{kSum, 5, 0, 0, 0, 254},
              {ssSelskab, 3, 0, 0, 0, 100},
              {ssAINot, 2, 0, 0, 0, 50},
              {ssPINaering, 1, 0, 0, 0, 7},
              {ssSkattefri, 1, 0, 0, 0, -3}});
    // Person 1 here is the second person; the numbering starts at 0.
    Run(11, 1, kYearStart2009, kYearEnd2009);
    EXPECT_EQ(RowsOf(hp, {"BodyHeaderTotal"}), std::vector<std::string>{"Tekst | Beløb"});
    // Company, personal and tax-free amounts are summed from the sale lines; the share and capital
    // amounts are the customer's tax fields, so the line of 50 in class ssAINot shows nowhere. The
    // total is 100 + 1502 + 1312 + 1504 + 1314 + 1239 + 1434 + 7 - 3 = 8409. Field 828 is part of
    // the other share fields; it stands in the middle column and is not added.
    const std::vector<std::string> aktie = {
        "Selskabsindkomst (gevinst/tab) |  | 100",
        "Aktieindkomst (gevinst/tab) fra danske børsnoterede aktier/investeringsforeningsbeviser "
        "(felt 502) |  | 1.502",
        "Aktieindkomst (gevinst/tab) fra danske unoterede aktier (felt 312) |  | 1.312",
        "Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra børsnoterede "
        "aktier/investeringsforeningsbeviser (felt 504) |  | 1.504",
        "Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra unoterede aktier (felt 314) "
        "|  | 1.314",
        "Den del af aktieindkomst (felterne 502, 312, 504, 314 og kun gevinst), som er omfattet af "
        "ABL § 45 (felt 828) | 1.828 | ",
        "Kapitalindkomst (gevinst/tab) fra §19-selskaber (investeringsselskaber) (felt 239) |  | "
        "1.239",
        "Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
        "(investerings-selskaber) (rubrik 434) |  | 1.434",
        "Personlig indkomst (gevinst/tab) |  | 7",
        "Skattefri indkomst (gevinst/tab) |  | -3",
        // Everything but field 828.
        "#BI alt#b |  | #B8.409#b",
    };
    EXPECT_EQ(RowsOf(hp, {"BodySum"}), aktie);

    Run(26, 1, kYearStart2009, kYearEnd2009);
    // Person 2 has no bond lines, so the sums taken from lines are empty and the total is the tax
    // fields alone: 1214 + 3239 + 5340 = 9793.
    const std::vector<std::string> obligation = {
        "Selskabsindkomst (gevinst/tab) | ",
        "Kapitalindkomst (gevinst) fra danske obligationer (felt 214) | 1.214",
        "Kapitalindkomst (gevinst/tab) fra danske obligationsbaserede investeringsforeningsbeviser "
        "samt fra §19-selskaber (investeringsselskaber) (felt 239) | 3.239",
        "Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
        "(investerings-selskaber) (rubrik 434) | 5.340",
        "Personlig indkomst (gevinst/tab) | ",
        "Skattefri indkomst (gevinst/tab) | ",
        "#BI alt#b | #B9.793#b",
    };
    EXPECT_EQ(RowsOf(hp, {"BodySum"}), obligation);
}

TEST_F(Avance, RemarksOnlyForACustomerTaxedAsAPerson) {
    struct Case {
        std::uint8_t beskatning;
        std::size_t remarks;  // rows of shares, of bonds
        std::size_t obligation;
    } cases[] = {{bPerson, 5, 4}, {bSelskab, 0, 0}, {bNoBeskatning, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.beskatning));
        f.Kunde->Beskatning = c.beskatning;
        for (int kind : {11, 26}) {
            Run(kind, 0, kYearStart2009, kYearEnd2009);
            // The definitions exist even when no remark is written, so a missing row comes from
            // the taxation and not from a missing definition.
            EXPECT_NE(hp.FindSectionDef("AvanceKommLinie1"), nullptr) << "defined always";
            EXPECT_NE(hp.FindSectionDef("AvanceKommLinie2"), nullptr);
            // The count includes the heading: four remarks for shares and three for bonds, each
            // with one more row.
            EXPECT_EQ(RowsOf(hp, {"AvanceKommLinie1", "AvanceKommLinie2"}).size(),
                      kind == 11 ? c.remarks : c.obligation);
        }
    }
    // The loop ended with a customer without taxation, for whom there would be no rows to compare.
    f.Kunde->Beskatning = bPerson;
    Run(26, 0, kYearStart2009, kYearEnd2009);
    EXPECT_EQ(RowsOf(hp, {"AvanceKommLinie2"}),
              (std::vector<std::string>{
                  "- | Feltnumrene ovenfor henviser til felterne i selvangivelsen",
                  "- | Opgørelsen viser udelukkende beregnede kursgevinster/-tab for danske "
                  "obligationer og udloddende obligationsbaserede investeringsforeningsbeviser "
                  "(udenlandske obligationer/investeringsforeningsbeviser håndteres ikke "
                  "skattemæssigt af LY:Duderuvavo).",
                  "- | Udlodninger og renter er ikke medtaget i opgørelsen. Hvis LY:Duderuvavo "
                  "benyttes sammen med LY:Zira vil overførslen til LY:Zira tage højde for "
                  "udlodninger/renter."}));
}

TEST_F(Avance, DetailedShareReportInASheet) {
    SetDistinctFields();
    // Has to follow SetDistinctFields, which would overwrite it. Both amounts lie exactly halfway
    // in binary: 1502.125 goes down to 1502.12 and 1828.375 up to 1828.38, each to the even digit.
    calc.Aktie.Felt502Udskrift.P2 = 1502.125;  // half to the even neighbour: 1502.12
    calc.Aktie.Felt828Udskrift.P2 = 1828.375;
    f.Kunde->Beskatning = bPerson;
    f.Kunde->GetPerson2().Navn = "Jens Hansen";
    // The company gain of 0.005 is expected as 0.01 in the block, while its own line keeps 0.005,
    // since only the block is rounded.
    AddLines(*f.Kunde->GetAktie(0), 1,
             {{kSum, 5, 10.5, -3.25, 0.004, 7.125}, {ssSelskab, 3, 1, 1, 0, 0.005}});
    switches.Decimals = 2;
    TMSExcel excel;
    excel.Connect();
    Run(11, 1, kYearStart2009, kYearEnd2009, &excel);
    using V = std::vector<TExportValue>;
    const auto S = [](const char* t) { return TExportValue(std::string(t)); };
    const std::vector<V> expected = {
        {S("Detaljeret avanceberegning for aktier for året 2009 for Jens Hansen")},
        {S("ISIN-kode"), S("Navn"), S("Nominelt_salg/værdi"), S("Dato"), S("Kurs"),
         S("Salgs-/_ultimosum"), S("Anskaffelses-/_primosum"), S("Nedslag"), S("Avance")},
        // The lines unrounded, the date as text.
        {S("DK0010244508"), S("Alfa Bank"), 5.0, S("01.06.2009"), 200.0, 10.5, -3.25, 0.004, 7.125},
        {S(""), S("Selskabsindkomst"), 3.0, S("01.06.2009"), 200.0, 1.0, 1.0, 0.0, 0.005},
        // The other person's papers give person 2 none; the block in values.
        {S("DK0099999999"), S("Cirkel A/S"), 1.0, S("01.06.2009"), 200.0, 99.0, 99.0, 0.0, 99.0},
        {S("Tekst"), S("Beløb")},
        {S("Selskabsindkomst (gevinst/tab)"), 0.01},
        {S("Aktieindkomst (gevinst/tab) fra danske børsnoterede "
           "aktier/investeringsforeningsbeviser (felt 502)"),
         1502.12},
        {S("Aktieindkomst (gevinst/tab) fra danske unoterede aktier (felt 312)"), 1312.0},
        {S("Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra børsnoterede "
           "aktier/investeringsforeningsbeviser (felt 504)"),
         1504.0},
        {S("Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra unoterede aktier (felt "
           "314)"),
         1314.0},
        {S("Den del af aktieindkomst (felterne 502, 312, 504, 314 og kun gevinst), som er "
           "omfattet af ABL § 45 (felt 828)"),
         1828.38},
        {S("Kapitalindkomst (gevinst/tab) fra §19-selskaber (investeringsselskaber) (felt 239)"),
         1239.0},
        {S("Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
           "(investerings-selskaber) (rubrik 434)"),
         1434.0},
        {S("Personlig indkomst (gevinst/tab)"), 0.0},
        {S("Skattefri indkomst (gevinst/tab)"), 0.0},
        // The unrounded sum of all but field 828: 0.005 + 1502.125 + 1312 + 1504 + 1314 + 1239
        // + 1434 = 8305.13, rounded.
        {S("I alt"), 8305.13},
        {S("Bemærkninger til opgørelsen:")},
        {S("-"), S("Feltnumrene ovenfor henviser til felterne i selvangivelsen/selvangivelsen for "
                   "udenlandsk indkomst.")},
        {S("-"), S("Opgørelsen viser udelukkende beregnede kursgevinster/-tab. Udbytter og "
                   "udlodninger er således ikke medtaget. Hvis LY:Duderuvavo benyttes sammen med "
                   "LY:Zira vil overførslen til LY:Zira medregne udbytter/udlodninger.")},
        {S("-"), S("Opgørelsen tager ikke højde for ABL § 8, stk. 2, vedr. "
                   "størrelsesbegrænsningen af fradragsberettiget tab i relation til selskaber.")},
        // The long remark in three rows, the first two ending in a blank.
        {S("-"), S("Sondringen mellem danske og udenlandske aktier/investeringsforeningsbeviser, "
                   "og dermed om det er dansk eller udenlandsk indkomst, foretages på baggrund af "
                   "ISIN-koden. ")},
        {S(""), S("Hvis ISIN-koden starter med DK betragter programmet gevinst/tab som værende "
                  "dansk indkomst. Man skal i denne forbindelse være opmærksom på, at ISIN-koden "
                  "ikke i alle situationer er en rigtig indikator for, ")},
        {S(""), S("om det er dansk eller udenlandsk indkomst. Fordelingen af gevinst/tab på "
                  "selvangivelsen mellem dansk og udenlandsk indkomst har dog ingen betydning for "
                  "den endelige skatteberegning.")},
    };
    const auto rows = SheetRows(*excel.ActiveSheet(), 1);
    // Must stop the test on a difference, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], expected[r]) << "row " << r + 1;
    // Printed, the long remark is one row: the three texts joined.
    Run(11, 1, kYearStart2009, kYearEnd2009);
    const auto remarks = RowsOf(hp, {"AvanceKommLinie2"});
    ASSERT_EQ(remarks.size(), 4u);
    // 21 to 23 are the places of the long remark's three rows in expected; a row put in before
    // them moves these too. The trailing blanks of the first two are what separates the sentences
    // once joined.
    EXPECT_EQ(remarks[3], "- | " + std::get<std::string>(expected[21][1]) +
                              std::get<std::string>(expected[22][1]) +
                              std::get<std::string>(expected[23][1]));
}

TEST_F(Avance, DetailedBondReportInASheetIsText) {
    // A company gets no remarks, which makes the total the last row of the sheet.
    f.Kunde->Beskatning = bSelskab;
    TMSExcel excel;
    excel.Connect();
    Run(26, 0, kYearStart2008, kYearEnd2009, &excel);
    const auto rows = SheetRows(*excel.ActiveSheet(), 1);
    // Guards the fixed indexes below: title, heads, the summary line and its sale line.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0][0],
              TExportValue(std::string(
                  "Detaljeret avanceberegning for obligationer for perioden 2008 til 2009 for "
                  "Anna Andersen")));
    // Unlike the share report, this one sends its lines as printed text: 1999.5 becomes "2.000".
    // There are eight columns, as bonds have no column for the reduction.
    const std::vector<TExportValue> line = {
        std::string("DK0009922320"), std::string("Realkredit 4 % 2029"),
        std::string("100"),          std::string("01.06.2009"),
        std::string("200"),          std::string("80.000"),
        std::string("-78.001"),  // -78000.5 half away from zero, as printed
        std::string("2.000")};
    EXPECT_EQ(rows[2], line) << "text rows, as printed";
    EXPECT_EQ(rows[3][1], TExportValue(std::string("Kapitalindkomst")));
    // The total is empty although the sale line has a gain of 1: that line is capital income,
    // which the block takes from the tax fields, and these are zero here.
    EXPECT_EQ(rows.back(), (std::vector<TExportValue>{std::string("I alt"), std::string("")}))
        << "a company: no remarks; the block as text";
}

TEST_F(Avance, TheTaxBlockSectionsFollowTheGraphicsSwitch) {
    struct Case {
        int kind;
        bool noGraphics;
        const char* def;
        // The top lines serve for the bottom lines as well, which the checks below expect to be
        // the same. With graphics off, kind 26 keeps a line above and below the amount and kind 11
        // keeps none.
        std::vector<std::int32_t> top, left, right;
        std::vector<double> widths;
    } cases[] = {
        {11, false, "BodyHeaderTotal", {2, 2}, {2, 2}, {0, 2}, {5.0, 2.45}},
        {11, false, "BodySum", {2, 2, 2}, {2, 2, 2}, {0, 0, 2}, {20.0, 2.45, 2.45}},
        {11, true, "BodySum", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {20.0, 2.45, 2.45}},
        {11, false, "EnkeltLinie", {0}, {0}, {0}, {30.0}},
        {26, false, "BodyHeaderTotal", {2, 2}, {2, 2}, {0, 2}, {5.0, 2.25}},
        {26, false, "BodySum", {2, 2}, {2, 2}, {0, 2}, {20.0, 2.25}},
        {26, true, "BodySum", {0, 1}, {0, 0}, {0, 0}, {20.0, 2.25}},
        {26, false, "EnkeltLinie", {0}, {0}, {0}, {10.0}},
        {26,
         false,
         "BodyRaster",
         std::vector<std::int32_t>(8, 2),
         std::vector<std::int32_t>(8, 2),
         std::vector<std::int32_t>(8, 2),
         {2.5, 5.0, 2.25, 2.25, 2.25, 2.25, 3.25, 2.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.def + (c.noGraphics ? " no graphics" : ""));
        switches.NoGraphics = c.noGraphics;
        Run(c.kind, 0, kYearStart2009, kYearEnd2009);
        const TSectionDef* d = hp.FindSectionDef(c.def);
        // Stops before the pointer is used if the report did not define the section.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->TopLines, c.top);
        EXPECT_EQ(d->BotLines, c.top);
        EXPECT_EQ(d->LeftLines, c.left);
        EXPECT_EQ(d->RightLines, c.right);
        EXPECT_EQ(d->Widths, c.widths);
    }
    switches.NoGraphics = false;
    // The checks that follow are for the share report, and the last case of the loop was a bond
    // report.
    Run(11, 0, kYearStart2009, kYearEnd2009);
    const TSectionDef& head = *hp.FindSectionDef("BodyHeaderTotal");
    EXPECT_EQ(head.Shades, (std::vector<std::int32_t>{0xF0F0F0, 0xF0F0F0}));
    EXPECT_EQ(head.Fonts[0].Style, TFontData::fsBold);
    EXPECT_EQ(head.AutoWidth, (std::vector<bool>{true, false}));
    // Nine columns, one more than the eight of the bond report in the table above.
    EXPECT_EQ(hp.FindSectionDef("BodyRaster")->Shades, std::vector<std::int32_t>(9, 0xDCDCDC));
    const TSectionDef& line = *hp.FindSectionDef("EnkeltLinie");
    EXPECT_EQ(line.Wraps, std::vector<bool>{true});
    EXPECT_EQ(line.Shades, std::vector<std::int32_t>{0xFFFFFF});
    EXPECT_EQ(line.LeftMargins, std::vector<double>{0.0});
    EXPECT_EQ(hp.FindSectionDef("AvanceKommLinie2")->Wraps, (std::vector<bool>{true, true}));
    // A font style set for the head must not carry over to the sections defined after it.
    for (const char* name : {"BodySum", "EnkeltLinie", "AvanceKommLinie1", "AvanceKommLinie2"})
        EXPECT_EQ(hp.FindSectionDef(name)->Fonts[0].Style, 0)
            << name << " regular after the bold head";
}

}  // namespace
}  // namespace lyro
