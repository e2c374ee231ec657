// Papers: the stored forms of shares and bonds inside a customer, deep copies, the searches
// over the movement list, the running-holding check, the paper's validation, the modified
// prices and the spreadsheet row.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>
#include <variant>

#include "domain/edition.h"
#include "domain/errors.h"
#include "domain/groupcheck.h"
#include "domain/src/movementscan.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/customer_layouts.h"
#include "domain/testing/domain_stored.h"
#include "domain/testing/domain_stream.h"
#include "domain/testing/message_of.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/test_switch.h"
#include "store/testing/storedcheck.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::DomainTestStream;
using testing::MessageOf;

// A stored paper is the common paper part, then the kind's own fields, then the OSkat block. The
// test pins the length of each part, so a field added to or dropped from the stored form shows up
// here.
TEST(PapirStored, NewShareAndBondLayouts) {
    auto aktie = TBusinessObj::Create<TAktie>(nullptr);
    const Bytes a = Stored(*aktie);
    // 190 bytes of paper part, 119 of the share's own fields and 345 of OSkat make 654. The 119 in
    // the middle are covered by the length alone; the two comparisons below check the bytes on
    // either side.
    ASSERT_EQ(a.size(), 654u);
    EXPECT_EQ(a.substr(0, 190), NewPaperBytes(12900, "Aktie "));
    EXPECT_EQ(a.substr(190 + 119), OSkatBytes());
    EXPECT_EQ(OSkatBytes().size(), 345u);

    auto obl = TBusinessObj::Create<TObligation>(nullptr);
    const Bytes o = Stored(*obl);
    ASSERT_EQ(o.size(), 588u);  // 195 for the paper part ("Obligation "), 48 own, 345 OSkat
    // The bond's paper part is five bytes longer than the share's because "Obligation " has five
    // more characters than "Aktie ". Here the whole form is compared, own fields included.
    EXPECT_EQ(o, NewObligationBytes());

    // Loading makes the two sale lists and the old sale record, which are never stored.
    auto back = Loaded<TAktie>(a);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SalgPersonCount(), 2);
    EXPECT_EQ(back->GetSalgPerson(1)->Owner(), back.get());
    // There is one sale list per person, at index 0 and 1. An index past them answers nullptr,
    // unlike GetBevagelse, which throws.
    EXPECT_EQ(back->GetSalgPerson(2), nullptr);
    ASSERT_NE(back->SalgsRecOld, nullptr);
    EXPECT_TRUE(back->SameAs(*aktie, true, 0, 0));
    EXPECT_EQ(Stored(*back), a);
    auto bond = Loaded<TObligation>(o);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->SalgPersonCount(), 2);
    EXPECT_EQ(bond->VPRegistreret, 1);
    EXPECT_EQ(bond->Tilskriv, tsAarlig);
}

// A customer with two shares and a bond, put in out of order, with movements of both persons,
// annual records and modified prices, none of the lists sorted.
std::unique_ptr<TKunde> KundeWithPapers() {
    // Each paper is created with the customer as its owner and then moved into the customer's
    // list. After the move the local unique_ptr is empty, so all changes to a paper come before
    // its Add.
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    auto late = NewShare("DK0060534915", k.get());
    PaperOf(*late).Bev(0, Day(2008, 5, 1, 10), 10).Nominel(1000).Kurs(100);
    // The address is kept instead of an index, because adding a movement may reorder the list
    // while the movement object itself stays where it is.
    TBevagelseAktie* moved =
        &PaperOf(*late).Bev(1, Day(2008, 6, 1), 4).Nominel(400).Kurs(100).LastBev();
    PaperOf(*late).Bev(0, Day(2009, 2, 1), -3).Nominel(-300).Kurs(100).PostType(ptSalg);
    // The date is changed after the last Bev call: adding sorts the movements again, so an earlier
    // change would be put right by the next add. The list now reads May 2008, September 2009,
    // February 2009.
    moved->Dato = Day(2009, 9, 9, 9, 9);  // now out of order
    PaperOf(*late).Aarlig(2009, 0).AarligKurs(120);
    PaperOf(*late).Aarlig(2008, 1).AarligKurs(110);
    late->TilDato = Day(2009, 12, 31);
    for (int y : {2009, 2007}) {
        auto price = late->NewModifKurs();
        price->Dato = Day(y, 12, 31);
        price->SetKurs(y - 1900);
        late->AddModifKurs(std::move(price));
    }
    // The share with the higher ISIN goes in first, so the order by ISIN expected after loading
    // cannot come from the order of adding.
    k->AktieList->Add(std::move(late));
    auto early = NewShare("DK0010274414", k.get());
    PaperOf(*early).Bev(1, Day(2009, 1, 1), 5).Nominel(500).Kurs(100);
    k->AktieList->Add(std::move(early));
    auto bond = NewBond("DK0009922320", k.get());
    PaperOf(*bond)
        .Bev(1, Day(2009, 3, 1), 1000)
        .Valoerdato(Day(2009, 3, 1))
        .Kurs(99)
        .PostType(ptKob);
    PaperOf(*bond)
        .Bev(0, Day(2008, 3, 1), 500)
        .Valoerdato(Day(2008, 3, 1))
        .Kurs(99)
        .PostType(ptKob);
    PaperOf(*bond).Aarlig(2009, 0).AarligKurs(99);
    PaperOf(*bond).Aarlig(2008, 0).AarligKurs(98);
    k->ObligationList->Add(std::move(bond));
    k->FixOwners();
    return k;
}

// Stores the unsorted customer, loads it and compares in both directions. The checks after that
// look at the loaded object alone: the order of its lists, and that each owner pointer leads to
// the loaded objects and not to the source's.
TEST(PapirStored, CustomerWithPapersRoundTripsSorted) {
    auto k = KundeWithPapers();
    const Bytes bytes = Stored(*k);
    auto back = Loaded<TKunde>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(k.get()));
    EXPECT_TRUE(back->SameAs(*k, true, 0, 0));
    // The loaded customer has its lists sorted and stores to the same bytes, so the bytes written
    // from the unsorted source were already in sorted order.
    EXPECT_EQ(Stored(*back), bytes);

    auto* first = back->AktieList->ItemAs<TAktie>(0);
    auto* second = back->AktieList->ItemAs<TAktie>(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->FondsKode, "DK0010274414");  // the shares by ISIN
    EXPECT_EQ(second->FondsKode, "DK0060534915");
    // The argument 2 counts the movements of both persons; 0 and 1 count those of one person, and
    // 3 throws.
    ASSERT_EQ(second->BevagelseCount(2), 3);
    EXPECT_EQ(second->GetBevagelse(0)->Dato, Day(2008, 5, 1, 10));  // movements by date
    EXPECT_EQ(second->GetBevagelse(1)->Dato, Day(2009, 2, 1));
    EXPECT_EQ(second->GetBevagelse(2)->Dato, Day(2009, 9, 9, 9, 9));
    EXPECT_EQ(second->GetAarligOpl(0)->Aar, 2008);                // annual records by year
    EXPECT_EQ(second->GetModifKurs(0)->Dato, Day(2007, 12, 31));  // prices by date
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(second->GetBevagelse(i)->IPapir, 1);
        EXPECT_EQ(second->GetBevagelse(i)->Owner(), second);
    }
    // A movement finds its customer through its owners: currency, movement, paper, customer. One
    // owner left unset on loading would break this climb.
    EXPECT_EQ(second->GetBevagelse(0)->GetKunde(), back.get());
    EXPECT_EQ(second->GetBevagelse(0)->Valuta->Owner(), second->GetBevagelse(0));
    EXPECT_EQ(second->GetAarligOpl(0)->Valuta->Owner(), second->GetAarligOpl(0));
    EXPECT_EQ(second->DefaultValuta->Owner(), second);
    auto* bond = back->ObligationList->ItemAs<TObligation>(0);
    ASSERT_NE(bond, nullptr);
    // The 500 belongs to the movement of March 2008, which was added after the 1000 of March 2009,
    // so the older one has come first.
    EXPECT_EQ(bond->GetBevagelse(0)->NominelBelob, 500);
    EXPECT_EQ(bond->GetAarligOpl(0)->Aar, 2008);
    EXPECT_EQ(bond->GetAarligOpl(1)->Owner(), bond);
}

