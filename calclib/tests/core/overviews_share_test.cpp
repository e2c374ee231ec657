// Status, overviews, notes and the total overview of a share.
#include <gtest/gtest.h>

#include <cstring>

#include "calclib/tests/support/fixture_shares.h"
#include "calclib/tests/support/overview_checks.h"

namespace lyro::testing {
namespace {

// Person 1: 10 shares of 100 bought 2006 at 95, 10 bought 2008 at 97; in 2009 5 sold at 99 and
// 5 bought at 100. Year-end prices per share 98 (2008) and kurs2009 (2009).
void AktieScenarie(AktieKunde& k, double kurs2009 = 101) {
    k.Aktie("DK0000000001")
        .Koeb(0, "01022006", 10, 95)
        .Koeb(0, "01022008", 10, 97)
        .Salg(0, "01032009", 5, 99)
        .Koeb(0, "01042009", 5, 100)
        .Aarl(0, 2008, "31122008", 98)
        .Aarl(0, 2009, "31122009", kurs2009);
    k.Send();
}

TEST(BeregnStatusAktie, SharesMarketValueAndAverageCost) {
    AktieKunde k;
    AktieScenarie(k);
    TDekStatusAktieOutput s;
    std::memset(&s, 0x7f, sizeof s);
    _BeregnStatusAktie(0, &s);
    EXPECT_DOUBLE_EQ(s.Nominel, 20);  // shares, not nominal
    EXPECT_DOUBLE_EQ(s.KursVaerdi, 2020);
    EXPECT_DOUBLE_EQ(s.AnskSum, 1940);
    EXPECT_THROW(_BeregnStatusAktie(-1, &s), std::exception);
}

TEST(BeregnStatusAktie, BothPersonsTogether) {
    AktieKunde k;
    k.Aktie("DK0000000002")
        .Koeb(0, "01022008", 10, 95)
        .Koeb(1, "01022008", 30, 97)
        .Aarl(0, 2009, "31122009", 100)
        .Aarl(1, 2009, "31122009", 100);
    k.Send();
    TDekStatusAktieOutput s{};
    _BeregnStatusAktie(2, &s);
    EXPECT_DOUBLE_EQ(s.Nominel, 40);
    EXPECT_DOUBLE_EQ(s.KursVaerdi, 4000);
    EXPECT_DOUBLE_EQ(s.AnskSum, 950 + 2910);
    _BeregnStatusAktie(1, &s);
    EXPECT_DOUBLE_EQ(s.Nominel, 30);
    EXPECT_DOUBLE_EQ(s.AnskSum, 2910);
}

TEST(BeregnOvsOgNoteAktie, OverviewAndTheNoteOfEachPrinciple) {
    const NoteTilfaelde tilfaelde[] = {
        {1, 1960, 500, -495, 2020, 55},  // market value
        {2, 1920, 500, -480, 1940, 0},   // average cost
        {3, 1920, 500, -475, 1945, 0},   // first in first out
        {0, 0, 0, 0, 0, 0},
    };
    for (const NoteTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.Princip);
        AktieKunde k;
        AktieScenarie(k);
        TDekOvsKursOvsNomNoteOutput o;
        std::memset(&o, 0x7f, sizeof o);
        _BeregnOvsOgNoteAktie(0, t.Princip, &o);
        ForventOversigtOgNote(o, t);
    }
}

TEST(BeregnOvsOgNoteAktie, SmallDifferencesUnderTheCostPrinciplesComeOffTheClosingValue) {
    // A cost-only movement of the year counts among the additions but not in the average cost
    // of the holding, so the note's price adjustment under average cost is minus those costs.
    for (const double omk : {3.0, 5.0}) {
        SCOPED_TRACE(omk);
        AktieKunde k;
        k.Aktie("DK0000000003")
            .Koeb(0, "01022008", 10, 100)
            .Koeb(0, "01052009", 0, 0, omk)
            .Aarl(0, 2008, "31122008", 100)
            .Aarl(0, 2009, "31122009", 100);
        k.Send();
        TDekOvsKursOvsNomNoteOutput o{};
        _BeregnOvsOgNoteAktie(0, 2, &o);
        EXPECT_NEAR(o.NoteKursReg, -omk, 1e-9);
        // Within 5 either way the closing value absorbs it; the adjustment is still shown.
        EXPECT_NEAR(o.NoteUltimo, omk < 5 ? 1000 + omk : 1000, 1e-9);
    }
}

TEST(BeregnNoteRegnskabAktie, CostWriteUpsAndTheThreeYearSplit) {
    AktieKunde k;
    AktieScenarie(k);
    TDekRegnskabNoteROOutput n;
    std::memset(&n, 0x7f, sizeof n);
    _BeregnNoteRegnskabAktie(0, 1, 1, 1, &n);
    EXPECT_DOUBLE_EQ(n.AnsPrimo, 1920);
    EXPECT_DOUBLE_EQ(n.AnsTilgang, 500);
    EXPECT_DOUBLE_EQ(n.AnsAfgang, -480);
    EXPECT_DOUBLE_EQ(n.AnsUltimo, 1940);
    EXPECT_DOUBLE_EQ(n.OpsPrimo, 40);
    EXPECT_DOUBLE_EQ(n.OpsTilgang, 40);
    EXPECT_DOUBLE_EQ(n.OpsUltimo, 80);
    EXPECT_DOUBLE_EQ(n.VaerdiUltimo, 2020);
    EXPECT_DOUBLE_EQ(n.VaerdiPrimo, 1960);
    EXPECT_EQ(DatoTekst(n.AnskDato), "01022006");
    EXPECT_DOUBLE_EQ(n.VaerdiUnder3Aar, 2020.0 / 2000 * 1500);
    EXPECT_DOUBLE_EQ(n.VaerdiOver3Aar, 2020 - 2020.0 / 2000 * 1500);

    // Without write-ups and under first in first out: value = cost, and the part under three
    // years is the amount of the last three years' additions.
    _BeregnNoteRegnskabAktie(0, 0, 1, 2, &n);
    EXPECT_DOUBLE_EQ(n.AnsUltimo, 1945);
    EXPECT_DOUBLE_EQ(n.OpsUltimo, 0);
    EXPECT_DOUBLE_EQ(n.VaerdiUltimo, n.AnsUltimo);
    EXPECT_DOUBLE_EQ(n.VaerdiUnder3Aar, 970 + 500);
    EXPECT_DOUBLE_EQ(n.VaerdiOver3Aar, 1945 - 1470);
}

TEST(BeregnTotalOvsAktie, AllThreeBases) {
    AktieKunde k;
    AktieScenarie(k);
    TDekTotalOvsOutput t;
    std::memset(&t, 0x7f, sizeof t);
    _BeregnTotalOvsAktie(0, &t);
    EXPECT_DOUBLE_EQ(t.NominelPrimo, 2000);
    EXPECT_DOUBLE_EQ(t.NominelUltimo, 2000);
    EXPECT_DOUBLE_EQ(t.KursPrimo, 1960);
    EXPECT_DOUBLE_EQ(t.KursAfgang, -495);
    EXPECT_DOUBLE_EQ(t.KursUltimo, 2020);
    EXPECT_NEAR(t.KursRegPrimo, 1500 * (1.01 - 0.98), 1e-9);
    EXPECT_NEAR(t.KursRealiseret, 5, 1e-9);
    EXPECT_NEAR(t.KursUrealiseret, 45 + 5, 1e-9);
    EXPECT_DOUBLE_EQ(t.AnskGnsPrimo, 1920);
    EXPECT_DOUBLE_EQ(t.AnskGnsAfgang, -480);
    EXPECT_DOUBLE_EQ(t.AnskGnsUltimo, 1940);
    EXPECT_NEAR(t.AnskGnsRealiseret, 15, 1e-9);
    EXPECT_DOUBLE_EQ(t.AnskLifoPrimo, 1920);
    EXPECT_DOUBLE_EQ(t.AnskLifoTilgang, 500);
    EXPECT_DOUBLE_EQ(t.AnskLifoAfgang, -475);
    EXPECT_DOUBLE_EQ(t.AnskLifoUltimo, 1945);
    EXPECT_NEAR(t.AnskLifoUrealiseret, 75, 1e-9);
}

TEST(BeregnTotalOvsAktie, EdgeCases) {
    {
        // Sold entirely in 2009 out of the opening holding, no additions.
        AktieKunde k;
        k.Aktie("DK0000000004")
            .Koeb(0, "01022008", 10, 100)
            .Salg(0, "01032009", 10, 104)
            .Aarl(0, 2008, "31122008", 103)
            .Aarl(0, 2009, "31122009", 110);
        k.Send();
        TDekTotalOvsOutput t{};
        _BeregnTotalOvsAktie(0, &t);
        EXPECT_DOUBLE_EQ(t.KursUltimo, 0);
        EXPECT_NEAR(t.KursRealiseret, -1030 + 1040, 1e-9);
        EXPECT_DOUBLE_EQ(t.KursRegTilgang, 0);
    }
    {
        // Bought on the last day of 2008: part of the opening average cost for shares.
        AktieKunde k;
        k.Aktie("DK0000000005")
            .Koeb(0, "31122008", 10, 100)
            .Aarl(0, 2008, "31122008", 100)
            .Aarl(0, 2009, "31122009", 100);
        k.Send();
        TDekTotalOvsOutput t{};
        _BeregnTotalOvsAktie(0, &t);
        EXPECT_DOUBLE_EQ(t.AnskGnsPrimo, 1000);
    }
    {
        // Nothing held and nothing moved in the year: the record stays all 0.
        AktieKunde k;
        k.Aktie("DK0000000006").Koeb(0, "01022007", 10, 100).Salg(0, "01022008", 10, 100);
        k.Send();
        TDekTotalOvsOutput t;
        std::memset(&t, 0x7f, sizeof t);
        _BeregnTotalOvsAktie(0, &t);
        const TDekTotalOvsOutput nul{};
        EXPECT_EQ(std::memcmp(&t, &nul, sizeof t), 0);
    }
}

}  // namespace
}  // namespace lyro::testing
