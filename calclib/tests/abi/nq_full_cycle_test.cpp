// Whole cycles of every kind through the exports, each compute and read-back export called at
// least once: shares (with the principle, a simulation and limits), bonds (with the
// principle), and both with the NQ transfer. Run under the sanitizers by the test script.
#include <gtest/gtest.h>

#include <cstring>

#include "calclib/tests/support/nq_fixture.h"

namespace lyro::testing {
namespace {

// Builds the same customer for each kind: three shares and three bonds, chosen so that the
// transfer test below gets a known number of records. Movements and annual rows name no paper;
// they belong to the one added last, so they must be stated before the next Aktie or Obl call.
void Kunde(NQKunde& k) {
    NQAktie& a = k.Aktie("DK0010000001");
    a.Rec.BeregningsPrincipP2 = 1;
    // The simulation date lies after the last movement of 1 June 2009, when person 1 holds 10 + 20
    // - 15 = 15.
    a.Rec.Simulation.SimDato = D("01092009");
    a.Rec.Simulation.KursSalg = 130;
    a.Rec.Simulation.NominelInterval = 100;
    k.AktieBev(0, "01031999", 10, 100)
        .AktieBev(0, "01032004", 20, 120)
        .AktieBev(1, "15052007", 5, 90)
        .AktieBev(0, "01062009", -15, 140)
        .AktieAarl(0, 2008, 110)
        .AktieAarl(1, 2008, 95);
    // The second argument makes this share unlisted.
    NQAktie& b = k.Aktie("DK0010000002", false);
    b.Rec.InvBevis = 1;
    b.Rec.BeregningsPrincipP1 = 2;
    // Principle 2 values the holding at these prices: between the two year ends the price rises by
    // 10 on a holding of 10.
    b.Modif.push_back(ModifKurs("31122008", 150));
    b.Modif.push_back(ModifKurs("31122009", 160));
    k.AktieBev(0, "01032006", 10, 140);
    k.Aktie("SE0010000003");
    k.AktieBev(0, "01032006", 10, 100).AktieBev(0, "01032009", -5, 120);

    NQObl& o = k.Obl("DK0020000001");
    o.Rec.MindstRente = 0;
    k.OblBev(0, "01031997", 10000, 95).OblBev(0, "15062009", -4000, 101).OblAarl(0, 2008, 99);
    NQObl& p = k.Obl("SE0020000002");
    // A foreign bond is transferred only when person 1 is under the principle. Without this line
    // the expected three bond records would drop to one.
    p.Rec.BeregningsPrincipP1 = 1;
    k.OblBev(0, "01032008", 5000, 100).OblBev(1, "01032008", 5000, 100).OblAarl(0, 2008, 97);
    NQObl& q = k.Obl("DK0020000003");
    q.Rec.InvBevis = 1;
    q.Rec.BeregningsPrincipP1 = 2;
    // Bought at 100 and valued at 104, the 2000 nominal gains 2000 x 4 / 100 = 80.
    q.Modif.push_back(ModifKurs("31122009", 104));
    k.OblBev(0, "01032009", 2000, 100);
}

// Calls the read-back exports for shares (kind 1), bonds (kind 2) or both (kind 3) and discards
// the results. It checks no values; a failure shows as an exception or a sanitizer report.
void LaesAlt(std::int32_t kind) {
    if (kind == 1 || kind == 3) {
        // The bound matches the three shares added by Kunde; the bond loop below depends on its
        // three bonds in the same way.
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::int32_t n = _Count_AarligOplAkt(i);
            for (std::int32_t r = 0; r < n; ++r) {
                TDekAarligOplAktieRec a{};
                _Modtag_TAarligOplAktieRec(&a, i, r);
            }
        }
        for (std::int32_t p = 0; p < 2; ++p) {
            NQKunde::Linier(p, "DK0010000001");
            NQKunde::Linier(p, "DK0010000002");
        }
        TDekAktieAvanceUdskrift u{};
        _Modtag_AktieAvanceSkatFelter(&u);
        TDekStatusAktieOutput st{};
        _BeregnStatusAktie(2, &st);
        TDekOvsKursOvsNomNoteOutput ovs{};
        _BeregnOvsOgNoteAktie(2, 1, &ovs);
        TDekTotalOvsOutput tot{};
        _BeregnTotalOvsAktie(0, &tot);
        TDekRegnskabNoteROOutput note{};
        _BeregnNoteRegnskabAktie(0, 1, 1, 1, &note);
        TDekSimAvanceOutput sim{};
        _BeregnSimAvance(0, &sim, 2, 0);
        // Gives 0 until _BeregnNyeStykvaerdier has derived the value, so that pass must run before
        // this read.
        _Modtag_NyeStykvaerdier(0);
    }
    if (kind == 2 || kind == 3) {
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::int32_t n = _Count_AarligOplObligation(i);
            for (std::int32_t r = 0; r < n; ++r) {
                TDekAarligOplOblRec a{};
                _Modtag_TAarligOplObligationRec(&a, i, r);
            }
        }
        for (std::int32_t p = 0; p < 2; ++p) NQKunde::Linier(p, "DK0020000001", 1);
        TDekObligationAvanceUdskrift u{};
        _Modtag_ObligationAvanceSkatFelter(&u);
        TDekStatusOblOutput st{};
        _BeregnStatusObligation(0, &st);
        TDekOvsKursOvsNomNoteOutput ovs{};
        _BeregnOvsOgNoteObligation(2, 1, &ovs);
        TDekTotalOvsOutput tot{};
        _BeregnTotalOvsObligation(0, &tot);
        TDekRegnskabNoteROOutput note{};
        _BeregnNoteRegnskabObligation(0, 1, 1, 1, &note);
    }
}

