#include "domain/businessobj.h"

#include <gtest/gtest.h>

#include <functional>

#include "domain/appcontroller.h"
#include "domain/businessobjlist.h"
#include "domain/domainclasses.h"
#include "domain/testing/domain_stream.h"
#include "domain/testing/message_of.h"
#include "domain/tests/test_objects.h"
#include "store/objstream/strmerrors.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using testing::MessageOf;

using namespace lyro::testing;
using test_objects::Item;
using test_objects::TestStream;
using test_objects::TTestItem;

Bytes TestStreamBytes(TObjStrmBase& obj) {
    return testing::StoredBytes<TestStream>(obj);
}
std::unique_ptr<TObjStrmBase> LoadFromBytes(const Bytes& bytes) {
    return testing::LoadedFrom<TestStream>(bytes);
}

// The TBusinessObj part from the layout: id, the two mode bytes, Name as a tagged TObjString.
Bytes BusinessPart(int id, const Bytes& name, int assignMode = 0, int compareMode = 0) {
    return le16(id) + Bytes(1, static_cast<char>(assignMode)) +
           Bytes(1, static_cast<char>(compareMode)) + objString(name);
}
Bytes TestItemBytes(const Bytes& name, std::int32_t value, double kurs, int flag,
                    std::int32_t secret) {
    return BusinessPart(12650, name) + le32(value) + f64(kurs) + Bytes(1, static_cast<char>(flag)) +
           le32(secret);
}

TEST(BusinessObjStored, CustomerPartIsItsLayout) {
    auto kunde = TBusinessObj::Create<test_objects::TKunde>(nullptr);
    EXPECT_EQ(TestStreamBytes(*kunde), Bytes("\x38\x31\x00\x00\x70\x00\x06\x00\x00\x00TKunde", 16));
    EXPECT_EQ(TestStreamBytes(*kunde), BusinessPart(12600, "TKunde"));
}

TEST(BusinessObjStored, ListOfTwoItemsRoundTrips) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    auto a = Item(7, "Første");
    a->Kurs = 101.25;
    a->Flag = 1;
    a->Secret = -3;
    list->Add(std::move(a));
    list->Add(Item(-2));
    list->PrefixMessages = 0;
    list->AssignMode = 1;
    const Bytes expected = BusinessPart(9001, "TBusinessObjList", 1, 0) + le16(105) + le16(2) +
                           TestItemBytes("F\xF8rste", 7, 101.25, 1, -3) +
                           TestItemBytes("TTestItem", -2, 0, 0, 0) + Bytes(1, '\0') +
                           Bytes(1, '\0');
    ASSERT_EQ(TestStreamBytes(*list), expected);

    std::unique_ptr<TObjStrmBase> loaded = LoadFromBytes(expected);
    auto* back = dynamic_cast<TBusinessObjList*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(list.get()));
    EXPECT_EQ(back->ItemAs<TTestItem>(0)->Name, "Første");
    EXPECT_EQ(back->KeepItemOwner, 0);
    EXPECT_TRUE(back->OwnsItem(0));  // read items are owned, whatever OwnsItems says
    EXPECT_TRUE(AppController().IsLive(back->GetItem(1)));
    EXPECT_EQ(TestStreamBytes(*back), expected);

    // Items of different classes in turn each keep their class.
    list->Add(TBusinessObj::Create<TBusinessObjList>(nullptr));
    list->Add(Item(5));
    loaded = LoadFromBytes(TestStreamBytes(*list));
    back = dynamic_cast<TBusinessObjList*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(list.get()));
    EXPECT_EQ(back->ItemAs<TTestItem>(1)->Value, -2);
    EXPECT_NE(dynamic_cast<TBusinessObjList*>(back->GetItem(2)), nullptr);
    EXPECT_EQ(back->ItemAs<TTestItem>(3)->Value, 5);
}

