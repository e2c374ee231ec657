// The customer's operations on its papers: lookups, deleting papers and a person's data,
// first and last years, the subgroup and invalid-date scans, modified prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "domain/graenser.h"
#include "domain/paperkind.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/sample_isins.h"
#include "domain/testing/scripted_ui.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::ScriptedUserInteraction;

// The papers are added as B, "123", A but come out as "123", A, B, so an index follows the sorted
// ISIN and not the order of adding. "123" sorts by its zero-padded form yet keeps its own text in
// FondsKode. Code that holds an index over an added paper can therefore point at another one.
TEST(KundePapers, LookupsCountsAndOrder) {
    auto k = CustomerBuilder().Build();
    ShareOf(*k, kIsinB).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 10).Nominel(1000).Kurs(150);
    ShareOf(*k, "123")
        .Noteret(nsNoteret)
        .Bev(1, Day(2005, 1, 1), 10)
        .Nominel(1000)
        .Kurs(150);  // sorts as 000000000123
    ShareOf(*k, kIsinA).Noteret(nsNoteret);
    BondOf(*k, kIsinC)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(1, Day(2006, 1, 1), 1000)
        .PostType(ptKob)
        .Valoerdato(Day(2006, 1, 1) + 2)
        .Kurs(99);
    ASSERT_EQ(k->AktieCount(), 3);
    EXPECT_EQ(k->GetAktie(0)->FondsKode, "123");
    EXPECT_EQ(k->GetAktie(1)->FondsKode, kIsinA);
    // With three shares the valid indexes are 0 to 2; an index equal to the count gives null
    // rather than an exception, as does index 1 among the single bond.
    EXPECT_EQ(k->GetAktie(3), nullptr);
    EXPECT_EQ(k->GetObligation(1), nullptr);
    EXPECT_EQ(k->FindAktie(kIsinB), k->GetAktie(2));
    EXPECT_EQ(k->FindAktie("dk0060036994"), nullptr);  // exact, case-sensitive
    EXPECT_TRUE(k->ObligationExists(kIsinC));
    EXPECT_FALSE(k->AktieExists(kIsinC));
    // This lookup works on the list itself and gives a position, with -1 for an ISIN the list
    // lacks. kIsinC belongs to the bond, so the share list does not know it.
    EXPECT_EQ(TKunde::IndexOfIsin(*k->AktieList, kIsinA), 1);
    EXPECT_EQ(TKunde::IndexOfIsin(*k->AktieList, kIsinC), -1);
    // A share counts for a person through that person's movements. kIsinA has none and is counted
    // for neither, which is why the two counts add up to 2 and not 3.
    EXPECT_EQ(k->AktieCountForPerson(0), 1);
    EXPECT_EQ(k->AktieCountForPerson(1), 1);
    // Argument 2 stands for both persons together, 0 and 1 for one of them. The bond's movement is
    // person 1's, so the counts are 1, 0 and 1; an argument above 2 throws.
    EXPECT_EQ(k->ObligationCount(2), 1);
    EXPECT_EQ(k->ObligationCount(0), 0);
    EXPECT_EQ(k->ObligationCount(1), 1);
    EXPECT_THROW(k->ObligationCount(3), Exception);
    EXPECT_EQ(k->GetAktie(0)->Owner(), k.get());
}

