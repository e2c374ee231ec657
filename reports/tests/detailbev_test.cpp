// The detail and movement reports on small customers: the section lists against golden texts,
// which movements a detail report lists, the titles, and their rows in a sheet.
#include "reports/programs/detailbev.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/testing/report_fixture.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::Day;

const double kFrom2009 = EncodeOleDate(2009, 1, 1);
// Midnight at the start of 31 December. The tests expect a movement at 23:59 that day to belong to
// the period, so the end date stands for its whole day.
const double kTo2009 = EncodeOleDate(2009, 12, 31);
const double kFrom2008 = EncodeOleDate(2008, 1, 1);

// gtest builds a new fixture for each test, so changes to the customer, the switches or the
// calculator's figures end with the test. Within one test the runs share all three.
class DetailBev : public ::testing::Test {
  protected:
    // Runs the report of the kind for the person through the dispatcher.
    std::string Run(int kind, std::uint8_t person, double from, double to,
                    TMSExcel* excel = nullptr) {
        // The designated initialisers must keep the order in which the request declares its
        // fields. The switches are read at the call, so a test sets them before Run.
        return f.Run(hp, {.Kind = kind,
                          .Person = person,
                          .From = from,
                          .To = to,
                          .Excel = excel,
                          .Switches = switches});
    }

    // Only the "Body" rows of a dump.
    static std::string BodyRows(const std::string& dump) {
        // A dump without body rows gives an empty string, which is how a test states that nothing
        // is listed.
        std::istringstream in(dump);
        std::string line, rows;
        // rfind with position 0 can match at the start of the line only, so it is a prefix test.
        // getline drops the newline, which is added back so that the result compares with a
        // literal of whole lines.
        while (std::getline(in, line))
            if (line.rfind("S Body:", 0) == 0) rows += line + "\n";
        return rows;
    }

    // A customer of one person "Jens Hansen" with nothing in it.
    void NewJens() {
        // Whatever f.Kunde held is given up here, so a test must call NewJens before it adds
        // papers. The former customer moves into fresh and lives until the function returns.
        testing::ReportCustomer fresh;
        std::swap(f.Kunde, fresh.Kunde);
        f.Kunde = testing::CustomerBuilder().Build();
        // Person 0 of a run is Jens and person 1 is Karen. The first argument of Bev uses the same
        // numbers for the owner of a movement.
        f.Kunde->GetPerson1().Navn = "Jens Hansen";
        f.Kunde->GetPerson2().Navn = "Karen Hansen";
    }

    testing::ReportCustomer f;
    TReportSwitches switches;  // what the runs are given
    THiPrintNT hp;
};

TEST_F(DetailBev, SectionListsOfTheKinds) {
    struct Case {
        int kind;
        double from;
        std::uint8_t decimals;
        const char* golden;
    } cases[] = {
        {7, kFrom2008, 2, "kind7.txt"},   {18, kFrom2008, 0, "kind18.txt"},
        {3, kFrom2008, 0, "kind3.txt"},   {4, kFrom2008, 0, "kind4.txt"},
        {19, kFrom2008, 2, "kind19.txt"}, {20, kFrom2008, 0, "kind20.txt"},
        {5, kFrom2008, 0, "kind5.txt"},   {21, kFrom2008, 0, "kind21.txt"},
    };
    // All kinds run on the one fixture, so what a run leaves behind is reset at the top of each
    // round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        testing::ReportCustomer fresh;
        // Each kind starts from an untouched customer. Without the swap the period checked below
        // could be left over from the kind before.
        std::swap(f.Kunde, fresh.Kunde);
        switches.Decimals = c.decimals;
        // The recorded calls pile up over the rounds. Kind 5 comes after six kinds that calculate,
        // and would fail the emptiness check below without this.
        f.Calc.Calls.clear();
        const std::string dump = Run(c.kind, 0, c.from, kTo2009);
        EXPECT_EQ(dump, testing::Golden(c.golden, dump));
        const bool table = c.kind != 5 && c.kind != 21;
        EXPECT_EQ(f.Calc.Calls.empty(), !table) << "kinds 5 and 21 calculate nothing";
        if (table) {
            // A calculating kind must leave the requested period on the customer, both ends
            // exactly as given.
            EXPECT_EQ(f.Kunde->BeregnFraDato, c.from);
            EXPECT_EQ(f.Kunde->BeregnTilDato, kTo2009);
        }
    }
}