// Copies a share with one movement, one annual record and distinct tax amounts, frees the source
// and then reads the copy. Anything the copy still shared with the source would show up as a wrong
// owner or a wrong value.
TEST(PapirCopy, DeepCopiesOwnTheirPartsAndKeepTheTaxLines) {
    auto source = NewShare();
    PaperOf(*source)
        .Bev(0, Day(2009, 1, 5), 10)
        .Nominel(1000)
        .Kurs(100)
        .LastBev()
        .Valuta->ValutaKode = "SEK";
    PaperOf(*source).Aarlig(2008, 0).AarligKurs(50);
    double amount = 1;
    for (int g = 0; g < 2; ++g)
        for (int l = 0; l < 2; ++l) {
            TSkatLinieObj* line = source->OSkat->GetOvfSkatObj(g)->GetSkatLinieObj(l);
            line->AI = amount++;
            line->KI = amount++;
            line->PI = amount++;
        }
    source->Status.Nominel = 7;
    source->SetExpanded(1, 0, 1);

    // NewInstance gives an empty object of the same class without an owner, and Assign fills it.
    // The third argument of neither call matters to the ownership checked here: the copy stands
    // alone.
    auto copy = OwnedAs<TAktie>(source->NewInstance(nullptr));
    copy->Assign(*source, true, 0, 0);
    EXPECT_TRUE(copy->SameAs(*source, true, 0, 0));
    // The 99 is there to prove that the comparison ignores tax lines. It is set back to 1 below,
    // because the loop after the reset expects the source's amounts from 1 on.
    copy->OSkat->GetOvfSkatObj(0)->GetSkatLinieObj(0)->AI = 99;
    EXPECT_TRUE(copy->SameAs(*source, true, 0, 0));  // SameAs leaves the tax lines out
    copy->OSkat->GetOvfSkatObj(0)->GetSkatLinieObj(0)->AI = 1;

    // A shallow copy takes neither lists nor tax lines.
    auto shallow = OwnedAs<TAktie>(source->NewInstance(nullptr));
    // In the source the last PI is 12, so a 0 here shows that a shallow Assign leaves the new
    // object's own tax lines as they were created.
    shallow->Assign(*source, false, 0, 0);
    EXPECT_EQ(shallow->BevagelseCount(2), 0);
    EXPECT_EQ(shallow->OSkat->GetOvfSkatObj(1)->GetSkatLinieObj(1)->PI, 0);

    TBevagelseAktie* sourceMovement = source->GetBevagelse(0);
    source.reset();  // the copy must not point into the freed source

    int nonZero = 0;
    double expected = 1;
    for (int g = 0; g < 2; ++g)
        for (int l = 0; l < 2; ++l) {
            // The loops run in the same order as the filling above, so the expected amount just
            // counts up. Since SameAs leaves the tax lines out, this direct reading is what proves
            // that they were copied.
            const TSkatLinieObj* line = copy->OSkat->GetOvfSkatObj(g)->GetSkatLinieObj(l);
            for (double v : {line->AI, line->KI, line->PI}) {
                EXPECT_EQ(v, expected++);
                if (v != 0) ++nonZero;
            }
        }
    EXPECT_EQ(nonZero, 12);
    TBevagelseAktie* m = copy->GetBevagelse(0);
    EXPECT_NE(m, sourceMovement);
    EXPECT_EQ(m->Owner(), copy.get());
    EXPECT_EQ(m->IPapir, 1);
    EXPECT_EQ(m->Valuta->ValutaKode, "SEK");
    EXPECT_EQ(m->Valuta->Owner(), m);
    EXPECT_EQ(copy->GetAarligOpl(0)->Owner(), copy.get());
    // EXPECT_EQ binds its arguments by reference, which a field of a packed record does not allow;
    // hence the local copy.
    const double nominel = copy->Status.Nominel;  // a packed record: read by value
    EXPECT_EQ(nominel, 7);
    EXPECT_EQ(copy->GetExpanded(1, 0), 1);
    EXPECT_EQ(copy->SalgPersonCount(), 2);
    EXPECT_EQ(copy->GetSalgPerson(0)->Owner(), copy.get());
}

TEST(PapirCopy, ABondMovementCopyHasItsOwnCurrency) {
    auto bond = NewBond();
    TBevagelseObligation* source = &PaperOf(*bond)
                                        .Bev(1, Day(2009, 4, 1), -200)
                                        .Valoerdato(Day(2009, 4, 1))
                                        .Kurs(99)
                                        .PostType(ptSalg)
                                        .LastBev();
    source->Valuta->ValutaKode = "EUR";
    source->Valuta->ValutaKurs = 744.25;
    auto copy = OwnedAs<TBevagelseObligation>(source->NewInstance(nullptr));
    // The address is taken before Assign to tell two outcomes apart: filling the currency object
    // the movement already has, which is required, and replacing it with another.
    TValuta* own = copy->Valuta.get();
    copy->Assign(*source, true, 0, 0);
    EXPECT_EQ(copy->Valuta.get(), own);  // its own currency object, given the code and rate
    EXPECT_NE(copy->Valuta.get(), source->Valuta.get());
    EXPECT_EQ(copy->Valuta->ValutaKode, "EUR");
    EXPECT_EQ(copy->Valuta->ValutaKurs, 744.25);
    EXPECT_EQ(copy->PostType, ptSalg);
    EXPECT_EQ(copy->Ejer, 1);
    EXPECT_TRUE(copy->SameAs(*source, true, 0, 0));
    copy->Indeks = 50;  // not compared
    EXPECT_TRUE(copy->SameAs(*source, true, 0, 0));
    copy->Valuta->ValutaKurs = 700;
    // The currency counts in a deep comparison only: with the rate at 700 against 744.25 the
    // shallow one still holds and the deep one fails.
    EXPECT_TRUE(copy->SameAs(*source, false, 0, 0));
    EXPECT_FALSE(copy->SameAs(*source, true, 0, 0));
    // Frees the source movement along with its bond. The code must still be readable afterwards,
    // so the copy's currency cannot depend on the source's.
    bond.reset();
    EXPECT_EQ(copy->Valuta->ValutaKode, "EUR");
}

