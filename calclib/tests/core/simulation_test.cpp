// The simulated sale: the twenty lines of both modes, the step that must fit into the holding,
// the bounded parcel search, and a share left as it was.
#include "calclib/src/simulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calclib/src/globals.h"
#include "calclib/testing/fixtures.h"
#include "calclib/tests/support/nq_fixture.h"

namespace lyro::testing {
using namespace lyro::calc;
namespace {

TDekSimulation Sim(const char* dato, double kursSalg, double onsketAvance, double kursInterval,
                   double nominelInterval) {
    TDekSimulation s{};
    s.KursSalg = kursSalg;
    s.OnsketAvance = onsketAvance;
    s.SimDato = D(dato);
    s.KursInterval = kursInterval;
    s.NominelInterval = nominelInterval;
    return s;
}

TDekSimAvanceLinie SimLinie(const TDekSimAvanceOutput& ud, int k) {
    TDekSimAvanceLinie l;
    std::memcpy(&l, &ud.Linie[k], sizeof l);
    return l;
}

TEST(Simulering, FastKursTrinPasserIBeholdningen) {
    struct Tilfaelde {
        double antal;     // shares of denomination 100 held
        double interval;  // NominelInterval given
        double trin;      // the step the lines use
    };
    for (const Tilfaelde t :
         {Tilfaelde{100, 1000, 500}, Tilfaelde{15, 1000, 0}, Tilfaelde{100, 400, 400}}) {
        SCOPED_TRACE(t.antal);
        NQKunde k(1, 1);
        NQAktie& a = k.Aktie("DK0010000001");
        a.Rec.Simulation = Sim("01062009", 120, 0, 0, t.interval);
        k.AktieBev(0, "01032005", t.antal, 100);
        k.Send();
        TDekSimAvanceOutput ud{};
        _BeregnSimAvance(0, &ud, 1, 0);
        const double H = t.antal * 100;
        for (int n = 0; n < CMaxSimLinier; ++n) {
            SCOPED_TRACE(n);
            const TDekSimAvanceLinie l = SimLinie(ud, n);
            EXPECT_DOUBLE_EQ(W(l.Interval), H - n * t.trin);
            EXPECT_DOUBLE_EQ(W(l.Kurs), 120);
            EXPECT_NEAR(W(l.Avance), 0.2 * (H - n * t.trin), 1e-6);
        }
        EXPECT_DOUBLE_EQ(W(AktieBlok().Aktie(0).Simulation.NominelInterval), t.trin);
    }
}

// Two parcels: 2000 nominal at 100 and 2000 at 110. A desired gain of 600 is reached at 120
// for the whole holding.
void ToParceller(NQKunde& k, const TDekSimulation& sim) {
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.Simulation = sim;
    k.AktieBev(0, "01032005", 20, 100).AktieBev(0, "01032006", 20, 110);
    k.Send();
}

TEST(Simulering, OensketAvanceGiverKursenPaaLinie0OgSammeAvanceOverAlt) {
    for (const bool kursTrin : {false, true}) {
        SCOPED_TRACE(kursTrin);
        NQKunde k(1, 1);
        ToParceller(k, kursTrin ? Sim("01062009", 0, 600, 5, 0) : Sim("01062009", 0, 600, 0, 100));
        TDekSimAvanceOutput ud{};
        _BeregnSimAvance(0, &ud, 1, 0);
        const TDekSimAvanceLinie l0 = SimLinie(ud, 0);
        EXPECT_DOUBLE_EQ(W(l0.Interval), 4000);
        EXPECT_NEAR(W(l0.Kurs), 120, 1e-9);
        for (int n = 0; n < CMaxSimLinier; ++n) {
            SCOPED_TRACE(n);
            const TDekSimAvanceLinie l = SimLinie(ud, n);
            EXPECT_GE(W(l.Interval), 1);
            EXPECT_NEAR(W(l.Avance), 600, 0.02);
            if (kursTrin) {
                EXPECT_NEAR(W(l.Kurs), 120 + 5 * n, 1e-9);
            } else {
                EXPECT_DOUBLE_EQ(W(l.Interval), 4000 - 100 * n);
            }
        }
        if (kursTrin) {
            EXPECT_NEAR(W(SimLinie(ud, 2).Interval), 2000, 1e-6);  // at 130 the first parcel alone
        }
    }
}

TEST(Simulering, UdenDatoEllerTrinRoeresUdskriftenIkke) {
    const TDekSimulation tilfaelde[] = {
        Sim("", 120, 0, 0, 1000),          // no date
        Sim("01011900", 120, 0, 0, 1000),  // the empty date
        Sim("01062009", 120, 0, 0, 0),     // a price but no step
        Sim("01062009", 0, 0, 5, 100),     // no desired gain
    };
    for (const TDekSimulation& sim : tilfaelde) {
        NQKunde k(1, 1);
        NQAktie& a = k.Aktie("DK0010000001");
        a.Rec.Simulation = sim;
        k.AktieBev(0, "01032005", 100, 100);
        k.Send();
        TDekSimAvanceOutput ud;
        std::memset(&ud, 0x5A, sizeof ud);
        TDekSimAvanceOutput foer;
        std::memcpy(&foer, &ud, sizeof ud);
        _BeregnSimAvance(0, &ud, 1, 0);
        EXPECT_EQ(std::memcmp(&ud, &foer, sizeof ud), 0);
    }
}

TEST(Simulering, AktienErSomFoerBagefter) {
    NQKunde k(1, 1);
    ToParceller(k, Sim("01062009", 0, 600, 5, 0));
    k.AktieBev(0, "01022009", -5, 130);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    const auto foer = NQKunde::Linier(0, "DK0010000001");
    const TAktieRec& s = AktieBlok().Aktie(0);
    const auto nBev = s.NBev;
    const auto plads = s.Bev.size();

    TDekSimAvanceOutput ud{};
    _BeregnSimAvance(0, &ud, 1, 0);
    EXPECT_EQ(W(s.NBev), nBev);
    EXPECT_EQ(s.Bev.size(), plads);
    EXPECT_EQ(W(s.SimuleringsFlag), 0);
    // A gain run after the simulation gives the lines of before.
    _BeregnAktieAvance(1, 0, 0, 0);
    const auto efter = NQKunde::Linier(0, "DK0010000001");
    ASSERT_EQ(efter.size(), foer.size());
    for (std::size_t n = 0; n < foer.size(); ++n) {
        EXPECT_EQ(std::memcmp(&efter[n], &foer[n], sizeof(TDekSalgLinie)), 0) << n;
    }
}

// A planned sale in the next income year is not kept by a gain run over 2009, while a real
// 2009 sale is: the lines still show the planned sale, not the real one.
TEST(Simulering, SalgEfterIndkomstaaretViserDetPlanlagteSalg) {
    NQKunde k(1, 1);
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.Simulation = Sim("01062010", 120, 0, 0, 1000);
    k.AktieBev(0, "01032005", 100, 100).AktieBev(0, "01022009", -10, 130);
    k.Send();
    _BeregnAktieAvance(1, 0, 0, 0);
    TDekSimAvanceOutput ud{};
    _BeregnSimAvance(0, &ud, 1, 0);
    // 9000 held; twenty steps of 1000 do not fit, so the step is 400.
    for (int n = 0; n < CMaxSimLinier; ++n) {
        SCOPED_TRACE(n);
        const TDekSimAvanceLinie l = SimLinie(ud, n);
        EXPECT_DOUBLE_EQ(W(l.Interval), 9000 - 400 * n);
        EXPECT_NEAR(W(l.Avance), 0.2 * (9000 - 400 * n), 1e-6);
    }
}

TEST(Simulering, ParcelSoegningSomIkkeFalderTilRoStopper) {
    // Selling at 130 the first parcel alone needs more than it holds, and adding the second
    // parcel (bought at 200) takes the gain away again: the parcel alternates for ever.
    ParcelTabel t;
    t.v = {2000, 1000, 0};
    t.r = {200, 100};
    t.C = {1000, 0};
    int F = 0;
    double f = 0;
    EXPECT_FALSE(FindMaengde(t, F, 130, 500, f));

    ParcelTabel ok;
    ok.v = {4000, 2000, 0};
    ok.r = {110, 100};
    ok.C = {2000, 0};
    F = 0;
    EXPECT_TRUE(FindMaengde(ok, F, 130, 600, f));
    EXPECT_EQ(F, 1);
    EXPECT_NEAR(f, 2000, 1e-9);
}

}  // namespace
}  // namespace lyro::testing
