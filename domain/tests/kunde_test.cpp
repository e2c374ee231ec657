#include "domain/kunde.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "domain/aktie.h"
#include "domain/graenser.h"
#include "domain/grensekontrol.h"
#include "domain/testing/customer_layouts.h"
#include "domain/testing/domain_stored.h"
#include "domain/testing/domain_stream.h"
#include "domain/testing/scripted_ui.h"
#include "store/testing/storedcheck.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::DomainTestStream;
using testing::ScriptedUserInteraction;

// Creates the customer without an owner and with its default values. The default values matter, as
// several tests rely on them without setting them first, such as the period of 2009 and the
// percentages of 30.
std::unique_ptr<TKunde> NewKunde() {
    return TBusinessObj::Create<TKunde>(nullptr);
}

TEST(KundeStored, NewCustomerIs372BytesAndRoundTrips) {
    auto kunde = NewKunde();
    const Bytes bytes = Stored(*kunde);
    ASSERT_EQ(bytes.size(), 372u);
    // The length 16 must be given, since the literal holds zero bytes and would otherwise end at
    // the first of them. It is ten bytes followed by the six letters of the class name.
    EXPECT_EQ(bytes.substr(0, 16), Bytes("\x38\x31\x00\x00\x70\x00\x06\x00\x00\x00TKunde", 16));
    EXPECT_EQ(bytes, NewKundeBytes());
    auto back = Loaded<TKunde>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(kunde.get()));
    EXPECT_TRUE(back->SameAs(*kunde, true, 0, 0));
    EXPECT_EQ(Stored(*back), bytes);
    // The persons are parts of the customer, so after loading their owner must be the new object
    // and not the one that was stored.
    EXPECT_EQ(back->GetPerson1().Owner(), back.get());
}