TEST(BusinessObjStored, DamagedListsFailTheLoad) {
    // An item of another class.
    const Bytes wrongItem =
        BusinessPart(9001, "L") + le16(105) + le16(1) + objInteger(5) + Bytes(2, '\0');
    EXPECT_THROW(LoadFromBytes(wrongItem), ESDLoadError);
    // An item of another class after items of one class, and after items of two classes.
    const Bytes item = TestItemBytes("a", 1, 0, 0, 0);
    const Bytes list = BusinessPart(9001, "L");
    for (const Bytes& before : {item + item, item + list + le16(105) + le16(0) + Bytes(2, '\0')})
        EXPECT_EQ(
            MessageOf([&] {
                LoadFromBytes(list + le16(105) + le16(3) + before + objInteger(5) + Bytes(2, '\0'));
            }),
            "TBusinessObjList.Load: Item is no business object: TObjInteger");
    // Not a TObjList where the items belong.
    const Bytes noList = BusinessPart(9001, "L") + objInteger(5) + Bytes(2, '\0');
    EXPECT_THROW(LoadFromBytes(noList), ESDLoadError);
    // A count beyond the file.
    const Bytes longCount = BusinessPart(9001, "L") + le16(105) + le16(30000);
    EXPECT_THROW(LoadFromBytes(longCount), ESDLoadError);
    // Name not a TObjString.
    const Bytes badName = le16(9001) + Bytes(2, '\0') + objInteger(1);
    EXPECT_THROW(LoadFromBytes(badName), ESDLoadError);
}

TEST(BusinessObjStored, AtMost32767Items) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    auto shared = TBusinessObj::Create<TBusinessObjList>(nullptr);
    for (int i = 0; i < 32768; ++i) list->AddRef(shared.get());
    EXPECT_EQ(MessageOf([&] { TestStreamBytes(*list); }), "TObjList.Store: Too many items:32768");
    (void)list->Delete(0);
    EXPECT_NO_THROW(TestStreamBytes(*list));
}

TEST(DomainFactory, KnowsTheDomainIdsOnly) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    EXPECT_NE(dynamic_cast<TBusinessObjList*>(LoadFromBytes(TestStreamBytes(*list)).get()),
              nullptr);
    auto knows = [](int id) {
        return TBusinessBaseClasses::Knows(static_cast<std::int16_t>(id)) ||
               TCustomerClasses::Knows(static_cast<std::int16_t>(id)) ||
               TBareCustomerClasses::Knows(static_cast<std::int16_t>(id)) ||
               TObsoleteCustomerClasses::Knows(static_cast<std::int16_t>(id)) ||
               id == TSalgsRecOld::kOtherId;
    };
    // The ids of the customer block built so far; the customer block itself (12520) is the
    // bridge's, 9000 is never stored in a file, and the results (15900, 16000) are never
    // stored (the results' 15400 and 15600 name obsolete classes there).
    for (int id : {9001,  12600, 12700, 13100, 13500, 14100, 14600, 14700, 14800, 14900, 15000,
                   15200, 15300, 15400, 15500, 15600, 15800, 16100, 16200, 16300, 16400, 16600,
                   16700, 16800, 16900, 17000, 17100, 17200, 17300, 17500, 17700, 17900, 18000})
        EXPECT_TRUE(knows(id)) << id;
    for (int id : {9000, 12520, 15900, 16000, 105, 8010}) EXPECT_FALSE(knows(id)) << id;
}

// ---- Edge cases of the business-object base ----

TEST(BusinessObjEdgeCases, AssignChecksTheClassAndCopiesNothingOnFailure) {
    auto base = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    list->Name = "Min liste";
    EXPECT_EQ(MessageOf([&] { list->Assign(*base, true, 0, 0); }),
              "TBusinessObj er ikke assignment kompatibel med TBusinessObjList");
    EXPECT_EQ(list->Name, "Min liste");
    try {
        list->Assign(*base, true, 0, 0);
    } catch (const EBusinessObjError& e) {
        EXPECT_STREQ(e.ClassName(), "EBusinessObjError");
    }
    base->Assign(*list, true, 0, 0);  // a descendant is fine
    EXPECT_EQ(base->Name, "Min liste");
}

