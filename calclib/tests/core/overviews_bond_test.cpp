// Status, overviews, notes and the total overview of a bond.
#include <gtest/gtest.h>

#include <cstring>

#include "calclib/tests/support/bond_fixture.h"
#include "calclib/tests/support/overview_checks.h"

namespace lyro::testing {
namespace {

// Person 1: 1000 bought 2006 at 95, 1000 bought 2008 at 97; in 2009 500 sold at 99 and 500
// bought at 100. Year-end prices 98 (2008) and kurs2009 (2009).
void OblScenarie(OblCyklus& c, double kurs2009 = 101) {
    // The holding is 2000 nominal at both ends of 2009, worth 1960 at 98 and, by default, 2020 at
    // 101. First in, first out takes the 500 sold from the 2006 purchase at 95, while average cost
    // takes a quarter of 950 + 970. The tests below rely on these two giving 475 and 480.
    c.Obl("DK0000000001")
        .Koeb(0, "01022006", 1000, 95)
        .Koeb(0, "01022008", 1000, 97)
        .Salg(0, "01032009", 500, 99)
        .Koeb(0, "01042009", 500, 100)
        .Kurs(0, 2008, 98)
        .Kurs(0, 2009, kurs2009);
    c.Send();
}

TEST(BeregnStatusObligation, HoldingMarketValueAndAverageCost) {
    OblCyklus c;
    OblScenarie(c);
    TDekStatusOblOutput s;
    // The record is filled with a non-zero pattern, so a field the call fails to write cannot pass
    // for a 0.
    std::memset(&s, 0x7f, sizeof s);
    _BeregnStatusObligation(0, &s);
    EXPECT_DOUBLE_EQ(s.Nominel, 2000);
    EXPECT_DOUBLE_EQ(s.KursVaerdi, 2020);
    // 950 + 970, less 500/2000 of it at the sale, plus 500.
    EXPECT_DOUBLE_EQ(s.AnskSum, 1940);
    // The record still holds person 1's figures, so the zeros below must be written by this call.
    _BeregnStatusObligation(1, &s);  // person 2 holds nothing
    EXPECT_DOUBLE_EQ(s.Nominel, 0);
    EXPECT_DOUBLE_EQ(s.AnskSum, 0);
    // Valid selectors are 0 and 1 for one person and 2 for both together. Anything above that, or
    // a null output, is refused.
    EXPECT_THROW(_BeregnStatusObligation(3, &s), std::exception);
    EXPECT_THROW(_BeregnStatusObligation(0, nullptr), std::exception);
}

// A year outside 1900-2100 is refused as soon as the record arrives; a from- or to-year 0, as
// the program sends for a customer whose calculation dates are not set yet, is the income year:
// the figures are those of 2009.
TEST(BeregnStatusObligation, YearZeroIsTheIncomeYearAndYearsOutsideFourDigitDatesAreRejected) {
    // The refusal has to come from Send, before any calculation is called.
    for (const std::int32_t aar : {9999, 2147483647}) {
        OblCyklus c;
        c.Obl("DK0000000009").Koeb(0, "01022008", 1000, 95).Rec.TilAar = aar;
        EXPECT_THROW(c.Send(), std::exception) << aar;
    }
    // Both records start zeroed, because the comparison below covers their full size and not
    // single fields.
    struct Figures {
        TDekStatusOblOutput status{};
        TDekOvsKursOvsNomNoteOutput oversigt{};
    };
    // A run builds its own cycle, so nothing carries over from one pair of years to the next.
    const auto figures = [](std::int32_t fraAar, std::int32_t tilAar) {
        OblCyklus c;
        OblSpec& o = c.Obl("DK0000000009")
                         .Koeb(0, "01022008", 1000, 95)
                         .Koeb(0, "01032009", 500, 97)
                         .Kurs(0, 2008, 96)
                         .Kurs(0, 2009, 99);
        o.Rec.FraAar = fraAar;
        o.Rec.TilAar = tilAar;
        c.Send();
        Figures f;
        _BeregnStatusObligation(0, &f.status);
        _BeregnOvsOgNoteObligation(0, 1, &f.oversigt);
        return f;
    };
    const Figures year = figures(2009, 2009);
    // Guards the comparisons that follow: blank records would also be equal to each other. The
    // holding is 1000 + 500.
    EXPECT_DOUBLE_EQ(year.status.Nominel, 1500);
    // The zero is tried in both years and in one at a time, since each of them has to fall back to
    // 2009 by itself.
    for (const auto& [fra, til] : {std::pair{0, 0}, std::pair{2009, 0}, std::pair{0, 2009}}) {
        const Figures zero = figures(fra, til);
        EXPECT_EQ(std::memcmp(&zero.status, &year.status, sizeof year.status), 0) << fra << til;
        EXPECT_EQ(std::memcmp(&zero.oversigt, &year.oversigt, sizeof year.oversigt), 0)
            << fra << " " << til;
    }
}

TEST(BeregnStatusObligation, BothPersonsAddUp) {
    OblCyklus c;
    c.Obl("DK0000000002")
        .Koeb(0, "01022008", 1000, 95)
        .Koeb(1, "01022008", 3000, 97)
        .Kurs(0, 2009, 100)
        .Kurs(1, 2009, 100);
    c.Send();
    TDekStatusOblOutput s{};
    // Selector 2 adds the persons: 1000 at 95 % and 3000 at 97 % cost 950 + 2910 = 3860, and the
    // 4000 are worth 4000 at 100.
    _BeregnStatusObligation(2, &s);
    EXPECT_DOUBLE_EQ(s.Nominel, 4000);
    EXPECT_DOUBLE_EQ(s.KursVaerdi, 4000);
    EXPECT_DOUBLE_EQ(s.AnskSum, 950 + 2910);
}

TEST(BeregnOvsOgNoteObligation, OverviewAndTheNoteOfEachPrinciple) {
    // After the principle come opening value, additions, disposals, closing value and the
    // adjustment that closes the sum: 1960 + 500 - 495 + 55 = 2020 at market value. At cost, 1920
    // + 500 - 475 is already 1945, so the adjustment is 0. Where a principle has no opening or
    // closing value, the adjustment cancels the additions with -500.
    const NoteTilfaelde tilfaelde[] = {
        {1, 1960, 500, -495, 2020, 55},  // market value
        {2, 1920, 500, -475, 1945, 0},   // cost, first in first out
        {3, 0, 500, 0, 0, -500},         // not for bonds: only the additions
        {0, 0, 500, 0, 0, -500},
    };
    for (const NoteTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.Princip);
        OblCyklus c;
        OblScenarie(c);
        TDekOvsKursOvsNomNoteOutput o;
        std::memset(&o, 0x7f, sizeof o);
        _BeregnOvsOgNoteObligation(0, t.Princip, &o);
        ForventOversigtOgNote(o, t);
    }
}

// Disposals and write-downs are held as negative amounts, so the columns simply add up: cost,
// write-ups and write-downs at year end give VaerdiUltimo. The additions are 500 in all cases and
// therefore have no column.
struct RegnskabTilfaelde {
    const char* Navn;
    double Kurs2009;
    std::int16_t MedOpskrivning, MedRegulering, AnskPrincip;
    double AnsPrimo, AnsAfgang, AnsUltimo, OpsPrimo, OpsTilgang, OpsAfgang, OpsUltimo;
    double NedsUltimo, VaerdiUltimo, Under3Aar;
};

TEST(BeregnNoteRegnskabObligation, CostWriteUpsWriteDownsAndTheThreeYearSplit) {
    // Write-ups are market value less average cost: 1960 - 1920 = 40 at the start and 2020 - 1940
    // = 80 at the end. At a price of 90 the market value is 1800, so the 40 is taken back and 140
    // written down from 1940. By average, 1500 of the 2000 nominal is under three years old; first
    // in, first out adds those purchases' own cost, 970 + 500. Without regulation the value stays
    // at cost even when write-ups are asked for.
    const RegnskabTilfaelde tilfaelde[] = {
        {"average cost, write-ups", 101, 1, 1, 1, 1920, -480, 1940, 40, 40, 0, 80, 0, 2020,
         2020.0 / 2000 * 1500},
        {"no write-ups", 101, 0, 1, 1, 1920, -480, 1940, 0, 0, 0, 0, 0, 1940, 1940.0 / 2000 * 1500},
        {"no write-ups, fifo", 101, 0, 1, 2, 1920, -475, 1945, 0, 0, 0, 0, 0, 1945, 970 + 500},
        {"write-ups without regulation", 101, 1, 0, 1, 1920, -480, 1940, 0, 0, 0, 0, 0, 1940,
         1940.0 / 2000 * 1500},
        {"write-down", 90, 1, 1, 1, 1920, -480, 1940, 40, 0, -40, 0, -140, 1800,
         1800.0 / 2000 * 1500},
    };
    for (const RegnskabTilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.Navn);
        OblCyklus c;
        OblScenarie(c, t.Kurs2009);
        TDekRegnskabNoteROOutput n;
        std::memset(&n, 0x7f, sizeof n);
        _BeregnNoteRegnskabObligation(0, t.MedOpskrivning, t.MedRegulering, t.AnskPrincip, &n);
        EXPECT_NEAR(n.AnsPrimo, t.AnsPrimo, 1e-9);
        EXPECT_NEAR(n.AnsTilgang, 500, 1e-9);
        EXPECT_NEAR(n.AnsAfgang, t.AnsAfgang, 1e-9);
        EXPECT_NEAR(n.AnsUltimo, t.AnsUltimo, 1e-9);
        // The date is that of the oldest purchase, part of which is still held after the sale.
        EXPECT_EQ(Tekst(n.AnskDato), "01022006");
        EXPECT_NEAR(n.OpsPrimo, t.OpsPrimo, 1e-9);
        EXPECT_NEAR(n.OpsTilgang, t.OpsTilgang, 1e-9);
        EXPECT_NEAR(n.OpsAfgang, t.OpsAfgang, 1e-9);
        EXPECT_NEAR(n.OpsUltimo, t.OpsUltimo, 1e-9);
        // The opening price of 98 lies above the average cost of 96, so there is nothing to write
        // down at the start in any case.
        EXPECT_NEAR(n.NedsPrimo, 0, 1e-9);
        EXPECT_NEAR(n.NedsUltimo, t.NedsUltimo, 1e-9);
        EXPECT_NEAR(n.VaerdiUltimo, t.VaerdiUltimo, 1e-9);
        EXPECT_NEAR(n.VaerdiPrimo, t.AnsPrimo + t.OpsPrimo, 1e-9);
        EXPECT_NEAR(n.VaerdiUnder3Aar, t.Under3Aar, 1e-9);
        EXPECT_NEAR(n.VaerdiOver3Aar, t.VaerdiUltimo - t.Under3Aar, 1e-9);
    }
}

