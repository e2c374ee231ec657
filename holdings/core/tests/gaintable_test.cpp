// The gain table's modes: heads, which gain lines each mode shows for which person, the empty
// line, and the columns set up anew for every showing.
#include "holdings/core/gaintable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/core/screen.h"
#include "domain/results.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::Day;
using testing::FakeGrid;
using Rows = std::vector<std::vector<std::string>>;

// Only the address counts: it is handed to TGainTable as the form argument, and the value 0 is not
// used by these tests.
int kGainForm = 0;

// Lets the entry make the gain object, fills it and moves it back in. After the move `g` no longer
// holds the object, so fields have to be set before AddAvanceObj.
void AddGain(TNySalgPerson& entry, std::int32_t taxation, double sale, double cost,
             double reduction, double gain) {
    auto g = entry.NewAvanceObj();
    g->Beskatning = taxation;
    g->SalgsSum = sale;
    g->AnskfSum = cost;
    g->Nedslag = reduction;
    g->Avance = gain;
    entry.AddAvanceObj(std::move(g));
}

// Each test gets a new fixture, so selected persons, deleted sale entries and column settings
// don't carry over to the next test. The manager `m` sits in a base class and therefore outlives
// `table`, which is built on it.
struct GainTable : ::testing::Test, testing::FakeGridTable {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    std::unique_ptr<TGainTable> table;

    void SetUp() override { table = std::make_unique<TGainTable>(m, &kGainForm); }
    // Returns the whole table as text, with the head as row 0 and gain lines from row 1. Calling
    // it again within a test reuses the same table, so the exact comparisons also prove that
    // earlier lines are gone.
    Rows Shown(TGainTableMode mode, TShownPersons persons = {}) {
        table->ShowData(mode, *customer, persons);
        return Lines();
    }
    // Share A: gains for both persons (one line of person 1 not a summary line); share B
    // without a sale list; bond C held by person 2, bond D by person 1.
    void FillPapers() {
        TAktie& a = testing::ShareOf(*customer, "DK0010274414")
                        .Noteret(nsNoteret)
                        .Bev(0, Day(2005, 1, 1), 10)
                        .Nominel(1000)
                        .Kurs(150);
        AddGain(*a.GetSalgPerson(0), 20, 1234567.4, 1000, 50, 234517.4);
        // Taxation 10 instead of 20 is what keeps this line out of the expected rows; its small
        // figures would be easy to spot there.
        AddGain(*a.GetSalgPerson(0), 10, 1, 2, 3, 4);
        AddGain(*a.GetSalgPerson(1), 20, 500, 700, 0, -200);
        TAktie& b = testing::ShareOf(*customer, "DK0060036994")
                        .Noteret(nsNoteret)
                        .Bev(1, Day(2005, 1, 1), 5)
                        .Nominel(500)
                        .Kurs(150);
        (void)b.SalgList->Clear(true);
        // The holder (index 1) and the sale entries are separate things here: both entries get a
        // gain, 10 and 10.5, so a test can tell whether the ticks or the selected person picked
        // the figure.
        TObligation& c = testing::BondOf(*customer, "DK0009923138")
                             .Terminsdato(testing::Day(1900, 1, 1))
                             .Bev(1, Day(2009, 2, 1), 1000)
                             .PostType(ptKob)
                             .Valoerdato(Day(2009, 2, 1) + 2)
                             .Kurs(99);
        AddGain(*c.GetSalgPerson(0), 20, 990, 980, 0, 10);
        AddGain(*c.GetSalgPerson(1), 20, 995, 985, 0, 10.5);
        TObligation& d = testing::BondOf(*customer, "DK0009922320")
                             .Terminsdato(testing::Day(1900, 1, 1))
                             .Bev(0, Day(2009, 2, 1), 2000)
                             .PostType(ptKob)
                             .Valoerdato(Day(2009, 2, 1) + 2)
                             .Kurs(99);
        // Only entry 0 gets a gain, so bond D drops out once person index 1 is selected, even with
        // both persons ticked.
        AddGain(*d.GetSalgPerson(0), 20, 2000, 1900, 0, 100);
    }
};

TEST_F(GainTable, EmptyCustomerShowsEachModesHeadAndAnEmptyLine) {
    EXPECT_EQ(Shown(TGainTableMode::Shares), (Rows{{"ISIN-kode", "Navn", "Salgs-/ ultimosum",
                                                    "Anskaffelses-/ primosum", "Nedslag", "Avance"},
                                                   {"", "", "", "", "", ""}}));
    EXPECT_EQ(Shown(TGainTableMode::Bonds),
              (Rows{{"ISIN-kode", "Navn", "Salgs-/ultimosum", "Anskaffelses-/primosum", "Avance"},
                    {"", "", "", "", ""}}));
    EXPECT_EQ(Shown(TGainTableMode::Simulation),
              (Rows{{"Nominel beløb", "Kurs", "Avance"}, {"", "", ""}}));
    // `m` holds just the latest showing, so this checks the head and empty line of the Simulation
    // mode.
    for (int r = 0; r < m.LineCount(); ++r)
        for (const auto& cell : m.Line(r).Cells) EXPECT_TRUE(cell->CellDef->ReadOnly());
}