// The paper kinds make, add, list and delete a paper of their kind only, through the
// customer's own operations: a paper made and added shows in its kind's list and not in the
// other's, and deleting it leaves the list as it was.
template <class Kind, class Other>
void CheckPaperKind(const std::string& isin) {
    SCOPED_TRACE(Kind::kShares ? "shares" : "bonds");
    auto k = CustomerBuilder().Build();
    // One paper of each kind is there from the start, so that an operation reaching into the wrong
    // list would have something to change.
    ShareOf(*k, kIsinA);
    BondOf(*k, kIsinC);
    const auto before = Kind::Papers(*k);
    const auto others = Other::Papers(*k);
    auto made = Kind::New(*k);
    made->FondsKode = isin;
    // The raw pointer is taken before the move, since made is empty once the customer has taken
    // over the paper. It serves afterwards to find the paper in the list and to delete it.
    auto* paper = made.get();
    Kind::Add(*k, std::move(made));
    auto with = Kind::Papers(*k);
    EXPECT_EQ(with.size(), before.size() + 1);
    EXPECT_NE(std::find(with.begin(), with.end(), paper), with.end());
    EXPECT_EQ(Other::Papers(*k), others);
    Kind::Delete(*k, paper);
    EXPECT_EQ(Kind::Papers(*k), before);
}

TEST(KundePapers, PaperKinds) {
    // The kinds' flag and record type are checked at compile time, so a mix-up stops the build
    // instead of failing a run.
    static_assert(TShareKind::kShares && !TBondKind::kShares);
    static_assert(std::is_same_v<TShareKind::Record, TAarligOplAktie>);
    static_assert(std::is_same_v<TBondKind::Record, TAarligOplObligation>);
    // kIsinB is used by neither of the papers the check starts with, so the paper added is new to
    // both lists. Running both orders covers each kind once as the one changed and once as the one
    // left alone.
    CheckPaperKind<TShareKind, TBondKind>(kIsinB);
    CheckPaperKind<TBondKind, TShareKind>(kIsinB);
}

// Two shares get a limit each in the same person entry. Deleting the first share must take its
// limit along, matched by ISIN, and leave the entry and the other share's limit in place.
TEST(KundePapers, DeleteAktieRemovesItsLimits) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kIsinA)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(0, Day(2006, 1, 1), -5)
                    .Nominel(-500)
                    .Kurs(150);
    ShareOf(*k, kIsinB).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 10).Nominel(1000).Kurs(150);
    // A new entry belongs to the caller until it is handed over with std::move. The limits are put
    // in first, because the local pointer is empty after the entry has been added.
    auto all = k->GetGraenser().NewAktieGraenseAll();
    for (const std::string& isin : {kIsinA, kIsinB}) {
        auto limit = all->NewAktieGranser();
        limit->Isin = isin;
        all->AddAktieGranser(std::move(limit));
    }
    k->GetGraenser().AddAktieGraenseAll(std::move(all));

    // DeleteAktie takes the pointer by reference and sets it to null, so it needs a variable of
    // its own. The reference a still names the removed share and must not be used after the call.
    TAktie* p = &a;
    k->DeleteAktie(p);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(k->AktieCount(), 1);
    EXPECT_EQ(k->GetAktie(0)->FondsKode, kIsinB);
    // The person entry at index 0 survives the deletion; only the limit with the deleted share's
    // ISIN has gone from it.
    const TAktieGranserAll* limits = k->GetGraenser().GetAktieGraenseAll(0);
    ASSERT_EQ(limits->AktieGranserCount(), 1);
    EXPECT_EQ(limits->GetAktieGranser(0)->Isin, kIsinB);
}