TEST(BusinessObjEdgeCases, SameAsByClassModesAndMarks) {
    auto a = Item(1, "A");
    auto b = Item(1, "B");
    auto base = TBusinessObj::Create<TBusinessObj>(nullptr);
    EXPECT_TRUE(a->SameAs(*b, true, 0, 0));  // Name is not compared
    EXPECT_TRUE(base->SameAs(*a, true, 0, 0));
    EXPECT_FALSE(a->SameAs(*base, true, 0, 0));
    b->Kurs = 0.004;  // rounds to 0,00
    b->Flag = 1;      // not compared
    EXPECT_TRUE(a->SameAs(*b, true, 0, 0));
    b->Kurs = 0.005;
    EXPECT_FALSE(a->SameAs(*b, true, 0, 0));
    EXPECT_FALSE(a->IsEqual(b.get()));  // IsEqual compares every stored field exactly

    // Compare modes over the dependants.
    auto x = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto y = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto dx = Item(1, "d");
    auto dy = Item(1, "d");
    dx->SetOwner(x.get());
    dy->SetOwner(y.get());
    x->CompareMode = 1;
    EXPECT_FALSE(x->SameAs(*y, true, 0, 0));  // other references
    x->CompareMode = 2;
    EXPECT_TRUE(x->SameAs(*y, true, 0, 0));
    dy->Value = 2;
    EXPECT_FALSE(x->SameAs(*y, true, 0, 0));
    x->CompareMode = 3;
    EXPECT_EQ(MessageOf([&] { x->SameAs(*y, true, 0, 0); }), "Der opstod en ukendt fejl");
    dy->SetOwner(nullptr);
    EXPECT_FALSE(x->SameAs(*y, true, 0, 0));  // counts differ: no pair is reached
}

TEST(BusinessObjEdgeCases, AssignCopiesByMarks) {
    auto a = Item(5, "Kilde");
    a->Kurs = 1.5;
    a->Secret = 9;
    a->AssignMode = 1;
    auto b = TBusinessObj::Create<TTestItem>(nullptr);
    b->CompareMode = 2;
    b->Assign(*a, false, 0, 0);
    EXPECT_EQ(b->Value, 5);
    EXPECT_EQ(b->Kurs, 1.5);
    EXPECT_EQ(b->Name, "Kilde");
    EXPECT_EQ(b->Secret, 0);      // not copied
    EXPECT_EQ(b->AssignMode, 0);  // modes are not copied
    EXPECT_EQ(b->CompareMode, 2);
}

TEST(BusinessObjEdgeCases, ListValidationPrefixesTheFirstFailure) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    std::string message = "gammel";
    std::int32_t field = 99;
    EXPECT_TRUE(list->Validate(nullptr, 0, true, 0, message, field));
    EXPECT_EQ(message, "");
    EXPECT_EQ(field, -1);

    list->Add(Item(1, "Aktie A"));
    list->Add(Item(-1, "Aktie B"));
    list->Add(Item(-5, "Aktie C"));
    EXPECT_FALSE(list->Validate(nullptr, 0, true, 0, message, field));
    EXPECT_EQ(message, "Aktie B: Værdien må ikke være negativ.");
    EXPECT_EQ(field, 12651);
    EXPECT_EQ(list->ItemAs<TTestItem>(0)->LastContext, list.get());
    EXPECT_EQ(list->ItemAs<TTestItem>(2)->LastContext, nullptr);  // not asked
    list->PrefixMessages = 0;
    EXPECT_FALSE(list->Validate(nullptr, 0, true, 0, message, field));
    EXPECT_EQ(message, "Værdien må ikke være negativ.");
}