// A customer with a value of its own in every stored field, subgroups and limits for two
// persons.
std::unique_ptr<TKunde> FullKunde() {
    auto k = NewKunde();
    k->KundeTekst = "Kunde ÆØÅ";
    k->Adresse1 = "Vej 1";
    k->Adresse2 = "2. sal";
    k->Adresse3 = "c/o";
    k->Adresse4 = "Postboks";
    k->PostNr = 8000;
    k->PostBy = "Århus C";
    k->Telefon = "12345678";
    k->SeNr = "87654321";
    k->Civilstand = 2;
    k->GiftHeleAaret = 0;
    k->Beskatning = 1;
    k->Regnskabsprincip = 3;
    k->ReservInt2 = 2;
    k->AfskrivningsprocentP1 = 12.5;
    k->AfskrivningsprocentP2 = 17.25;
    k->ReservInt3 = 3;
    k->ReservInt4 = 4;
    // Sixteen different values, 1 to 16, so that a shifted or swapped byte shows in the
    // comparison.
    for (int i = 0; i < 16; ++i)
        k->ReservBlok[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    k->ReservInt1 = 1;
    k->StartDato = EncodeOleDate(2009, 7, 1);
    k->SlutDato = EncodeOleDate(2010, 6, 30);
    k->PersonValgt = 1;
    k->ReservTekst = "reserveret";
    k->VurderingFast = 0;
    k->VrdiansSlutkurs = 0;
    k->PrincipGns = 1;
    k->Email = "a@b.dk";
    k->GetPerson1().Navn = "Anna";
    k->GetPerson1().CprNr = "0101701234";
    k->GetPerson2().Navn = "Bo";
    k->GetPerson2().CprNr = "0202702345";
    // Added in reverse alphabetical order on purpose for the sort check: Udland gets id 1 and Bank
    // id 2, but after the sort Bank is at index 0 and still has id 2.
    for (const char* name : {"Udland", "Bank"}) {
        auto u = k->NewUndergruppe();
        u->Navn = name;
        k->AddUndergruppe(std::move(u));
    }
    // The shares the limits name (a load drops limits of shares the customer lacks).
    for (const char* isin : {"DK0060534915", "DK0010274414"}) {
        auto aktie = k->NewAktie();
        aktie->FondsKode = isin;
        k->AddAktie(std::move(aktie));
    }
    // One entry per person, each with two dates, the last days of 2004 and 2005, and one limit.
    // The persons' limits name different shares, so entries that changed places would be noticed.
    for (int p = 0; p < 2; ++p) {
        auto all = k->GetGraenser().NewAktieGraenseAll();
        for (int d = 0; d < 2; ++d) {
            auto date = all->NewGranseDato();
            date->GraenseDato = EncodeOleDate(2004 + d, 12, 31);
            all->AddGranseDato(std::move(date));
        }
        auto limit = all->NewAktieGranser();
        limit->Isin = p == 0 ? "DK0010274414" : "DK0060534915";
        // The limit gets one value for each of the two dates, added in the same order as the
        // dates.
        for (int d = 0; d < 2; ++d) {
            auto g = limit->NewGranseObj();
            // The price differs by date and person: 100 and 101 for the first entry, 101 and 102
            // for the second. The 102 is the value looked up after loading.
            g->SetKurs(100 + d + p);
            g->GraenseNom = 10;
            g->GraenseStkStr = 1;
            limit->AddGranseObj(std::move(g));
        }
        all->AddAktieGranser(std::move(limit));
        k->GetGraenser().AddAktieGraenseAll(std::move(all));
    }
    return k;
}

TEST(KundeStored, EveryFieldSubgroupsAndTwoPersonLimitsRoundTrip) {
    auto k = FullKunde();
    const Bytes bytes = Stored(*k);
    auto back = Loaded<TKunde>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(k.get()));
    // Writing the loaded customer again must give the same bytes; this also catches a field that
    // is stored but that the comparison passes over.
    EXPECT_EQ(Stored(*back), bytes);
    EXPECT_EQ(back->ReservBlok, k->ReservBlok);        // written back as read
    EXPECT_EQ(back->GetUndergruppe(0)->Navn, "Bank");  // sorted by name
    EXPECT_EQ(back->GetUndergruppe(0)->GruppeId, 2);
    EXPECT_EQ(
        back->GetGraenser().GetAktieGraenseAll(1)->GetAktieGranser(0)->GetGranseObj(1)->GraenseKurs,
        102);
    EXPECT_EQ(back->GetUndergruppe(1)->Owner(), back.get());
    // The value lies deep in the tree: value, limit, person entry, limits, customer. GetKunde
    // climbs these owners, so each level must have had its owner set during loading.
    TGranseObj* value =
        back->GetGraenser().GetAktieGraenseAll(0)->GetAktieGranser(0)->GetGranseObj(0);
    EXPECT_EQ(value->GetKunde(), back.get());  // found up the owner chain
    EXPECT_EQ(GetOwnerKunde(nullptr), nullptr);
    // With no owner there is nothing to climb, and the answer is null instead of an error. Callers
    // must allow for that.
    auto loose = TBusinessObj::Create<TGranseObj>(nullptr);
    EXPECT_EQ(loose->GetKunde(), nullptr);

    // The 40 bytes of the percentages and reserved integers, from the layout.
    const Bytes block = f64(12.5) + f64(17.25) + f64(17.25) + le32(3) + le32(4) + le32(3) + le32(4);
    // Three percentages of 8 bytes and four integers of 4 make up the 40. The second percentage
    // and the pair of integers are each written twice, so a change to the writing must keep both
    // copies.
    EXPECT_NE(bytes.find(block), Bytes::npos);
}

