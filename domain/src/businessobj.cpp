#include "domain/businessobj.h"

#include <algorithm>

#include "domain/appcontroller.h"
#include "store/util/exception.h"

namespace lyro {

void TItemDeleter::operator()(TBusinessObj* obj) const {
    if (Owns) std::default_delete<TBusinessObj>()(obj);
}

// ---- TBusinessObjBasicList ----

TBusinessObj* TBusinessObjBasicList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)].get();
}

int TBusinessObjBasicList::Add(TBusinessObj* item) {
    items_.emplace_back(item, TItemDeleter{ownsItems_});
    return Count() - 1;
}

int TBusinessObjBasicList::IndexOf(const TBusinessObj* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

int TBusinessObjBasicList::Remove(const TBusinessObj* item) {
    const int i = IndexOf(item);
    if (i >= 0) {
        (void)items_[static_cast<std::size_t>(i)].release();
        items_.erase(items_.begin() + i);
    }
    return i;
}

void TBusinessObjBasicList::Delete(int index) {
    (void)GetItem(index);
    (void)items_[static_cast<std::size_t>(index)].release();
    items_.erase(items_.begin() + index);
}

// ---- TBusinessObj ----

TBusinessObj::~TBusinessObj() {
    if (owner_ != nullptr) owner_->dependants_.Remove(this);
    ForgetDependants();
    AppController().RemoveLiveObject(this);
}

void TBusinessObj::LeaveOwners(const std::vector<TBusinessObj*>& items) {
    std::vector<TBusinessObj*> owners;
    for (TBusinessObj* item : items) {
        if (item == nullptr || item->owner_ == nullptr || item->leaving_ != 0) continue;
        item->leaving_ = 1;
        if (!item->owner_->sweeping_) {
            item->owner_->sweeping_ = true;
            owners.push_back(item->owner_);
        }
    }
    for (TBusinessObj* owner : owners) {
        // As Remove does one at a time: the first entry of each leaving dependant goes, the
        // rest keep their order. An entry of an object owned elsewhere (copied by Assign)
        // stays.
        owner->dependants_.RemoveIf([owner](TBusinessObj* d) {
            if (d->leaving_ != 1 || d->owner_ != owner) return false;
            d->leaving_ = 2;
            return true;
        });
        owner->sweeping_ = false;
    }
    for (TBusinessObj* item : items) {
        if (item == nullptr || item->leaving_ == 0) continue;
        item->leaving_ = 0;
        item->owner_ = nullptr;
    }
}

void TBusinessObj::ForgetDependants() {
    // A dependant outliving this object must not keep a reference to it.
    // (Entries copied by Assign with AssignMode set belong to another owner and stay its.)
    for (int i = 0; i < dependants_.Count(); ++i) {
        TBusinessObj* d = dependants_.GetItem(i);
        if (d->owner_ == this) d->owner_ = nullptr;
    }
    dependants_.Clear();
}

void TBusinessObj::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Init(nullptr, kInitPart0);
    fields::LoadFields(*this, strm);
}

void TBusinessObj::Init(TBusinessObj* owner, TInitParts parts) {
    fields::ResetFields(*this, parts);
    if (parts & kInitPart0) {
        Name = ClassName();
        ForgetDependants();
        SetOwner(owner);
        AppController().AddLiveObject(this);
    }
}

void TBusinessObj::SetOwner(TBusinessObj* newOwner) {
    if (owner_ != nullptr) owner_->dependants_.Remove(this);
    owner_ = newOwner;
    if (owner_ != nullptr) owner_->dependants_.Add(this);
}

void TBusinessObj::SetOwnerOfAll(const std::vector<TBusinessObj*>& items, TBusinessObj* newOwner) {
    // One by one, each object's first entry in its old owner's list goes and the object joins
    // the end of the new owner's. Taking all the first entries out at once leaves the same
    // lists, as long as each object comes once; an object met again leaves the entry it has
    // just been given, as SetOwner does.
    LeaveOwners(items);
    for (TBusinessObj* item : items) {
        if (item == nullptr) continue;
        if (item->owner_ != nullptr) {
            item->SetOwner(newOwner);
            continue;
        }
        item->owner_ = newOwner;
        if (newOwner != nullptr) newOwner->dependants_.Add(item);
    }
}

bool TBusinessObj::IsInstanceOfMyClass(const TBusinessObj&) const {
    return true;
}

void TBusinessObj::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                          std::int32_t reserved2) {
    if (!IsInstanceOfMyClass(source))
        throw EBusinessObjError(std::string(source.ClassName()) +
                                " er ikke assignment kompatibel med " + ClassName());
    if (&source == this) return;
    dfields::AssignFields(source, *this, deep, reserved1, reserved2);
    if (AssignMode != 0) {
        // The references only: the dependants keep their own Owner.
        dependants_.Clear();
        for (int i = 0; i < source.dependants_.Count(); ++i)
            dependants_.Add(source.dependants_.GetItem(i));
    }
}

bool TBusinessObj::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                          std::int32_t reserved2) const {
    if (!IsInstanceOfMyClass(other)) return false;
    if (CompareMode == 0) return true;
    if (dependants_.Count() != other.dependants_.Count()) return false;
    for (int i = 0; i < dependants_.Count(); ++i) {
        const TBusinessObj* mine = dependants_.GetItem(i);
        const TBusinessObj* theirs = other.dependants_.GetItem(i);
        switch (CompareMode) {
            case 1:
                if (mine != theirs) return false;
                break;
            case 2:
                if (!mine->SameAs(*theirs, deep, reserved1, reserved2)) return false;
                break;
            default:
                throw EBusinessObjError("Der opstod en ukendt fejl");
        }
    }
    return true;
}

std::unique_ptr<TBusinessObj> TBusinessObj::NewInstance(TBusinessObj* owner) const {
    return Create<TBusinessObj>(owner);
}

bool TBusinessObj::CollectWarnings(TBusinessObj*, std::uint8_t, bool, std::int32_t,
                                   std::vector<std::string>& warnings) {
    return warnings.empty();
}

void TBusinessObj::Calculate(TBusinessObj*, bool, std::int32_t, std::int32_t, double&) {}

LYRO_FIELDED_INSTANCE(TBusinessObj);

}  // namespace lyro
