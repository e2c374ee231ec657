// The wrapper against the real calculation library: a small customer's gain run through the
// bridge gives the same sale lines and tax fields as the library given the same share by hand
// (the library's own test records).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"
#include "domain/testing/customer_builder.h"
#include "support/packed.h"

namespace lyro::testing {
namespace {

// Holds the answer that the wrapper's run is measured against. RunByHand drives the library's
// functions directly in the order they need: create, prepare, send the share with its movements
// and annual records, calculate, fetch, free. The first test then builds the same share as a
// customer, runs it through TCallDll and compares the results field by field. The second has no
// such answer and checks only that the runs finish and leave entries behind.
struct Expected {
    std::vector<TDekSalgLinie> lines[2];
    TDekAktieAvanceUdskrift felter{};
};

// The share of the customer below, sent to the library with the library's test records.
Expected RunByHand() {
    using namespace lyro::testing;
    Expected x;
    _CreateGlobals(1);
    const TDato start = D("01012009"), slut = D("31122009");
    _PrepareOverFoersel_TAktier(1, 1, 0, &start, &slut, 0);
    // The 3 and 2 match the three movements and two annual records sent below; change them
    // together.
    auto a = AktieRec("DK0010244425", 3, 2);
    a.Princip = 1;
    _OverFoer_TAktieRec(0, &a);
    auto b0 = AktieBev(0, "01032006", 100, 150);
    auto b1 = AktieBev(0, "01062008", 20, 180);
    // The sale that gives the run something to calculate: 40 of the 100 + 20 held, dated inside
    // the period 2009.
    auto b2 = AktieBev(0, "15052009", -40, 210);
    // The first argument numbers the movement and the second the share, which stays 0 because only
    // one is sent.
    _OverFoer_TBevagelseAktRec(0, 0, &b0);
    _OverFoer_TBevagelseAktRec(1, 0, &b1);
    _OverFoer_TBevagelseAktRec(2, 0, &b2);
    auto s0 = AktieAarl(0, 2008, "31122008", 170);
    auto s1 = AktieAarl(0, 2009, "31122009", 220);
    _OverFoer_TAarligOplAktRec(0, 0, &s0);
    _OverFoer_TAarligOplAktRec(1, 0, &s1);
    _OverFoer_TGraensePerson(0, 0);
    (void)_BeregnAktieAvance(1, 0, 0, 0);
    // Lines are kept per person: the count is asked first, then each line by its index. A person
    // without lines keeps an empty list.
    for (int p = 0; p < 2; ++p) {
        TDekCountSalgsLinier c{};
        c.Person = p;
        Tekst(c.ISINKode, "DK0010244425");
        const int n = _Count_SalgsLinier(&c);
        for (int k = 0; k < n; ++k) {
            TDekModtagSalgsLinier m{};
            m.Person = p;
            m.Index = k;
            Tekst(m.ISINKode, "DK0010244425");
            TDekSalgLinie line{};
            _Modtag_SalgsLinier(&line, &m);
            x.lines[p].push_back(line);
        }
    }
    // Must come before _FreeGlobals, like the sale lines above: the results belong to the run that
    // is freed there.
    _Modtag_AktieAvanceSkatFelter(&x.felter);
    _FreeGlobals(1);
    return x;
}

TEST(CallDllWithTheLibrary, GainRunPutsTheLibrarysSaleLinesAndTaxFieldsIntoTheCustomer) {
    const Expected x = RunByHand();
    // With no lines expected, the comparison loop below would pass without comparing anything.
    ASSERT_FALSE(x.lines[0].empty());

    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    k->Regnskabsprincip = 1;
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    a.Noteret = 1;
    // These movements and annual records must stay equal to those in RunByHand, in date, amount
    // and price.
    ShareOf(a).Bev(0, Day(2006, 3, 1), 100).Kurs(150);
    ShareOf(a).Bev(0, Day(2008, 6, 1), 20).Kurs(180);
    ShareOf(a).Bev(0, Day(2009, 5, 15), -40).Kurs(210);
    ShareOf(a).AarligUltimo(2008).AarligKurs(170);
    ShareOf(a).AarligUltimo(2009).AarligKurs(220);
    AddGraenser(*k, 1, {}, {});
    TCallDll dll(LinkedRO2009Api());
    dll.BeregnAvanceAktie(*k, true);

    const TNySalgPerson& salg = *a.GetSalgPerson(0);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(salg.AvanceObjCount(), static_cast<int>(x.lines[0].size()));
    double sum = 0;
    for (int i = 0; i < salg.AvanceObjCount(); ++i) {
        const TAvanceObj& got = *salg.GetAvanceObj(i);
        const TDekSalgLinie& want = x.lines[0][static_cast<std::size_t>(i)];
        // Compared exactly, without a tolerance, since both figures come from the same library
        // given the same input.
        EXPECT_EQ(got.Beskatning, Val(want.Beskatning)) << i;
        EXPECT_EQ(got.NomSalg, Val(want.NomSalg)) << i;
        EXPECT_EQ(got.Kurs, Val(want.Kurs)) << i;
        EXPECT_EQ(got.SalgsSum, Val(want.SalgsSum)) << i;
        EXPECT_EQ(got.AnskfSum, Val(want.AnskfSum)) << i;
        EXPECT_EQ(got.Nedslag, Val(want.Nedslag)) << i;
        EXPECT_EQ(got.Avance, Val(want.Avance)) << i;
        // Absolute values, so that a gain and a loss cannot cancel out to zero.
        sum += std::abs(got.Avance);
    }
    EXPECT_GT(sum, 0);
    EXPECT_EQ(a.GetSalgPerson(1)->AvanceObjCount(), static_cast<int>(x.lines[1].size()));
    EXPECT_EQ(std::memcmp(&k->AktieSkatFelter, &x.felter, sizeof x.felter), 0);
    // Two records of zeros would also compare equal, so at least some field must be filled.
    EXPECT_NE(k->AktieSkatFelter.Felt502Udskrift.P1 + k->AktieSkatFelter.Felt828Udskrift.P1 +
                  k->AktieSkatFelter.Felt312Udskrift.P1,
              0.0);
}

TEST(CallDllWithTheLibrary, LimitCheckAndAnnualRunComplete) {
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    ShareOf(a).Bev(0, Day(2001, 3, 1), 100).Kurs(150);
    ShareOf(a).Bev(1, Day(2004, 6, 1), 50).Kurs(180);
    TCallDll dll(LinkedRO2009Api());
    EXPECT_GE(dll.BeregnGranseKontrol(*k), 0);
    EXPECT_EQ(k->GetGraenser().AktieGraenseAllCount(), 2);
    dll.BeregnAarlAktie(*k, "");
    // The test adds no annual records itself, so those counted here come from the run.
    EXPECT_GT(a.AarligOplCount(), 0);
}

}  // namespace
}  // namespace lyro::testing
