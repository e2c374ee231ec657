#pragma once
// TBusinessObjList: an owned or shared list of business objects (class id 9001).
//
// Stored form: the TBusinessObj part, the items as a tagged TObjList (id 105, int16 count, each
// item tagged; at most 32767), then OwnsItems and PrefixMessages (one byte each).
//
// Ownership: the list owns every item it was given as a std::unique_ptr and every item it read
// or copied, whatever OwnsItems says; it only refers to items added with AddRef or shared by an
// Assign with OwnsItems 0. Taking an owned item out hands it back to the caller. A deep Assign
// clears the list and makes it anew: no pointer to an item stays valid across it, holders find
// their items again by key.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/businessobj.h"

namespace lyro {

// The stored form of the items: a tagged TObjList of business objects.
struct CBusinessItems {
    using Value = std::vector<TBusinessItemPtr>;
    static void Write(TStrmDskObj& s, const Value& v);
    // ESDLoadError when the next object is no TObjList or an item is no business object.
    static void Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner);
    static bool Equal(const Value& a, const Value& b);
    static void Copy(const Value& src, Value& dst);
    static void DumpList(TDumpLines& lines, int level, const std::string& name, const std::string&,
                         const Value& v);
    static void DumpText(std::ostream& f, int indent, const std::string& label, const std::string&,
                         const Value& v);
    static void DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v);
    static void Vary(Value& v);
};

class TBusinessObjList : public TFielded<TBusinessObjList, TBusinessObj> {
  public:
    LYRO_STORED_CLASS(TBusinessObjList, 9001)
    static constexpr int kMaxItems = 32767;
    TBusinessObjList() = default;
    // Frees the owned items, which first leave their owners together (see LeaveOwners).
    ~TBusinessObjList() override;

    template <class V>
    static void Fields(V& v) {
        constexpr unsigned kByHand = dmark::kNoAssign | dmark::kNoSame;  // see Assign, SameAs
        v(fields::Field<CBusinessItems>(&TBusinessObjList::items_, "Items").Mark(kByHand));
        v(fields::Byte(&TBusinessObjList::OwnsItems, "OwnsItems").Mark(kByHand));
        v(fields::Byte(&TBusinessObjList::PrefixMessages, "PrefixMessages").Mark(kByHand));
    }
    template <class V>
    static void Unlisted(V& v) {
        TBusinessObj::Unlisted(v);
        v(&TBusinessObjList::KeepItemOwner, "KeepItemOwner");
    }

    bool IsInstanceOfMyClass(const TBusinessObj& obj) const override {
        return dynamic_cast<const TBusinessObjList*>(&obj) != nullptr;
    }
    // A new list with that owner that owns and deeply copies its items (OwnsItems 1).
    std::unique_ptr<TBusinessObj> NewInstance(TBusinessObj* owner) const override;
    // Copies KeepItemOwner, empties the list, then takes Source's items in order: with
    // OwnsItems 1 a copy of each (NewInstance with the item's Owner when KeepItemOwner is 1,
    // else without, then Assign), with OwnsItems 0 the item itself as a reference.
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    // The counts, then item i SameAs item i.
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override;
    // Each item with the list as Context; the first failure ends it, its message prefixed
    // "%s: %s" with the item's Name when PrefixMessages is 1.
    bool Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                  std::string& message, std::int32_t& errorFieldId) override;
    // Each item with the list as Context; the texts of an item that answered false get its
    // Name in front when PrefixMessages is 1. True when Warnings is empty at the end.
    bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                         std::int32_t reserved, std::vector<std::string>& warnings) override;
    // Value := the sum of what each item leaves in Value.
    void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress, std::int32_t kind,
                   double& value) override;

    // Item access. An index outside 0..Count-1 raises EListError.
    int Count() const { return static_cast<int>(items_.size()); }
    TBusinessObj* GetItem(int index) const {
        if (index < 0 || index >= Count()) ThrowIndexError(index);
        return items_[static_cast<std::size_t>(index)].get();
    }
    template <class T>
    T* ItemAs(int index) const {
        return dynamic_cast<T*>(GetItem(index));
    }
    bool OwnsItem(int index) const;
    int IndexOf(const TBusinessObj* item) const;
    // Appends an item the list owns from now on; its index.
    int Add(std::unique_ptr<TBusinessObj> item);
    // Appends a reference to an item someone else owns; its index.
    int AddRef(TBusinessObj* item);
    // Puts item in place of entry index; the old entry's object when the list owned it.
    std::unique_ptr<TBusinessObj> PutItem(int index, std::unique_ptr<TBusinessObj> item);
    std::unique_ptr<TBusinessObj> PutItemRef(int index, TBusinessObj* item);
    // Takes entry index out; its object when the list owned it (nullptr for a reference).
    std::unique_ptr<TBusinessObj> Delete(int index);
    struct TRemoved {
        int Index = -1;
        std::unique_ptr<TBusinessObj> Item;  // when the list owned it
    };
    // Takes the first entry of the item out.
    TRemoved Remove(const TBusinessObj* item);
    // Empties the list; the owned items go to the caller.
    std::vector<std::unique_ptr<TBusinessObj>> RemoveAll();
    // Empties the list; the owned items are freed, or with FreeItems false handed back.
    std::vector<std::unique_ptr<TBusinessObj>> Clear(bool freeItems);
    // Sorts by a three-way comparison (< 0, 0, > 0); equal items keep their order.
    void Sort(const std::function<int(const TBusinessObj&, const TBusinessObj&)>& compare);

    // Not stored: 1 makes the copies of Assign keep each source item's Owner.
    std::uint8_t KeepItemOwner = 0;
    std::uint8_t OwnsItems = 0;
    std::uint8_t PrefixMessages = 1;

  private:
    void CheckIndex(int index) const;
    [[noreturn]] static void ThrowIndexError(int index);
    void LeaveOwnersOfOwned();
    static std::unique_ptr<TBusinessObj> Release(TBusinessItemPtr& entry);

    std::vector<TBusinessItemPtr> items_;
};

LYRO_FIELDED_EXTERN(TBusinessObjList);

}  // namespace lyro
