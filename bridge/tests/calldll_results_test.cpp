// What the share operations write back into the customer: annual rows and sale lines by the
// write-back rule, limits, new unit values, the simulation and the tax fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bridge/dllexceptions.h"
#include "bridge/errlogger.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// An answered annual row. The year and the price vary so that a test can tell rows apart; the
// dividend fields each have a different number, so a mix-up between them can be seen.
TDekAarligOplAktieRec Row(std::int32_t aar, double kurs, const char* valuta = "SEK") {
    TDekAarligOplAktieRec r{};
    std::memcpy(r.Dato.Tekst, "31122009", 8);
    r.Kurs = kurs;
    // Three letters and the terminating zero.
    std::memcpy(r.Valuta, valuta, 4);
    r.ValKursUdb = 75.5;
    r.UdbytteKI = 1;
    r.UdbytteAI = 2;
    r.UdbytteEjSkat = 3;
    r.UdbytteSkat = 4;
    r.Ejer = 0x101;  // the owner byte takes the low byte
    r.UdbytteKI25 = 5;
    r.UdbytteAI25 = 6;
    r.Udbytteskat25 = 7;
    r.UdbytteEjSkat25 = 8;
    r.Aar = aar;
    r.EjerskabOver5Pct = 1;
    return r;
}

// An answered sale line whose amounts fit together: 40 at 210 gives 8400, and less the 6000 of
// acquisition this is the 2400 that the sale test passes as the gain.
TDekSalgLinie Line(double avance, const char* dato = "15052009") {
    TDekSalgLinie l{};
    l.Beskatning = 3;
    l.NomSalg = 40;
    std::memcpy(l.Dato.Tekst, dato, 8);
    l.Kurs = 210;
    l.SalgsSum = 8400;
    l.AnskfSum = 6000;
    l.Nedslag = 1;
    l.Avance = avance;
    return l;
}

class Results : public CallDllTest {
  protected:
    // The limits are set here so that the operations find some already. The reference points into
    // the customer, so it holds only while the share stays there.
    Results() : aktie(ShareOf(*kunde, "DK0010244425").Navn("Aktie")) {
        ShareOf(aktie).Bev(0, Day(2005, 3, 1), 100).Kurs(150);
        AddGraenser(*kunde, 1, {}, {});
    }
    // Adds n annual records for the years from 2005 on, well below the 2010 where the rewritten
    // rows begin.
    void GiveRecords(int n) {
        for (int i = 0; i < n; ++i) ShareOf(aktie).AarligUltimo(2005 + i).LastAarlig();
    }
    // Returns the addresses, so that a comparison before and after shows whether the same objects
    // were kept.
    std::vector<TAarligOplAktie*> Records() const {
        std::vector<TAarligOplAktie*> out;
        for (int i = 0; i < aktie.AarligOplCount(); ++i) out.push_back(aktie.GetAarligOpl(i));
        return out;
    }
    TAktie& aktie;
};

TEST_F(Results, AnnualRowsFollowTheWriteBackRule) {
    struct Case {
        int records, rows, expected;
    };
    // With rows in the answer the list ends with exactly that many: 5 records and 3 rows give 3, 5
    // and 7 give 7. With no rows it is left alone, so 5 and 0 give 5.
    for (const Case c :
         {Case{5, 3, 3}, Case{5, 7, 7}, Case{5, 0, 5}, Case{0, 2, 2}, Case{3, 3, 3}}) {
        // The share is carried from case to case, so the records of the previous one must go
        // first.
        aktie.ClearAarligOpl();
        GiveRecords(c.records);
        const auto before = Records();
        // The answers are indexed by the share's place among those sent; this customer has one, at
        // 0.
        fake.AarligAktie[0].clear();
        for (int k = 0; k < c.rows; ++k) fake.AarligAktie[0].push_back(Row(2010 + k, 100 + k));
        dll.BeregnAarlAktie(*kunde, "");
        const auto after = Records();
        // Must stop the test on a wrong count, since the loops below index after up to the
        // expected size.
        ASSERT_EQ(static_cast<int>(after.size()), c.expected) << c.records << "/" << c.rows;
        // The records kept are the same objects, updated in place.
        for (int k = 0; k < std::min(c.records, c.expected); ++k) EXPECT_EQ(after[k], before[k]);
        for (int k = 0; k < c.rows; ++k) {
            EXPECT_EQ(after[k]->Aar, 2010 + k);
            EXPECT_EQ(after[k]->Kurs, 100 + k);
        }
        if (c.rows == 0) {
            for (int k = 0; k < c.records; ++k) EXPECT_EQ(after[k]->Aar, 2005 + k);
        }
    }
}

