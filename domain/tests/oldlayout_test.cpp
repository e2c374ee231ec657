// Older customer-file layouts: every band of every class, written by the test-side writer from
// the layout tables (domain/testing/oldfiles.h), loads to the expected values and consumes exactly
// its bytes; then the customer's own cases and the obsolete object types.
#include "domain/oldlayout.h"

#include <gtest/gtest.h>

#include "domain/domainclasses.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/obsolete.h"
#include "domain/testing/domain_stored.h"
#include "domain/testing/oldfile_load.h"
#include "domain/testing/oldfiles.h"
#include "store/testing/storedcheck.h"
#include "store/util/clock.h"

namespace lyro::oldlayout_test {
namespace {

using namespace lyro::testing::oldfiles;

using lyro::testing::Stored;

// Every band's first and last version.
template <class Fn>
void ForEachBandEnd(const std::vector<Band>& bands, Fn fn) {
    for (const Band& b : bands)
        for (std::int32_t v : {b.lo, b.hi}) {
            SCOPED_TRACE("version " + std::to_string(v));
            fn(v);
        }
}

// ---- The customer ----

// The loaded customer holds what layout KundeLayout(v) stored, and the defaults elsewhere.
void ExpectSampleCustomer(const TKunde& k, std::int32_t v, const KundeSample& s = KundeSample()) {
    EXPECT_EQ(k.KundeTekst, "Kunde A/S");
    EXPECT_EQ(k.Adresse4, "Danmark");
    EXPECT_EQ(k.PostNr, 8000);
    EXPECT_EQ(k.Telefon, "86 12 34 56");
    EXPECT_EQ(k.SeNr, KundeHas("ABCDEF", v) ? "87654321" : std::to_string(s.SeNrOld));
    EXPECT_EQ(k.Civilstand, s.Civilstand);
    EXPECT_EQ(k.GiftHeleAaret, KundeHas("I", v) ? (s.Civilstand == 0 ? 1 : 0) : s.GiftHeleAaret);
    EXPECT_EQ(k.Beskatning, s.Beskatning);
    EXPECT_EQ(k.Regnskabsprincip, s.Regnskabsprincip);
    EXPECT_EQ(k.ReservInt2, 11);
    EXPECT_EQ(k.AfskrivningsprocentP1, 25);
    EXPECT_EQ(k.AfskrivningsprocentP2, 15);
    EXPECT_EQ(k.ReservInt3, KundeHas("ABCDEFG", v) ? 31 : 21);
    EXPECT_EQ(k.ReservInt4, KundeHas("ABCDEF", v) ? 32 : 22);
    EXPECT_EQ(k.ReservBlok[15], 16);
    EXPECT_EQ(k.ReservInt1, 41);
    EXPECT_EQ(k.StartDato, KundeHas("ABCDE", v) ? s.StartDato : EncodeOleDate(2009, 1, 1));
    EXPECT_EQ(k.SlutDato, KundeHas("ABCDE", v) ? s.SlutDato : EncodeOleDate(2009, 12, 31));
    EXPECT_EQ(k.PersonValgt, KundeHas("I", v) ? 0 : 1);
    EXPECT_EQ(k.ReservTekst, KundeHas("I", v) ? "777" : "Reserve");
    const bool notes = KundeHas("ABCD", v);
    EXPECT_EQ(k.VurderingFast, notes ? 0 : 1);
    EXPECT_EQ(k.VrdiansSlutkurs, notes ? 0 : 1);
    EXPECT_EQ(k.PrincipGns, notes ? 1 : 0);
    EXPECT_EQ(k.Email, KundeHas("AB", v) ? "kunde@eksempel.dk" : "");
    EXPECT_EQ(k.GetPerson1().Navn, "Søren");
    EXPECT_EQ(k.GetPerson2().CprNr, "0202721234");
    EXPECT_EQ(k.UndergruppeCount(), KundeHas("ABCD", v) ? 1 : 0);
    ASSERT_EQ(k.GetGraenser().AktieGraenseAllCount(), 1);
    EXPECT_EQ(k.GetGraenser().GetAktieGraenseAll(0)->GranseDatoerCount(), 1);
    EXPECT_EQ(k.GetGraenser().GetAktieGraenseAll(0)->Owner(), &k.GetGraenser());
    EXPECT_EQ(k.GetGraenser().Owner(), &k);
}

TEST(OldCustomerLayouts, EveryBandLoadsItsLayout) {
    ForEachBandEnd(KundeBands(), [](std::int32_t v) {
        auto k = LoadAt<TKunde>(v, Kunde(v));
        if (k) ExpectSampleCustomer(*k, v);
    });
}

TEST(OldCustomerLayouts, NamedVersionsReadTheirLayouts) {
    // 300: F (default period, notes 1 1 0, no subgroups, no e-mail); 405 E, 385 C.
    for (std::int32_t v : {300, 405, 385, 655, 665, 150}) {
        SCOPED_TRACE(v);
        auto k = LoadAt<TKunde>(v, Kunde(v));
        if (k) ExpectSampleCustomer(*k, v);
    }
    EXPECT_EQ(KundeLayout(405), 'E');
    EXPECT_EQ(KundeLayout(385), 'C');
    auto b1 = LoadAt<TKunde>(655, Kunde(655));
    auto b2 = LoadAt<TKunde>(665, Kunde(665));
    ASSERT_TRUE(b1 && b2);
    EXPECT_TRUE(b1->SameAs(*b2, true, 0, 0));
    // The current form of what was read: the loaded old customer stores as the current layout.
    EXPECT_EQ(Stored(*b1), Stored(*b2));
}

TEST(OldCustomerLayouts, OldSeNrAndMarriedWholeYear) {
    struct Case {
        std::int32_t seNr;
        std::uint8_t civilstand;
        const char* seText;
        std::uint8_t giftHeleAaret;
    };
    for (const Case& c :
         {Case{12345678, 0, "12345678", 1}, Case{0, 1, "0", 0}, Case{-5, 2, "-5", 0}}) {
        KundeSample s;
        s.SeNrOld = c.seNr;
        s.Civilstand = c.civilstand;
        auto k = LoadAt<TKunde>(150, Kunde(150, s));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->SeNr, c.seText);
        EXPECT_EQ(k->GiftHeleAaret, c.giftHeleAaret);
    }
    // 249 still holds the number, 250 the text.
    KundeSample s;
    EXPECT_EQ(LoadAt<TKunde>(249, Kunde(249, s))->SeNr, "12345678");
    EXPECT_EQ(LoadAt<TKunde>(250, Kunde(250, s))->SeNr, "87654321");
}

TEST(OldCustomerLayouts, LoneLimitsOfTheOldestFilesBecomeTheFirstPerson) {
    const Bytes all = AktieGranserAll({}, {HeaderDato(38352), HeaderDato(38717)});
    auto k = LoadAt<TKunde>(150, Kunde(150, KundeSample(), {}, {}, all));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->GetGraenser().AktieGraenseAllCount(), 1);
    const TAktieGranserAll* entry = k->GetGraenser().GetAktieGraenseAll(0);
    EXPECT_EQ(entry->GranseDatoerCount(), 2);
    EXPECT_EQ(entry->GetGranseDatoer(1)->GraenseDato, 38717);
    // Saved, it is an ordinary limits object of the current form.
    auto again = LoadAt<TKunde>(kCustomerFileVersion, Stored(*k));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetGraenser().SameAs(k->GetGraenser(), true, 0, 0));
}