TEST(KundeStored, TheSecondCopiesOfTheRepeatedFieldsWin) {
    Bytes bytes = NewKundeBytes();
    // Items 7 to 9 follow the 4 mode bytes and ReservInt2; put other values in the repeats.
    const Bytes first = f64(30) + f64(30) + f64(30) + le32(0) + le32(0) + le32(0) + le32(0);
    // The block to patch is found by its default values, percentages of 30 and integers of 0, so
    // this depends on the defaults of a new customer.
    const std::size_t at = bytes.find(first);
    ASSERT_NE(at, Bytes::npos);
    // The new block is as long as the old one, 40 bytes, so everything stored after it stays where
    // the loader expects it.
    bytes.replace(at, first.size(),
                  f64(10) + f64(20) + f64(25) + le32(3) + le32(4) + le32(5) + le32(6));
    auto k = Loaded<TKunde>(bytes);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->AfskrivningsprocentP1, 10);
    // P2 was stored as 20 and then 25, the integers as 3, 4 and then 5, 6. Loading keeps the later
    // ones; P1 is stored once and is simply 10.
    EXPECT_EQ(k->AfskrivningsprocentP2, 25);
    EXPECT_EQ(k->ReservInt3, 5);
    EXPECT_EQ(k->ReservInt4, 6);
}

TEST(KundeOperations, DeepCopyAndComparison) {
    auto k = FullKunde();
    k->BeregnFraDato = 5;
    k->HuskTabel = 1;
    // NewInstance hands back the base type, but the object is of the source's own class, which
    // makes the cast below valid.
    std::unique_ptr<TBusinessObj> copy = k->NewInstance(nullptr);
    auto& c = static_cast<TKunde&>(*copy);
    c.Assign(*k, true, 0, 0);
    EXPECT_TRUE(c.SameAs(*k, true, 0, 0));
    // The source has 1 here and the copy 0, and SameAs has just called them equal; so the
    // comparison does not look at this field either.
    EXPECT_EQ(c.ReservInt1, 0);  // left out of Assign
    EXPECT_EQ(c.BeregnFraDato, 5);
    // The copied subgroups and limits must belong to the copy. Were the source still their owner,
    // they would point at a destroyed customer after the reset below.
    EXPECT_EQ(c.GetUndergruppe(1)->Owner(), &c);
    EXPECT_EQ(c.GetGraenser().GetAktieGraenseAll(0)->Owner(), &c.GetGraenser());
    k.reset();  // the copy outlives its source
    EXPECT_EQ(c.GetGraenser().GetAktieGraenseAll(1)->GetAktieGranser(0)->Isin, "DK0060534915");

    auto other = NewKunde();
    EXPECT_FALSE(other->SameAs(c, true, 0, 0));
    other->Assign(c, false, 0, 0);  // shallow: the persons and lists stay
    // After a shallow Assign the same flag must be used for comparing: equal without the parts,
    // different with them, since the persons, subgroups and limits were not taken over.
    EXPECT_TRUE(other->SameAs(c, false, 0, 0));
    EXPECT_FALSE(other->SameAs(c, true, 0, 0));
}

// One row of the table: a change to a fresh customer, the validation stage to run, and the
// expected message and field number. An empty function means no change, and a valid customer is
// reported with field -1.
struct ValidateCase {
    const char* what;
    std::function<void(TKunde&)> change;
    std::uint8_t stage;
    const char* message;  // "" for valid
    std::int32_t field;
};

