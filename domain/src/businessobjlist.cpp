/*
 * Keeps an ordered list of business objects in which every entry carries its own flag telling
 * whether the list frees it, and gives those entries their stored, compared, copied and dumped
 * forms. Add and PutItem make owning entries, AddRef and PutItemRef make plain references, and
 * both kinds leave through Release, which hands back only what the list owned. Owned objects that
 * are about to be freed are first taken out of their Owner's dependants in one batch. Assign lets
 * OwnsItems decide between copying the source's items and sharing them.
 */
#include "domain/businessobjlist.h"

#include <algorithm>
#include <typeinfo>

#include "store/objstream/objlist.h"
#include "store/util/exception.h"

namespace lyro {

// ---- Stored form of the items ----

void CBusinessItems::Write(TStrmDskObj& s, const Value& v) {
    // The count is an int16: a longer list cannot be stored without losing items.
    if (v.size() > static_cast<std::size_t>(TBusinessObjList::kMaxItems))
        throw Exception("TObjList.Store: Too many items:" + std::to_string(v.size()));
    // The items go out under the id of a TObjList, then the count, then each item, which is why
    // Read can fetch them back as a TObjList. The size check comes first, so a list that is too
    // long leaves nothing half written.
    s.WriteId(TObjList::kId, "");
    s.WriteInt16(static_cast<std::int16_t>(v.size()));
    for (const auto& item : v) item->Store(s);
}

void CBusinessItems::Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner) {
    std::unique_ptr<TObjList> list = s.ReadNextAs<TObjList>();
    std::vector<TObjList::Item> read = list->RemoveAll();
    v.clear();
    // With the room reserved here, the emplace_back below does not reallocate, so an object cannot
    // be lost between its release and its new entry.
    v.reserve(read.size());
    // A list holds long runs of one class (a paper's movements): the class hierarchy is walked
    // for the first item of a class, and an item of the class before it is cast statically.
    const std::type_info* lastClass = nullptr;
    for (auto& obj : read) {
        TBusinessObj* item = nullptr;
        auto* const raw = obj.get();
        if (raw != nullptr && &typeid(*raw) == lastClass) {
            item = static_cast<TBusinessObj*>(raw);
        } else {
            // A nil entry also ends up here and gives a null item, so it is reported as "nil"
            // before typeid could look at it.
            item = dynamic_cast<TBusinessObj*>(raw);
            if (item == nullptr)
                fields::RaiseNotLoaded(owner, std::string("Item is no business object: ") +
                                                  (obj ? obj->ClassName() : "nil"));
            lastClass = &typeid(*raw);
        }
        // Given up only after the cast has succeeded; until then the vector just read still owns
        // the object and frees it if an exception passes.
        obj.release();
        v.emplace_back(item, TItemDeleter{true});
    }
}

bool CBusinessItems::Equal(const Value& a, const Value& b) {
    // Order counts: the same items in another sequence are unequal. The size test also keeps the
    // loop inside b.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i]->IsEqual(b[i].get())) return false;
    return true;
}

void CBusinessItems::Copy(const Value& src, Value& dst) {
    dst.clear();
    // Each copy is owned by the destination, even where the source entry was only a reference.
    for (const auto& item : src) dst.emplace_back(CloneAs(*item).release(), TItemDeleter{true});
}

void CBusinessItems::DumpList(TDumpLines& lines, int level, const std::string& name,
                              const std::string&, const Value& v) {
    int itemLevel = level;
    if (lines.Enabled) {
        lines.AddField(level + 1, 20, std::to_string(v.size()), name);
        // With the dump enabled at level 2, the count is a field at level 3 and the items start at
        // 3 too. When disabled, the items are still visited, at the level passed in.
        itemLevel = level + 1;
    }
    for (const auto& item : v) item->DumpToList(lines, itemLevel);
}

void CBusinessItems::DumpText(std::ostream& f, int indent, const std::string& label,
                              const std::string&, const Value& v) {
    // A negative indent is taken as 0, since converted to size_t it would ask for an enormous
    // string.
    f << std::string(static_cast<std::size_t>(std::max(indent, 0)), ' ') << label << v.size()
      << '\n';
    for (const auto& item : v) item->DumpToText(f, indent + 5);
}

void CBusinessItems::DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v) {
    w.WriteInteger(name, static_cast<long long>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) v[i]->DumpTree("Item_" + std::to_string(i), w);
}