TEST(BusinessObjEdgeCases, WarningsAndCalculation) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    std::vector<std::string> warnings{"Fra før"};
    EXPECT_FALSE(list->CollectWarnings(nullptr, 0, true, 0, warnings));  // an earlier text counts
    auto base = TBusinessObj::Create<TBusinessObj>(nullptr);
    EXPECT_FALSE(base->CollectWarnings(nullptr, 0, true, 0, warnings));

    list->Add(Item(0, "Nul"));
    list->Add(Item(4, "Fire"));
    list->Add(Item(0, "Nul igen"));
    EXPECT_FALSE(list->CollectWarnings(nullptr, 0, true, 0, warnings));
    // Only the texts an item added get its name, and only while it answered false; the
    // second zero answers false anyway because texts were there before it.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Fra før", "Nul: Værdien er 0.",
                                                  "Nul igen: Værdien er 0."}));
    double value = 100;
    list->Calculate(nullptr, true, 0, 0, value);
    EXPECT_EQ(value, 4);
    base->Calculate(nullptr, true, 0, 0, value);
    EXPECT_EQ(value, 4);
}

TEST(BusinessObjEdgeCases, ListsSharingItems) {
    auto a = Item(1, "a");
    auto b = Item(2, "b");
    auto shared = TBusinessObj::Create<TBusinessObjList>(nullptr);  // OwnsItems 0
    shared->AddRef(a.get());
    shared->AddRef(b.get());
    {
        auto other = TBusinessObj::Create<TBusinessObjList>(nullptr);
        other->Assign(*shared, true, 0, 0);
        EXPECT_EQ(other->GetItem(1), b.get());
        EXPECT_FALSE(other->OwnsItem(1));
        shared.reset();  // freeing either list leaves the items alive
    }
    EXPECT_EQ(a->Value + b->Value, 3);

    // A list that owned what it shares keeps owning it across an Assign from its sharer.
    auto owner = TBusinessObj::Create<TBusinessObjList>(nullptr);
    owner->Add(Item(3, "c"));
    auto sharer = TBusinessObj::Create<TBusinessObjList>(nullptr);
    sharer->Assign(*owner, true, 0, 0);
    owner->Assign(*sharer, true, 0, 0);
    EXPECT_TRUE(owner->OwnsItem(0));
    EXPECT_EQ(owner->ItemAs<TTestItem>(0)->Value, 3);
}

TEST(BusinessObjEdgeCases, DeepCopiesAndTheirOwners) {
    auto holder = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto source = TBusinessObj::Create<TBusinessObjList>(nullptr);
    source->Add(TBusinessObj::Create<TTestItem>(holder.get()));
    source->ItemAs<TTestItem>(0)->Value = 8;

    std::unique_ptr<TBusinessObj> copy = source->NewInstance(nullptr);
    auto& list = static_cast<TBusinessObjList&>(*copy);
    EXPECT_EQ(list.OwnsItems, 1);
    list.Assign(*source, true, 0, 0);
    EXPECT_EQ(list.ItemAs<TTestItem>(0)->Owner(), nullptr);
    EXPECT_NE(list.GetItem(0), source->GetItem(0));
    EXPECT_TRUE(list.SameAs(*source, true, 0, 0));
    source->KeepItemOwner = 1;
    list.Assign(*source, true, 0, 0);
    EXPECT_EQ(list.GetItem(0)->Owner(), holder.get());
    EXPECT_EQ(holder->Dependants().Count(), 2);
    source.reset();  // the copies outlive their source
    EXPECT_EQ(list.ItemAs<TTestItem>(0)->Value, 8);
    list.ItemAs<TTestItem>(0)->Value = 9;
    EXPECT_EQ(list.ItemAs<TTestItem>(0)->Value, 9);
}

TEST(BusinessObjEdgeCases, OwnersDependantsAndLiveObjects) {
    auto owner = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto other = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto item = Item(1);
    const TBusinessObj* raw = item.get();
    EXPECT_TRUE(AppController().IsLive(raw));
    item->SetOwner(owner.get());
    item->SetOwner(other.get());
    EXPECT_EQ(owner->Dependants().Count(), 0);
    EXPECT_EQ(other->Dependants().GetItem(0), raw);
    other.reset();  // the dependant forgets its owner
    EXPECT_EQ(item->Owner(), nullptr);
    item.reset();
    EXPECT_FALSE(AppController().IsLive(raw));
    EXPECT_THROW(owner->Dependants().GetItem(0), EListError);
}