TEST(KundeValidate, Table) {
    // Person 1's number is checked early and would stop the validation there. Cases aimed at a
    // later check fill it in first.
    auto cpr = [](TKunde& k) { k.GetPerson1().CprNr = "0101701234"; };
    // Stage 0 looks at the persons, percentages, taxation and principle, stage 1 at the accounting
    // period. The same new customer fails the first for a missing CPR number and passes the
    // second.
    const ValidateCase cases[] = {
        {"new customer", nullptr, 0, "CPR-nr. for person1 skal angives.", 12702},
        {"new customer, period", nullptr, 1, "", -1},
        {"company", [](TKunde& k) { k.Beskatning = 2; }, 0, "", -1},
        {"invalid CPR", [](TKunde& k) { k.GetPerson1().CprNr = " 3102701234 "; }, 0,
         "Ugyldig værdi for CprNr", 12702},
        {"person 2 married", [&](TKunde& k) { cpr(k); }, 0, "CPR-nr. for person2 skal angives.",
         12704},
        {"person 2 cohabiting",
         [&](TKunde& k) {
             cpr(k);
             // With 2 the second person is still checked, as for the default value; with 1, in a
             // later case, an empty number for person 2 is accepted.
             k.Civilstand = 2;
             k.GetPerson2().CprNr = "12";
         },
         0, "Ugyldig værdi for CprNr", 12704},
        {"person 2 unmarried",
         [&](TKunde& k) {
             cpr(k);
             k.Civilstand = 1;
         },
         0, "", -1},
        {"percentage",
         [&](TKunde& k) {
             cpr(k);
             k.Civilstand = 1;
             // The default of exactly 30 is allowed and 30.5 is not. Person 2's percentage is
             // checked even when Civilstand is 1 and that person's number is not asked for.
             k.AfskrivningsprocentP2 = 30.5;
         },
         0, "Ønsket afskrivningsprocent må ikke overstige 30.", 12601},
        {"taxation", [](TKunde& k) { k.Beskatning = 0; }, 0, "Beskatningstype skal angives.",
         12603},
        {"principle 4",
         [](TKunde& k) {
             // Taxation 2 skips the CPR checks, so the principle is what decides: 4 is refused,
             // and 3 in the next case accepted.
             k.Beskatning = 2;
             k.Regnskabsprincip = 4;
         },
         0, "Regnskabsprincip skal angives.", 12604},
        {"principle 3",
         [](TKunde& k) {
             k.Beskatning = 2;
             k.Regnskabsprincip = 3;
         },
         0, "", -1},
        {"july to june",
         [](TKunde& k) {
             // Twelve months need not follow the calendar year; 01-07-2009 to 30-06-2010 is
             // accepted.
             k.StartDato = EncodeOleDate(2009, 7, 1);
             k.SlutDato = EncodeOleDate(2010, 6, 30);
         },
         1, "", -1},
        {"one day short", [](TKunde& k) { k.SlutDato = EncodeOleDate(2009, 12, 30); }, 1,
         "Under regnskabsmæssige oplysninger skal indkomståret være en periode på 12 måneder.",
         12612},
        {"start too early",
         [](TKunde& k) {
             // 31-01-2008 to 30-01-2009 is a full twelve months, so it is the start, one day
             // before the earliest allowed, that fails.
             k.StartDato = EncodeOleDate(2008, 1, 31);
             k.SlutDato = EncodeOleDate(2009, 1, 30);
         },
         1, "Under regnskabsmæssige oplysninger må startdatoen ikke ligge før 1. februar 2008.",
         12612},
        {"no start",
         [](TKunde& k) {
             // Date 0 is 30-12-1899 and the end is 29-12-1900, a full year; the message shows that
             // 0 is taken as no start date.
             k.StartDato = 0;
             k.SlutDato = EncodeOleDate(1900, 12, 29);
         },
         1, "Under regnskabsmæssige oplysninger mangler startdatoen.", 12612},
        {"end too late",
         [](TKunde& k) {
             k.StartDato = EncodeOleDate(2009, 12, 1);
             // The end becomes 01-12-2010, one day past the limit. The period is then also a day
             // longer than a year, but the end date is what gets reported.
             k.SlutDato = EncodeOleDate(2010, 11, 30) + 1;
         },
         1, "Under regnskabsmæssige oplysninger må slutdatoen ikke ligge efter 30. november 2010.",
         12613},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto k = NewKunde();
        if (c.change) c.change(*k);
        // Both results start with values that no case expects, so a valid customer passes only if
        // Validate itself writes the empty text and -1.
        std::string message = "x";
        std::int32_t field = 0;
        const bool ok = k->Validate(nullptr, c.stage, true, 0, message, field);
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(field, c.field);
    }
}

