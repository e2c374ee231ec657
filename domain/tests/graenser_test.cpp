// The share limits, the small records and the sale results: index texts, trimming on load,
// order of ISINs, rescaling, dropping old dates, bare records, class-only comparisons.
#include "domain/graenser.h"

#include <gtest/gtest.h>

#include <functional>

#include "domain/kunde.h"
#include "domain/lossrecords.h"
#include "domain/results.h"
#include "domain/taxlines.h"
#include "domain/testing/customer_layouts.h"
#include "domain/testing/domain_stream.h"
#include "domain/testing/message_of.h"
#include "store/testing/storedcheck.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::MessageOf;

using namespace lyro::testing;
using testing::DomainTestStream;

// Creates the object without an owner, so any owner the tests find later was set by an add, a load
// or an Assign.
template <class T>
std::unique_ptr<T> New() {
    return TBusinessObj::Create<T>(nullptr);
}

// Gives midnight of the day as a count of days, with the time of day as the fraction. 31-12-2004
// is 38352.
double D(int y, int m, int d) {
    return EncodeOleDate(y, m, d);
}

// A person entry with the dates and one share limit per ISIN, each with `values` values.
std::unique_ptr<TAktieGranserAll> Entry(TAktieGranserPerson& owner, std::vector<double> dates,
                                        std::vector<std::string> isins, int values) {
    // The owner only creates the entry here; the caller must still hand it over with
    // AddAktieGraenseAll.
    auto all = owner.NewAktieGraenseAll();
    for (double d : dates) {
        auto h = all->NewGranseDato();
        h->GraenseDato = d;
        all->AddGranseDato(std::move(h));
    }
    for (const auto& isin : isins) {
        auto limit = all->NewAktieGranser();
        limit->Isin = isin;
        for (int v = 0; v < values; ++v) {
            auto g = limit->NewGranseObj();
            // The price tells the position of the value: index 0 has 10, index 1 has 20, index 2
            // has 30. After a deletion the tests can thus see which value is left. Value and date
            // belong together by index.
            g->SetKurs(10 * (v + 1));
            limit->AddGranseObj(std::move(g));
        }
        all->AddAktieGranser(std::move(limit));
    }
    return all;
}

TEST(SmallRecords, IndexErrorsNameGetterAndIndex) {
    auto person = New<TAktieGranserPerson>();
    person->AddAktieGraenseAll(Entry(*person, {D(2004, 12, 31)}, {"DK0010274414"}, 1));
    // Points into the entry that person owns, so person must outlive the calls in the table.
    const TAktieGranserAll* all = person->GetAktieGraenseAll(0);
    auto oskat = New<TOSkatObj>();
    auto salg = New<TNySalgPerson>();
    auto sim = New<TSimAvance>();
    // The texts are fixed as they stand, also where the class they name differs from the class
    // called: TAktieGranserAll reports as TAktieGranser. The indexes tried are -1 or the current
    // count, the nearest ones outside each list. A new TOSkatObj already holds two entries, so 2
    // is its first bad index, while a new TSimAvance is empty and refuses 0.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { person->GetAktieGraenseAll(-1); },
         "TAktieGranserPerson.GetAktieGraenseAll: Index error: -1"},
        {[&] { person->GetAktieGraenseAll(1); },
         "TAktieGranserPerson.GetAktieGraenseAll: Index error: 1"},
        {[&] { all->GetAktieGranser(1); }, "TAktieGranser.GetAktieGranser: Index error: 1"},
        {[&] { all->GetGranseDatoer(-1); }, "TAktieGranser.GetGranseDatoer: Index error: -1"},
        {[&] { all->GetAktieGranser(0)->GetGranseObj(1); },
         "TGransePrAktieObj.GetGranseObj: Index error: 1"},
        {[&] { oskat->GetOvfSkatObj(2); }, "TOSkat.GetOvfSkatObj: Index error: 2"},
        {[&] { oskat->GetOvfSkatObj(0)->GetSkatLinieObj(2); },
         "TOvfSkatObj.GetSkatLinieObj: Index error: 2"},
        {[&] { salg->GetAvanceObj(-1); }, "TNySalgPerson.GetAvanceObj: Index error: -1"},
        {[&] { sim->GetSingSimAvance(0); }, "TSimAvance.GetSingSimAvance: Index error: 0"},
    };
    for (const auto& [call, text] : cases) EXPECT_EQ(MessageOf(call), text);
}

