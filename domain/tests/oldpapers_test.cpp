// Older layouts of shares and bonds with their movements and annual records: every band of the
// paper base, the share's and the bond's own parts, the movements and the annual records, as
// the test-side writer (domain/testing/oldfiles.h) emits them, loads to the expected values and
// consumes exactly its bytes; then the cases each layout table singles out.
#include <gtest/gtest.h>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/obligation.h"
#include "domain/testing/oldfile_load.h"
#include "domain/testing/oldfiles.h"
#include "store/testing/storedcheck.h"

namespace lyro::oldpapers_test {
namespace {

using namespace lyro::testing::oldfiles;

// Every band's first and last version, and a few inside.
template <class Fn>
void ForEachVersion(std::vector<Band> bands, std::initializer_list<std::int32_t> more, Fn fn) {
    for (std::int32_t v : more) bands.push_back({v, v});
    for (const Band& b : bands)
        for (std::int32_t v : {b.lo, b.hi}) {
            SCOPED_TRACE("version " + std::to_string(v));
            fn(v);
        }
}

// The paper part: what version v stored, and the defaults elsewhere.
void ExpectPaperBase(const TZuvedoZoruz& p, std::int32_t v, const std::string& firstCurrency) {
    EXPECT_EQ(p.Navn, "Papir");
    EXPECT_EQ(p.FondsKode, v >= 200 ? "DK0010274414" : OldIsin(123456));
    const bool currency = In(v, {{450, 499}, {510, kTop}});
    EXPECT_EQ(p.DefaultValuta->ValutaKode, currency ? "USD" : firstCurrency);
    EXPECT_EQ(p.DefaultValuta->ValutaKurs, currency ? 650 : 100);
    EXPECT_EQ(p.Genberegnes, In(v, {{460, 499}, {525, kTop}}) ? 0 : 1);
    EXPECT_EQ(p.UndergruppeId, In(v, {{360, 399}, {410, kTop}}) ? 7 : 0);
    EXPECT_EQ(p.BeregningsPrincipP2, v >= 680 ? 2 : 0);
    EXPECT_EQ(p.IndkomstAarP2, v >= 680 ? 2006 : 0);
    EXPECT_EQ(p.TilDato, v >= 680 ? 39364 : 0);
    EXPECT_EQ(p.ModifKursCount(), v >= 680 ? 1 : 0);
}

TEST(OldPaperLayouts, EveryBandOfAShare) {
    ForEachVersion(ShareBands(), {150, 250, 300, 400, 505}, [](std::int32_t v) {
        auto a = LoadAt<TAktie>(v, Aktie(v));
        ASSERT_NE(a, nullptr);
        ExpectPaperBase(*a, v, v >= 200 ? "SEK" : "DKK");
        EXPECT_EQ(a->Noteret, 1);
        EXPECT_EQ(a->AktFlag9, In(v, {{350, 659}}) ? 6 : 9);  // an old code 350-659
        EXPECT_EQ(a->AktFlag13, 13);
        EXPECT_EQ(a->OvGraense, 500);
        EXPECT_EQ(a->AktDbl9, 9);
        EXPECT_EQ(a->Investeringsbevis, 1);
        EXPECT_EQ(a->DanskDepot, v >= 350 ? 0 : 1);
        EXPECT_EQ(a->SalgPersonCount(), 2);
        ASSERT_NE(a->SalgsRecOld, nullptr);
        EXPECT_EQ(a->SalgsRecOld->Count(), 0);

        ASSERT_EQ(a->BevagelseCount(2), 1);
        const TBevagelseAktie* m = a->GetBevagelse(0);
        EXPECT_EQ(m->Bilagnr, v >= 350 ? "B7" : v >= 200 ? "" : "0");
        EXPECT_EQ(m->Ejer, 1);  // below 200 the share's owner byte
        EXPECT_EQ(m->Aktietype, In(v, {{460, 499}, {525, 659}}) ? 6 : 4);
        const double antalStyk = In(v, {{360, 399}, {410, kTop}})  ? 12.12  // 12.125, tie to even
                                 : In(v, {{200, 359}, {400, 409}}) ? 7
                                                                   : 20;  // 2000 / 100
        EXPECT_EQ(m->AntalStyk, antalStyk);
        EXPECT_EQ(m->Antal, v >= 350 ? 3.38 : 0);  // 3.375, tie to even
        EXPECT_EQ(m->PostType, In(v, {{350, 459}, {500, 524}}) ? 6 : 1);
        EXPECT_EQ(m->Valuta->ValutaKode, v >= 200 ? "SEK" : "DKK");
        EXPECT_EQ(m->Stykstoerrelse, v >= 200 ? 50 : 100);
        EXPECT_EQ(m->Owner(), a.get());
        EXPECT_EQ(m->IPapir, 1);

        ASSERT_EQ(a->AarligOplCount(), 1);
        const TAarligOplAktie* r = a->GetAarligOpl(0);
        EXPECT_EQ(r->Aar, 2005);
        EXPECT_EQ(r->Ejer, 1);
        EXPECT_EQ(r->UdbytteKI, 11);
        EXPECT_EQ(r->UdbytteAI, v >= 200 ? 12 : 0);
        EXPECT_EQ(r->UdbytteSkat, 14);
        EXPECT_EQ(r->UdbytteEjSkat25, v >= 350 ? 18 : 0);
        EXPECT_EQ(r->EjerskabOver5Pct, v >= 630 ? 1 : 0);
        EXPECT_EQ(r->Valuta->ValutaKode, v >= 200 ? "NOK" : "DKK");
    });
}

TEST(OldPaperLayouts, EveryBandOfABond) {
    ForEachVersion(BondBands(), {150, 400, 505}, [](std::int32_t v) {
        auto o = LoadAt<TObligation>(v, Obligation(v));
        ASSERT_NE(o, nullptr);
        ExpectPaperBase(*o, v, v >= 200 ? "EUR" : "DKK");
        EXPECT_EQ(o->RenteSats, 4);
        EXPECT_EQ(o->BenytKurs, 1);
        EXPECT_EQ(o->VPRegistreret, In(v, {{450, 499}, {510, kTop}}) ? 0 : 1);
        EXPECT_EQ(o->Terminsdato, 171);

        ASSERT_EQ(o->BevagelseCount(2), 1);
        const TBevagelseObligation* m = o->GetBevagelse(0);
        EXPECT_EQ(m->Ejer, 1);
        EXPECT_EQ(m->Handelsrente, 3.5);
        EXPECT_EQ(m->HandelsrenteManuel, v >= 680 ? 1 : 0);
        EXPECT_EQ(m->Valoerdato, 38002);
        EXPECT_EQ(m->ReservDbl2, 2);
        EXPECT_EQ(m->ReservDbl3, v >= 200 ? -2 : 0);
        EXPECT_EQ(m->Indeks, v >= 200 ? 104 : 100);
        // The type: stored from 460-499 and 525 on; else from the sign of the third double
        // (-2: a sale; 0 below 200: a purchase).
        const bool derived = In(v, {{0, 459}, {500, 524}});
        EXPECT_EQ(m->PostType, derived && v >= 200 ? 0 : 1);
        EXPECT_EQ(m->Valuta->ValutaKode, v >= 200 ? "EUR" : "DKK");

        ASSERT_EQ(o->AarligOplCount(), 1);
        const TAarligOplObligation* r = o->GetAarligOpl(0);
        EXPECT_EQ(r->Ejer, 1);
        EXPECT_EQ(r->Rente, 21);
        EXPECT_EQ(r->UdbytteKI, v >= 200 ? 22 : 0);
        EXPECT_EQ(r->Indeks, v >= 200 ? 104 : 100);
        EXPECT_EQ(r->UdbytteEjSk, v >= 220 ? 23 : 0);
        EXPECT_EQ(r->ReservDbl, v >= 350 ? 26 : 0);
        EXPECT_EQ(r->Valuta->ValutaKode, v >= 200 ? "NOK" : "DKK");
    });
}

TEST(OldPaperLayouts, SignsOfOldMovements) {
    // A share movement of 200-349 takes its type from the sign of its count (Antal stays 0);
    // below 200 the count is the nominal amount in units of 100, and a small sale keeps its
    // sign.
    struct Case {
        std::int32_t version;
        double nominel;
        std::int32_t count;
        double antalStyk;
        std::uint8_t postType;
    };
    for (const Case& c :
         {Case{250, -500, -5, -5, ptSalg}, Case{250, 500, 0, 0, ptKob}, Case{150, 40, 0, 1, ptKob},
          Case{150, -40, 0, -1, ptSalg}, Case{150, 250, 0, 2, ptKob}, Case{150, 350, 0, 4, ptKob},
          Case{150, -260, 0, -3, ptSalg}}) {
        SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.nominel));
        ShareMovementSample s;
        s.Nominel = c.nominel;
        s.Count = c.count;
        auto a = LoadAt<TAktie>(c.version, Aktie(c.version, {BevagelseAktie(c.version, s)}, {}));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetBevagelse(0)->AntalStyk, c.antalStyk);
        EXPECT_EQ(a->GetBevagelse(0)->Antal, 0);
        EXPECT_EQ(a->GetBevagelse(0)->PostType, c.postType);
    }
    // Bond movements of 500-509 take the type from the third double as 510-524 do.
    for (std::int32_t v : {505, 515, 300}) {
        SCOPED_TRACE(v);
        auto buy =
            LoadAt<TObligation>(v, Obligation(v, {BevagelseObligation(v, 1000, ptSalg)}, {}));
        auto sale =
            LoadAt<TObligation>(v, Obligation(v, {BevagelseObligation(v, -1000, ptKob)}, {}));
        ASSERT_TRUE(buy && sale);
        EXPECT_EQ(buy->GetBevagelse(0)->PostType, ptKob);
        EXPECT_EQ(sale->GetBevagelse(0)->PostType, ptSalg);
    }
}