void CBusinessItems::Vary(Value& v) {
    // One more entry changes the size, which is enough for Equal to tell the value from what it
    // was.
    v.emplace_back(TBusinessObj::Create<TBusinessObjList>(nullptr).release(), TItemDeleter{true});
}

// ---- TBusinessObjList ----

std::unique_ptr<TBusinessObj> TBusinessObjList::NewInstance(TBusinessObj* owner) const {
    auto list = Create<TBusinessObjList>(owner);
    // Makes a later Assign into the new list copy the items instead of sharing them.
    list->OwnsItems = 1;
    return list;
}

void TBusinessObjList::Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                              std::int32_t reserved2) {
    TBusinessObj::Assign(source, deep, reserved1, reserved2);
    // The base class returns early on self-assignment, but only from its own part. Without this
    // test, Clear below would empty the very list being copied.
    if (&source == this) return;
    const auto& src = static_cast<const TBusinessObjList&>(source);
    KeepItemOwner = src.KeepItemOwner;
    // The items this list owned stay alive until the copy is done: Source may refer to them.
    std::vector<std::unique_ptr<TBusinessObj>> old = Clear(false);
    for (const auto& item : src.items_) {
        if (OwnsItems == 1) {
            std::unique_ptr<TBusinessObj> copy =
                item->NewInstance(KeepItemOwner == 1 ? item->Owner() : nullptr);
            copy->Assign(*item, deep, reserved1, reserved2);
            Add(std::move(copy));
            continue;
        }
        // A shared item this list owned before stays owned here rather than freed.
        auto mine = std::find_if(old.begin(), old.end(),
                                 [&](const auto& o) { return o.get() == item.get(); });
        // Moving the pointer out of old saves the object from being freed when old goes out of
        // scope. If the source holds the same item twice, the second finds nothing in old and
        // becomes a reference, so the object has one owner.
        if (mine != old.end()) {
            Add(std::move(*mine));
            old.erase(mine);
        } else {
            AddRef(item.get());
        }
    }
}

bool TBusinessObjList::SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                              std::int32_t reserved2) const {
    if (!TBusinessObj::SameAs(other, deep, reserved1, reserved2)) return false;
    const auto& o = static_cast<const TBusinessObjList&>(other);
    if (Count() != o.Count()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->SameAs(*o.items_[i], deep, reserved1, reserved2)) return false;
    return true;
}

bool TBusinessObjList::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                std::int32_t reserved, std::string& message,
                                std::int32_t& errorFieldId) {
    TBusinessObj::Validate(context, stage, deep, reserved, message, errorFieldId);
    for (auto& item : items_) {
        if (!item->Validate(this, stage, deep, reserved, message, errorFieldId)) {
            // Nested lists prefix from the inside out: a fault in item B of list A reads "A: B:
            // text". The first failing item ends the check.
            if (PrefixMessages == 1) message = item->Name + ": " + message;
            return false;
        }
    }
    return true;
}

bool TBusinessObjList::CollectWarnings(TBusinessObj*, std::uint8_t stage, bool deep,
                                       std::int32_t reserved, std::vector<std::string>& warnings) {
    for (auto& item : items_) {
        // Only the warnings this item adds get its name. With two already present, first is 2 and
        // the prefixing starts at index 2.
        const std::size_t first = warnings.size();
        if (!item->CollectWarnings(this, stage, deep, reserved, warnings) && PrefixMessages == 1)
            for (std::size_t i = first; i < warnings.size(); ++i)
                warnings[i] = item->Name + ": " + warnings[i];
    }
    // Judges the whole vector, so warnings that were there before the call also give false.
    return warnings.empty();
}

void TBusinessObjList::Calculate(TBusinessObj*, bool deep, std::int32_t suppress, std::int32_t kind,
                                 double& value) {
    double sum = 0;
    for (auto& item : items_) {
        // The caller's variable receives each item's result in turn, and the total replaces it
        // after the loop: results of 10 and 5 leave 15, and an empty list leaves 0.
        item->Calculate(this, deep, suppress, kind, value);
        sum += value;
    }
    value = sum;
}

void TBusinessObjList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) ThrowIndexError(index);
}

