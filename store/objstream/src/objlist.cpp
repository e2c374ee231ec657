#include "store/objstream/objlist.h"

#include <algorithm>

#include "store/util/danish.h"
#include "store/util/strutil.h"

namespace lyro {

std::string TObjListSortBase::GetKey(const TObjBase& /*item*/) const { return ""; }

// TObjList

void TObjList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TObjBase* TObjList::GetItem(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)].get();
}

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
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, std::move(item));
}

TObjList::Item TObjList::Delete(int index) {
    CheckIndex(index, Count());
    Item item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

int TObjList::IndexOf(const TObjBase* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TObjList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    Item item = std::move(items_[static_cast<std::size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, std::move(item));
}

void TObjList::Sort(const std::function<int(const TObjBase&, const TObjBase&)>& compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Item& a, const Item& b) { return compare(*a, *b) < 0; });
}

std::vector<TObjList::Item> TObjList::DeleteAll(bool freeItems) {
    std::vector<Item> taken;
    taken.swap(items_);
    if (freeItems) taken.clear();
    return taken;
}

void TObjList::SortByKey(const TObjListSortBase& sorter, bool ascending) {
    std::vector<std::pair<std::string, Item>> keyed;
    keyed.reserve(items_.size());
    for (auto& item : items_) {
        std::string key = sorter.GetKey(*item);
        keyed.emplace_back(std::move(key), std::move(item));
    }
    items_.clear();
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return DanishCompare(a.first, b.first) < 0; });
    if (!ascending) std::reverse(keyed.begin(), keyed.end());
    for (auto& k : keyed) items_.push_back(std::move(k.second));
}

void TObjList::Store(TStrmDskObj& strm) {
    // The count is an int16: a longer list cannot be stored without losing items.
    if (Count() > 32767) throw Exception("TObjList.Store: Too many items:" + std::to_string(Count()));
    for (const auto& item : items_)
        if (dynamic_cast<TObjStrmBase*>(item.get()) == nullptr)
            throw EInvalidCast(std::string("TObjList.Store: ") + (item ? item->ClassName() : "nil"));
    TObjStrmBase::Store(strm);
    strm.WriteInt16(static_cast<std::int16_t>(Count()));
    for (auto& item : items_) static_cast<TObjStrmBase*>(item.get())->Store(strm);
}

void TObjList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::int16_t n = strm.ReadInt16();
    strm.CheckCount(n, 2);
    items_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<TObjStrmBase> obj = strm.ReadNext();
        // No object means an input-output error: the list must not come back shorter.
        if (!obj) throw ESDLoadError("TObjList.Load: Item not read:" + std::to_string(i), kId);
        items_.push_back(std::move(obj));
    }
}

void TObjList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TObjList>(dest);
    d.items_.clear();
    for (const auto& item : items_) d.items_.push_back(item->Clone());
}

bool TObjList::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    auto* o = static_cast<const TObjList*>(other);
    if (o->Count() != Count()) return NotEqual() && false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->IsEqual(o->items_[i].get())) return NotEqual() && false;
    return true;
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

void TObjList::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    int itemLevel = level;
    if (lines.Enabled) {
        lines.AddField(level + 1, 20, std::to_string(Count()), "COUNT");
        itemLevel = level + 1;
    }
    for (const auto& item : items_) item->DumpToList(lines, itemLevel);
}

void TObjList::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent) << "COUNT=" << Count() << '\n';
    for (const auto& item : items_) item->DumpToText(f, indent + 5);
}

void TObjList::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    writer.WriteInteger("Count", Count());
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (auto* s = dynamic_cast<const TObjStrmBase*>(items_[i].get()))
            s->DumpTree("Item_" + std::to_string(i), writer);
    CloseTreeElement<TObjList>(name, writer);
}

// TSortedObjBase

namespace {
[[noreturn]] void MustImplement(const char* op, const char* className) {
    throw Exception(std::string("\"") + op + "\" must be implemented by: " + className);
}
const TSortedObjBase& AsSorted(const TObjBase* item) {
    auto* s = dynamic_cast<const TSortedObjBase*>(item);
    if (s == nullptr) throw EInvalidCast(std::string("Invalid class typecast: ") + item->ClassName());
    return *s;
}
}  // namespace