TEST_F(Results, AnnualRowFieldsAndTheCurrencyChangedInPlace) {
    GiveRecords(1);
    TValuta* valuta = aktie.GetAarligOpl(0)->Valuta.get();
    fake.AarligAktie[0] = {Row(2009, 123.25)};
    dll.BeregnAarlAktie(*kunde, "DK0010244425");
    const TAarligOplAktie& r = *aktie.GetAarligOpl(0);
    // The currency object itself is kept and takes the new code and rate, so pointers to it stay
    // valid.
    EXPECT_EQ(r.Valuta.get(), valuta);
    EXPECT_EQ(r.Valuta->ValutaKode, "SEK");
    EXPECT_EQ(r.Valuta->ValutaKurs, 75.5);
    EXPECT_EQ(r.Dato, Day(2009, 12, 31));
    // 0x101 is 257; its low byte is 1.
    EXPECT_EQ(r.Ejer, 1);
    EXPECT_EQ(r.EjerskabOver5Pct, 1);
    EXPECT_EQ(r.UdbytteKI + r.UdbytteAI + r.UdbytteEjSkat + r.UdbytteSkat, 10);
    // Each field takes one decimal place, 5000 + 600 + 70 + 8, so two swapped fields would change
    // the number.
    EXPECT_EQ(r.UdbytteKI25 * 1000 + r.UdbytteAI25 * 100 + r.Udbytteskat25 * 10 + r.UdbytteEjSkat25,
              5678);
}

TEST_F(Results, SaleLinesPerPersonAndAnEmptyAnswerEmptiesThatPersonsList) {
    TNySalgPerson& p1 = *aktie.GetSalgPerson(0);
    TNySalgPerson& p2 = *aktie.GetSalgPerson(1);
    // Person 2 starts with three lines and gets no answer. Here that empties the list, whereas an
    // empty answer for the annual rows leaves the old ones.
    for (int i = 0; i < 3; ++i) p2.AddAvanceObj(p2.NewAvanceObj());
    fake.SalgsLinier[{0, 0, "DK0010244425"}] = {Line(2400), Line(-10, "01011900")};
    dll.BeregnAvanceAktie(*kunde, false);
    ASSERT_EQ(p1.AvanceObjCount(), 2);
    EXPECT_EQ(p1.GetAvanceObj(0)->Avance, 2400);
    EXPECT_EQ(p1.GetAvanceObj(0)->Dato, Day(2009, 5, 15));
    EXPECT_EQ(p1.GetAvanceObj(0)->Kurs, 210);
    EXPECT_EQ(p1.GetAvanceObj(0)->Beskatning, 3);
    // The date 01011900 of the answer is stored as 0.
    EXPECT_EQ(p1.GetAvanceObj(1)->Dato, 0);
    EXPECT_EQ(p2.AvanceObjCount(), 0);
    // The query records name the person, the paper kind and the code.
    const auto q = fake.SentOf("_Modtag_SalgsLinier");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(Val(q[1].As<TDekModtagSalgsLinier>().Index), 1);
    EXPECT_STREQ(q[1].As<TDekModtagSalgsLinier>().ISINKode, "DK0010244425");
    // A second run with one line keeps the first object and drops the second.
    TAvanceObj* first = p1.GetAvanceObj(0);
    fake.SalgsLinier[{0, 0, "DK0010244425"}] = {Line(99)};
    dll.BeregnAvanceAktie(*kunde, false);
    ASSERT_EQ(p1.AvanceObjCount(), 1);
    EXPECT_EQ(p1.GetAvanceObj(0), first);
    EXPECT_EQ(first->Avance, 99);
}

TEST_F(Results, TaxFieldsOnlyWhenAskedAndByteForByte) {
    // A pattern the answer does not have, so an unasked write would show in the comparison with
    // untouched.
    std::memset(&kunde->AktieSkatFelter, 0x11, sizeof kunde->AktieSkatFelter);
    fake.AktieSkatFelter.Felt502Udskrift.P1 = 1234.5;
    fake.AktieSkatFelter.UdskriftB.P2 = -7;
    dll.BeregnAvanceAktie(*kunde, false);
    TDekAktieAvanceUdskrift untouched;
    std::memset(&untouched, 0x11, sizeof untouched);
    EXPECT_EQ(std::memcmp(&kunde->AktieSkatFelter, &untouched, sizeof untouched), 0);
    dll.BeregnAvanceAktie(*kunde, true);
    // Compares the whole block, padding included, so the fields have to be copied as one piece of
    // memory.
    EXPECT_EQ(std::memcmp(&kunde->AktieSkatFelter, &fake.AktieSkatFelter, sizeof untouched), 0);
}