// A list freeing its items takes them out of their owners' Dependants together: the owner
// keeps its other dependants in their order, an entry of an object owned elsewhere (copied by
// Assign) stays, every freed object leaves LiveObjects, and a dependant that outlives its
// owner forgets it.
TEST(BusinessObjEdgeCases, FreeingAListLeavesTheOwnersTogether) {
    auto owner = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto elsewhere = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto kept = TBusinessObj::Create<TBusinessObj>(nullptr);
    kept->SetOwner(elsewhere.get());
    // The owner's list first holds a reference to an object owned elsewhere.
    owner->AssignMode = 1;
    owner->Assign(*elsewhere, false, 0, 0);
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    auto before = Item(1);
    before->SetOwner(owner.get());
    std::vector<const TBusinessObj*> freed;
    for (int i = 0; i < 5; ++i) {
        auto item = Item(10 + i);
        item->SetOwner(i == 2 ? elsewhere.get() : owner.get());
        freed.push_back(item.get());
        list->Add(std::move(item));
    }
    auto after = Item(2);
    after->SetOwner(owner.get());
    ASSERT_EQ(owner->Dependants().Count(), 7);
    EXPECT_EQ(elsewhere->Dependants().Count(), 2);
    const std::size_t live = AppController().LiveObjectCount();

    list.reset();
    ASSERT_EQ(owner->Dependants().Count(), 3);
    EXPECT_EQ(owner->Dependants().GetItem(0), kept.get());
    EXPECT_EQ(owner->Dependants().GetItem(1), before.get());
    EXPECT_EQ(owner->Dependants().GetItem(2), after.get());
    EXPECT_EQ(kept->Owner(), elsewhere.get());
    ASSERT_EQ(elsewhere->Dependants().Count(), 1);
    EXPECT_EQ(elsewhere->Dependants().GetItem(0), kept.get());
    EXPECT_EQ(AppController().LiveObjectCount(), live - 6);  // the five items and the list
    for (const TBusinessObj* f : freed) EXPECT_FALSE(AppController().IsLive(f));

    // Clear frees the same way; what it hands back stays with its owner.
    auto second = TBusinessObj::Create<TBusinessObjList>(nullptr);
    second->Add(Item(3));
    second->GetItem(0)->SetOwner(owner.get());
    second->Add(Item(4));
    second->GetItem(1)->SetOwner(owner.get());
    ASSERT_EQ(owner->Dependants().Count(), 5);
    auto handed = second->Clear(false);
    EXPECT_EQ(owner->Dependants().Count(), 5);
    for (auto& h : handed) second->Add(std::move(h));
    (void)second->Clear(true);
    EXPECT_EQ(owner->Dependants().Count(), 3);

    owner.reset();
    EXPECT_EQ(before->Owner(), nullptr);
    EXPECT_EQ(after->Owner(), nullptr);
}

