/*
 * Owning lists of objects, with a sorted variant and a list of strings that may each carry an
 * object. Items are held by unique_ptr, so putting one in gives it to the list and taking one out
 * gives it back to the caller. The sorted list finds its place by binary search and depends on its
 * items staying in order. Storing checks the items first and writes afterwards, and an absent
 * object is stored as a TObjNil so that reading can tell it from a failed read.
 */
#include "store/objstream/objlist.h"

#include <algorithm>

#include "store/util/danish.h"
#include "store/util/strutil.h"

namespace lyro {

std::string TObjListSortBase::GetKey(const TObjBase& /*item*/) const {
    return "";
}

// TObjList

void TObjList::RaiseIndex(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TObjList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit) RaiseIndex(index);
}

// Returns the item that stood at index; the caller owns it, and ignoring the result destroys it.
TObjList::Item TObjList::PutItem(int index, Item item) {
    CheckIndex(index, Count());
    std::swap(items_[static_cast<std::size_t>(index)], item);
    return item;
}

int TObjList::Add(Item item) {
    items_.push_back(std::move(item));
    return Count() - 1;
}

void TObjList::Insert(int index, Item item) {
    // The limit is one higher than elsewhere because inserting at Count() appends: with three
    // items, 0 to 3 are valid.
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, std::move(item));
}

TObjList::Item TObjList::Delete(int index) {
    CheckIndex(index, Count());
    Item item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

// Looks for the very same object by address, not for an equal one.
int TObjList::IndexOf(const TObjBase* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TObjList::Move(int curIndex, int newIndex) {
    // Equal indexes return before the range check, so they never throw, even outside the list.
    if (curIndex == newIndex) return;
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    Item item = std::move(items_[static_cast<std::size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    // newIndex is the place in the finished list: moving 0 to 2 in A B C D gives B C D, then B C A
    // D.
    items_.insert(items_.begin() + newIndex, std::move(item));
}

// Items that compare as 0 keep their order. The compare gets references, so the list must hold no
// null items.
void TObjList::Sort(const std::function<int(const TObjBase&, const TObjBase&)>& compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Item& a, const Item& b) { return compare(*a, *b) < 0; });
}

std::vector<TObjList::Item> TObjList::DeleteAll(bool freeItems) {
    std::vector<Item> taken;
    // The list is already empty when the items are destroyed, so a destructor that looks at it
    // sees no half-cleared state. With freeItems the result is empty; without it the caller owns
    // the items.
    taken.swap(items_);
    if (freeItems) taken.clear();
    return taken;
}

// Each key is made once and kept beside its item, instead of being made anew at every comparison.
void TObjList::SortByKey(const TObjListSortBase& sorter, bool ascending) {
    std::vector<std::pair<std::string, Item>> keyed;
    keyed.reserve(items_.size());
    for (auto& item : items_) {
        std::string key = sorter.GetKey(*item);
        keyed.emplace_back(std::move(key), std::move(item));
    }
    items_.clear();
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return DanishCompare(a.first, b.first) < 0;
    });
    // Turning the whole result round also turns items with equal keys: b1, a, b2 sorts to a, b1,
    // b2 and, descending, to b2, b1, a.
    if (!ascending) std::reverse(keyed.begin(), keyed.end());
    for (auto& k : keyed) items_.push_back(std::move(k.second));
}

void TObjList::Store(TStrmDskObj& strm) {
    // The count is an int16: a longer list cannot be stored without losing items.
    if (Count() > 32767)
        throw Exception("TObjList.Store: Too many items:" + std::to_string(Count()));
    // All items are checked before the first byte goes out, so a refused list leaves nothing half
    // written in the stream. A null item fails the cast too and is reported as nil.
    for (const auto& item : items_)
        if (dynamic_cast<TObjStrmBase*>(item.get()) == nullptr)
            throw EInvalidCast(std::string("TObjList.Store: ") +
                               (item ? item->ClassName() : "nil"));
    TFielded::Store(strm);
}

std::string TObjList::GetDescription() const {
    std::string s = std::string("<") + ClassName() + ":";
    for (const auto& item : items_) s += item->GetDescription();
    return s + ">";
}

bool TObjList::ContainsText(const std::string& text, bool matchCase) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i->ContainsText(text, matchCase); });
}

// TSortedObjBase

namespace {
// Never returns, which is why the functions that end in it need no return value. A class that
// lacks one of these operations can still be created and fails only when the operation is used.
[[noreturn]] void MustImplement(const char* op, const char* className) {
    throw Exception(std::string("\"") + op + "\" must be implemented by: " + className);
}
const TSortedObjBase& AsSorted(const TObjBase* item) {
    auto* s = dynamic_cast<const TSortedObjBase*>(item);
    if (s == nullptr)
        throw EInvalidCast(std::string("Invalid class typecast: ") + item->ClassName());
    return *s;
}
}  // namespace

bool TSortedObjBase::Equals(const TSortedObjBase&) const {
    MustImplement("Equals", ClassName());
}
bool TSortedObjBase::Less(const TSortedObjBase&) const {
    MustImplement("Less", ClassName());
}
std::unique_ptr<TSortedObjBase> TSortedObjBase::MakeCopy() const {
    MustImplement("MakeCopy", ClassName());
}
std::string TSortedObjBase::ObjToStr() const {
    MustImplement("ObjToStr", ClassName());
}