TEST(PapirCopy, SaleListsAndTheCustomersOrder) {
    auto share = NewShare();
    auto copy = OwnedAs<TAktie>(share->NewInstance(nullptr));
    copy->Assign(*share, true, 0, 0);
    // Index 1 is person 2's sale list. One added entry makes the two shares differ in nothing but
    // that list.
    TNySalgPerson* p2 = copy->GetSalgPerson(1);
    p2->AddAvanceObj(p2->NewAvanceObj());
    EXPECT_TRUE(copy->SameAs(*share, false, 0, 0));
    EXPECT_FALSE(copy->SameAs(*share, true, 0, 0));  // deep: the sale lists count
    // Assigning back carries the entry over to the original share, and the list there must still
    // name the original as its owner, not the copy it was filled from.
    share->Assign(*copy, true, 0, 0);
    EXPECT_EQ(share->GetSalgPerson(1)->AvanceObjCount(), 1);
    EXPECT_EQ(share->GetSalgPerson(1)->Owner(), share.get());

    // A deep copy of a customer keeps its papers sorted by ISIN, whatever the source's order.
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    // The codes go in unsorted, and "123" is not a real ISIN. They are ordered as text, where
    // digits come before letters, so "123" ends up ahead of both "DK" codes.
    for (const char* isin : {"DK0060534915", "123", "DK0010274414"})
        k->AktieList->Add(NewShare(isin, k.get()));
    for (const char* isin : {"DK0009922320", "DK0009922122"})
        k->ObligationList->Add(NewBond(isin, k.get()));
    auto kopi = TBusinessObj::Create<TKunde>(nullptr);
    kopi->Assign(*k, true, 0, 0);
    std::vector<std::string> order;
    for (int i = 0; i < kopi->AktieList->Count(); ++i)
        order.push_back(kopi->AktieList->ItemAs<TAktie>(i)->FondsKode);
    EXPECT_EQ(order, (std::vector<std::string>{"123", "DK0010274414", "DK0060534915"}));
    EXPECT_EQ(kopi->ObligationList->ItemAs<TObligation>(0)->FondsKode, "DK0009922122");
    EXPECT_EQ(kopi->AktieList->ItemAs<TAktie>(0)->GetKunde(), kopi.get());
}

// Walks through the list operations on a bond, then repeats them on the base class, which has no
// kind of movement or annual record of its own and so answers with nullptr, 0 or -1.
TEST(PapirLists, AddDeleteClearAndTheBaseClass) {
    auto bond = NewBond();
    TBevagelseObligation* late = &PaperOf(*bond)
                                      .Bev(0, Day(2009, 5, 1), 100)
                                      .Valoerdato(Day(2009, 5, 1))
                                      .Kurs(99)
                                      .PostType(ptKob)
                                      .LastBev();
    TBevagelseObligation* early = &PaperOf(*bond)
                                       .Bev(1, Day(2009, 1, 1), 100)
                                       .Valoerdato(Day(2009, 1, 1))
                                       .Kurs(99)
                                       .PostType(ptKob)
                                       .LastBev();
    EXPECT_EQ(bond->GetBevagelse(0), early);  // re-sorted on adding
    EXPECT_EQ(late->IPapir, 1);
    // A new movement already knows its paper as owner, but IPapir stays 0 until it is added; the
    // added one above has 1.
    auto fresh = bond->NewBevagelse();
    EXPECT_EQ(fresh->Owner(), bond.get());
    EXPECT_EQ(fresh->IPapir, 0);
    EXPECT_EQ(bond->BevagelseCount(2), 2);  // not in the list until added
    // Deleting also ends the movement's life, so early must not be followed after this call. The
    // later movement moves down to index 0.
    bond->DeleteBevagelse(early);
    ASSERT_EQ(bond->BevagelseCount(2), 1);
    EXPECT_EQ(bond->GetBevagelse(0), late);

    // Person 1 gets 2009 and 2007, person 2 gets 2008. The records stay in that order, so the year
    // 2008 sits at index 2 and is found for person index 1 only.
    for (int y : {2009, 2007, 2008}) PaperOf(*bond).Aarlig(y, y == 2008 ? 1 : 0).AarligKurs(y);
    EXPECT_EQ(bond->GetAarligOpl(1)->Aar, 2007);  // appended, not sorted
    EXPECT_EQ(bond->IndexOfAarligOpl(2008, 1), 2);
    EXPECT_EQ(bond->IndexOfAarligOpl(2008, 0), -1);
    EXPECT_EQ(bond->AarligOplCountForPerson(0), 2);
    // Removing 2009 moves the others down: 2007 is now at index 0 and 2008 at index 1. Index 2 is
    // past the end and answers nullptr.
    bond->DeleteAarligOpl(bond->GetAarligOpl(0));
    EXPECT_EQ(bond->GetAarligOpl(0)->Aar, 2007);
    EXPECT_EQ(bond->GetAarligOpl(2), nullptr);
    bond->ClearAarligOpl();
    EXPECT_EQ(bond->AarligOplCount(), 0);

    // Calculate with Deep runs the lists into the paper's own results; Value stays.
    double value = 5;
    bond->Calculate(nullptr, true, 0, 0, value);
    EXPECT_EQ(value, 5);

    // The base class makes and takes nothing.
    auto base = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
    EXPECT_EQ(base->NewBevagelse(), nullptr);
    EXPECT_EQ(base->NewAarligOpl(), nullptr);
    // Add takes the object over and answers nullptr when the class keeps no such list; the counts
    // below confirm that nothing was put in.
    EXPECT_EQ(base->AddBevagelse(bond->NewBevagelse()), nullptr);
    EXPECT_EQ(base->AddAarligOpl(bond->NewAarligOpl()), nullptr);
    EXPECT_EQ(base->BevagelseCount(2), 0);
    EXPECT_EQ(base->AarligOplCount(), 0);
    EXPECT_EQ(base->IndexOfAarligOpl(2009, 0), -1);
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    base->CollectAaretsBevagelser(list.get());
    // With nothing to collect, the base class accepts a missing list. A bond throws for the same
    // call, as the index error test shows.
    base->CollectAaretsBevagelser(nullptr);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(base->GetNul(), 0);

    // Share movements compare their counts to two decimals.
    auto share = NewShare();
    TBevagelseAktie* a =
        &PaperOf(*share).Bev(0, Day(2009, 1, 1), 1.004).Nominel(1.004 * 100).Kurs(100).LastBev();
    auto b = OwnedAs<TBevagelseAktie>(a->NewInstance(nullptr));
    b->Assign(*a, true, 0, 0);
    // 1.004 and 1.001 both round to 1.00, so the movements count as equal. The 1.006 further down
    // rounds to 1.01 and makes them differ.
    b->SetAntal(1.001);
    EXPECT_TRUE(b->SameAs(*a, true, 0, 0));
    b->SetAntal(1.006);
    EXPECT_FALSE(b->SameAs(*a, true, 0, 0));
}

