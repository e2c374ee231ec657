/*
 * Links business objects to the customer they belong to and sets up the lists they own. The link
 * is the chain of owners: GetOwnerKunde climbs it, and FixListOwners restores it for the items of
 * a list.
 */
#include "domain/zazbasis.h"

#include "domain/asclass.h"
#include "domain/kunde.h"

namespace lyro {

void TZazBasis::Init(TBusinessObj* owner, TInitParts parts) {
    TBusinessObj::Init(owner, parts);
    if (parts & kInitPart0) TransientFlag = 0;
}

void TZazBasis::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                       std::int32_t reserved2) {
    TBusinessObj::Assign(source, deep, reserved1, reserved2);
    // TransientFlag is copied here by hand; the unchecked cast requires the source to be a
    // TZazBasis.
    TransientFlag = static_cast<const TZazBasis&>(source).TransientFlag;
}

TKunde* TZazBasis::GetKunde() {
    return GetOwnerKunde(this);
}

TKunde* GetOwnerKunde(TBusinessObj* obj) {
    // The walk starts at the object itself, so a customer is its own answer, and a null object
    // gives nullptr.
    for (TBusinessObj* o = obj; o != nullptr; o = o->Owner())
        if (auto* k = detail::AsClass<TKunde, 8>(*o)) return const_cast<TKunde*>(k);
    return nullptr;
}

std::unique_ptr<TBusinessObjList> NewOwnedList(TBusinessObj* owner) {
    auto list = TBusinessObj::Create<TBusinessObjList>(owner);
    list->OwnsItems = 1;
    list->KeepItemOwner = 1;
    return list;
}

void FixListOwners(TBusinessObjList* list, TBusinessObj* owner) {
    if (list == nullptr) return;
    list->SetOwner(owner);
    list->KeepItemOwner = 1;
    // The items are gathered first and handed over in one call. They get the object, not the list,
    // as owner, so the climb to the customer goes straight from item to object.
    std::vector<TBusinessObj*> items;
    items.reserve(static_cast<std::size_t>(list->Count()));
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->GetItem(i));
    TBusinessObj::SetOwnerOfAll(items, owner);
}

void DeleteListItem(TBusinessObjList* list, const TBusinessObj* item) {
    // Remove's answer is dropped: an item that is not in the list goes unnoticed.
    if (list != nullptr) (void)list->Remove(item);
}

}  // namespace lyro