// Deleting one person's data: principle and income year of that person forgotten on every
// paper, the person's movements gone, and a paper left empty deleted with its limits.
TEST(KundePapers, DeletePersonData) {
    // Each case starts with three shares and two bonds and loses one of each, whichever person is
    // deleted. Running both persons shows that the P1 and P2 fields are not swapped.
    struct Case {
        std::uint8_t Person;
        int Aktier, Obligationer;  // papers left
    } cases[] = {{1, 2, 1}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Person));
        const std::uint8_t other = c.Person == 0 ? 1 : 0;
        auto k = CustomerBuilder().Build();
        // Both persons, only the deleted person, only the other person.
        ShareOf(*k, kIsinA)
            .Noteret(nsNoteret)
            .Bev(0, Day(2005, 1, 1), 10)
            .Nominel(1000)
            .Kurs(150)
            .Bev(1, Day(2005, 2, 1), 10)
            .Nominel(1000)
            .Kurs(150);
        // Two movements, both of the deleted person: the removal has to get through all of them
        // before the share counts as empty and goes.
        ShareOf(*k, kIsinB)
            .Noteret(nsNoteret)
            .Bev(c.Person, Day(2005, 1, 1), 10)
            .Nominel(1000)
            .Kurs(150)
            .Bev(c.Person, Day(2006, 1, 1), 5)
            .Nominel(500)
            .Kurs(150);
        ShareOf(*k, kIsinC)
            .Noteret(nsNoteret)
            .Bev(other, Day(2005, 1, 1), 10)
            .Nominel(1000)
            .Kurs(150);
        // The deleted person's movement is the bond's last one: the bond goes.
        BondOf(*k, kIsinA)
            .Terminsdato(Day(1900, 1, 1))
            .Bev(c.Person, Day(2007, 1, 1), 1000)
            .PostType(ptKob)
            .Valoerdato(Day(2007, 1, 1) + 2)
            .Kurs(99);
        // This bond stays: the other person's purchase of 2007 remains when the one of 2008 is
        // removed, which gives the count of 1 below.
        BondOf(*k, kIsinB)
            .Terminsdato(Day(1900, 1, 1))
            .Bev(other, Day(2007, 1, 1), 1000)
            .PostType(ptKob)
            .Valoerdato(Day(2007, 1, 1) + 2)
            .Kurs(99)
            .Bev(c.Person, Day(2008, 1, 1), 500)
            .PostType(ptKob)
            .Valoerdato(Day(2008, 1, 1) + 2)
            .Kurs(99);
        for (int i = 0; i < k->AktieCount(); ++i) {
            TAktie* a = k->GetAktie(i);
            // Both persons' fields are filled on every share, so the checks below can tell a
            // cleared field from one left alone.
            a->BeregningsPrincipP1 = a->BeregningsPrincipP2 = 1;
            a->IndkomstAarP1 = a->IndkomstAarP2 = 2009;
        }
        k->DeletePersonData(c.Person);
        ASSERT_EQ(k->AktieCount(), c.Aktier);
        EXPECT_FALSE(k->AktieExists(kIsinB));
        ASSERT_EQ(k->ObligationCount(2), c.Obligationer);
        // The bond with kIsinA is gone, so the one with kIsinB has moved up to index 0.
        EXPECT_EQ(k->GetObligation(0)->FondsKode, kIsinB);
        EXPECT_EQ(k->GetObligation(0)->BevagelseCount(2), 1);
        const TAktie* a = k->FindAktie(kIsinA);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->BevagelseCount(2), 1);
        EXPECT_EQ(a->GetBevagelse(0)->Ejer, other);
        // Persons are numbered from 0 while the field names count from 1: person 1 owns the P2
        // fields. Deleting person 1 turns those to 0 and leaves P1 at 1 and 2009; deleting person
        // 0 does the reverse.
        const bool p2 = c.Person == 1;
        EXPECT_EQ(a->BeregningsPrincipP2, p2 ? 0 : 1);
        EXPECT_EQ(a->IndkomstAarP2, p2 ? 0 : 2009);
        EXPECT_EQ(a->BeregningsPrincipP1, p2 ? 1 : 0);
        EXPECT_EQ(a->IndkomstAarP1, p2 ? 2009 : 0);
    }
}