TEST(PapirSearch, EmptyKindlessAndTiedPapers) {
    auto empty = NewShare();
    // Without movements the first date lies at the far end and the last date before any real one,
    // so the first is later than the last and the two span no day at all.
    EXPECT_EQ(empty->GetFoersteDato(0), Day(2100, 12, 31));
    EXPECT_EQ(empty->GetSidsteDato(0), Day(1899, 12, 29));
    EXPECT_EQ(DateToText(empty->GetSidsteDato(1)), "29-12-1899");
    // Both years fall back to 2009 for a paper without movements, the same year that the paper's
    // validation message names as the accounting year.
    EXPECT_EQ(empty->GetFoersteBevagelsesAar(), 2009);
    EXPECT_EQ(empty->GetSidsteBevagelsesAar(), 2009);
    EXPECT_EQ(empty->GetSidsteBevagelse(0), nullptr);
    PaperOf(*empty).Aarlig(0, 0).AarligKurs(1);  // a record of year 0 is never found
    EXPECT_EQ(empty->IndexOfAarligOpl(0, 0), -1);

    auto paper = NewShare();
    TBevagelseAktie* a =
        &PaperOf(*paper).Bev(0, Day(2008, 1, 1), 10).Nominel(1000).Kurs(100).LastBev();
    TBevagelseAktie* tiedFirst =
        &PaperOf(*paper).Bev(0, Day(2009, 6, 1), 1).Nominel(100).Kurs(100).LastBev();
    TBevagelseAktie* tiedSecond =
        &PaperOf(*paper).Bev(0, Day(2009, 6, 1), 2).Nominel(200).Kurs(100).LastBev();
    // Person 2's movement is the latest on the paper. The searches for person 1 below must pass
    // over it and still find the tied pair of June.
    PaperOf(*paper).Bev(1, Day(2009, 8, 1), 3).Nominel(300).Kurs(100);
    EXPECT_EQ(paper->GetSidsteBevagelse(0), tiedFirst);  // ties keep the earlier item
    EXPECT_NE(paper->GetSidsteBevagelse(0), tiedSecond);
    EXPECT_EQ(paper->GetFoersteBevagelse(0), a);
    EXPECT_EQ(paper->GetFoersteDato(1), Day(2009, 8, 1));
    EXPECT_EQ(paper->GetSidsteBevagelsesAar(), 2009);
    EXPECT_EQ(paper->GetFoersteBevagelsesAar(), 2008);
    // The second argument is an index among that person's own movements, not in the whole list:
    // person 2's first is index 0 here although three movements of person 1 come before it.
    EXPECT_EQ(paper->GetBevagelseForPerson(1, 0)->GetNominel(), 300);
    EXPECT_EQ(paper->FindBevagelse(0, Day(2009, 6, 1)), tiedFirst);
    EXPECT_EQ(paper->BevagelseCountPaaDato(0, Day(2009, 6, 1)), 2);
    EXPECT_EQ(paper->BevagelseCount(0), 3);
    EXPECT_EQ(paper->BevagelseCount(2), 4);
    // MessageOf answers "(no exception)" when the call returns normally, so this checks that 3 is
    // refused without fixing the wording.
    EXPECT_NE(MessageOf([&] { (void)paper->BevagelseCount(3); }), "(no exception)");
    EXPECT_FALSE(paper->HasSalg(0));
    PaperOf(*paper).Bev(0, Day(2009, 9, 1), -1).Nominel(-100).Kurs(100).PostType(ptSalg);
    EXPECT_TRUE(paper->HasSalg(0));
    // Person 1 holds 1000 + 100 + 200 - 100 = 1200. The sale counts with its sign, and the 300 of
    // person 2 is left out.
    EXPECT_EQ(paper->GetNominel(0), 1200);

    // A paper of no kind has neither a first nor a latest movement, and the search ends.
    paper->AnlagAktivType = atNoType;
    // The list still holds five movements; it is the paper's kind that decides whether a search
    // looks at them. The answers are then those of an empty paper.
    EXPECT_EQ(paper->GetSidsteBevagelse(0), nullptr);
    EXPECT_EQ(paper->GetFoersteDato(0), Day(2100, 12, 31));
}

TEST(PapirSearch, IndexErrorsAndAMissingList) {
    auto paper = NewBond();
    PaperOf(*paper)
        .Bev(0, Day(2009, 1, 1), 100)
        .Valoerdato(Day(2009, 1, 1))
        .Kurs(99)
        .PostType(ptKob);
    // The sentence that the error messages end with, taken from the same function instead of being
    // spelled out in each expectation.
    const std::string hotline = WithHotlineSentence("");
    // The paper has one movement, so index 1 is the first one past the end.
    EXPECT_EQ(MessageOf([&] { (void)paper->GetBevagelse(1); }), "Index out of bounds." + hotline);
    EXPECT_EQ(MessageOf([&] { (void)paper->GetModifKurs(0); }), "Index out of bounds." + hotline);
    // Persons are 0 and 1 in the code but 1 and 2 in the messages, so argument 1 is reported as
    // "Person 2".
    EXPECT_EQ(MessageOf([&] { (void)paper->GetBevagelseForPerson(1, 0); }),
              "Index out of bounds på bevægelser for Person 2." + hotline);
    EXPECT_EQ(MessageOf([&] { paper->CollectAaretsBevagelser(nullptr); }),
              "Listen, der skal udfyldes, er ikke oprettet. " + hotline);
    // The negative index must raise EFRRException itself. With no exception ADD_FAILURE is
    // reached, and another type would leave the try block and fail the test.
    try {
        (void)paper->GetBevagelse(-1);
        ADD_FAILURE();
    } catch (const EFRRException&) {
    }
    EXPECT_EQ(paper->GetAarligOpl(0), nullptr);  // annual getters answer nullptr

    // The movements of the income year, referred to and not owned by the list.
    PaperOf(*paper)
        .Bev(1, Day(2008, 12, 31, 23, 59), 50)
        .Valoerdato(Day(2008, 12, 31, 23, 59))
        .Kurs(99)
        .PostType(ptKob);
    // Dated on the last minute of 2009, this one still belongs to the year, while the one a minute
    // before 2009 does not. Two of the three movements are therefore collected, and sorting puts
    // them at index 1 and 2.
    PaperOf(*paper)
        .Bev(1, Day(2009, 12, 31, 23, 59), -50)
        .Valoerdato(Day(2009, 12, 31, 23, 59))
        .Kurs(99)
        .PostType(ptSalg);
    {
        // The list lives in a block of its own so that it is destroyed before the last count.
        // Since it does not own its items, the paper must still have its three movements
        // afterwards.
        auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
        paper->CollectAaretsBevagelser(list.get());
        ASSERT_EQ(list->Count(), 2);
        EXPECT_EQ(list->GetItem(0), paper->GetBevagelse(1));
        EXPECT_FALSE(list->OwnsItem(0));
    }
    EXPECT_EQ(paper->BevagelseCount(2), 3);
}