TEST(OldCustomerLayouts, ADamagedOldFileFailsTheLoad) {
    // Layout F read as layout E: the period it expects is not there, and the stream goes out of
    // step: the load raises instead of giving a half-read customer.
    const Bytes f = Kunde(300);
    EXPECT_ANY_THROW(LoadAt<TKunde>(355, f));
}

TEST(OldCustomerLayouts, ListsHoldingOtherObjectsFailTheLoad) {
    // Only a damaged file puts another object into a typed list: the load raises rather than
    // treat it as what the list should hold.
    const Bytes wrongLimit = AktieGranserAll({GranseObj(680, 1, 2, 3)}, {HeaderDato(38717)});
    EXPECT_ANY_THROW(LoadAt<TKunde>(680, Kunde(680, KundeSample(), {}, {}, wrongLimit)));
    const Bytes currency = Biz(16700, "TValuta") + S("DKK") + f64(100);
    EXPECT_ANY_THROW(LoadAt<TKunde>(680, Kunde(680, KundeSample(), {currency})));
    EXPECT_ANY_THROW(LoadAt<TKunde>(680, Kunde(680, KundeSample(), {}, {Aktie(680)})));
}

// ---- Share limits ----

TEST(OldLimitLayouts, EveryBandOfAShareLimit) {
    // TGransePrAktieObj: 660 on ISIN and byte, 200-659 ISIN, below 200 the old number;
    // TGranseObj: from 200 three values, below two.
    ForEachBandEnd({{660, kTop}, {200, 659}, {0, 199}}, [](std::int32_t v) {
        const Bytes bytes = GransePrAktie(v, "DK0010274414", 1234567,
                                          {GranseObj(v, 250, 100, 2), GranseObj(v, 260, 110, 3)});
        auto g = LoadAt<TGransePrAktieObj>(v, bytes);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Isin, v >= 200 ? "DK0010274414" : "DK0012345675");
        EXPECT_EQ(g->AvanceIndgangsvrdiFaktisk, v >= 660 ? 1 : 0);
        ASSERT_EQ(g->GranseObjCount(), 2);
        EXPECT_EQ(g->GetGranseObj(1)->GraenseKurs, 260);
        EXPECT_EQ(g->GetGranseObj(1)->GraenseNom, 110);
        EXPECT_EQ(g->GetGranseObj(1)->GraenseStkStr, v >= 200 ? 3 : 0);
        EXPECT_EQ(g->GetGranseObj(1)->Owner(), g.get());
    });
    EXPECT_EQ(OldIsin(1234567), "DK0012345675");
    EXPECT_EQ(IsinOfOldNumber(1234567), "DK0012345675");
    EXPECT_EQ(IsinOfOldNumber(123456), OldIsin(123456));
    EXPECT_ANY_THROW(IsinOfOldNumber(-1));
}