// Runs compute, read-back and, for kind 3, the transfer in that order, with a new customer for
// each kind.
TEST(FuldCyklusNQ, HverArtKoererRent) {
    for (const std::int32_t kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        NQKunde k(1, kind);
        Kunde(k);
        k.Send();
        if (kind != 2) {
            _BeregnNyeStykvaerdier();
            _BeregnAarlAktie(2);
            _BeregnGranseKontrol(2);
            _BeregnAktieAvance(2, 1, 2005, 2009);
        }
        if (kind != 1) {
            _BeregnAarlObligation();
            _BeregnAvanceObligation(2007, 2009);
        }
        LaesAlt(kind);
        if (kind == 3) {
            // Both this record and the later one start zeroed, so fields the transfer leaves alone
            // also compare equal.
            TDekGenerelSkat ud{};
            _BeregnOverfoerNQSkat(2, 0, 0, &ud);
            const auto aktier = NQKunde::AktRecs();
            const auto inv = NQKunde::AktInvRecs();
            const auto obl = NQKunde::OblRecs();
            const auto oblInv = NQKunde::OblInvRecs();
            EXPECT_EQ(aktier.size(), 2u);  // both persons of the Danish share
            // Only person 1 has movements in the certificate share, hence one record; the same
            // holds for the bond certificate.
            EXPECT_EQ(inv.size(), 1u);
            EXPECT_EQ(obl.size(), 3u);  // the Danish bond; the foreign one for both persons
            EXPECT_EQ(oblInv.size(), 1u);
            // Reads everything again to show that the exports still work after a transfer, and
            // that reading does not disturb the next one.
            LaesAlt(kind);
            // A second transfer in the same cycle gives the same records.
            TDekGenerelSkat igen{};
            _BeregnOverfoerNQSkat(2, 0, 0, &igen);
            EXPECT_EQ(std::memcmp(&ud, &igen, sizeof ud), 0);
            const auto aktier2 = NQKunde::AktRecs();
            // Must stop the test on a mismatch, because the memcmp below reads aktier.size()
            // records from both lists.
            ASSERT_EQ(aktier2.size(), aktier.size());
            EXPECT_EQ(
                std::memcmp(aktier2.data(), aktier.data(), sizeof(TDekAktRec) * aktier.size()), 0);
        }
    }
}

}  // namespace
}  // namespace lyro::testing