// With a period starting on 1 July, the income year turns there too: 1 March 2008 falls in the
// year begun in July 2007, 1 September 2008 in the one begun in 2008.
TEST(PapirSearch, FirstIncomeYearAndOldAnnualRecords) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    k->StartDato = Day(2009, 7, 1);
    auto share = NewShare("DK0010274414", k.get());
    PaperOf(*share)
        .Bev(1, Day(2008, 3, 1), 5)
        .Nominel(500)
        .Kurs(100);  // before the period's start: income year 2007
    PaperOf(*share).Bev(0, Day(2008, 9, 1), 5).Nominel(500).Kurs(100);
    // The earliest movement of either person decides; here it is person 2's, which gives 2007.
    EXPECT_EQ(share->GetFoersteAar(), 2007);
    // The drop removes records from before the first income year. 2006 goes, while 2007 itself is
    // kept.
    for (int y : {2006, 2007, 2008}) PaperOf(*share).Aarlig(y, 0).AarligKurs(1);
    share->DropGamleAarligOpl();
    ASSERT_EQ(share->AarligOplCount(), 2);
    EXPECT_EQ(share->GetAarligOpl(0)->Aar, 2007);

    // The base paper deletes nothing, and the drop still ends.
    auto base = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
    // The record goes straight into the list, since AddAarligOpl of the base class takes nothing.
    // Its delete does nothing either, so a drop that repeated until no old record was left would
    // run forever here.
    base->AarligOplList->Add(TBusinessObj::Create<TAarligOpl>(base.get()));
    base->DropGamleAarligOpl();
    EXPECT_EQ(base->AarligOplCount(), 1);
}

// One call of the holding check against the fixed share built in the table test, with the answer
// it must give.
struct NegativCase {
    const char* what;
    // The person as the code counts, 0 or 1, whereas reportedPerson is 1 or 2.
    int ejer;
    // Signed: a sale is negative.
    double amount;
    double date;
    // The movement's date before it was edited; 0 stands for a new movement.
    double dateFoerRet;
    bool negative;
    // This and the person below are compared only when the check finds a negative holding.
    double reportedDate;
    int reportedPerson;
};

// A paper's check of its movements reads one summary of the list instead of walking the list
// for each movement. Over many made-up papers (few dates, so that an owner often has several
// movements at one moment; fractions; sales that turn holdings negative; edited movements)
// the summary's answers agree with the walk: "certainly not negative" only where the walk
// finds nothing, the first movements, counts and negative-holding dates the same, and the
// paper's whole check gives the message of the first movement whose own check fails.
TEST(PapirHolding, MovementSummaryAgreesWithTheWalk) {
    // A fixed seed makes the same papers on each run, so a failing round can be found again by its
    // number.
    std::mt19937 random(75);
    const double day0 = Day(2009, 1, 5);
    int answered = 0, asked = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        auto share = NewShare();
        const int n = 1 + static_cast<int>(random() % 14);
        const int days = 1 + static_cast<int>(random() % 6);
        // Counts run from -3 to 5; every third round moves them by -0.50 to 0.49. Some movements
        // of every seventh round become -0.004 or -0.006 instead, which at two decimals are zero
        // and -0.01.
        const bool fractions = round % 3 == 0;
        for (int i = 0; i < n; ++i) {
            const auto ejer = static_cast<std::uint8_t>(random() % 2);
            // At most six days with two times each, a whole day or one hour later, for up to 14
            // movements. Many therefore share a moment, the case where the order within the list
            // could matter.
            const double dato = day0 + static_cast<double>(random() % days) + (random() % 2) / 24.0;
            double antal = static_cast<double>(static_cast<int>(random() % 9) - 3);
            if (fractions) antal += static_cast<double>(random() % 100) / 100 - 0.5;
            // Amounts at the edge of the two-decimal rounding of a negative holding.
            if (round % 7 == 0 && random() % 3 == 0) antal = random() % 2 ? -0.004 : -0.006;
            if (antal == 0) antal = 1;
            auto& m = PaperOf(*share).Bev(ejer, dato, antal).Kurs(100).LastBev();
            m.PostType = antal < 0 ? ptSalg : ptKob;
            // About one movement in five counts as edited: either in place, with the old date
            // equal to the new, or from a fixed day, which may be earlier, later or the same.
            if (random() % 5 == 0) m.DatoFoerRet = random() % 2 ? m.Dato : day0 + 1;
        }
        // Built once the movements have their final values, since its answers must describe the
        // same list as the walks below read.
        const MovementScan scan(*share);
        for (std::uint8_t ejer : {0, 1}) {
            EXPECT_EQ(scan.First(ejer), share->GetFoersteBevagelse(ejer));
            EXPECT_EQ(scan.CountFor(ejer), share->BevagelseCountForPerson(ejer));
            // Both dates start at -1, so the comparison also covers the case where nothing
            // negative is found: the two must agree on whether the date is written at all.
            double walked = -1, summed = -1;
            EXPECT_EQ(scan.FindsNegativ(ejer, summed), share->FindNegativBeholdning(ejer, walked));
            EXPECT_EQ(summed, walked);
        }
        std::string expected;
        for (int i = 0; i < share->BevagelseCount(2); ++i) {
            TBevagelseAktie& m = *share->GetBevagelse(i);
            double date = 0;
            std::int32_t person = 0;
            const bool negative = share->CheckNegativBeholdning(m.EjerFoerRet, m.Ejer, date, person,
                                                                m.Antal, m.Dato, m.DatoFoerRet);
            const bool certain = scan.CertainlyNotNegative(m.Ejer, m.Antal, m.Dato, m.DatoFoerRet);
            ++asked;
            if (certain) ++answered;
            // The test goes one way. A certain answer must never meet a negative holding, but an
            // uncertain one is allowed for a holding that turns out fine, because the walk then
            // decides.
            EXPECT_FALSE(certain && negative) << "movement " << i;
            std::string message;
            std::int32_t field = 0;
            // Only the first failing movement matters, so later ones are no longer validated once
            // a message has been found.
            if (expected.empty() &&
                !m.Validate(share->BevagelseList.get(), 1, true, 0, message, field))
                expected = message;
        }
        std::string whole;
        std::int32_t field = 0;
        share->Validate(nullptr, 1, true, 0, whole, field);
        if (!expected.empty()) {
            EXPECT_EQ(whole, expected);
        }
        // Under a group check the paper checks its movements for the three groups in its first
        // walk: each group gets what its own walk gives (some movements fail group 0 too, and
        // under "/test" the messages name the movement).
        if (round % 2 == 0) share->GetBevagelse(static_cast<int>(random() % n))->Stykstoerrelse = 0;
        const ScopedTestSwitch testSwitch(round % 5 == 0 ? 1 : 0);
        // Validates the paper at stages 0, 1 and 2 and keeps the result, message and field of
        // each. The out values are preset to "x" and 7, so a difference in what is left untouched
        // shows as well.
        auto checkGroups = [&] {
            std::vector<std::tuple<bool, std::string, std::int32_t>> outcomes;
            for (std::uint8_t stage : {0, 1, 2}) {
                std::string message = "x";
                std::int32_t id = 7;
                const bool ok = share->Validate(nullptr, stage, true, 0, message, id);
                outcomes.emplace_back(ok, message, id);
            }
            return outcomes;
        };
        // Must run before the group check below exists, because these are the plain results that
        // it is compared with.
        const auto alone = checkGroups();
        // The object is not used by name: it takes effect by existing, and the validations after
        // it run under it until the round ends. The outcomes for groups 1 and 2 may then come from
        // the walk made for group 0.
        const TGroupCheck check({0, 1, 2});
        EXPECT_EQ(checkGroups(), alone);
    }
    // Many of these papers turn a holding negative, where the walk decides; a good share of
    // the movements is still answered from the summary.
    EXPECT_GT(answered, asked / 5);
}