TEST(KundeValidate, CurrencyChecks) {
    auto v = TBusinessObj::Create<TValuta>(nullptr);
    std::string message;
    std::int32_t field = 0;
    EXPECT_TRUE(v->Validate(nullptr, 0, false, 0, message, field));
    // The rate is above zero but so small that it counts as not given.
    v->ValutaKurs = 0.0004;
    EXPECT_FALSE(v->Validate(nullptr, 0, false, 0, message, field));
    EXPECT_EQ(message, "Valutakurs skal angives.");
    EXPECT_EQ(field, 16702);
    // Now both code and rate are wrong, and the code is reported: it is checked first and one
    // message is given at a time.
    v->ValutaKode = "";
    EXPECT_FALSE(v->Validate(nullptr, 0, false, 0, message, field));
    EXPECT_EQ(message, "Valutakode skal angives.");
    EXPECT_EQ(field, 16701);
    // Stage 1 has nothing to say about a currency and passes with the same two errors still in
    // place.
    EXPECT_TRUE(v->Validate(nullptr, 1, false, 0, message, field));
}

TEST(KundeOperations, AccountingPeriodQuestion) {
    ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> installed(&ui);
    auto k = NewKunde();
    k->SlutDato = EncodeOleDate(2009, 12, 30);
    // The answers are used in order, one per question: No leaves the end date alone, Yes on the
    // second call moves it to 31-12-2009.
    ui.Answers = {mrNo, mrYes};
    k->CheckRegnskabsperiode(true);
    EXPECT_EQ(k->SlutDato, EncodeOleDate(2009, 12, 30));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Regnskabsperioden er ikke et helt år (01-01-2009 - 30-12-2009) for den valgte "
              "kunde, ønsker du at ændre slutdatoen?");
    EXPECT_EQ(ui.Messages[0].Type, mtWarning);
    EXPECT_EQ(ui.Messages[0].Buttons, mbYes | mbNo);
    k->CheckRegnskabsperiode(true);
    EXPECT_EQ(k->SlutDato, EncodeOleDate(2009, 12, 31));
    // With false the missing end date is worked out from the start without asking, so the message
    // count stays at the 2 from the earlier calls.
    k->SlutDato = 0;
    k->CheckRegnskabsperiode(false);  // no question
    EXPECT_EQ(k->SlutDato, EncodeOleDate(2009, 12, 31));
    EXPECT_EQ(ui.Messages.size(), 2u);
}

TEST(KundeOperations, SubgroupsPersonsAndEntryValues) {
    auto k = NewKunde();
    // The ids leave a gap at 3, and a new subgroup fills it instead of getting 5. NewUndergruppe
    // only suggests the id; the loop overwrites it before adding.
    for (int id : {1, 2, 4}) {
        auto u = k->NewUndergruppe();
        u->GruppeId = id;
        u->Navn = "G" + std::to_string(id);
        u->Valgt = 0;
        k->AddUndergruppe(std::move(u));
    }
    EXPECT_EQ(k->NewUndergruppe()->GruppeId, 3);
    EXPECT_FALSE(k->AnyUndergruppeValgt());
    EXPECT_EQ(k->IndexOfUndergruppe(4), 2);
    EXPECT_EQ(k->GetUndergruppe(3), nullptr);
    std::vector<std::string> names;
    k->FillUndergrupper(names);
    // The first line stands for no subgroup, so a position in this list is one higher than the
    // subgroup's index in the customer.
    EXPECT_EQ(names, (std::vector<std::string>{"[Ingen undergruppe tildelt]", "G1", "G2", "G4"}));
    TUndergruppeObj* g = k->GetUndergruppe(0);
    k->DeleteUndergruppe(g);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(k->UndergruppeCount(), 2);

    k->GetPerson1().Navn = "Anna";
    k->GetPerson2().Navn = "Bo";
    std::vector<std::string> persons;
    k->FillPersoner(persons);
    EXPECT_EQ(persons, (std::vector<std::string>{"Person 1: Anna", "Person 2: Bo"}));
    k->Beskatning = 2;
    // The same vector is passed again and ends with one line, so the list is replaced and not
    // added to. With taxation 2 person 2 is left out and person 1's name stands for the company.
    k->FillPersoner(persons);
    EXPECT_EQ(persons, (std::vector<std::string>{"Selskab: Anna"}));

    std::string message;
    EXPECT_FALSE(k->IndgangsvaerdierRelevante(message, false));
    EXPECT_EQ(message, "Indgangsværdier er kun relevante for personer.");
    k->Beskatning = 1;
    message.clear();
    // With true as the second argument the refusal comes without a text; the caller's message
    // stays empty.
    EXPECT_FALSE(k->IndgangsvaerdierRelevante(message, true));  // no person entry
    EXPECT_EQ(message, "");
    k->GetGraenser().AddAktieGraenseAll(k->GetGraenser().NewAktieGraenseAll());
    k->Civilstand = 2;
    k->PersonValgt = 1;  // person 2 has no entry: no index error
    // Here the flag changes the result too: with false the call returns true along with a text,
    // with true it returns false for the same customer.
    EXPECT_TRUE(k->IndgangsvaerdierRelevante(message, false));
    EXPECT_EQ(message, "Indgangsværdier er ikke relevante for den valgte person.");
    EXPECT_FALSE(k->IndgangsvaerdierRelevante(message, true));

    k->StartDato = EncodeOleDate(2009, 7, 1);
    // Only day and month are compared with the start on 1 July. 30-06-2015 is before it although
    // the year is later, and 01-07-2001 is not although the year is earlier.
    EXPECT_TRUE(k->DatoFoerPeriodeStart(EncodeOleDate(2015, 6, 30)));
    EXPECT_FALSE(k->DatoFoerPeriodeStart(EncodeOleDate(2001, 7, 1)));
}