// Giving many objects one owner at once leaves every owner's Dependants as giving them one by
// one does: the objects join the end in their order, the other dependants keep theirs, a
// reference copied by Assign stays, an object met twice is in the list once, and no owner
// (nullptr) takes them out of every list.
TEST(BusinessObjEdgeCases, OwnerOfAllIsOwnerOfEachInTurn) {
    struct World {
        std::vector<std::unique_ptr<TBusinessObj>> objects;
        World() {
            for (int i = 0; i < 8; ++i) objects.push_back(Item(i));
            TBusinessObj* owner = objects[0].get();
            TBusinessObj* elsewhere = objects[1].get();
            objects[2]->SetOwner(elsewhere);
            owner->AssignMode = 1;
            owner->Assign(*elsewhere, false, 0, 0);  // a reference to 2, owned elsewhere
            objects[3]->SetOwner(owner);
            objects[4]->SetOwner(owner);
            objects[5]->SetOwner(elsewhere);
            objects[6]->SetOwner(owner);
        }
        std::vector<TBusinessObj*> Pick(const std::vector<int>& picks) {
            std::vector<TBusinessObj*> items;
            for (int i : picks) items.push_back(i < 0 ? nullptr : objects[i].get());
            return items;
        }
        int IndexOf(const TBusinessObj* o) const {
            for (std::size_t k = 0; k < objects.size(); ++k)
                if (objects[k].get() == o) return static_cast<int>(k);
            return -1;
        }
        // Each object's owner, then its Dependants, all as indexes.
        std::vector<std::vector<int>> Shape() const {
            std::vector<std::vector<int>> shape;
            for (const auto& o : objects) {
                shape.push_back({IndexOf(o->Owner())});
                for (int i = 0; i < o->Dependants().Count(); ++i)
                    shape.back().push_back(IndexOf(o->Dependants().GetItem(i)));
            }
            return shape;
        }
    };
    const std::vector<std::vector<int>> cases = {
        {4, 3, 6},        // the owner's own, out of their order
        {5, 7, -1, 3},    // one from elsewhere, one without an owner, a null entry
        {2, 4, 2, 6, 4},  // objects met twice; 2 also held by reference
        // The owner's own first, then two it holds by reference only: its list is swept
        // before their owner's, and the references stay in it.
        {3, 5, 2},
        {},
    };
    for (const int newOwner : {0, 1, -1}) {
        for (const auto& picks : cases) {
            SCOPED_TRACE(::testing::PrintToString(picks) + " to " + std::to_string(newOwner));
            World oneByOne, together;
            TBusinessObj* owner = newOwner < 0 ? nullptr : oneByOne.objects[newOwner].get();
            for (TBusinessObj* item : oneByOne.Pick(picks))
                if (item != nullptr) item->SetOwner(owner);
            TBusinessObj::SetOwnerOfAll(together.Pick(picks),
                                        newOwner < 0 ? nullptr : together.objects[newOwner].get());
            EXPECT_EQ(together.Shape(), oneByOne.Shape());
        }
    }
}

// Closing an owner of many dependants: every dependant is gone from the owner's list in one
// pass (tens of thousands of objects, which one-by-one leaving made quadratic).
TEST(BusinessObjEdgeCases, OwnerOfManyDependantsCloses) {
    auto owner = TBusinessObj::Create<TBusinessObj>(nullptr);
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    const std::size_t live = AppController().LiveObjectCount();
    for (int i = 0; i < 20000; ++i) {
        auto item = Item(i);
        item->SetOwner(owner.get());
        list->Add(std::move(item));
    }
    ASSERT_EQ(owner->Dependants().Count(), 20000);
    list.reset();
    EXPECT_EQ(owner->Dependants().Count(), 0);
    EXPECT_EQ(AppController().LiveObjectCount(), live - 1);
}

TEST(BusinessObjList, ItemAccess) {
    auto list = TBusinessObj::Create<TBusinessObjList>(nullptr);
    auto outside = Item(0, "ude");
    list->Add(Item(3, "c"));
    list->Add(Item(1, "a"));
    list->AddRef(outside.get());
    list->Sort([](const TBusinessObj& x, const TBusinessObj& y) { return x.Name.compare(y.Name); });
    EXPECT_EQ(list->GetItem(0)->Name, "a");
    EXPECT_EQ(list->GetItem(2)->Name, "ude");
    EXPECT_EQ(MessageOf([&] { list->GetItem(3); }), "List index out of bounds (3)");
    EXPECT_THROW(list->GetItem(-1), EListError);

    TBusinessObjList::TRemoved r = list->Remove(outside.get());
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Item, nullptr);  // a reference: the caller owned it all along
    EXPECT_EQ(list->Remove(outside.get()).Index, -1);
    std::unique_ptr<TBusinessObj> taken = list->Delete(0);
    EXPECT_EQ(taken->Name, "a");
    std::unique_ptr<TBusinessObj> old = list->PutItem(0, Item(7, "g"));
    EXPECT_EQ(old->Name, "c");
    EXPECT_EQ(list->Clear(false).size(), 1u);
    EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace lyro