// Argument 1 asks about shares and 2 about bonds. Without papers the last year is 0 and the first
// year 2009, while GetFoersteAktieAar answers 2100, a year later than any used here, so callers
// must be ready for these values on an empty customer.
TEST(KundePapers, FirstAndLastYears) {
    auto k = CustomerBuilder().Build();
    EXPECT_EQ(k->GetSidsteAar(1), 0);
    EXPECT_EQ(k->GetSidsteAar(2), 0);
    EXPECT_EQ(k->GetFoersteAar(1), 2009);
    EXPECT_EQ(k->GetFoersteAktieAar(), 2100);
    ShareOf(*k, kIsinA).Noteret(nsNoteret).Bev(0, Day(2005, 3, 1), 10).Nominel(1000).Kurs(150);
    ShareOf(*k, kIsinB)
        .Noteret(nsNoteret)
        .Bev(0, Day(2004, 6, 1), 10)
        .Nominel(1000)
        .Kurs(150)
        .Bev(0, Day(2008, 6, 1), 10)
        .Nominel(1000)
        .Kurs(150);
    ShareOf(*k, kIsinC)
        .Noteret(nsNoteret)
        .Bev(1, Day(2003, 6, 1), 10)
        .Nominel(1000)
        .Kurs(150)
        .Bev(1, Day(2007, 6, 1), 10)
        .Nominel(1000)
        .Kurs(150);
    BondOf(*k, kIsinD)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(0, Day(2011, 1, 5), 1000)
        .PostType(ptKob)
        .Valoerdato(Day(2011, 1, 5) + 2)
        .Kurs(99);
    // The years run over the movements of all shares and both persons: 2008 comes from person 0's
    // second movement in kIsinB, 2003 from person 1's first one in kIsinC.
    EXPECT_EQ(k->GetSidsteAar(1), 2008);
    EXPECT_EQ(k->GetFoersteAar(1), 2003);
    EXPECT_EQ(k->GetFoersteAktieAar(), 2003);
    // The bond's only movement is in 2011. That is the last year as it stands, but the first year
    // is held down to 2009.
    EXPECT_EQ(k->GetSidsteAar(2), 2011);
    EXPECT_EQ(k->GetFoersteAar(2), 2009);  // never after the income year
}

TEST(KundePapers, IsUndergruppeUsedSearchesSharesThenBonds) {
    auto k = CustomerBuilder().Build();
    // The builder converts to the paper it builds, but a member access does not trigger that
    // conversion; the cast is needed to reach UndergruppeId.
    static_cast<TAktie&>(ShareOf(*k, kIsinA).Noteret(nsNoteret)).UndergruppeId = 2;
    ShareOf(*k, kIsinB).Noteret(nsNoteret);
    static_cast<TAktie&>(ShareOf(*k, kIsinC).Noteret(nsNoteret)).UndergruppeId = 2;
    static_cast<TObligation&>(BondOf(*k, kIsinD).Terminsdato(Day(1900, 1, 1))).UndergruppeId = 5;
    std::string text = "uændret";
    // The text is written only on a hit. An unused subgroup leaves the caller's string as it was,
    // so the result must be tested before the text is shown.
    EXPECT_FALSE(k->IsUndergruppeUsed(9, text));
    EXPECT_EQ(text, "uændret");
    EXPECT_TRUE(k->IsUndergruppeUsed(5, text));
    EXPECT_EQ(text, "obligationen med ISIN-koden: " + kIsinD);
    // Subgroup 2 is now used by a bond as well, and still a share is named, because the shares are
    // searched first. Among them kIsinC wins over kIsinA, which was added earlier but sorts later.
    static_cast<TObligation&>(BondOf(*k, kIsinA).Terminsdato(Day(1900, 1, 1))).UndergruppeId = 2;
    EXPECT_TRUE(k->IsUndergruppeUsed(2, text));
    EXPECT_EQ(text, "aktien med ISIN-koden: " + kIsinC);  // the first share in list order
}

