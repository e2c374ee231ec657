// A whole cycle of each kind as the program runs it, read back completely (run under the
// sanitizers this shows that create, transfer, read-back and free touch only owned memory).
#include <gtest/gtest.h>

#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {
namespace {

// Plays complete cycles of kinds 1, 2 and 3: create, send, read everything back, free. The helpers
// use fixed counts, three shares and two bonds, which must agree with what the test prepares.
// Within each share, bond and limit the outer record goes first, because its counts decide which
// inner indexes are accepted. Reading back asks for each count before it fetches rows, and skips
// the blocks that the kind lacks.
void OverfoerAktier() {
    for (int i = 0; i < 3; ++i) {
        // The third share announces no movements, so the run covers shares both with and without
        // post-processing after a last movement.
        auto a = AktieRec(i == 0   ? "DK0010244425"
                          : i == 1 ? "DK0060534915"
                                   : "SE0000108656",
                          i == 2 ? 0 : 3, 2);
        a.AntalModifKurser = 1;
        a.IndkomstAarP2 = i == 1 ? 2008 : 0;
        _OverFoer_TAktieRec(i, &a);
        if (i != 2) {
            auto b0 = AktieBev(0, "01032006", 100, 150);
            auto b1 = AktieBev(1, "01062008", 20, 180);
            // The last three arguments are the unit size 100, the currency rate 100 and the costs
            // 25.
            auto b2 = AktieBev(0, "15052009", -40, 210, 100, 100, 25);
            _OverFoer_TBevagelseAktRec(0, i, &b0);
            _OverFoer_TBevagelseAktRec(1, i, &b1);
            _OverFoer_TBevagelseAktRec(2, i, &b2);
        }
        auto s0 = AktieAarl(0, 2008, "31122008", 170);
        auto s1 = AktieAarl(1, 2009, "31122009", 220);
        // Sent after the last movement, since a statement is matched by owner and year to the rows
        // the share has by then.
        _OverFoer_TAarligOplAktRec(0, i, &s0);
        _OverFoer_TAarligOplAktRec(1, i, &s1);
        TDekModificeretKurs k{D("31122009"), 219.0};
        _OverFoer_TAktieModificeretLagerprincipKurser(0, i, &k);
    }
    for (int p = 0; p < 2; ++p) {
        _OverFoer_TGraensePerson(p, 1);
        TDekGraenseRec g{};
        Tekst(g.AktFond, "DK0010244425");
        g.NGrDato = 3;
        _OverFoer_TGraenseRec(p, 0, &g);
        for (int v = 0; v < 3; ++v) {
            TDekGranseVardiRec gv{D(v == 0   ? "19051993"
                                    : v == 1 ? "31122004"
                                             : "31122005"),
                                  100.0 + v, 10.0 * v, 100.0};
            // The value index v stands before the limit index 0. Swapped, the call would ask for
            // limit 1 at v = 1 and throw, as each person has one limit.
            _OverFoer_TGranseVardiRec(p, v, 0, &gv);
        }
    }
}

void OverfoerObligationer() {
    for (int i = 0; i < 2; ++i) {
        auto o = OblRec(i == 0 ? "DK0009918138" : "DK0009922320", 2, 2, 5.0, 2, "15032009");
        _OverFoer_TObligationRec(i, &o);
        auto m0 = OblBev(0, "01022007", 50000, 97.5, 100);
        // The person is i, so on bond 1 the disposal belongs to person 1, who has not bought
        // anything there.
        auto m1 = OblBev(i, "01092009", -20000, 101.25, 50);
        _OverFoer_TBevagelseObligationRec(0, i, &m0);
        _OverFoer_TBevagelseObligationRec(1, i, &m1);
        auto s = OblAarl(0, 2008, "31122008", 99.0);
        _OverFoer_TAarligOplObligationRec(0, i, &s);
    }
}

void LaesAltTilbage(int kind) {
    if (kind != 2) {
        for (int i = 0; i < 3; ++i) {
            const int n = _Count_AarligOplAkt(i);
            for (int k = 0; k < n; ++k) {
                TDekAarligOplAktieRec r;
                _Modtag_TAarligOplAktieRec(&r, i, k);
            }
        }
        // Must run before the values are read; each share is then expected to have one other than
        // 0, also the one without movements.
        _BeregnNyeStykvaerdier();
        for (int j = 0; j < 3; ++j) EXPECT_NE(_Modtag_NyeStykvaerdier(j), 0.0);
        for (int p = 0; p < 2; ++p) {
            const int n = _Modtag_TGraensePerson(p);
            EXPECT_EQ(n, 1);
            for (int g = 0; g < n; ++g) {
                TDekGraenseRec r;
                _Modtag_TGraenseRec(&r, p, g);
                // The bound comes from the record just fetched, so the three values sent are read
                // as 0 to 2.
                for (int v = 0; v < r.NGrDato; ++v) {
                    TDekGranseVardiRec gv;
                    _Modtag_TGranseVardiRec(&gv, p, g, v);
                }
            }
        }
    }
    if (kind != 1) {
        for (int i = 0; i < 2; ++i) {
            const int n = _Count_AarligOplObligation(i);
            EXPECT_GT(n, 0);
            for (int k = 0; k < n; ++k) {
                TDekAarligOplOblRec r;
                _Modtag_TAarligOplObligationRec(&r, i, k);
            }
        }
    }
    for (int type = 0; type < 2; ++type) {
        for (int p = 0; p < 2; ++p) {
            TDekCountSalgsLinier c{};
            c.Person = p;
            c.SalgType = type;
            Tekst(c.ISINKode, "DK0010244425");
            // No gain calculation is run in this cycle, and no sales lines are expected for either
            // person or type, whatever the kind.
            EXPECT_EQ(_Count_SalgsLinier(&c), 0);
        }
    }
}

TEST(FuldCyklus, AktierObligationerOgBegge) {
    for (int kind : {1, 2, 3}) {
        // Each kind runs twice, so the second round shows that a create works after a free. The
        // cycle object is freed at the end of each round, after everything is read.
        for (int gang = 0; gang < 2; ++gang) {
            Kalenderaar2009 c(kind, 3, 2);
            if (kind != 2) OverfoerAktier();
            if (kind != 1) OverfoerObligationer();
            LaesAltTilbage(kind);
        }
    }
    // The globals are freed by now, which the interest function does not need. From 15.03 to 01.06
    // is 78 days, so 50000 x 5% x 78/365 gives about -534.25, and only the sign is checked.
    const TDato h = D("01062009"), t = D("15032009");
    EXPECT_LT(_BeregnObligationBevHandelsrente(nullptr, &h, &t, 2, 50000, 5.0), 0.0);
}

}  // namespace
}  // namespace lyro::testing