TEST(OldPaperLayouts, CurrencyOfTheFirstMovementAndOldNumbers) {
    // Version 300: no subgroup, no default currency: a new one with the first movement's code.
    auto a = LoadAt<TAktie>(300, Aktie(300));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->UndergruppeId, 0);
    EXPECT_EQ(a->DefaultValuta->ValutaKode, "SEK");
    EXPECT_EQ(a->DefaultValuta->ValutaKurs, 100);
    // Without movements the new currency keeps its own code.
    auto empty = LoadAt<TAktie>(300, Aktie(300, {}, {}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->DefaultValuta->ValutaKode, "DKK");
    // The oldest files number their papers: "DK00", the number, the check digit.
    PaperSample p;
    p.OldNumber = 1234567;
    auto old = LoadAt<TAktie>(150, Aktie(150, {}, {}, p));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->FondsKode, "DK0012345675");
    p.OldNumber = 123456;
    old = LoadAt<TAktie>(150, Aktie(150, {}, {}, p));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->FondsKode.substr(0, 10), "DK00123456");
    EXPECT_EQ(old->FondsKode.size(), 11u);
}

TEST(OldPaperLayouts, LoadedOldPapersStoreTheCurrentForm) {
    for (std::int32_t v : {150, 300, 505, 600}) {
        SCOPED_TRACE(v);
        auto a = LoadAt<TAktie>(v, Aktie(v));
        ASSERT_NE(a, nullptr);
        const Bytes current = lyro::testing::StoredBytes<testing::DomainTestStream>(*a);
        auto again = LoadAt<TAktie>(kCustomerFileVersion, current);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->SameAs(*a, true, 0, 0));
        EXPECT_EQ(lyro::testing::StoredBytes<testing::DomainTestStream>(*again), current);
    }
}

}  // namespace
}  // namespace lyro::oldpapers_test