TEST(KundePapers, CheckNulDatoerWarnsWithTheExactText) {
    ScriptedUserInteraction ui;
    // The port holds a pointer to ui and is declared after it, so it is destroyed first and does
    // not outlive the object it points to.
    ScopedPort<UserInteraction> port(&ui);
    auto k = CustomerBuilder().Build();
    ShareOf(*k, kIsinA).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 10).Nominel(1000).Kurs(150);
    EXPECT_FALSE(k->CheckNulDatoer());
    EXPECT_TRUE(ui.Messages.empty());

    // The first movement has a good date and the second has date 0, which is 30-12-1899. The
    // warning names the second alone, with person index 1 shown as Person 2.
    ShareOf(*k, kIsinB)
        .Noteret(nsNoteret)
        .Bev(0, Day(2005, 1, 1), 10)
        .Nominel(1000)
        .Kurs(150)
        .Bev(1, 0, 10)
        .Nominel(1000)
        .Kurs(150);
    BondOf(*k, kIsinC)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(0, 0, 1000)
        .PostType(ptKob)
        .Valoerdato(0 + 2)
        .Kurs(99);
    // Added last but named first: the warning follows the sorted share list, kIsinC before kIsinB,
    // and takes the bonds after the shares.
    ShareOf(*k, kIsinC).Noteret(nsNoteret).Bev(0, 0, 5).Nominel(500).Kurs(150);
    // A bond among them: its annual records are not computed as the customer is loaded.
    EXPECT_TRUE(k->CheckNulDatoer());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Følgende værdipapirer er registreret med en ugyldig dato (30-12-1899),\r\n"
              "dette kan give beregningsfejl:\r\n\r\n"
              "Aktie med ISIN-koden: DK0009923138, bevægelse under person Person 1"
              "Aktie med ISIN-koden: DK0060036994, bevægelse under person Person 2"
              "Obligation med ISIN-koden: DK0009923138, bevægelse under person Person 1"
              "\r\n\r\nObligationernes årlige oplysninger beregnes ikke, før datoen er rettet.");
    EXPECT_EQ(ui.Messages[0].Type, mtWarning);
    EXPECT_EQ(ui.Messages[0].Buttons, mbOK);

    // 31-12-1899 (1) is a date too, but still before the calculation's first day: named as
    // such; shares only give no bond line.
    auto later = CustomerBuilder().Build();
    ShareOf(*later, kIsinA).Noteret(nsNoteret).Bev(0, 1, 10).Nominel(1000).Kurs(150);
    // The same ui collects the messages of both customers; without clearing, the count below would
    // be 2.
    ui.Messages.clear();
    // The result is false although a warning is shown. It tells whether a bond has such a date, so
    // a caller cannot use it to learn whether the user was warned.
    EXPECT_FALSE(later->CheckNulDatoer());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Følgende værdipapirer er registreret med en ugyldig dato (før 01-01-1900),\r\n"
              "dette kan give beregningsfejl:\r\n\r\n"
              "Aktie med ISIN-koden: " +
                  kIsinA + ", bevægelse under person Person 1");
}

// The answers about gains concern the person chosen with SetPersonValgt. The share's movements, a
// purchase and a sale in 2009, are person 1's; the bond has just a purchase by person 0.
TEST(KundePapers, AvanceAndMarks) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kIsinA)
                    .Noteret(nsNoteret)
                    .Bev(1, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(1, Day(2009, 1, 1), -5)
                    .Nominel(-500)
                    .Kurs(150);
    BondOf(*k, kIsinC)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(0, Day(2005, 1, 1), 1000)
        .PostType(ptKob)
        .Valoerdato(Day(2005, 1, 1) + 2)
        .Kurs(99);
    k->SetPersonValgt(0);
    EXPECT_FALSE(k->HasAktieAvance());
    EXPECT_FALSE(k->HasObligationAvance());
    // An income year on the share is enough for person 0, who has no movement in it. It is set
    // back to 0 so that the next answer rests on person 1's own data.
    a.IndkomstAarP1 = 2009;
    EXPECT_TRUE(k->HasAktieAvance());
    a.IndkomstAarP1 = 0;
    k->SetPersonValgt(1);
    EXPECT_TRUE(k->HasAktieAvance());
    EXPECT_EQ(k->AktieMarkeretCount(), 1);  // a new paper is marked
    // Genberegnes is the mark that is counted. Clearing it on the share leaves the bond's mark, so
    // the two kinds are counted apart.
    a.Genberegnes = 0;
    EXPECT_EQ(k->AktieMarkeretCount(), 0);
    EXPECT_EQ(k->ObligationMarkeretCount(), 1);
}