TEST_F(DetailBev, TheDetailListsThePersonsMovementsOfThePeriod) {
    NewJens();
    const double late = EncodeOleDate(2009, 12, 31, 23, 59, 0, 0);
    // Both persons; only Karen's in the period; a first purchase of nominal 0.
    TAktie& both = testing::ShareOf(*f.Kunde, "DK0000000001")
                       .Noteret(nsNoteret)
                       .Bev(0, Day(2009, 2, 1), 5)
                       .Nominel(500)
                       .Kurs(150)
                       .Bev(1, Day(2009, 3, 1), 6)
                       .Nominel(600)
                       .Kurs(150)
                       .Bev(0, late, -2)
                       .Nominel(-200)
                       .Kurs(150)
                       .Bev(0, Day(2010, 1, 1), 1)
                       .Nominel(100)
                       .Kurs(150)
                       .Bev(0, Day(2008, 12, 31), 9)
                       .Nominel(900)
                       .Kurs(150);
    // The expected rows carry the paper's code and name on its first listed movement alone; the
    // one of 31.12.2009 has blanks there. The sixth column is the size of a piece: nominal 500
    // over 5 pieces gives 100.
    both.Navn = "Begge";
    // Jens's single movement here is from 2007, so the paper is missing from his list, while
    // Karen's list has it through her movement of June 2009.
    testing::ShareOf(*f.Kunde, "DK0000000002")
        .Noteret(nsNoteret)
        .Bev(1, Day(2009, 6, 1), 3)
        .Nominel(300)
        .Kurs(150)
        .Bev(0, Day(2007, 6, 1), 3)
        .Nominel(300)
        .Kurs(150)
        .Navn("Karens");
    TAktie& zero = testing::ShareOf(*f.Kunde, "DK0000000003")
                       .Noteret(nsNoteret)
                       .Bev(0, Day(2009, 1, 2), 0)
                       .Nominel(0)
                       .Kurs(150)
                       .Bev(0, Day(2009, 1, 3), 4)
                       .Nominel(400)
                       .Kurs(150);
    zero.Navn = "Nul";
    // Index 1 is the purchase of 3 January, the first that is listed, since the one of nominal 0
    // is passed over. That row therefore carries both the voucher number and the paper's code and
    // name.
    zero.GetBevagelse(1)->Bilagnr = "17";

    const std::string rows = BodyRows(Run(7, 0, kFrom2009, kTo2009));
    EXPECT_EQ(rows,
              "S Body: DK0000000001 |  | Begge | 01.02.2009 | 5 | 100 | DKK | 100 | 150 | \n"
              "S Body:   |  |   | 31.12.2009 | -2 | 100 | DKK | 100 | 150 | \n"
              "S Body: DK0000000003 | 17 | Nul | 03.01.2009 | 4 | 100 | DKK | 100 | 150 | \n");
    EXPECT_EQ(BodyRows(Run(7, 0, kTo2009, kFrom2009)), "") << "from after to";
    // The paper's code and name stand on Karen's first row although Jens has an earlier movement
    // in the same paper: what counts is the first row listed, not the first movement held.
    EXPECT_EQ(BodyRows(Run(7, 1, kFrom2009, kTo2009)),
              "S Body: DK0000000001 |  | Begge | 01.03.2009 | 6 | 100 | DKK | 100 | 150 | \n"
              "S Body: DK0000000002 |  | Karens | 01.06.2009 | 3 | 100 | DKK | 100 | 150 | \n");

    // The count takes both owners: 1 February, 1 March and 31 December at 23:59 make 3. The
    // movements of 31.12.2008 and 1.1.2010 lie just outside the two ends.
    EXPECT_EQ(CountBevaegelserIPeriode(both, kFrom2009, kTo2009), 3);
    EXPECT_EQ(CountBevaegelserIPeriode(both, kFrom2009, EncodeOleDate(2009, 12, 30)), 2);
    // A period of one day, given as midnight to midnight, still holds 23:59 of that day. In the
    // other direction, an end at 23:59 does not reach midnight of the next day.
    EXPECT_TRUE(DatoIPeriode(late, kTo2009, kTo2009));
    EXPECT_FALSE(DatoIPeriode(Day(2010, 1, 1), kFrom2009, late));
}