TEST_F(Results, SimulationReplacesTheResultWithTwentyLines) {
    for (int i = 0; i < CMaxSimLinier; ++i)
        fake.SimOutput.Linie[i] = {double(i), 100.0 + i, 10.0 * i};
    // A line that must disappear: if the result were appended to, the count would be 21 instead of
    // 20.
    auto old = kunde->GetSimAvance().NewSingSimAvance();
    kunde->GetSimAvance().AddSingSimAvance(std::move(old));
    dll.BeregnSimAvance(*kunde, 0);
    const TSimAvance& sim = kunde->GetSimAvance();
    ASSERT_EQ(sim.SingSimAvanceCount(), 20);
    // The last line, i = 19, carries 19, 100 + 19 and 10 * 19.
    EXPECT_EQ(sim.GetSingSimAvance(19)->Interval, 19);
    EXPECT_EQ(sim.GetSingSimAvance(19)->Kurs, 119);
    EXPECT_EQ(sim.GetSingSimAvance(19)->Avance, 190);
    EXPECT_EQ(sim.Owner(), kunde.get());
}

TEST_F(Results, LimitsAreRebuiltWithTheDatesOfTheFirstRecord) {
    kunde->Civilstand = 2;
    // The fixture's limits are for one person; they are replaced by a set for two, whose share and
    // date differ from the answer, so leftovers would be noticed.
    kunde->GetGraenser().Clear();
    AddGraenser(*kunde, 2, {"DK0010244425"}, {Day(2005, 12, 31)});
    FakeGraense a, b;
    std::memcpy(a.Rec.AktFond, "DK0010244425", 13);
    // Has to agree with the size of Values, as it says how many values belong to the record.
    a.Rec.NGrDato = 2;
    // Only the low byte of 0x0201 is kept, which gives the 1 checked below.
    a.Rec.AvanceIndgangsvrdiFaktisk = 0x0201;
    a.Values.resize(2);
    std::memcpy(a.Values[0].GraenseDato.Tekst, "19051993", 9);
    std::memcpy(a.Values[1].GraenseDato.Tekst, "31122004", 9);
    a.Values[0].GraenseKurs = 150;
    a.Values[1].GraenseNom = 25;
    // Copied before its own changes, so b differs from a in the code and the first date alone.
    b = a;
    std::memcpy(b.Rec.AktFond, "DK0060534915", 13);
    std::memcpy(b.Values[0].GraenseDato.Tekst, "01012000", 9);  // not used for the dates
    fake.Graenser = {{a, b}, {}};
    fake.GranseKontrolResult = 4;
    EXPECT_EQ(dll.BeregnGranseKontrol(*kunde), 4);
    TAktieGranserPerson& g = kunde->GetGraenser();
    ASSERT_EQ(g.AktieGraenseAllCount(), 2);
    TAktieGranserAll& p1 = *g.GetAktieGraenseAll(0);
    ASSERT_EQ(p1.GranseDatoerCount(), 2);
    // From the first record; the second one's 01012000 must not appear.
    EXPECT_EQ(p1.GetGranseDatoer(0)->GraenseDato, Day(1993, 5, 19));
    EXPECT_EQ(p1.GetGranseDatoer(1)->GraenseDato, Day(2004, 12, 31));
    ASSERT_EQ(p1.AktieGranserCount(), 2);
    EXPECT_EQ(p1.GetAktieGranser(1)->Isin, "DK0060534915");
    EXPECT_EQ(p1.GetAktieGranser(0)->AvanceIndgangsvrdiFaktisk, 1);
    EXPECT_EQ(p1.GetAktieGranser(0)->GetGranseObj(0)->GraenseKurs, 150);
    EXPECT_EQ(p1.GetAktieGranser(0)->GetGranseObj(1)->GraenseNom, 25);
    // A person without records still gets an entry, with an empty list.
    EXPECT_EQ(g.GetAktieGraenseAll(1)->AktieGranserCount(), 0);
}

TEST_F(Results, NewUnitValuesAreRoundedHalfAwayFromZero) {
    ShareOf(aktie).Bev(0, Day(2006, 3, 1), 10).Kurs(150);
    ShareOf(aktie).Bev(0, Day(2007, 3, 1), 10).Kurs(150);
    // One value per movement, in order. 2.675 has no exact binary form and is stored slightly
    // below, so it rounds down to 2.67 and not up to 2.68.
    fake.NyeStykvaerdier = {7.126, -7.126, 2.675};
    dll.BeregnNyeStykvaerdier(*kunde, "DK0010244425");
    EXPECT_EQ(aktie.GetBevagelse(0)->Antal, 7.13);
    EXPECT_EQ(aktie.GetBevagelse(1)->Antal, -7.13);
    EXPECT_EQ(aktie.GetBevagelse(2)->Antal, 2.67);
}