TEST(KundePapers, ModifiedPricesByDayAndMonth) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kIsinA).Noteret(nsNoteret);
    a.TilDato = Day(2009, 6, 30);
    a.OpretModifKurser();  // 30-06 of 2007, 2008 and 2009
    // This share gets a to-date but no modified prices, to show further down which scans go by the
    // date alone.
    TAktie& b = ShareOf(*k, kIsinB).Noteret(nsNoteret);
    b.TilDato = Day(2009, 9, 30);
    TObligation& o = BondOf(*k, kIsinC).Terminsdato(Day(1900, 1, 1));
    o.TilDato = Day(2009, 9, 30);
    o.OpretModifKurser();

    EXPECT_TRUE(k->HasModificeretKursConflict("3006", "0101"));  // a's to-date
    EXPECT_TRUE(k->HasModificeretKursConflict("0101", "3009"));  // o's first price
    // The days are texts of day and month without a year, "3112" being 31 December. No paper here
    // has a to-date or price on 1 January or 31 December, so there is no conflict.
    EXPECT_FALSE(k->HasModificeretKursConflict("0101", "3112"));

    std::vector<std::string> aNy, oNy, aGl, oGl;
    // The first day fills the old lists and the second the new ones: kIsinB and kIsinC stand at
    // 30-09 and land in the old, kIsinA at 30-06 in the new. Shares and bonds have separate lists.
    k->ListModificeretKursPapirer("3009", "3006", aNy, oNy, aGl, oGl);
    EXPECT_EQ(aNy, std::vector<std::string>{kIsinA});
    EXPECT_TRUE(oNy.empty());
    EXPECT_EQ(aGl, std::vector<std::string>{kIsinB});  // no prices needed for the old list
    EXPECT_EQ(oGl, std::vector<std::string>{kIsinC});

    // Only day and month of the date count. It lies in 2001, yet the bond set up for 2009 loses
    // all its prices for 30-09, while the share keeps its three for 30-06.
    k->DeleteModificeretKurser(Day(2001, 9, 30));
    EXPECT_EQ(a.ModifKursCount(), 3);
    EXPECT_EQ(o.ModifKursCount(), 0);
}

TEST(KundePapers, AdvanceAndExpand) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kIsinA).Noteret(nsNoteret);
    a.FraDato = Day(2008, 7, 1);
    a.TilDato = Day(2009, 6, 30);
    TObligation& o = BondOf(*k, kIsinB).Terminsdato(Day(1900, 1, 1));
    // Both ends of the period move one year on: 01-07-2008 to 30-06-2009 becomes 01-07-2009 to
    // 30-06-2010.
    k->AdvancePapirDatoer();
    EXPECT_EQ(a.FraDato, Day(2009, 7, 1));
    EXPECT_EQ(a.TilDato, Day(2010, 6, 30));
    EXPECT_EQ(o.FraDato, 0);  // without a from-date nothing moves
    k->SetPersonValgt(1);
    // The 2 picks the bonds, so the share stays as it was. The change applies to the chosen
    // person, here 1; person 0's state on the same bond remains 0.
    k->SetExpandedAlle(2, 1, 1);
    EXPECT_EQ(o.GetExpanded(1, 1), 1);
    EXPECT_EQ(o.GetExpanded(0, 1), 0);
    EXPECT_EQ(a.GetExpanded(1, 1), 0);
}

}  // namespace
}  // namespace lyro