TEST(BeregnTotalOvsObligation, AllThreeBases) {
    OblCyklus c;
    OblScenarie(c);
    TDekTotalOvsOutput t;
    std::memset(&t, 0x7f, sizeof t);
    _BeregnTotalOvsObligation(0, &t);
    EXPECT_DOUBLE_EQ(t.NominelPrimo, 2000);
    EXPECT_DOUBLE_EQ(t.NominelTilgang, 500);
    EXPECT_DOUBLE_EQ(t.NominelAfgang, -500);
    EXPECT_DOUBLE_EQ(t.NominelUltimo, 2000);
    EXPECT_DOUBLE_EQ(t.KursPrimo, 1960);
    EXPECT_DOUBLE_EQ(t.KursTilgang, 500);
    EXPECT_DOUBLE_EQ(t.KursAfgang, -495);
    EXPECT_DOUBLE_EQ(t.KursUltimo, 2020);
    // Of the opening 2000, 1500 is still held and rises from 98 to 101, giving 45. The 500 sold
    // gained 99 - 98, and the 500 bought gained 101 - 100, 5 each. Together they close the sum:
    // 1960 + 500 - 495 + 45 + 5 + 5 = 2020.
    EXPECT_NEAR(t.KursRegPrimo, 1500 * 0.03, 1e-9);
    EXPECT_NEAR(t.KursRegAfgang, 5, 1e-9);
    EXPECT_NEAR(t.KursRegTilgang, 5, 1e-9);
    EXPECT_NEAR(t.KursKursGns, 101, 1e-9);
    EXPECT_NEAR(t.KursRealiseret, 5, 1e-9);
    EXPECT_NEAR(t.KursUrealiseret, 50, 1e-9);
    EXPECT_DOUBLE_EQ(t.AnskGnsPrimo, 1920);
    EXPECT_DOUBLE_EQ(t.AnskGnsTilgang, 500);
    EXPECT_DOUBLE_EQ(t.AnskGnsAfgang, -480);
    EXPECT_DOUBLE_EQ(t.AnskGnsUltimo, 1940);
    EXPECT_NEAR(t.AnskGnsGns, 97, 1e-9);
    // Realised is the sale of 495 less its average cost of 480; unrealised is the market value of
    // 2020 less the remaining cost of 1940.
    EXPECT_NEAR(t.AnskGnsRealiseret, 15, 1e-9);
    EXPECT_NEAR(t.AnskGnsUrealiseret, 80, 1e-9);
    EXPECT_DOUBLE_EQ(t.AnskLifoPrimo, 1920);
    EXPECT_DOUBLE_EQ(t.AnskLifoTilgang, 500);
    // The sale is costed at 95, the price of the oldest purchase, so these fields hold first-in,
    // first-out figures whatever their name says. Realised is then 495 - 475 = 20.
    EXPECT_DOUBLE_EQ(t.AnskLifoAfgang, -475);
    EXPECT_DOUBLE_EQ(t.AnskLifoUltimo, 1945);
    EXPECT_NEAR(t.AnskLifoGnsKurs, 97.25, 1e-9);
    EXPECT_NEAR(t.AnskLifoRealiseret, 20, 1e-9);
    EXPECT_NEAR(t.AnskLifoUrealiseret, 75, 1e-9);

    _BeregnTotalOvsObligation(1, &t);  // person 2: nothing to show, all 0
    // The record was not cleared after person 1, so the comparison over its full size proves that
    // the call resets it even when there is nothing to show.
    const TDekTotalOvsOutput nul{};
    EXPECT_EQ(std::memcmp(&t, &nul, sizeof t), 0);
}

