/*
 * Checks how the object lists own, order, copy and print their items. Two small helper classes
 * supply what the sorting needs: an item that compares itself by an integer, and a key reader that
 * hands the list a string for each item. Each test builds its own list, so the tests share no
 * state and can run in any order.
 */
#include "store/objstream/objlist.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lyro {
namespace {

class TKeyed : public TSortedObjBase {
  public:
    explicit TKeyed(int k = 0) : key(k) {}
    const char* ClassName() const override { return "TKeyed"; }
    bool Equals(const TSortedObjBase& o) const override {
        // The cast is unchecked, so a list under test must hold TKeyed items alone.
        return static_cast<const TKeyed&>(o).key == key;
    }
    bool Less(const TSortedObjBase& o) const override {
        return key < static_cast<const TKeyed&>(o).key;
    }
    std::unique_ptr<TSortedObjBase> MakeCopy() const override {
        return std::make_unique<TKeyed>(key);
    }
    std::string ObjToStr() const override { return std::to_string(key); }
    int key;
};

class TTextKey : public TObjListSortBase {
  public:
    std::string GetKey(const TObjBase& item) const override {
        return static_cast<const TObjString&>(item).GetValue();
    }
};

TEST(ObjList, OwnsItemsAndHandsThemBack) {
    TObjList l;
    l.Add(std::make_unique<TObjInteger>(1));
    l.Add(std::make_unique<TObjInteger>(2));
    // Kept as a raw pointer while the list still owns the item. After Delete(0) the same object
    // sits at index 0, which lets the clone check below prove that items are copied, not shared.
    TObjBase* second = l.GetItem(1);
    EXPECT_EQ(l.IndexOf(second), 1);
    auto taken = l.Delete(0);
    EXPECT_EQ(static_cast<TObjInteger&>(*taken).Value, 1);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_THROW(l.GetItem(1), EListError);
    auto clone = CloneAs(l);
    EXPECT_TRUE(l.IsEqual(clone.get()));
    EXPECT_NE(clone->GetItem(0), second);
    EXPECT_EQ(l.RemoveAll().size(), 1u);
    EXPECT_EQ(l.Count(), 0);
}

TEST(ObjList, SortByKeyIgnoresCase) {
    TObjList l;
    for (const char* k : {"b", "A", "a"}) l.Add(std::make_unique<TObjString>(k));
    // True sorts ascending, so "b" lands at index 2 after the two spellings of a; false reverses
    // that and brings it to index 0.
    l.SortByKey(TTextKey(), true);
    EXPECT_EQ(l.ItemAs<TObjString>(2)->GetValue(), "b");
    l.SortByKey(TTextKey(), false);
    EXPECT_EQ(l.ItemAs<TObjString>(0)->GetValue(), "b");
}

TEST(SortedObjList, KeepsOrderAndRefusesDuplicates) {
    TSortedObjList l;
    for (int k : {5, 1, 3}) {
        std::unique_ptr<TSortedObjBase> item = std::make_unique<TKeyed>(k);
        EXPECT_TRUE(l.AddSorted(item));
    }
    std::unique_ptr<TSortedObjBase> dup = std::make_unique<TKeyed>(3);
    EXPECT_FALSE(l.AddSorted(dup));
    // A refused item stays with the caller, so the pointer must still be set.
    EXPECT_NE(dup, nullptr);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.ItemAs<TKeyed>(0)->key, 1);
    // The order is now 1, 3, 5: key 5 is at index 2, and the absent 4 gives -1.
    EXPECT_EQ(l.Find(TKeyed(5)), 2);
    EXPECT_EQ(l.Find(TKeyed(4)), -1);
    auto copy = l.CopyList();
    EXPECT_EQ(copy->Count(), 3);
    auto clone = l.Clone();
    EXPECT_TRUE(IsObjOfClass<TObjList>(clone.get()));
    try {
        TSortedObjBase().Less(TKeyed(1));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "\"Less\" must be implemented by: TSortedObjBase");
    }
}

TEST(ObjStringList, AddGetAndMove) {
    TObjStringList l;
    l.Add("x");
    l.Add("y");
    l.Move(0, 1);
    // Index 5 is outside the two items, so this move changes nothing and the order stays y, x.
    l.Move(0, 5);
    EXPECT_EQ(l.GetString(0), "y");
    EXPECT_EQ(l.GetString(1), "x");
    EXPECT_EQ(l.GetString(2), "");
    EXPECT_TRUE(l.ContainsText("X", false));
}

TEST(Dumps, TextDumpOfAList) {
    TObjList l;
    l.Add(std::make_unique<TObjString>("abc"));
    auto w = std::make_unique<TObjWordList>();
    w->Add(7);
    l.Add(std::move(w));
    std::ostringstream out;
    // The indent of 2 applies to the list's own lines; its items start five columns further in.
    l.DumpToText(out, 2);
    EXPECT_EQ(out.str(),
              "  <TObjList:<TObjString:abc><TObjWordList:7>>\n"
              "  COUNT=2\n"
              "       <TObjString:abc>\n"
              "          Value=abc\n"
              "       <TObjWordList:7>\n"
              "       Count=1\n"
              "       0   7\n");
}

}  // namespace
}  // namespace lyro
