// The realisation core's running books (the live lots, the pool totals, the three-year
// average pool, the transition rules' lots, the cached dates) against the plain books that
// walk every live lot at every sale: made-up savings plans of every shape must give the same
// sale lines, result halves and yearly totals either way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/globals.h"
#include "calclib/src/share_gain.h"
#include "calclib/tests/support/fixture_shares.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

// What a made-up customer holds besides ordinary purchases and sales.
struct Form {
    const char* Navn;
    int FoersteAar;       // the first movement's year
    bool Noteret;         // listed share
    int Beskatning;       // 1 person, 2 company
    bool Graense1993;     // a limit record with a 19 May 1993 price
    bool Overskredet;     // a limit value that exceeds the limit
    bool Tildelinger;     // bonus shares and subscription rights granted and sold
    bool Hovedaktionaer;  // some lots of a main shareholder
    bool ToPersoner;      // a married couple, both trading
    double AndelSalg;     // share of movements that are sales
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.Navn;
}

// The day `dag` days after 1 January of `aar`, as the library's date text.
std::string DatoFraDag(int aar, int dag) {
    static const int dage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0, d = dag + 1;
    while (true) {
        const bool skud = aar % 4 == 0;
        const int i = dage[m] + (m == 1 && skud ? 1 : 0);
        if (d <= i) break;
        d -= i;
        if (++m == 12) {
            m = 0;
            ++aar;
        }
    }
    char t[36];  // room for any three ints
    std::snprintf(t, sizeof t, "%02d%02d%04d", d, m + 1, aar);
    return t;
}

// A savings plan of share `kode`: mostly purchases every few weeks, sales of part of what is
// held, granted shares and rights where the form says so.
void LavPlan(AktieKunde& k, const Form& f, const char* kode, std::mt19937& rnd, int antal) {
    k.Aktie(kode, f.Noteret);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double holdt[2][3] = {{0, 0, 0}, {0, 0, 0}};  // per person: ordinary, bonus, rights
    int dag = 0;
    const int personer = f.ToPersoner ? 2 : 1;
    // Movements spread over the years up to 2009; every grant is spread over every holding,
    // so a plan has a few only.
    const int skridt = 2 * (2010 - f.FoersteAar) * 365 / antal;
    int tildelinger = 0;
    for (int m = 0; m < antal; ++m) {
        dag += 1 + static_cast<int>(u(rnd) * skridt);
        const std::string dato = DatoFraDag(f.FoersteAar, dag);
        if (std::stoi(dato.substr(4)) > 2009) break;
        const int p = static_cast<int>(u(rnd) * personer);
        // Prices of four decimals: averages of round prices often land exactly on half an
        // oere, where the last bit of a sum taken in another order decides the rounding.
        const double kurs = std::round((80 + 120 * u(rnd)) * 1e4) / 1e4;
        const double omk = u(rnd) < 0.5 ? 0.0 : std::round(5000 * u(rnd)) / 100;
        const std::int16_t hoved = f.Hovedaktionaer && u(rnd) < 0.3 ? 1 : 2;
        const double r = u(rnd);
        const bool tildel = f.Tildelinger && tildelinger < 4;
        if (tildel && r < 0.04 && holdt[p][0] > 0) {
            ++tildelinger;
            // Bonus shares granted on the holding.
            const double n = std::round(holdt[p][0] * 0.1) + 1;
            k.Koeb(p, dato.c_str(), n, 0, 0, /*type=*/1, hoved);
            holdt[p][1] += n;
        } else if (f.Tildelinger && r < 0.1) {
            // Subscription rights, granted or bought.
            const double n = 1 + std::round(10 * u(rnd));
            const bool tildelt = tildel && u(rnd) < 0.3;
            if (tildelt) ++tildelinger;
            k.Koeb(p, dato.c_str(), n, std::round(2000 * u(rnd)) / 100, 0, tildelt ? 2 : 6, hoved);
            holdt[p][2] += n;
        } else if (f.Tildelinger && r < 0.14 && holdt[p][1] >= 1) {
            const double n = std::max(1.0, std::round(holdt[p][1] * u(rnd)));
            k.Salg(p, dato.c_str(), n, kurs, omk, 1, hoved);
            holdt[p][1] -= n;
        } else if (f.Tildelinger && r < 0.18 && holdt[p][2] >= 1) {
            const double n = std::max(1.0, std::round(holdt[p][2] * u(rnd)));
            k.Salg(p, dato.c_str(), n, std::round(30 * u(rnd)), omk, 2, hoved);
            holdt[p][2] -= n;
        } else if (u(rnd) < f.AndelSalg && holdt[p][0] >= 1) {
            // Part of the holding, now and then all of it; a few fractional counts.
            double n = u(rnd) < 0.1 ? holdt[p][0] : std::round(holdt[p][0] * u(rnd) * 0.6);
            if (u(rnd) < 0.1) n = std::floor(n) + 0.3;
            n = std::min(std::max(n, 1.0), holdt[p][0]);
            k.Salg(p, dato.c_str(), n, kurs, omk, 3, hoved);
            holdt[p][0] -= n;
        } else {
            double n = 1 + std::round(30 * u(rnd));
            if (u(rnd) < 0.1) n += 0.5;
            k.Koeb(p, dato.c_str(), n, kurs, omk, u(rnd) < 0.05 ? 4 : 3, hoved);
            holdt[p][0] += n;
        }
    }
    if (f.Graense1993 || f.Overskredet) {
        for (int p = 0; p < personer; ++p) {
            std::vector<TDekGranseVardiRec> v;
            if (f.Graense1993) v.push_back(GrVaerdi("19051993", 90 + 60 * u(rnd), 100));
            if (f.Overskredet) {
                v.push_back(GrVaerdi("31121996", 1300, 100));
                v.push_back(GrVaerdi("31122003", 1400, 100));
            }
            k.Graense(p, kode, v, static_cast<std::int16_t>(u(rnd) < 0.5 ? 1 : 0));
        }
    }
}