// A group check answers each walk's later groups with what that walk kept, over many walks
// (its table of walks grows) and when a walk keeps more groups after other walks kept theirs.
TEST(PapirHolding, GroupCheckKeepsEachWalksOutcomes) {
    TGroupCheck check({0, 1, 2, 3});
    // The addresses of these numbers serve as the walks' keys; their values are not used. The
    // vector has its full size from the start, so no address changes.
    std::vector<int> walks(300);
    // Gives each walk and group an outcome of its own. Walk 12 with group 3 has the text "walk 12
    // group 3", field 123 and no failure; only group 2 fails.
    auto outcome = [](std::size_t walk, int group) {
        return TStageOutcome{"walk " + std::to_string(walk) + " group " + std::to_string(group),
                             static_cast<std::int32_t>(walk * 10 + group), group == 2};
    };
    TGroupCheck::Outcomes found;
    for (std::size_t w = 0; w < walks.size(); ++w) {
        check.GroupsFrom(0, &walks[w], found);
        ASSERT_EQ(found.size(), 4u);
        for (auto& [group, o] : found) o = outcome(w, group);
        // Keeping starts at entry 1. Entry 0 is the group being asked for, which the walk answers
        // directly, so Found gives nullptr for group 0 below.
        check.Keep(&walks[w], found, 1);
        if (w % 3 == 0) {
            // Asked for group 3 only, as another walk of the group would be.
            found.assign(1, {0, TStageOutcome{}});
            // Offers a second outcome for group 3, recognisable by its "group 13". It must not
            // replace the first one, which the loop below expects for every walk.
            found.emplace_back(3, outcome(w, 13));
            check.Keep(&walks[w], found, 1);
        }
    }
    for (std::size_t w = 0; w < walks.size(); ++w) {
        EXPECT_EQ(check.Found(&walks[w], 0), nullptr) << w;
        for (int group : {1, 2, 3}) {
            const TStageOutcome* kept = check.Found(&walks[w], static_cast<std::uint8_t>(group));
            ASSERT_NE(kept, nullptr) << w;
            // The first outcome kept for a group is the one given.
            const TStageOutcome expected = outcome(w, group);
            EXPECT_EQ(kept->Message, expected.Message);
            EXPECT_EQ(kept->ErrorFieldId, expected.ErrorFieldId);
            EXPECT_EQ(kept->Failed, expected.Failed);
        }
        // Groups 2 and 3 already have kept outcomes, so a walk starting from group 1 has just that
        // one left to work out.
        check.GroupsFrom(1, &walks[w], found);
        EXPECT_EQ(found.size(), 1u) << w;
    }
    // An address that no walk has used as its key has nothing kept.
    int other = 0;
    EXPECT_EQ(check.Found(&other, 1), nullptr);
}

// A paper of 20,000 movements of two persons is checked in one pass: every movement's holding
// check is answered from the summary.
TEST(PapirHolding, LongPaperIsAnsweredFromTheSummary) {
    auto share = NewShare();
    for (int i = 0; i < 20000; ++i) {
        // NewBevagelse answers a pointer to the base class. Ownership is released from it and
        // taken over at once by a pointer to the share's movement type.
        auto m = std::unique_ptr<TBevagelseAktie>(
            static_cast<TBevagelseAktie*>(share->NewBevagelse().release()));
        // The persons alternate in blocks of four movements: 0 to 3 belong to person 1, 4 to 7 to
        // person 2, and so on.
        m->Ejer = static_cast<std::uint8_t>((i / 4) % 2);
        // Ten movements a day, one a minute from 10:00 to 10:09, so the dates rise with i and the
        // list is sorted as built.
        m->Dato = Day(2000, 1, 3) + i / 10 + (600.0 + i % 10) / 1440;
        // Each block of four buys 3 x 10.1 = 30.3 and then sells 15.25. The holding grows by 15.05
        // per block and is never negative, so the summary has a certain answer for each movement.
        m->Antal = i % 4 == 3 ? -15.25 : 10.1;
        m->PostType = i % 4 == 3 ? ptSalg : ptKob;
        m->Kurs = 100;
        m->IPapir = 1;
        // Goes to the list directly, avoiding the sort that AddBevagelse does each time. What
        // adding would have set is done by hand: IPapir above, and the owners once after the loop.
        share->BevagelseList->Add(std::move(m));
    }
    share->FixOwners();
    share->Noteret = nsNoteret;
    const MovementScan scan(*share);
    for (int i = 0; i < share->BevagelseCount(2); ++i) {
        const TBevagelseAktie& m = *share->GetBevagelse(i);
        ASSERT_TRUE(scan.CertainlyNotNegative(m.Ejer, m.Antal, m.Dato, m.DatoFoerRet)) << i;
    }
    std::string message;
    std::int32_t field = 0;
    EXPECT_TRUE(share->Validate(nullptr, 1, true, 0, message, field)) << message;
}