TEST(KundeOperations, LimitCheckHooks) {
    int calls = 0;
    std::vector<const TKunde*> checked;  // the customer of each check
    // The hook refers to calls and checked, which are declared before it and so outlive it. It
    // returns 10, 20 and so on, which tells the runs apart from the 0 given when no check is made.
    ScopedGranseKontrol hook([&](TKunde& kunde) {
        checked.push_back(&kunde);
        return ++calls * 10;
    });
    auto k = NewKunde();
    EXPECT_EQ(k->EnsureGraenser(), 10);  // no person entries: the check runs
    k->GetGraenser().AddAktieGraenseAll(k->GetGraenser().NewAktieGraenseAll());
    // Now there is a person entry, so this call finds nothing to do and returns 0 without running
    // the check.
    EXPECT_EQ(k->EnsureGraenser(), 0);
    EXPECT_EQ(calls, 1);
    // This one runs although an entry exists and EnsureGraenser has run the check before; after
    // that it answers 0.
    EXPECT_EQ(k->EnsureGranseKontrol(), 20);
    EXPECT_EQ(k->EnsureGranseKontrol(), 0);
    EXPECT_EQ(calls, 2);
    // A record's calculation checks for the customer above it; a loose record has none.
    double value = 0;
    k->GetGraenser().GetAktieGraenseAll(0)->Calculate(nullptr, false, 0, 0, value);
    auto loose = TBusinessObj::Create<TAktieGranserAll>(nullptr);
    loose->Calculate(nullptr, false, 0, 0, value);
    // Three checks for the same customer: one from each Ensure method and one from the entry's
    // calculation, which runs it again although EnsureGranseKontrol had nothing left to do. The
    // loose record added none.
    EXPECT_EQ(checked, (std::vector<const TKunde*>{k.get(), k.get(), k.get()}));

    auto sim = TBusinessObj::Create<TSimAvance>(nullptr);
    for (int i = 0; i < 20; ++i) sim->AddSingSimAvance(sim->NewSingSimAvance());
    k->SetSimAvance(std::move(sim));
    auto second = TBusinessObj::Create<TSimAvance>(nullptr);
    for (int i = 0; i < 20; ++i) second->AddSingSimAvance(second->NewSingSimAvance());
    k->SetSimAvance(std::move(second));  // the first is freed, not added to
    // Twenty and not forty shows that the second set took the first one's place. The customer
    // becomes the owner of a set that was created without one.
    EXPECT_EQ(k->GetSimAvance().SingSimAvanceCount(), 20);
    EXPECT_EQ(k->GetSimAvance().Owner(), k.get());
}

}  // namespace
}  // namespace lyro