// Everything a run leaves for the caller of one paper: its lines and result halves per
// person, and the yearly totals.
struct Udfald {
    std::vector<std::vector<SalgsLinie>> Linier;
    std::vector<double> Tal;
};

const char* const kKoder[] = {"DK0000000101", "DK0000000102", "DK0000000103"};

Udfald Koer(const Form& f, unsigned seed, bool ligefrem) {
    LigefremBogfoering() = ligefrem;
    std::mt19937 rnd(seed);
    AktieKunde k(f.Beskatning, f.ToPersoner ? 1 : 0);
    for (const char* kode : kKoder) LavPlan(k, f, kode, rnd, 120 + static_cast<int>(seed % 5) * 40);
    k.Send();
    const int civilstand = f.ToPersoner ? 2 : 1;
    _BeregnAktieAvance(civilstand, f.ToPersoner ? 1 : 0, 2003, 2009);
    LigefremBogfoering() = false;

    Udfald u;
    TAktieAll& a = AktieBlok();
    for (int p = 0; p < 2; ++p) {
        for (const char* kode : kKoder) u.Linier.push_back(AktieKunde::Linier(p, kode));
        for (int i = 0; i < a.NumberOfAktier; ++i) {
            for (const PersonResultatHalvdel& h : a.Aktie(i).Resultat[p].Halvdel) {
                for (double x : {h.Gevinst1, h.Gevinst2, h.Gevinst3, h.Tab1, h.Tab2, h.Tab3})
                    u.Tal.push_back(x);
            }
        }
        for (int y = kArbejdsbufferFoersteAar; y <= kIndkomstAar; ++y) {
            for (int felt = 0; felt < kArbejdsbufferPrPerson; ++felt)
                u.Tal.push_back(ArbejdsbufferFelt(a, y, p, felt));
        }
    }
    return u;
}

