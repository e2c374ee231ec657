// The purchase/sale sheets of a varied customer, every line of both persons, shares and bonds,
// compared with the dump kept in holdings/core/tests/golden: each line's definition, level,
// shown state, row height and every cell's text, as built and with every line expanded. The
// customer's figures are drawn from a fixed sequence and include the hard cases of the number
// formats (halves at the last decimal that the binary value holds just below or above, negative
// zero, values beyond fifteen digits, tiny values), long names that wrap, times of day and the
// expand states kept in the papers. Set LYRO_UPDATE_GOLDEN to write the dump anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "domain/enums.h"
#include "domain/testing/customer_builder.h"
#include "holdings/core/tradesheet.h"
#include "holdings/testing/fakegrid.h"

namespace lyro::holdings {
namespace {

using testing::Day;

int kGoldenForm = 0;

// Values whose formatting is easy to get wrong, then the drawn ones.
constexpr double kHardValues[] = {0.0,
                                  -0.0,
                                  2.675,
                                  1.005,
                                  0.125,
                                  -0.125,
                                  1.115,
                                  0.285,
                                  1234567.895,
                                  99999999.995,
                                  -99999999.995,
                                  0.000005,
                                  0.0000049999,
                                  1.000005,
                                  12345678901234.5,
                                  123456789012345678.0,
                                  1e-12,
                                  -1e-12,
                                  0.1 + 0.2,
                                  1e15 / 3,
                                  999.9999949999,
                                  999.999995,
                                  4.35,
                                  -4.35,
                                  1.45,
                                  8.325,
                                  150,
                                  -15,
                                  25};

struct Draw {
    std::mt19937 gen{20091231};
    int Below(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
    // A day of the ten years from year, at a minute of the day (drawn in this order).
    double Moment(int year) {
        const int y = year + Below(10);
        const int m = 1 + Below(12);
        const int day = 1 + Below(28);
        return Day(y, m, day) + Below(1440) / 1440.0;
    }
    // Mostly a few decimals, sometimes a hard value, sometimes any magnitude.
    double Value(int index) {
        constexpr int kHard = sizeof kHardValues / sizeof kHardValues[0];
        switch (Below(4)) {
            case 0:
                return kHardValues[index % kHard];
            case 1: {
                const double scale[] = {1, 10, 100, 1000, 100000};
                const int units = static_cast<int>(gen() % 20000000u) - 5000000;
                return static_cast<double>(units) / scale[Below(5)];
            }
            case 2: {
                const double whole = static_cast<double>(gen()) / 1000.0;
                return whole + static_cast<double>(gen() % 1000u) / 8.0;
            }
            default: {
                const double fraction = static_cast<double>(gen()) / 4294967296.0;
                const int exponent = Below(80) - 30;
                return std::ldexp(fraction, exponent) * (Below(2) == 0 ? 1 : -1);
            }
        }
    }
};

// Shares and bonds of both persons, one share of person 2 only, one paper without movements.
std::unique_ptr<TKunde> VariedCustomer() {
    auto k = testing::CustomerBuilder().Build();
    Draw d;
    int index = 0;
    for (int p = 0; p < 12; ++p) {
        const std::string isin = "DK00" + std::to_string(10000000 + p * 7919);
        TAktie& share = testing::ShareOf(*k, isin);
        if (p % 4 == 1)
            share.Navn =
                "Aktieselskabet med et meget langt navn der ombrydes over flere linjer nr " +
                std::to_string(p);
        else if (p % 4 == 2)
            share.Navn = "Æbleø Åkande A/S";
        share.Noteret = static_cast<std::uint8_t>(p % 3);
        share.Investeringsbevis = static_cast<std::uint8_t>(p % 2);
        const int movements = p == 5 ? 0 : 1 + d.Below(9);
        for (int m = 0; m < movements; ++m) {
            const std::uint8_t owner = p == 3 ? 1 : static_cast<std::uint8_t>(d.Below(2));
            const double day = d.Moment(2000);
            auto b = std::unique_ptr<TBevagelseAktie>(
                static_cast<TBevagelseAktie*>(share.NewBevagelse().release()));
            b->Ejer = owner;
            b->Dato = day;
            b->Antal = d.Value(index++);
            b->AntalStyk = d.Below(3) == 0 ? b->Antal : d.Value(index++);
            b->Stykstoerrelse = d.Value(index++);
            b->Kurs = d.Value(index++);
            b->Omkostninger = d.Value(index++);
            b->NominelBelob = b->Antal * 100;
            b->Aktietype = static_cast<std::uint8_t>(d.Below(10));
            b->Hovedaktionaer = static_cast<std::uint8_t>(d.Below(3));
            share.AddBevagelse(std::move(b));
        }
        share.SortBevagelser();
        share.SetExpanded(0, 0, p % 3 == 0 ? 1 : 0);
        share.SetExpanded(1, 0, p % 2);
    }
    for (int p = 0; p < 6; ++p) {
        const std::string isin = "DK00099" + std::to_string(20000 + p * 31);
        TObligation& bond = testing::BondOf(*k, isin);
        bond.RenteSats = d.Value(index++);
        const int month = 1 + d.Below(12);
        bond.Terminsdato = Day(1900, month, 1 + d.Below(28));
        bond.Tilskriv = static_cast<std::uint8_t>(d.Below(5));
        bond.Investeringsbevis = static_cast<std::uint8_t>(p % 2);
        const int movements = 1 + d.Below(6);
        for (int m = 0; m < movements; ++m) {
            const auto owner = static_cast<std::uint8_t>(d.Below(2));
            const double day = d.Moment(2001);
            const double nominal = d.Value(index++);
            const double price = d.Value(index++);
            const double costs = std::abs(d.Value(index++));
            testing::BondOf(bond).Bev(owner, day, nominal).Kurs(price);
            bond.GetBevagelse(bond.BevagelseList->Count() - 1)->Omkostninger = costs;
        }
        bond.SetExpanded(0, 0, p % 2);
    }
    return k;
}

std::string Dump(const TTableManager& m) {
    std::ostringstream out;
    for (int r = 0; r < m.LineCount(); ++r) {
        const TLine& line = m.Line(r);
        // A hidden line's height is what it gets when it is shown (the dump after expanding).
        out << line.LineDef->Name << " level " << line.Level();
        if (line.Hidden)
            out << " hidden";
        else
            out << " height " << line.RowHeight;
        out << (line.Data != nullptr ? " data" : "") << "\n";
        for (const auto& cell : line.Cells) out << "  [" << m.GetCellText(*cell) << "]\n";
    }
    return out.str();
}

std::string Golden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(LYRO_SOURCE_DIR) + "/holdings/core/tests/golden/" + name;
    if (std::getenv("LYRO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return actual;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TradeSheetGolden, EveryCellOfAVariedCustomer) {
    const auto customer = VariedCustomer();
    struct Case {
        TTradeKind kind;
        std::uint8_t person;
        const char* file;
    };
    for (const Case& c : {Case{TTradeKind::Shares, 0, "trade_shares_person1.txt"},
                          Case{TTradeKind::Shares, 1, "trade_shares_person2.txt"},
                          Case{TTradeKind::Bonds, 0, "trade_bonds_person1.txt"},
                          Case{TTradeKind::Bonds, 1, "trade_bonds_person2.txt"}}) {
        SCOPED_TRACE(c.file);
        testing::FakeGridTable t;
        TTradeSheet sheet(t.m, &kGoldenForm, c.kind);
        TBusinessObjList& papers =
            c.kind == TTradeKind::Shares ? *customer->AktieList : *customer->ObligationList;
        sheet.Build(papers, c.person);
        const std::string first = Dump(t.m);
        EXPECT_EQ(first, Golden(c.file, first));
        // A second build on the same sheet gives the same lines.
        sheet.Build(papers, c.person);
        EXPECT_EQ(Dump(t.m), first);
        // Every line shown, with its height.
        sheet.ExpandAll(papers, c.person);
        const std::string expanded = Dump(t.m);
        EXPECT_EQ(expanded, Golden(std::string("expanded_") + c.file, expanded));
    }
}

// After changes like the panel's commands make (a figure changed, a movement added, one
// deleted, one moved to the other person, a share renamed, a share deleted, the order of the
// movements changed), a rebuild of the same sheet equals a sheet built afresh, shown and
// hidden lines and heights too; and the lines the changes did not touch stay the same objects.
TEST(TradeSheetGolden, RebuildAfterChangesEqualsAFreshBuild) {
    const auto customer = VariedCustomer();
    TBusinessObjList& shares = *customer->AktieList;
    testing::FakeGridTable kept;
    TTradeSheet sheet(kept.m, &kGoldenForm, TTradeKind::Shares);
    sheet.Build(shares, 0);
    const auto fresh = [&] {
        testing::FakeGridTable t;
        t.grid.clientWidth = kept.grid.clientWidth;
        TTradeSheet other(t.m, &kGoldenForm, TTradeKind::Shares);
        other.Build(shares, 0);
        return Dump(t.m);
    };
    const auto share = [&](int i) { return shares.ItemAs<TAktie>(i); };
    // The first share from index i on with a movement of person 1, and that movement.
    const auto withPerson1 = [&](int i) {
        while (share(i)->BevagelseCountForPerson(0) == 0) ++i;
        return std::make_pair(share(i), share(i)->GetBevagelseForPerson(0, 0));
    };
    const auto firstOfPerson1 = [&](int i) { return withPerson1(i).second; };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a price", [&] { firstOfPerson1(0)->Kurs += 0.00001; }},
        {"a count, so the share's sums too",
         [&] {
             auto& m = static_cast<TBevagelseAktie&>(*firstOfPerson1(2));
             m.Antal = m.AntalStyk = 2.675;
         }},
        {"a new movement",
         [&] {
             testing::ShareOf(*share(4)).Bev(0, Day(2009, 6, 1) + 0.5, 12.5).Kurs(99.995);
             share(4)->SortBevagelser();
         }},
        {"a movement deleted",
         [&] {
             const auto [paper, m] = withPerson1(6);
             paper->DeleteBevagelse(m);
         }},
        {"a movement to the other person", [&] { firstOfPerson1(7)->Ejer = 1; }},
        {"a share renamed",
         [&] { share(8)->Navn = "Omdøbt med et navn der er langt nok til to linjer"; }},
        {"the first movement moved last",
         [&] {
             const auto [paper, m] = withPerson1(8);
             m->Dato = Day(2010, 12, 31);
             paper->SortBevagelser();
         }},
        {"a share deleted",
         [&] {
             TAktie* gone = share(10);
             customer->DeleteAktie(gone);
         }},
        {"the expand states",
         [&] {
             share(0)->SetExpanded(0, 0, 1);
             share(1)->SetExpanded(0, 0, 0);
         }},
        {"the column width", [&] { kept.grid.clientWidth = 900; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::set<const TLine*> before;
        for (int r = 0; r < kept.m.LineCount(); ++r) before.insert(&kept.m.Line(r));
        c.apply();
        sheet.Build(shares, 0);
        EXPECT_EQ(Dump(kept.m), fresh());
        // A change makes at most a paper's line and two of its movements' lines anew.
        int same = 0;
        for (int r = 0; r < kept.m.LineCount(); ++r) same += before.count(&kept.m.Line(r));
        EXPECT_GE(same, kept.m.LineCount() - 3);
    }
    // Lines the manager got from elsewhere in between are not taken for the sheet's own.
    kept.m.ClearLines();
    kept.m.AddLine("LINE_G", {std::string("x")}, 0, {0});
    sheet.Build(shares, 0);
    EXPECT_EQ(Dump(kept.m), fresh());
}

}  // namespace
}  // namespace lyro::holdings