TEST_F(Results, FailureAtTheThirdNewValueRestoresTheShareAndIsRethrown) {
    ShareOf(aktie).Bev(0, Day(2006, 3, 1), 10).Kurs(150);
    ShareOf(aktie).Bev(0, Day(2007, 3, 1), 20).Kurs(150);
    fake.NyeStykvaerdier = {1.5, 2.5, 3.5};
    // Two values have already arrived when the third fails; neither may remain in the share, so
    // the old 100, 10 and 20 are expected back.
    fake.FailAt("_Modtag_NyeStykvaerdier", 3);
    EXPECT_THROW(dll.BeregnNyeStykvaerdier(*kunde, "DK0010244425"),
                 Modtag_NyeStykvaerdierDllException);
    EXPECT_EQ(aktie.GetBevagelse(0)->Antal, 100);
    EXPECT_EQ(aktie.GetBevagelse(1)->Antal, 10);
    EXPECT_EQ(aktie.GetBevagelse(2)->Antal, 20);
    EXPECT_EQ(aktie.BevagelseCount(2), 3);
    EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(1)");
}

// A split's calculation runs for the customer passed, not another one open (which has a share
// of the same code): that customer is announced and its share sent, the share takes the new
// values, or on a failure is put back whole; the other customer is left as it was.
TEST_F(Results, NewUnitValuesAreComputedForTheCustomerPassed) {
    ShareOf(aktie).Bev(0, Day(2006, 3, 1), 10).Kurs(150);
    auto other = CustomerBuilder().Civilstand(1).GiftHeleAaret(1).Build();
    // The same code as the share under test, so a lookup by code in the wrong customer would find
    // this one and change it.
    ShareOf(*other, "DK0010244425").Navn("Anden");
    auto otherBefore = other->NewAktie();
    otherBefore->Assign(*other->GetAktie(0), true, 0, 0);
    // A detached copy, never added to the customer, kept to compare the whole share after the
    // failure.
    auto before = kunde->NewAktie();
    before->Assign(aktie, true, 0, 0);
    fake.NyeStykvaerdier = {1.5, 2.5};

    fake.FailAt("_Modtag_NyeStykvaerdier", 2);
    EXPECT_THROW(dll.BeregnNyeStykvaerdierAktie(*kunde, aktie), Modtag_NyeStykvaerdierDllException);
    EXPECT_TRUE(aktie.IsEqual(before.get()));

    // Cleared so that the index and the count below describe the successful run alone.
    fake.Calls.clear();
    dll.BeregnNyeStykvaerdierAktie(*kunde, aktie);
    EXPECT_EQ(aktie.GetBevagelse(0)->Antal, 1.5);
    EXPECT_EQ(aktie.GetBevagelse(1)->Antal, 2.5);
    EXPECT_EQ(fake.Calls.at(1), "_PrepareOverFoersel_TAktier(1,1,0,1012009,31122009,0)");
    EXPECT_EQ(fake.CountOf("_OverFoer_TBevagelseAktRec"), 2);
    EXPECT_TRUE(other->GetAktie(0)->IsEqual(otherBefore.get()));
}

TEST_F(Results, FailureInTheMiddleKeepsWhatWasWrittenBack) {
    TAktie& b = ShareOf(*kunde, "DK0060534915").Navn("Aktie");
    ShareOf(b).Bev(0, Day(2005, 3, 1), 100).Kurs(150);
    ShareOf(b).AarligUltimo(2005);
    GiveRecords(1);
    fake.AarligAktie[0] = {Row(2009, 1)};
    fake.AarligAktie[1] = {Row(2009, 2)};
    // The first share's count succeeds and its row is written; the second share's count fails.
    // Nothing is rolled back, unlike the new unit values: the first share keeps 2009 and the
    // second its old 2005.
    fake.FailAt("_Count_AarligOplAkt", 2);
    EXPECT_THROW(dll.BeregnAarlAktie(*kunde, ""), Count_AarligOplAktDllException);
    EXPECT_EQ(aktie.GetAarligOpl(0)->Aar, 2009);
    EXPECT_EQ(b.GetAarligOpl(0)->Aar, 2005);
}

}  // namespace
}  // namespace lyro::testing