TEST_F(DetailBev, TitlesOfThePeriodReports) {
    NewJens();
    // The customer's one paper is a bond, so the share kinds 7, 3 and 4 run without any share and
    // must write their titles all the same.
    testing::BondOf(*f.Kunde, "DK0009922320")
        .Terminsdato(testing::Day(1900, 1, 1))
        .Bev(0, Day(2009, 2, 2), 100)
        .PostType(ptKob)
        .Valoerdato(Day(2009, 2, 2) + 2)
        .Kurs(99);
    // A null second means that row 2 is not checked. Kinds 7 and 18 give the period as full dates,
    // the others as years, and the spacing is compared exactly, double blanks included.
    struct Case {
        int kind;
        double from;
        const char* title;
        const char* second;
    } cases[] = {
        {7, kFrom2009,
         "Detailoversigt for aktier for perioden 01.01.2009  -  31.12.2009 for Jens Hansen",
         nullptr},
        {18, kFrom2009,
         "Detailoversigt for obligationer for perioden 01.01.2009  -  31.12.2009 for Jens Hansen",
         nullptr},
        {4, kFrom2008,
         "Bevægelsesoversigt for aktier for perioden  primo 2008 -  ultimo 2009 for Jens Hansen",
         "Oversigten er baseret på: kursværdier"},
        {3, kFrom2008,
         "Bevægelsesoversigt for aktier for perioden  primo 2008 -  ultimo 2009 for Jens Hansen",
         "Oversigten er baseret på: nominelle værdier"},
        {19, kFrom2008,
         "Bevægelsesoversigt for obligationer for perioden primo 2008 - ultimo 2009 for Jens "
         "Hansen",
         "nominelle værdier"},
        {20, kFrom2009,
         "Bevægelsesoversigt for obligationer for perioden primo 2009 - ultimo 2009 for Jens "
         "Hansen",
         "kursværdier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new workbook for each kind, so a title found in it cannot come from an earlier run.
        // Connect has to come first, since cells are refused without a connection.
        TMSExcel excel;
        excel.Connect();
        Run(c.kind, 0, c.from, kTo2009, &excel);
        const TSheetCells& cells = *excel.ActiveSheet();
        EXPECT_EQ(std::get<std::string>(cells.at({1, 1}).Value), c.title);
        if (c.second != nullptr) {
            EXPECT_EQ(std::get<std::string>(cells.at({2, 1}).Value), c.second);
        }
    }
}

TEST_F(DetailBev, RowsInASheet) {
    NewJens();
    TAktie& a = testing::ShareOf(*f.Kunde, "DK0000000001")
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2009, 2, 1), 5)
                    .Nominel(500)
                    .Kurs(150);
    a.Navn = "Aktie";
    // The values are picked at the edges of the conversions. Pieces and piece size are cut towards
    // zero, 12.9 to 12 and -20.5 to -20. The two rates are exact halves at the third decimal and
    // go to the even digit, 745.125 to 745.12 and 152.375 to 152.38. Voucher number "0" becomes an
    // empty text.
    auto& b = *a.GetBevagelse(0);
    b.AntalStyk = 12.9;
    b.Stykstoerrelse = -20.5;
    b.Kurs = 152.375;
    b.Omkostninger = 0;
    b.Bilagnr = "0";
    b.Valuta->ValutaKode = "EUR";
    b.Valuta->ValutaKurs = 745.125;
    static_cast<TObligation&>(testing::BondOf(*f.Kunde, "DK0009922320")
                                  .Terminsdato(testing::Day(1900, 1, 1))
                                  .Bev(0, Day(2009, 2, 2), 1000.5)
                                  .PostType(ptKob)
                                  .Valoerdato(Day(2009, 2, 2) + 2)
                                  .Kurs(99))
        .Navn = "Obl";
    // Kind 4 shows the last five figures, with the ninth, 0.5, in column 6 before the eighth,
    // 30.125, in column 7.
    f.Calc.Oversigter["DK0000000001"] =
        testing::Ovs(1.125, 2, 0, 3.125, 10.125, 20, -0.0004, 30.125, 0.5);
    switches.Decimals = 2;

    TMSExcel detail;
    detail.Connect();
    Run(7, 0, kFrom2009, kTo2009, &detail);
    const TSheetCells& d = *detail.ActiveSheet();
    EXPECT_EQ(std::get<std::string>(d.at({2, 1}).Value), "ISIN-kode");
    const std::vector<TExportValue> expected = {std::string("DK0000000001"),
                                                std::string(""),
                                                std::string("Aktie"),
                                                std::string("01.02.2009"),
                                                12.0,
                                                -20.0,
                                                std::string("EUR"),
                                                745.12,
                                                152.38,
                                                0.0};
    // Row 1 holds the title and row 2 the captions, so the first movement is in row 3. Sheet
    // columns count from 1, the vector from 0.
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(d.at({3, int(c) + 1}).Value, expected[c]) << "column " << c + 1;
    EXPECT_EQ(d.count({4, 1}), 0u) << "no sum row";

    TMSExcel bonds;
    bonds.Connect();
    Run(18, 0, kFrom2009, kTo2009, &bonds);
    // Bond rows hold formatted text with Danish separators where share rows hold numbers. Costs of
    // 0 become an empty text here but the number 0 in the share report.
    EXPECT_EQ(bonds.ActiveSheet()->at({3, 5}).Value, TExportValue(std::string("1.000,50")));
    EXPECT_EQ(bonds.ActiveSheet()->at({3, 9}).Value, TExportValue(std::string(""))) << "costs 0";

    TMSExcel bev;
    bev.Connect();
    Run(4, 0, kFrom2008, kTo2009, &bev);
    const TSheetCells& m = *bev.ActiveSheet();
    EXPECT_EQ(std::get<std::string>(m.at({3, 6}).Value), "Regulering");
    // Two decimals are switched on, yet this report puts the figures in the sheet unrounded:
    // 10.125 and -0.0004 come through whole. Its second title line moves the captions to row 3 and
    // the first paper to row 4.
    const std::vector<TExportValue> row = {
        std::string("DK0000000001"), std::string("Aktie"), 10.125, 20.0, -0.0004, 0.5, 30.125};
    for (std::size_t c = 0; c < row.size(); ++c)
        EXPECT_EQ(m.at({4, int(c) + 1}).Value, row[c]) << "column " << c + 1;
    // With one share the sum row repeats that share's figures, which also shows that the bond is
    // not added in.
    const std::vector<TExportValue> sum = {
        std::string("I alt"), std::string(""), 10.125, 20.0, -0.0004, 0.5, 30.125};
    for (std::size_t c = 0; c < sum.size(); ++c)
        EXPECT_EQ(m.at({5, int(c) + 1}).Value, sum[c]) << "sum column " << c + 1;

    TMSExcel bondBev;
    bondBev.Connect();
    // The figure 1.125 becomes the text "1,13", so the half goes up here, unlike the rates of the
    // share detail report.
    f.Calc.Oversigter["DK0009922320"] = testing::Ovs(1.125, 0, 0, 1.125, 0, 0, 0, 0, 0);
    Run(19, 0, kFrom2008, kTo2009, &bondBev);
    EXPECT_EQ(bondBev.ActiveSheet()->at({4, 3}).Value, TExportValue(std::string("1,13")))
        << "bond rows are text";
    EXPECT_EQ(bondBev.ActiveSheet()->at({5, 1}).Value, TExportValue(std::string("I alt")));
}

}  // namespace
}  // namespace lyro