// Equal up to the last bits: the running totals add in another order than a fresh sum.
bool Naer(double x, double y) {
    return std::fabs(x - y) <= 1e-7 * std::max(1.0, std::fabs(x));
}

class LoebendeBoegerTest : public ::testing::TestWithParam<Form> {};

TEST_P(LoebendeBoegerTest, LoebendeBogfoeringSomLigefrem) {
    const Form f = GetParam();
    std::size_t linier = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Udfald ref = Koer(f, seed, true);
        const Udfald ny = Koer(f, seed, false);
        ASSERT_EQ(ny.Linier.size(), ref.Linier.size());
        for (std::size_t s = 0; s < ref.Linier.size(); ++s) {
            ASSERT_EQ(ny.Linier[s].size(), ref.Linier[s].size()) << "paper " << s;
            linier += ref.Linier[s].size();
            for (std::size_t i = 0; i < ref.Linier[s].size(); ++i) {
                const SalgsLinie& r = ref.Linier[s][i];
                const SalgsLinie& n = ny.Linier[s][i];
                SCOPED_TRACE("paper " + std::to_string(s) + " line " + std::to_string(i));
                EXPECT_EQ(n.Beskatning, r.Beskatning);
                EXPECT_EQ(DatoTekst(n.Dato), DatoTekst(r.Dato));
                EXPECT_PRED2(Naer, n.NomSalg, r.NomSalg);
                EXPECT_PRED2(Naer, n.Kurs, r.Kurs);
                EXPECT_PRED2(Naer, n.SalgsSum, r.SalgsSum);
                EXPECT_PRED2(Naer, n.AnskfSum, r.AnskfSum);
                EXPECT_PRED2(Naer, n.Nedslag, r.Nedslag);
                EXPECT_PRED2(Naer, n.Avance, r.Avance);
            }
        }
        ASSERT_EQ(ny.Tal.size(), ref.Tal.size());
        for (std::size_t i = 0; i < ref.Tal.size(); ++i)
            EXPECT_PRED2(Naer, ny.Tal[i], ref.Tal[i]) << "total " << i;
        if (HasFailure()) return;
    }
    // The plans must have sold something for the comparison to mean anything.
    EXPECT_GT(linier, 200u);
}

INSTANTIATE_TEST_SUITE_P(
    Former, LoebendeBoegerTest,
    ::testing::Values(
        // Bought from 2003: every lot after 2005 joins the average at once.
        Form{"Opsparing2003", 2003, true, 1, false, false, false, false, false, 0.3},
        // From 1988 with the 19 May 1993 price: the transition rules' lots.
        Form{"Foer1993", 1988, true, 1, true, false, false, false, false, 0.3},
        // Unlisted from 1990: the three-year rule by whole years held.
        Form{"Unoteret", 1990, false, 1, true, false, false, false, false, 0.35},
        // An exceeded limit: the rule that can reach any holding.
        Form{"Overskredet", 1991, true, 1, true, true, false, false, false, 0.3},
        // Granted bonus shares and rights, sold from their own pools.
        Form{"Tildelinger", 1995, true, 1, false, false, true, false, false, 0.3},
        // A main shareholder before 1993: years held and the reduction.
        Form{"Hovedaktionaer", 1986, false, 1, true, false, false, true, false, 0.3},
        // A married couple, both trading.
        Form{"ToPersoner", 1992, true, 1, true, false, true, false, true, 0.3},
        // A company.
        Form{"Selskab", 1989, true, 2, false, false, true, false, false, 0.3},
        // Sales nearly as often as purchases: lots sold out and cleared often.
        Form{"MangeSalg", 1990, true, 1, true, false, false, false, false, 0.6}),
    [](const ::testing::TestParamInfo<Form>& i) { return std::string(i.param.Navn); });

}  // namespace
}  // namespace lyro::testing
