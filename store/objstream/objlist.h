#pragma once
// Owned object lists: TObjList, the sorted list and the string list.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"
#include "store/objstream/values.h"

namespace lyro {

// Gives TObjList::SortByKey the text by which an item is ordered.
class TObjListSortBase : public TObjBase {
  public:
    const char* ClassName() const override { return "TObjListSortBase"; }
    virtual std::string GetKey(const TObjBase& item) const;
};

// int16 Count, then Count tagged objects. Owns its items; Delete, PutItem and RemoveAll hand
// them back to the caller instead of freeing them.
class TObjList : public TFielded<TObjList, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjList, 105)
    using Item = std::unique_ptr<TObjBase>;
    template <class V>
    static void Fields(V& v) {
        v(fields::OwnedList<TObjBase, fields::CInt16>(&TObjList::items_, "COUNT")
              .Tree("Count")
              .Indent(0));
    }

    int Count() const { return static_cast<int>(items_.size()); }
    TObjBase* GetItem(int index) const {
        if (index < 0 || index >= Count()) [[unlikely]]
            RaiseIndex(index);
        return items_[static_cast<std::size_t>(index)].get();
    }
    TObjBase* At(int index) const { return GetItem(index); }
    // The item at index as T (nullptr when it is of another class).
    template <class T>
    T* ItemAs(int index) const {
        return dynamic_cast<T*>(GetItem(index));
    }
    Item PutItem(int index, Item item);  // returns the old item
    int Add(Item item);
    // Room for count items in all, made at once (a reader that knows how many it will add).
    void Reserve(int count) { items_.reserve(static_cast<std::size_t>(std::max(count, 0))); }
    void Insert(int index, Item item);
    Item Delete(int index);
    int IndexOf(const TObjBase* item) const;
    void Move(int curIndex, int newIndex);
    void Sort(const std::function<int(const TObjBase&, const TObjBase&)>& compare);
    // Empties the list; the items are freed, or handed back when freeItems is false.
    std::vector<Item> DeleteAll(bool freeItems);
    std::vector<Item> RemoveAll() { return DeleteAll(false); }
    void SortByKey(const TObjListSortBase& sorter, bool ascending);

    // Refuses a list the int16 count cannot hold or an item that cannot be stored, then
    // stores the fields.
    void Store(TStrmDskObj& strm) override;
    std::string GetDescription() const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    void CheckIndex(int index, int limit) const;
    [[noreturn]] static void RaiseIndex(int index);
    std::vector<Item> items_;
};

// Element of a sorted list; descendants implement the four key operations.
class TSortedObjBase : public TObjStrmBase {
  public:
    const char* ClassName() const override { return "TSortedObjBase"; }
    virtual bool Equals(const TSortedObjBase& item) const;
    virtual bool Less(const TSortedObjBase& item) const;
    virtual std::unique_ptr<TSortedObjBase> MakeCopy() const;
    virtual std::string ObjToStr() const;
};

// A list kept in ascending order by Less, holding no two Equals items. Stored as TObjList.
class TSortedObjList : public TObjList {
  public:
    const char* ClassName() const override { return "TSortedObjList"; }
    // Inserts in order and returns true; when an equal item is present the list is unchanged,
    // false is returned and item stays with the caller.
    bool AddSorted(std::unique_ptr<TSortedObjBase>& item);
    int Find(const TSortedObjBase& item) const;
    std::unique_ptr<TSortedObjList> CopyList() const;

  private:
    int Search(const TSortedObjBase& key, bool& found) const;
};

// An owned object of any stored class that may be absent: stored tagged, TObjNil for none.
struct COwnedOrNil {
    using Value = std::unique_ptr<TObjBase>;
    static void Write(TStrmDskObj& s, const Value& v);
    static void Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner);
    static bool Equal(const Value& a, const Value& b) {
        return a && b ? a->IsEqual(b.get()) : !a && !b;
    }
    static void Copy(const Value& src, Value& dst) { dst = src ? src->Clone() : nullptr; }
    static void DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v);
    static void Vary(Value& v);
};

// Tagged TObjString TheString, then TheObject tagged (TObjNil when there is none).
class TObjStringListItem : public TFielded<TObjStringListItem, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjStringListItem, 113)
    static constexpr unsigned kDumps = fields::kDumpTree;
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjString>(&TObjStringListItem::theString_, "TheString"));
        v(fields::Field<COwnedOrNil>(&TObjStringListItem::theObject_, "TheObject"));
    }
    TObjStringListItem();
    ~TObjStringListItem() override;
    TObjString& TheString() { return *theString_; }
    const TObjString& TheString() const { return *theString_; }
    TObjBase* TheObject() const { return theObject_.get(); }
    void SetTheObject(std::unique_ptr<TObjBase> obj) { theObject_ = std::move(obj); }

    // Both refuse an object that cannot be stored, then run the fields.
    void Store(TStrmDskObj& strm) override;
    void DumpTree(const std::string& name, TDumpTreeWriter& writer) const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::unique_ptr<TObjString> theString_;
    std::unique_ptr<TObjBase> theObject_;
};

// One tagged TObjList of TObjStringListItem.
class TObjStringList : public TFielded<TObjStringList, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjStringList, 111)
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjList>(&TObjStringList::theList_, "TheList").Indent(0));
    }
    TObjStringList();
    ~TObjStringList() override;
    int Count() const { return theList_->Count(); }
    std::string GetString(std::uint16_t index) const;  // empty at or beyond the count
    TObjStringListItem& Add(const std::string& text);
    void Move(int curIndex, int newIndex);
    TObjList& TheList() { return *theList_; }
    const TObjList& TheList() const { return *theList_; }

    std::string GetDescription() const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::unique_ptr<TObjList> theList_;
};

LYRO_FIELDED_EXTERN(TObjList);
LYRO_FIELDED_EXTERN(TObjStringListItem);
LYRO_FIELDED_EXTERN(TObjStringList);

}  // namespace lyro