// TSortedObjList

int TSortedObjList::Search(const TSortedObjBase& key, bool& found) const {
    int low = 0;
    int high = Count() - 1;
    found = false;
    while (!found && high >= low) {
        int mid = (low + high) / 2;
        const TSortedObjBase& item = AsSorted(GetItem(mid));
        if (key.Equals(item)) {
            found = true;
            return mid;
        }
        if (key.Less(item))
            high = mid - 1;
        else
            low = mid + 1;
    }
    return low;
}

// Takes the pointer by reference so that a duplicate stays with the caller. After true the list
// owns the item and the caller's pointer is null.
bool TSortedObjList::AddSorted(std::unique_ptr<TSortedObjBase>& item) {
    bool found;
    int at = Search(*item, found);
    if (found) return false;
    Insert(at, std::move(item));
    return true;
}

int TSortedObjList::Find(const TSortedObjBase& item) const {
    bool found;
    int at = Search(item, found);
    return found ? at : -1;
}

// Copies the items through MakeCopy, so the two lists share no objects. The result is a plain
// TSortedObjList, even when called on a derived class.
std::unique_ptr<TSortedObjList> TSortedObjList::CopyList() const {
    auto copy = std::make_unique<TSortedObjList>();
    for (int i = 0; i < Count(); ++i) {
        std::unique_ptr<TSortedObjBase> c = AsSorted(GetItem(i)).MakeCopy();
        copy->AddSorted(c);
    }
    return copy;
}

// TObjStringListItem

TObjStringListItem::TObjStringListItem() : theString_(std::make_unique<TObjString>()) {}
TObjStringListItem::~TObjStringListItem() = default;

// The object of an item must be a stored one; message texts name the operation.
static void CheckStorable(const TObjBase* obj, const char* what) {
    if (obj != nullptr && dynamic_cast<const TObjStrmBase*>(obj) == nullptr)
        throw Exception(std::string(what) + obj->ClassName());
}

void TObjStringListItem::Store(TStrmDskObj& strm) {
    CheckStorable(theObject_.get(), "TObjStringListItem.Save:");
    TFielded::Store(strm);
}

void TObjStringListItem::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    CheckStorable(theObject_.get(), "TObjStringListItem.SaveTxt: ");
    TFielded::DumpTree(name, writer);
}

// Searches the item's text only; its object is not looked into.
bool TObjStringListItem::ContainsText(const std::string& text, bool matchCase) const {
    return theString_->ContainsText(text, matchCase);
}

void COwnedOrNil::Write(TStrmDskObj& s, const Value& v) {
    if (v)
        static_cast<TObjStrmBase&>(*v).Store(s);
    else
        TObjNil().Store(s);
}

void COwnedOrNil::Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner) {
    std::unique_ptr<TObjStrmBase> obj = s.ReadNext();
    // No object (not even the TObjNil stored for none) means an input-output error.
    if (!obj) fields::RaiseNotLoaded(owner, "Object not read");
    // The TObjNil is only the stored sign for no object, so it becomes a null pointer again.
    if (IsObjOfClass<TObjNil>(obj.get())) obj.reset();
    v = std::move(obj);
}

void COwnedOrNil::DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v) {
    if (v)
        static_cast<const TObjStrmBase&>(*v).DumpTree(name, w);
    else
        TObjNil().DumpTree("Nil", w);
}

// Gives a different value at each call: none becomes the integer 1, an integer goes up by one and
// any other object becomes none.
void COwnedOrNil::Vary(Value& v) {
    if (!v)
        v = std::make_unique<TObjInteger>(1);
    else if (auto* i = dynamic_cast<TObjInteger*>(v.get()))
        ++i->Value;
    else
        v.reset();
}

// TObjStringList

TObjStringList::TObjStringList() : theList_(std::make_unique<TObjList>()) {}
TObjStringList::~TObjStringList() = default;

// An index past the end gives the same result as an item of another class, and does not throw.
std::string TObjStringList::GetString(std::uint16_t index) const {
    if (index >= Count()) return "";
    auto* item = theList_->ItemAs<TObjStringListItem>(index);
    return item != nullptr ? item->TheString().GetValue() : "";
}

TObjStringListItem& TObjStringList::Add(const std::string& text) {
    auto item = std::make_unique<TObjStringListItem>();
    item->TheString().SetValue(text);
    TObjStringListItem& ref = *item;
    theList_->Add(std::move(item));
    return ref;
}

void TObjStringList::Move(int curIndex, int newIndex) {
    // Bad indexes are ignored here, whereas the inner list would throw for them.
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count()) return;
    theList_->Move(curIndex, newIndex);
}

// Names the class only, unlike TObjList, which adds the description of each item.
std::string TObjStringList::GetDescription() const {
    return std::string("<") + ClassName() + ">";
}

bool TObjStringList::ContainsText(const std::string& text, bool matchCase) const {
    return theList_->ContainsText(text, matchCase);
}

LYRO_FIELDED_INSTANCE(TObjList);
LYRO_FIELDED_INSTANCE(TObjStringListItem);
LYRO_FIELDED_INSTANCE(TObjStringList);

}  // namespace lyro