// ---- Obsolete object types ----

TEST(ObsoleteTypes, EveryBandConsumesItsLayout) {
    for (const auto& table : ObsoleteTables()) {
        const auto id = table.first;
        const auto& rows = table.second;
        SCOPED_TRACE(id);
        std::vector<Band> bands;
        for (const LayoutRow& r : rows) bands.insert(bands.end(), r.bands.begin(), r.bands.end());
        ForEachBandEnd(bands, [&](std::int32_t v) {
            auto obj = LoadAt<TBusinessObj>(v, Biz(id, "gammel") + ObsoletePrefix(id, v) +
                                                   Emit(LayoutAt(rows, v), SalgsObjOld()));
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->GetId(), id == 15400 ? 15800 : id);
            // Never written back: the id alone.
            EXPECT_EQ(Stored(*obj), le16(obj->GetId()));
        });
    }
}

TEST(ObsoleteTypes, NamedVersions) {
    struct Case {
        int id;
        std::int32_t version;
        Bytes bytes;
    };
    const std::string asset300 = "b d d b b d  s s i d b 4i 4d 2i 9d  3d 2b d";
    for (const Case& c : {Case{16900, 300, PaperBase(300, 0, {}, {}) + Emit(asset300) + Emit("8d")},
                          Case{17000, 200, MovementBase(200, 1, 1) + Emit("s i 3d 3i d")},
                          Case{17300, 250, Emit("b 3d")}, Case{17300, 251, Emit("b 4d w d")}}) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.version));
        auto obj = LoadAt<TBusinessObj>(c.version, Biz(c.id, "gammel") + c.bytes);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetId(), c.id);
    }
}

TEST(ObsoleteTypes, OldSaleRecordUnderBothIds) {
    const Bytes body = Emit("l", SalgsObjOld());
    auto a = LoadAt<TSalgsRecOld>(150, Biz(15400, "x") + body);
    auto b = LoadAt<TSalgsRecOld>(150, Biz(15800, "x") + body);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetId(), 15800);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(b->Count(), 0);
    // From 680 on it holds nothing: the next object follows the name.
    EXPECT_NE(LoadAt<TSalgsRecOld>(680, Biz(15800, "x")), nullptr);
}

TEST(ObsoleteTypes, ComparisonsAndInit) {
    auto spec1 = LoadAt<TSpecAarligoplObjOld>(300, Biz(17300, "a") + Emit("b 4d w d"));
    auto period = TBusinessObj::Create<TPeriodiseringObjOld>(nullptr);
    ASSERT_NE(spec1, nullptr);
    // These answer equal without comparing anything.
    EXPECT_TRUE(spec1->SameAs(*period, true, 0, 0));
    EXPECT_TRUE(period->SameAs(*spec1, true, 0, 0));
    // The others compare as business objects: only objects of their class.
    auto sale = TBusinessObj::Create<TSalgsObjOld>(nullptr);
    EXPECT_FALSE(sale->SameAs(*period, true, 0, 0));
    EXPECT_TRUE(sale->SameAs(*TBusinessObj::Create<TSalgsObjOld>(nullptr), true, 0, 0));
    // TAnskafSumUdspecOld's Init does nothing: its name stays empty.
    EXPECT_EQ(TBusinessObj::Create<TAnskafSumUdspecOld>(nullptr)->Name, "");
    EXPECT_EQ(TBusinessObj::Create<TSalgsObjOld>(nullptr)->Name, "TSalgsObjOld");
}

}  // namespace
}  // namespace lyro::oldlayout_test