TEST(BeregnTotalOvsObligation, EdgeCases) {
    {
        // Bought in the income year only: all of the adjustment is on the additions.
        OblCyklus c;
        c.Obl("DK0000000003").Koeb(0, "01032009", 1000, 100).Kurs(0, 2009, 102);
        c.Send();
        TDekTotalOvsOutput t{};
        _BeregnTotalOvsObligation(0, &t);
        EXPECT_DOUBLE_EQ(t.NominelPrimo, 0);
        EXPECT_DOUBLE_EQ(t.KursRegPrimo, 0);
        EXPECT_DOUBLE_EQ(t.KursRegTilgang, t.KursUltimo - t.KursTilgang);
        // 1000 nominal bought for 1000 is worth 1020 at 102.
        EXPECT_DOUBLE_EQ(t.KursRegTilgang, 20);
    }
    {
        // Bought on the last day of 2008: in the opening holding, not in its average cost.
        OblCyklus c;
        c.Obl("DK0000000004").Koeb(0, "31122008", 1000, 100).Kurs(0, 2008, 100).Kurs(0, 2009, 100);
        c.Send();
        TDekTotalOvsOutput t{};
        _BeregnTotalOvsObligation(0, &t);
        EXPECT_DOUBLE_EQ(t.NominelPrimo, 1000);
        EXPECT_DOUBLE_EQ(t.AnskGnsPrimo, 0);
        // The other cost basis does count the purchase of that last day.
        EXPECT_DOUBLE_EQ(t.AnskLifoPrimo, 1000);
    }
    {
        // Sold entirely in 2009 out of the opening holding.
        OblCyklus c;
        c.Obl("DK0000000005")
            .Koeb(0, "01022008", 1000, 100)
            .Salg(0, "01032009", 1000, 104)
            .Kurs(0, 2008, 103)
            .Kurs(0, 2009, 110);
        c.Send();
        TDekTotalOvsOutput t{};
        _BeregnTotalOvsObligation(0, &t);
        EXPECT_DOUBLE_EQ(t.KursUltimo, 0);
        // The gain is measured from the opening market value of 1030, not from the cost of 1000,
        // which would give 40.
        EXPECT_NEAR(t.KursRealiseret, -1030 + 1040, 1e-9);
        // Nothing of the opening holding is left at year end, so the closing price of 110 has no
        // effect.
        EXPECT_NEAR(t.KursRegPrimo, 0, 1e-9);
    }
}

}  // namespace
}  // namespace lyro::testing