TEST(SmallRecords, NewTaxLinesAreTwelveZeros) {
    auto oskat = New<TOSkatObj>();
    ASSERT_EQ(oskat->OvfSkatCount(), 2);
    // Two entries with two lines of three amounts make 2 * 2 * 3 = 12. A missing line or an amount
    // other than 0 lowers the sum.
    int zeros = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < oskat->GetOvfSkatObj(i)->SkatLinieCount(); ++j) {
            const TSkatLinieObj* l = oskat->GetOvfSkatObj(i)->GetSkatLinieObj(j);
            zeros += (l->AI == 0) + (l->KI == 0) + (l->PI == 0);
        }
    EXPECT_EQ(zeros, 12);
}

TEST(SmallRecords, BareUnusedLossesStoreTheirIdsOnly) {
    auto list = NewOwnedList(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto loss = New<TSingUudnytUndSkudObj>();
        // Set only so that its loss can be seen: the text must be empty after the round trip.
        loss->Tekst1 = "tekst";
        list->Add(std::move(loss));
    }
    const Bytes bytes = StoredBytes<DomainTestStream>(*list);
    // Each loss takes up just its two-byte class id inside the list, without the usual object
    // header or fields. Loading must therefore create the three objects from the ids alone and
    // read nothing more for them.
    EXPECT_EQ(bytes, List(le16(15300) + le16(15300) + le16(15300), 3));
    auto back = OwnedAs<TBusinessObjList>(LoadedFrom<DomainTestStream>(bytes));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->ItemAs<TSingUudnytUndSkudObj>(2)->Tekst1, "");
}

TEST(SmallRecords, ClassOnlyAndAsymmetricComparisons) {
    // Date and price differ, yet the two are equal, since the comparison looks at the class only.
    // A caller can't use SameAs to discover a changed price here. The same goes for the current
    // row of THuskTabObj below.
    auto a = New<TModificeretLagerprincipKurser>();
    auto b = New<TModificeretLagerprincipKurser>();
    b->Dato = 40000;
    b->SetKurs(7);
    EXPECT_TRUE(a->SameAs(*b, true, 0, 0));
    auto h1 = New<THuskTabObj>();
    auto h2 = New<THuskTabObj>();
    h2->CurRow = 12;
    EXPECT_TRUE(h1->SameAs(*h2, true, 0, 0));

    // An unknown CPR number on the object asked matches any number on the other, but not the
    // reverse, so the order of the two matters to callers.
    auto unknown = New<TPerson>();
    auto known = New<TPerson>();
    unknown->Navn = known->Navn = "Anna";
    unknown->CprNr = kUnknownCprNr;
    known->CprNr = "0101701234";
    EXPECT_TRUE(unknown->SameAs(*known, true, 0, 0));
    EXPECT_FALSE(known->SameAs(*unknown, true, 0, 0));
    // Asked from the unknown side, where the number can't decide, so the letter case of the name
    // alone makes them differ.
    known->Navn = "anna";
    EXPECT_FALSE(unknown->SameAs(*known, true, 0, 0));
}