bool TSortedObjBase::Equals(const TSortedObjBase&) const { MustImplement("Equals", ClassName()); }
bool TSortedObjBase::Less(const TSortedObjBase&) const { MustImplement("Less", ClassName()); }
std::unique_ptr<TSortedObjBase> TSortedObjBase::MakeCopy() const { MustImplement("MakeCopy", ClassName()); }
std::string TSortedObjBase::ObjToStr() const { MustImplement("ObjToStr", ClassName()); }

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

void TObjStringListItem::Store(TStrmDskObj& strm) {
    auto* obj = dynamic_cast<TObjStrmBase*>(theObject_.get());
    if (theObject_ && obj == nullptr)
        throw Exception(std::string("TObjStringListItem.Save:") + theObject_->ClassName());
    TObjStrmBase::Store(strm);
    theString_->Store(strm);
    if (obj != nullptr)
        obj->Store(strm);
    else
        TObjNil().Store(strm);
}

void TObjStringListItem::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    theString_ = strm.ReadNextAs<TObjString>();
    std::unique_ptr<TObjStrmBase> obj = strm.ReadNext();
    // No object (not even the TObjNil stored for none) means an input-output error.
    if (!obj) throw ESDLoadError("TObjStringListItem.Load: Object not read", kId);
    if (IsObjOfClass<TObjNil>(obj.get())) obj.reset();
    theObject_ = std::move(obj);
}

void TObjStringListItem::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TObjStringListItem>(dest);
    d.theString_->SetBytes(theString_->GetBytes());
    d.theObject_ = theObject_ ? theObject_->Clone() : nullptr;
}

bool TObjStringListItem::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    auto* o = static_cast<const TObjStringListItem*>(other);
    if (!theString_->IsEqual(o->theString_.get())) return NotEqual() && false;
    if (theObject_ && o->theObject_) return theObject_->IsEqual(o->theObject_.get());
    return !theObject_ && !o->theObject_;
}

bool TObjStringListItem::ContainsText(const std::string& text, bool matchCase) const {
    return theString_->ContainsText(text, matchCase);
}

void TObjStringListItem::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    auto* obj = dynamic_cast<const TObjStrmBase*>(theObject_.get());
    if (theObject_ && obj == nullptr)
        throw Exception(std::string("TObjStringListItem.SaveTxt: ") + theObject_->ClassName());
    TObjStrmBase::DumpTree(name, writer);
    theString_->DumpTree("TheString", writer);
    if (obj != nullptr)
        obj->DumpTree("TheObject", writer);
    else
        TObjNil().DumpTree("Nil", writer);
    CloseTreeElement<TObjStringListItem>(name, writer);
}

// TObjStringList

TObjStringList::TObjStringList() : theList_(std::make_unique<TObjList>()) {}
TObjStringList::~TObjStringList() = default;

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
    if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count()) return;
    theList_->Move(curIndex, newIndex);
}

void TObjStringList::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    theList_->Store(strm);
}

void TObjStringList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    theList_ = strm.ReadNextAs<TObjList>();
}

void TObjStringList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjStringList>(dest).theList_ = CloneAs(*theList_);
}

bool TObjStringList::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) &&
           theList_->IsEqual(static_cast<const TObjStringList*>(other)->theList_.get());
}

std::string TObjStringList::GetDescription() const { return std::string("<") + ClassName() + ">"; }

bool TObjStringList::ContainsText(const std::string& text, bool matchCase) const {
    return theList_->ContainsText(text, matchCase);
}

void TObjStringList::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    theList_->DumpToList(lines, level);
}

void TObjStringList::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    theList_->DumpToText(f, indent);
}

void TObjStringList::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    theList_->DumpTree("TheList", writer);
    CloseTreeElement<TObjStringList>(name, writer);
}

}  // namespace lyro