TEST(PapirHolding, CheckNegativBeholdningTable) {
    // Person 1 buys 10 on 10-01 and sells 5 on 10-02; person 2 buys 3 on 10-02.
    const double d1 = Day(2009, 1, 10), d2 = Day(2009, 2, 10);
    // Person 1 has 10 from January and 5 after the February sale. Selling 7 on 20 January leaves
    // 3, and the later sale of 5 makes it -2, so the reported date is that sale's. Selling 6
    // exactly on that day leaves out the movement already there: 10 - 6 = 4. An edit in place
    // replaces the old sale: 10 - 12 = -2. An edit from 1 November to 1 December adds nothing, so
    // even -100 passes.
    const NegativCase cases[] = {
        {"new sale before the purchase", 0, -10, Day(2009, 1, 5), 0, true, Day(2009, 1, 5), 1},
        {"new sale of what is left", 0, -5, Day(2009, 3, 1), 0, false, 0, 0},
        {"a remainder below 0.001 is 0", 0, -5.0009, Day(2009, 3, 1), 0, false, 0, 0},
        {"new sale of too much", 0, -6, Day(2009, 3, 1), 0, true, Day(2009, 3, 1), 1},
        {"the later sale turns negative", 0, -7, Day(2009, 1, 20), 0, true, d2, 1},
        {"movements at exactly D are left out", 0, -6, d2, 0, false, 0, 0},
        {"person 2 before its purchase", 1, -4, Day(2009, 1, 1), 0, true, Day(2009, 1, 1), 2},
        {"editing in place (D0 = D)", 0, -12, d2, d2, true, d2, 1},
        {"editing moved earlier (D0 != D)", 0, -10.5, Day(2009, 1, 5), d2, true, Day(2009, 1, 5),
         1},
        {"editing moved after the last: not added", 0, -100, Day(2009, 12, 1), Day(2009, 11, 1),
         false, 0, 0},
    };
    for (const NegativCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto share = NewShare();
        PaperOf(*share).Bev(0, d1, 10).Nominel(1000).Kurs(100);
        PaperOf(*share).Bev(0, d2, -5).Nominel(-500).Kurs(100).PostType(ptSalg);
        PaperOf(*share).Bev(1, d2, 3).Nominel(300).Kurs(100);
        double date = -1;
        std::int32_t person = -1;
        EXPECT_EQ(share->CheckNegativBeholdning(0, static_cast<std::uint8_t>(c.ejer), date, person,
                                                c.amount, c.date, c.dateFoerRet),
                  c.negative);
        if (c.negative) {
            EXPECT_EQ(date, c.reportedDate);
            EXPECT_EQ(person, c.reportedPerson);
        }
    }
    // A bond counts nominal amounts.
    auto bond = NewBond();
    PaperOf(*bond).Bev(0, d1, 1000).Valoerdato(d1).Kurs(99).PostType(ptKob);
    double date = 0;
    std::int32_t person = 0;
    // Selling the whole 1000 leaves 0, which is allowed. One hundredth more leaves -0.01 and is
    // reported, on the date of the sale.
    EXPECT_FALSE(bond->CheckNegativBeholdning(0, 0, date, person, -1000, d2, 0));
    EXPECT_TRUE(bond->CheckNegativBeholdning(0, 0, date, person, -1000.01, d2, 0));
    EXPECT_EQ(date, d2);
    // A paper of the base class holds nothing: only the new amount counts.
    auto base = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
    EXPECT_TRUE(base->CheckNegativBeholdning(0, 1, date, person, -1, d2, 0));
    EXPECT_EQ(person, 2);
}

// One paper of the base class with the fields that its own rules look at, and the outcome of
// validating it at one stage.
struct PapirRule {
    const char* what;
    std::uint8_t kind;
    const char* code;
    double fraDato;
    std::uint8_t stage;
    // Empty when the paper passes; the expected result is derived from this.
    const char* message;
    // -1 where the check must leave the caller's field id alone.
    std::int32_t fieldId;
};

TEST(PapirValidate, RulesOfThePaper) {
    const std::string period =
        "§19-selskabets/-foreningens indkomstår skal vedrøre regnskabsåret 2009.";
    // Stage 0 checks the code, for shares and bonds only, and then the period: a start in 2008 is
    // accepted, one in 2007 or 2010 is not, and 0 means no period. Stage 1 checks the kind. The
    // last row breaks all three rules and still passes, as stage 2 looks at none of them.
    const PapirRule rules[] = {
        {"share without code", atAktie, "  ", 0, 0, "ISIN-kode skal angives.", 12901},
        {"bond without code", atObligation, "", 0, 0, "ISIN-kode skal angives.", 12901},
        {"no kind, no code", atNoType, "", 0, 0, "", -1},
        {"no period", atAktie, "DK0010274414", 0, 0, "", -1},
        {"period in 2007", atAktie, "DK0010274414", Day(2007, 7, 1), 0, period.c_str(), 12803},
        {"period in 2008", atAktie, "DK0010274414", Day(2008, 7, 1), 0, "", -1},
        {"period in 2010", atAktie, "DK0010274414", Day(2010, 1, 1), 0, period.c_str(), 12803},
        {"no kind at stage 1", atNoType, "DK0010274414", 0, 1, "Ugyldig værdi for AnlægType",
         13103},
        {"a share at stage 1", atAktie, "DK0010274414", 0, 1, "", -1},
        {"other stages", atNoType, "", Day(2007, 1, 1), 2, "", -1},
    };
    for (const PapirRule& r : rules) {
        SCOPED_TRACE(r.what);
        auto paper = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
        paper->AnlagAktivType = r.kind;
        paper->FondsKode = r.code;
        paper->FraDato = r.fraDato;
        // The old text must be gone after a check that passes, so the paper clears the message
        // itself.
        std::string message = "old";
        std::int32_t id = -1;
        EXPECT_EQ(paper->Validate(nullptr, r.stage, false, 0, message, id), *r.message == '\0');
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(id, r.fieldId);
    }
}

TEST(PapirValidate, ListsPrefixTheirItemsOnlyUnderTheTestSwitch) {
    auto share = NewShare();
    // The movement has a count but no date, so the deep check at stage 0 stops at it.
    auto m = share->NewBevagelseAktie();
    m->SetAntal(1);
    share->AddBevagelse(std::move(m));  // dated 0
    for (std::uint8_t on : {0, 1}) {
        ScopedTestSwitch test(on);
        std::string message;
        std::int32_t id = 0;
        EXPECT_FALSE(share->Validate(nullptr, 0, true, 0, message, id));
        EXPECT_EQ(message, on ? "TBevagelseAktie: Dato skal angives." : "Dato skal angives.");
        EXPECT_EQ(id, 13201);
        // The paper changes this setting of the list while validating; it has to be back at 1 even
        // though the check failed.
        EXPECT_EQ(share->BevagelseList->PrefixMessages, 1);  // restored
        // A shallow check does not visit the movements, so the same paper passes and the earlier
        // message is cleared.
        EXPECT_TRUE(share->Validate(nullptr, 0, false, 0, message, id));
        EXPECT_EQ(message, "");
    }
}