TEST(ShareLimits, LoadDropsDatesAfter2005AndSurplusValues) {
    // One person: dates 31-12-2004, 31-12-2005 and 30-06-2006; share limits with three and
    // four values; and a date of 31-12-2005 one hour after midnight, dropped too.
    auto limit = [](const Bytes& isin, int values) {
        // The first argument numbers the values, and the stored count follows the values actually
        // written, so three and four values are both well-formed lists.
        Bytes v;
        for (int i = 0; i < values; ++i) v += GranseObjBytes(i, 1, 1);
        return Biz(14800, "") + Str(isin) + Byte(0) + List(v, values);
    };
    // One hour is 1/24 of a day. The literal must be 1.0, as 1 / 24 in integers is 0 and the date
    // would fall back to midnight.
    const double lateInDay = D(2005, 12, 31) + 1.0 / 24;
    const Bytes all = Biz(14600, "TAktieGranserAll") + le32(77) +
                      List(limit("DK0060534915", 3) + limit("DK0010274414", 4), 2) +
                      List(HeaderDatoBytes(D(2004, 12, 31)) + HeaderDatoBytes(lateInDay) +
                               HeaderDatoBytes(D(2006, 6, 30)),
                           3);
    auto back = OwnedAs<TAktieGranserAll>(LoadedFrom<DomainTestStream>(all));
    ASSERT_NE(back, nullptr);
    // Only 31-12-2004 is left of three dates. The values of each share are then cut to the number
    // of dates, from three and from four down to one.
    EXPECT_EQ(back->GranseDatoerCount(), 1);
    EXPECT_EQ(back->GetAktieGranser(0)->GranseObjCount(), 1);
    EXPECT_EQ(back->GetAktieGranser(1)->GranseObjCount(), 1);
    // Loading must also rebuild the owner chain: value to share limit, share limit to entry.
    EXPECT_EQ(back->GetAktieGranser(1)->Owner(), back.get());
    EXPECT_EQ(back->GetAktieGranser(1)->GetGranseObj(0)->Owner(), back->GetAktieGranser(1));

    // Midnight of 31-12-2005 itself is still kept, so the limit is inclusive. Two dates remain,
    // and three values are cut to two.
    const Bytes twoDates =
        Biz(14600, "TAktieGranserAll") + le32(0) + List(limit("DK1", 3), 1) +
        List(HeaderDatoBytes(D(2004, 12, 31)) + HeaderDatoBytes(D(2005, 12, 31)), 2);
    auto kept = OwnedAs<TAktieGranserAll>(LoadedFrom<DomainTestStream>(twoDates));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GranseDatoerCount(), 2);
    EXPECT_EQ(kept->GetAktieGranser(0)->GranseObjCount(), 2);
    // The reserved integer (77 in the first file) is written as 0.
    const Bytes head = Biz(14600, "TAktieGranserAll") + le32(0);
    // Only the start is compared, because the lists with the kept dates and values follow it.
    EXPECT_EQ(StoredBytes<DomainTestStream>(*back).substr(0, head.size()), head);
}

TEST(ShareLimits, OrderRescaleAndDelete) {
    auto person = New<TAktieGranserPerson>();
    person->AddAktieGraenseAll(Entry(*person, {D(2004, 12, 31)},
                                     {"DK0060534915", "123", "DK0010274414", "DK0010274414"}, 1));
    // Sorts by the ISIN as text, so "123" comes before the DK codes. The duplicates end up side by
    // side at index 1 and 2, which the steps below rely on.
    person->SortAktieGranser();
    const TAktieGranserAll* all = person->GetAktieGraenseAll(0);
    EXPECT_EQ(all->GetAktieGranser(0)->Isin, "123");
    EXPECT_EQ(all->GetAktieGranser(1)->Isin, "DK0010274414");
    EXPECT_EQ(all->GetAktieGranser(3)->Isin, "DK0060534915");

    all->GetAktieGranser(1)->GetGranseObj(0)->SetKurs(50);
    // The price is multiplied by the first number over the second: 50 * 100 / 200 = 25. With
    // duplicate ISINs only the first share limit changes, and an unknown ISIN changes nothing.
    person->OmregnGranseKurser("DK0010274414", 100, 200);
    EXPECT_EQ(all->GetAktieGranser(1)->GetGranseObj(0)->GraenseKurs, 25);
    EXPECT_EQ(all->GetAktieGranser(2)->GetGranseObj(0)->GraenseKurs, 10);  // only the first
    person->OmregnGranseKurser("SE0000000000", 100, 200);
    EXPECT_EQ(all->GetAktieGranser(1)->GetGranseObj(0)->GraenseKurs, 25);

    // Marks the second duplicate, so that after the deletion index 1 shows which of the two was
    // removed.
    all->GetAktieGranser(2)->AvanceIndgangsvrdiFaktisk = 1;
    person->DeleteAktieGranser("DK0010274414");
    EXPECT_EQ(all->AktieGranserCount(), 3);
    EXPECT_EQ(all->GetAktieGranser(1)->AvanceIndgangsvrdiFaktisk, 1);  // the second stays
    person->RenameIsin("123", "DK0000000001");
    EXPECT_EQ(all->GetAktieGranser(0)->Isin, "DK0000000001");
}