TEST_F(GainTable, SharesShowTheSummaryLinesOfTheSelectedPersonsEntry) {
    FillPapers();
    EXPECT_EQ(
        Shown(TGainTableMode::Shares),
        (Rows{{"ISIN-kode", "Navn", "Salgs-/ ultimosum", "Anskaffelses-/ primosum", "Nedslag",
               "Avance"},
              {"DK0010274414", "Aktie DK0010274414", "1.234.567", "1.000", "50", "234.517"}}));
    // The index counts from 0, so 1 selects the second person and share A now shows that entry's
    // loss of 200.
    customer->SetPersonValgt(1);
    EXPECT_EQ(Shown(TGainTableMode::Shares).at(1),
              (std::vector<std::string>{"DK0010274414", "Aktie DK0010274414", "500", "700", "0",
                                        "-200"}));
    // The head and share A: share B has no sale entries and adds no line.
    EXPECT_EQ(m.LineCount(), 2);
    // Person 2 with a single entry: nothing for that share.
    (void)customer->GetAktie(0)->SalgList->Delete(1);
    // Just the head remains. The empty line seen for a customer without papers does not appear
    // when papers exist but none has a gain to show.
    EXPECT_EQ(Shown(TGainTableMode::Shares).size(), 1u);
}

// The ticks choose bonds by holder, while `selected` chooses whose sale entry supplies the gain.
// With both ticked and `selected` 1, bond C shows 10.5 rounded to 11.
TEST_F(GainTable, BondsOfTickedPersonsOnly) {
    FillPapers();
    const struct {
        bool p1, p2;
        std::uint8_t selected;
        std::vector<std::string> isins;
        std::vector<std::string> gains;
    } cases[] = {
        {true, false, 0, {"DK0009922320"}, {"100"}},
        {false, true, 0, {"DK0009923138"}, {"10"}},
        {true, true, 0, {"DK0009922320", "DK0009923138"}, {"100", "10"}},
        {true, true, 1, {"DK0009923138"}, {"11"}},  // only bond C has a person-2 entry
        {false, false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.p1) + std::to_string(c.p2) + std::to_string(c.selected));
        customer->SetPersonValgt(c.selected);
        const Rows rows = Shown(TGainTableMode::Bonds, {c.p1, c.p2});
        std::vector<std::string> isins, gains;
        // Starts after the head. An empty line would add an empty ISIN here, so the case with
        // nobody ticked also demands that there is none.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            isins.push_back(rows[r][0]);
            gains.push_back(rows[r][4]);
        }
        // Both lists are sorted because the order of the bonds is not part of what is tested.
        std::sort(isins.begin(), isins.end());
        std::vector<std::string> expected = c.isins;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(isins, expected);
        // `gains` still has the table's order and can't be matched to the sorted ISINs, so it is
        // compared only for a single row.
        if (c.isins.size() == 1) {
            EXPECT_EQ(gains, c.gains);
        }
    }
}

TEST_F(GainTable, SimulationLinesAndColumnsSetUpPerShowing) {
    TSimAvance& sim = customer->GetSimAvance();
    // The first element fixes the tuple type as three doubles; the second list is converted to it,
    // whole numbers included.
    for (auto [nominal, price, gain] : {std::tuple{100000.0, 101.256, 1255.4}, {50000, 99, -500}}) {
        auto line = sim.NewSingSimAvance();
        line->Interval = nominal;
        line->Kurs = price;
        line->Avance = gain;
        sim.AddSingSimAvance(std::move(line));
    }
    // Called for its column setup alone. The showings then go from 6 to 3 to 5 columns, so
    // settings left from a wider or narrower mode would be noticed.
    Shown(TGainTableMode::Shares);
    EXPECT_EQ(m.ColCount(), 6);
    EXPECT_TRUE(m.ColProperty(5).Fixed);
    EXPECT_FALSE(m.ColProperty(1).Fixed);
    // The 10 is added after scaling, so it stays the same at every DPI.
    EXPECT_EQ(m.ColProperty(2).Width, app::ScaleByDpi(75) + 10);
    // Prices are rounded to two decimals (101.256 gives 101,26), amounts and gains to whole
    // numbers (1255.4 gives 1.255).
    EXPECT_EQ(Shown(TGainTableMode::Simulation), (Rows{{"Nominel beløb", "Kurs", "Avance"},
                                                       {"100.000", "101,26", "1.255"},
                                                       {"50.000", "99,00", "-500"}}));
    EXPECT_EQ(m.ColCount(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(m.ColProperty(c).Fixed) << c;
    Shown(TGainTableMode::Bonds);
    // Column 4 did not exist in the three-column showing before, so its width and fixed flag must
    // come from this one.
    EXPECT_EQ(m.ColCount(), 5);
    EXPECT_EQ(m.ColProperty(4).Width, app::ScaleByDpi(125));
    EXPECT_TRUE(m.ColProperty(4).Fixed);
}

}  // namespace
}  // namespace lyro::holdings