TEST(PapirModifKurser, CreatedForThreeYearsOnceAndUpdatedFromTheRecords) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    auto owned = NewShare("DK0010274414", k.get());
    // The customer's list takes the share over on the next line; this pointer is used for the rest
    // of the test.
    TAktie* share = owned.get();
    k->AktieList->Add(std::move(owned));
    share->TilDato = Day(2009, 6, 30);
    // Both dates lie outside the three years ending with TilDato. They must be gone afterwards,
    // leaving 2007, 2008 and 2009 on 30 June.
    for (int y : {2010, 2006}) {
        auto price = share->NewModifKurs();
        price->Dato = Day(y, 6, 30);
        share->AddModifKurs(std::move(price));
    }
    share->OpretModifKurser();
    ASSERT_EQ(share->ModifKursCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(share->GetModifKurs(i)->Dato, Day(2007 + i, 6, 30));
        EXPECT_EQ(share->GetModifKurs(i)->Owner(), share);
    }
    // The second call must leave an existing price in place instead of making it anew, which would
    // lose a rate already entered; hence the comparison of addresses.
    const TModificeretLagerprincipKurser* kept = share->GetModifKurs(1);
    share->OpretModifKurser();
    EXPECT_EQ(share->ModifKursCount(), 3);
    EXPECT_EQ(share->GetModifKurs(1), kept);
    EXPECT_TRUE(share->HasModifKursPaaDato(Day(2008, 6, 30)));

    // The customer's period ends on 31-12: nothing to update.
    PaperOf(*share).Aarlig(2008, 1).AarligKurs(55);
    PaperOf(*share).Aarlig(2008, 0).AarligKurs(66);
    share->OpdaterModifKurser();
    EXPECT_EQ(share->GetModifKurs(1)->Kurs, 0);
    // It ends on 30-06: each price takes the first record of its year, either owner.
    k->SlutDato = Day(2010, 6, 30);
    share->OpdaterModifKurser();
    EXPECT_EQ(share->GetModifKurs(1)->Kurs, 55);
    EXPECT_EQ(share->GetModifKurs(0)->Kurs, 0);

    // The text is day and month, so all three prices go, whatever their year.
    share->DeleteModifKurserPaaDdmm("3006");
    EXPECT_EQ(share->ModifKursCount(), 0);
    share->OpretModifKurser();
    share->ClearModifKurser();
    EXPECT_EQ(share->ModifKursCount(), 0);
}

TEST(PapirExport, TheCommonColumnsOfAPaper) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    auto u = k->NewUndergruppe();
    u->Navn = "Bank";
    // The id is read first, because the subgroup is moved into the customer on the next line.
    const std::int32_t id = u->GruppeId;
    k->AddUndergruppe(std::move(u));
    auto bond = NewBond("DK0009922320", k.get());
    bond->Navn = "  Realkredit  ";
    bond->UndergruppeId = id;
    bond->DefaultValuta->ValutaKode = "EUR";
    bond->BeregningsPrincipP2 = 1;
    bond->IndkomstAarP1 = 2008;
    bond->IndkomstAarP2 = 2009;
    bond->TilDato = Day(2009, 12, 31);
    // The first argument of ExportFields chooses between captions and values. Both calls must give
    // the same number of columns, or the values would stand under the wrong captions.
    const auto captions = Row([&](auto& p, void* u) { bond->ExportFields(true, p, u); });
    const auto values = Row([&](auto& p, void* u) { bond->ExportFields(false, p, u); });
    const std::vector<std::string> commonCaptions = {"Fonds-/ISINkode",
                                                     "Navn",
                                                     "Default valuta",
                                                     "Undergruppe",
                                                     "BeregningsPrincipP1",
                                                     "BeregningsPrincipP2",
                                                     "IndkomstAarP1",
                                                     "IndkomstAarP2",
                                                     "FraDato",
                                                     "TilDato"};
    // The name comes out without its outer spaces, the subgroup as its name instead of its id, and
    // a date of 0 as an empty cell. The marks "i:" and "d:" show which cells are whole numbers and
    // dates.
    const std::vector<std::string> commonValues = {
        "DK0009922320", "Realkredit", "EUR",    "Bank", "i:0",
        "i:1",          "i:2008",     "i:2009", "",     "d:31-12-2009"};
    // Stops the test before the iterators below could run past the end of a shorter row.
    ASSERT_GE(captions.size(), 10u);
    ASSERT_EQ(values.size(), captions.size());
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 10), commonCaptions);
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 10), commonValues);
    bond->UndergruppeId = id + 1;  // no such subgroup
    EXPECT_EQ(Row([&](auto& p, void* u) { bond->ExportFields(false, p, u); })[3], "");

    auto base = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
    // The base class has no export of its own; the empty callback is there just to complete the
    // call.
    EXPECT_THROW(base->ExportFields(
                     true, [](void*, const TExportValue&) {}, nullptr),
                 EAbstractError);
    double date = 0;
    EXPECT_THROW((void)base->FindNegativBeholdning(0, date), EAbstractError);
}

TEST(PapirMisc, SubgroupFilterDatesAndPrinciples) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    auto loose = NewShare();
    EXPECT_TRUE(loose->IsUndergruppeValgt());  // no customer
    auto paper = NewShare("DK0010274414", k.get());
    for (const char* name : {"A", "B"}) {
        auto u = k->NewUndergruppe();
        u->Navn = name;
        u->Valgt = 0;
        k->AddUndergruppe(std::move(u));
    }
    EXPECT_TRUE(paper->IsUndergruppeValgt());  // nothing selected: every paper
    k->GetUndergruppe(0)->Valgt = 1;           // "A", id 1
    struct {
        std::int32_t id;
        bool selected;
    } filter[] = {{0, false}, {-1, false}, {1, true}, {2, false}, {9, true}};
    // With "A" selected, id 1 is in and id 2, "B", is out, as are papers without a subgroup (0 or
    // -1). An id that no subgroup has, 9, still counts as selected, so such a paper does not
    // vanish from view.
    for (const auto& f : filter) {
        paper->UndergruppeId = f.id;
        EXPECT_EQ(paper->IsUndergruppeValgt(), f.selected) << f.id;
    }

    // Starts at a value that is no person, so the 1 checked below must have been written by the
    // call that finds the undated movement.
    std::uint8_t ejer = 9;
    EXPECT_FALSE(paper->HasNulDatoBevagelse(ejer));
    PaperOf(*paper).Bev(1, 0, 1).Nominel(100).Kurs(100);
    EXPECT_TRUE(paper->HasNulDatoBevagelse(ejer));
    EXPECT_EQ(ejer, 1);

    paper->AdvanceDatoer();  // FraDato 0: nothing moves
    EXPECT_EQ(paper->TilDato, 0);
    paper->FraDato = Day(2008, 7, 1);
    paper->TilDato = Day(2009, 6, 30);
    // Both ends move one year on: 1 July 2008 to 30 June 2009 becomes 1 July 2009 to 30 June 2010.
    paper->AdvanceDatoer();
    EXPECT_EQ(paper->FraDato, Day(2009, 7, 1));
    EXPECT_EQ(paper->TilDato, Day(2010, 6, 30));

    EXPECT_TRUE(paper->HasTomPrincip(0));
    // The principle and the income year are separate fields for each person, and either one alone
    // is enough: the year for person 2 here, the principle for person 1 below.
    paper->IndkomstAarP2 = 2009;
    EXPECT_FALSE(paper->HasTomPrincip(1));
    paper->BeregningsPrincipP1 = 1;
    EXPECT_FALSE(paper->HasTomPrincip(0));

    // The outer spaces do not count: this text is 13 characters long, but the code within has 11.
    // The one below has 12.
    paper->FondsKode = " DK001027441 ";
    EXPECT_FALSE(paper->HasIsin12());
    paper->FondsKode = " DK0010274414 ";
    EXPECT_TRUE(paper->HasIsin12());
    paper->Navn = "  Navn ";
    EXPECT_EQ(paper->GetNavn(), "Navn");
    paper->SetExpanded(0, 1, 1);
    paper->ClearExpanded();
    EXPECT_EQ(paper->GetExpanded(0, 1), 0);
}

}  // namespace
}  // namespace lyro