TEST(ShareLimits, OldDatesAndUnevenCounts) {
    auto person = New<TAktieGranserPerson>();
    // An index without an entry answers false here, whereas GetAktieGraenseAll raises for it.
    EXPECT_FALSE(person->GranseAntalUens(0));
    EXPECT_FALSE(person->GranseAntalUens(1));
    person->DeleteGamleGranseDatoer(2003);  // no entries: nothing

    person->AddAktieGraenseAll(
        Entry(*person, {D(2001, 12, 31), D(2002, 12, 31), D(2003, 12, 31)}, {"DK1", "DK2"}, 3));
    person->AddAktieGraenseAll(Entry(*person, {D(2001, 12, 31), D(2002, 12, 31), D(2003, 12, 31)},
                                     {"DK1"}, 1));  // fewer values than dates
    // Three dates and three values for both shares count as even.
    EXPECT_FALSE(person->GranseAntalUens(0));
    person->DeleteGamleGranseDatoer(2100);  // no share has a movement: nothing is old
    EXPECT_EQ(person->GetAktieGraenseAll(0)->GranseDatoerCount(), 3);

    // Removes the dates of 2001 and 2002 and, in each share limit, the values at the same indexes.
    // The third value, 10 * 3 = 30, stays with 31-12-2003.
    person->DeleteGamleGranseDatoer(2003);
    const TAktieGranserAll* first = person->GetAktieGraenseAll(0);
    ASSERT_EQ(first->GranseDatoerCount(), 1);
    EXPECT_EQ(first->GetGranseDatoer(0)->GraenseDato, D(2003, 12, 31));
    ASSERT_EQ(first->GetAktieGranser(1)->GranseObjCount(), 1);
    EXPECT_EQ(first->GetAktieGranser(1)->GetGranseObj(0)->GraenseKurs, 30);  // the last value
    // This share had one value for three dates. It belonged to 2001 and goes with it, and the
    // removal for 2002 must cope with a list that is already empty.
    EXPECT_EQ(person->GetAktieGraenseAll(1)->GetAktieGranser(0)->GranseObjCount(), 0);

    // Adds a second value where one date is left, so that the counts become 2 and 1.
    person->GetAktieGraenseAll(0)->GetAktieGranser(0)->AddGranseObj(
        person->GetAktieGraenseAll(0)->GetAktieGranser(0)->NewGranseObj());
    EXPECT_TRUE(person->GranseAntalUens(0));
    person->Clear();
    EXPECT_EQ(person->AktieGraenseAllCount(), 0);
}

TEST(ShareLimits, DeepCopiesOutliveTheirSource) {
    auto source = New<TAktieGranserPerson>();
    source->AddAktieGraenseAll(
        Entry(*source, {D(2004, 12, 31), D(2005, 12, 31)}, {"DK1", "DK2"}, 2));
    auto copy = New<TAktieGranserPerson>();
    copy->Assign(*source, true, 0, 0);
    EXPECT_TRUE(copy->SameAs(*source, true, 0, 0));
    // Changes the innermost level of the source, which a copy sharing any part of it would follow.
    source->GetAktieGraenseAll(0)->GetAktieGranser(1)->GetGranseObj(1)->SetKurs(99);
    EXPECT_FALSE(copy->SameAs(*source, true, 0, 0));
    // Frees the source before the copy is read, so the copy must own its whole tree. The owners
    // must point within the copy, and the value is still 10 * 2 = 20.
    source.reset();
    const TAktieGranserAll* all = copy->GetAktieGraenseAll(0);
    EXPECT_EQ(all->Owner(), copy.get());
    EXPECT_EQ(all->GetAktieGranser(1)->Owner(), all);
    EXPECT_EQ(all->GetAktieGranser(1)->GetGranseObj(1)->GraenseKurs, 20);
}

TEST(SaleResults, ListsCopyDeeplyAndClear) {
    auto salg = New<TNySalgPerson>();
    for (int i = 0; i < 5; ++i) {
        auto line = salg->NewAvanceObj();
        // The first line is marked as the summary line, the others have 0.
        line->Beskatning = i == 0 ? TAvanceObj::kSummaryLine : 0;
        line->Avance = -1234.5 * i;
        salg->AddAvanceObj(std::move(line));
    }
    auto copy = New<TNySalgPerson>();
    copy->Assign(*salg, true, 0, 0);
    // Deletes by pointer, and the line must not be used afterwards. The copy made before still has
    // five.
    salg->DeleteAvanceObj(salg->GetAvanceObj(4));
    EXPECT_EQ(salg->AvanceObjCount(), 4);
    salg.reset();
    ASSERT_EQ(copy->AvanceObjCount(), 5);
    // The last line has -1234.5 * 4 = -4938, readable although the source and its lines are gone.
    EXPECT_EQ(copy->GetAvanceObj(4)->Avance, -4938);
    EXPECT_EQ(copy->GetAvanceObj(0)->Owner(), copy.get());
    copy->Clear();
    EXPECT_EQ(copy->AvanceObjCount(), 0);
}

}  // namespace
}  // namespace lyro
