#pragma once
// TZazBasis: the base of every object of the customer file. It finds the customer above an
// object and sets the owners of the sub-objects an object owns (after loading and copying).
#include <cstdint>
#include <memory>
#include <type_traits>

#include "domain/asclass.h"
#include "domain/businessobj.h"
#include "domain/businessobjlist.h"

namespace lyro {

class TKunde;

class TZazBasis : public TBusinessObj {
  public:
    const char* ClassName() const override { return "TZazBasis"; }
    bool IsInstanceOfMyClass(const TBusinessObj& obj) const override {
        return dynamic_cast<const TZazBasis*>(&obj) != nullptr;
    }
    std::unique_ptr<TBusinessObj> NewInstance(TBusinessObj* owner) const override {
        return Create<TZazBasis>(owner);
    }
    // Part 0 clears the transient flag.
    void Init(TBusinessObj* owner, TInitParts parts) override;
    // Also copies the transient flag.
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override;
    // Sets the owners of what was read.
    void AfterLoad() override { FixOwners(); }

    // The object itself when it is a TKunde, else the first TKunde up the Owner chain;
    // nullptr when the chain ends without one.
    TKunde* GetKunde();
    // Sets the Owner of every sub-object the object owns to the object.
    virtual void FixOwners() {}

    // A transient mark: not stored, not compared, copied by Assign.
    std::uint8_t TransientFlag = 0;
    template <class V>
    static void Unlisted(V& v) {
        TBusinessObj::Unlisted(v);
        v(&TZazBasis::TransientFlag, "TransientFlag");
    }
};

// The customer above an object of the customer file: the object itself or the first TKunde
// up its Owner chain; nullptr for nullptr or when the chain ends without one.
TKunde* GetOwnerKunde(TBusinessObj* obj);

// A new list that owns and deeply copies its items and keeps their owners when it copies
// (OwnsItems 1, KeepItemOwner 1), owned by owner.
std::unique_ptr<TBusinessObjList> NewOwnedList(TBusinessObj* owner);
// The list and each of its items get owner as Owner; the list keeps its items' owners on
// copies (KeepItemOwner 1, which is not stored). Nothing for a missing list.
void FixListOwners(TBusinessObjList* list, TBusinessObj* owner);
// Item index of the list as a T; outside 0..Count-1 (or no list) raises Exception
// "<className>.<getter>: Index error: <index>", and so does an item of another class (only a
// damaged file puts one there).
template <class T>
T* ListItem(const TBusinessObjList* list, int index, const char* className, const char* getter) {
    if (list == nullptr || index < 0 || index >= list->Count())
        RaiseIndexError(className, getter, index);
    TBusinessObj* found = list->GetItem(index);
    T* item = found ? const_cast<T*>(detail::AsClass<T>(*found)) : nullptr;
    if (item == nullptr) RaiseIndexError(className, getter, index);
    return item;
}
// Removes the item from the list and frees it when the list owned it.
void DeleteListItem(TBusinessObjList* list, const TBusinessObj* item);

// An owned business object stored tagged; Assign and SameAs only with Deep.
template <class T, class A>
LYRO_FIELD_ENTRY auto OwnedBusiness(A acc, const char* name) {
    return fields::Owned<T>(acc, name).Mark(dmark::kSubObject);
}
// An owned list of business objects, the same way.
template <class A>
LYRO_FIELD_ENTRY auto OwnedListField(A acc, const char* name) {
    return OwnedBusiness<TBusinessObjList>(acc, name);
}

namespace dfields {

// Gives each sub-object of the field list (the fields marked kSubObject) obj as its owner; a
// list passes it on to its items (FixListOwners).
template <class Self>
struct FixOwnersVisitor {
    Self& obj;
    template <class F>
    void operator()(const F& f) {
        if constexpr (requires { f.Get(obj)->SetOwner(&obj); }) {
            if (!(f.Marks & dmark::kSubObject)) return;
            auto& sub = f.Get(obj);
            using T = std::remove_cvref_t<decltype(*sub)>;
            if constexpr (std::is_base_of_v<TBusinessObjList, T>)
                FixListOwners(sub.get(), &obj);
            else if (sub)
                sub->SetOwner(&obj);
        }
    }
};

}  // namespace dfields

// A customer-file class derived from its field list: the business operations of
// TBusinessFielded, FixOwners over the sub-objects of the field list (after the base class's),
// and a deep Assign ends with FixOwners. A class that owns objects it does not store sets
// their owners in its own FixOwners, after this one's.
template <class Self, class Base = TZazBasis>
class TZazFielded : public TBusinessFielded<Self, Base> {
  public:
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override {
        TBusinessFielded<Self, Base>::Assign(source, deep, reserved1, reserved2);
        this->FixOwners();
    }
    void FixOwners() override {
        Base::FixOwners();
        dfields::FixOwnersVisitor<Self> v{static_cast<Self&>(*this)};
        Self::Fields(v);
    }
};

// The field operations of a customer-file class, instantiated once in the domain library
// (fieldedclasses.cpp) instead of in every file that makes or copies an object of the class:
// LYRO_ZAZ_FIELDED_EXTERN follows the class in its header.
#define LYRO_ZAZ_FIELDED_EXTERN(Self)                              \
    extern template class TFielded<Self, Self::FieldBase>;         \
    extern template class TBusinessFielded<Self, Self::FieldBase>; \
    extern template class TZazFielded<Self, Self::FieldBase>
#define LYRO_ZAZ_FIELDED_INSTANCE(Self)                     \
    template class TFielded<Self, Self::FieldBase>;         \
    template class TBusinessFielded<Self, Self::FieldBase>; \
    template class TZazFielded<Self, Self::FieldBase>

}  // namespace lyro