void TBusinessObjList::ThrowIndexError(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

std::unique_ptr<TBusinessObj> TBusinessObjList::Release(TBusinessItemPtr& entry) {
    // The flag decides who frees the object. The entry stays behind holding null, so callers must
    // overwrite or erase it at once.
    const bool owned = entry.get_deleter().Owns;
    TBusinessObj* obj = entry.release();
    return owned ? std::unique_ptr<TBusinessObj>(obj) : nullptr;
}

bool TBusinessObjList::OwnsItem(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].get_deleter().Owns;
}

int TBusinessObjList::IndexOf(const TBusinessObj* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

int TBusinessObjList::Add(std::unique_ptr<TBusinessObj> item) {
    items_.emplace_back(item.release(), TItemDeleter{true});
    return Count() - 1;
}

int TBusinessObjList::AddRef(TBusinessObj* item) {
    items_.emplace_back(item, TItemDeleter{false});
    return Count() - 1;
}

std::unique_ptr<TBusinessObj> TBusinessObjList::PutItem(int index,
                                                        std::unique_ptr<TBusinessObj> item) {
    CheckIndex(index);
    auto& entry = items_[static_cast<std::size_t>(index)];
    // Released before the entry is overwritten, because the assignment would otherwise run the
    // deleter on the old object. The caller gets it back, or null if it was only referred to.
    std::unique_ptr<TBusinessObj> old = Release(entry);
    entry = TBusinessItemPtr(item.release(), TItemDeleter{true});
    return old;
}

std::unique_ptr<TBusinessObj> TBusinessObjList::PutItemRef(int index, TBusinessObj* item) {
    CheckIndex(index);
    auto& entry = items_[static_cast<std::size_t>(index)];
    std::unique_ptr<TBusinessObj> old = Release(entry);
    entry = TBusinessItemPtr(item, TItemDeleter{false});
    return old;
}

std::unique_ptr<TBusinessObj> TBusinessObjList::Delete(int index) {
    CheckIndex(index);
    std::unique_ptr<TBusinessObj> old = Release(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return old;
}

TBusinessObjList::TRemoved TBusinessObjList::Remove(const TBusinessObj* item) {
    TRemoved r;
    r.Index = IndexOf(item);
    // Item is also null when the entry found was a mere reference, so Index is what tells whether
    // anything was removed.
    if (r.Index >= 0) r.Item = Delete(r.Index);
    return r;
}

std::vector<std::unique_ptr<TBusinessObj>> TBusinessObjList::RemoveAll() {
    std::vector<std::unique_ptr<TBusinessObj>> owned;
    for (auto& entry : items_)
        if (auto obj = Release(entry)) owned.push_back(std::move(obj));
    items_.clear();
    return owned;
}

std::vector<std::unique_ptr<TBusinessObj>> TBusinessObjList::Clear(bool freeItems) {
    // Done while the entries still say which objects are owned. The destructors then find no Owner
    // and need not each search its dependants.
    if (freeItems) LeaveOwnersOfOwned();
    std::vector<std::unique_ptr<TBusinessObj>> owned = RemoveAll();
    if (freeItems) owned.clear();
    return owned;
}

TBusinessObjList::~TBusinessObjList() {
    // The entries are still intact here; they are destroyed after this body, and the owned objects
    // with them.
    LeaveOwnersOfOwned();
}

void TBusinessObjList::LeaveOwnersOfOwned() {
    std::vector<TBusinessObj*> owned;
    owned.reserve(items_.size());
    // Referenced objects live on after the list and must keep their Owner, so they are passed
    // over.
    for (const auto& entry : items_)
        if (entry.get_deleter().Owns) owned.push_back(entry.get());
    LeaveOwners(owned);
}

void TBusinessObjList::Sort(
    const std::function<int(const TBusinessObj&, const TBusinessObj&)>& compare) {
    auto less = [&](const TBusinessItemPtr& a, const TBusinessItemPtr& b) {
        return compare(*a, *b) < 0;
    };
    // Lists are re-sorted before every write and after every load, and are nearly always in
    // order already: one pass over them is then all it costs.
    if (std::is_sorted(items_.begin(), items_.end(), less)) return;
    // Items that compare as equal keep their order. Each entry moves together with its ownership
    // flag.
    std::stable_sort(items_.begin(), items_.end(), less);
}

LYRO_FIELDED_INSTANCE(TBusinessObjList);

}  // namespace lyro
