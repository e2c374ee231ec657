#include "store/prvd/kundelist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "store/objstream/bookmarks.h"
#include "store/objstream/buffdsk.h"
#include "store/objstream/strmdsk.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/danish.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

std::string Padded(long long v, int width) {
    return ZeroPad(std::to_string(v), width);
}

}  // namespace

std::string TPrvdKundeBlockObj::GetSortText(int column) const {
    switch (column) {
        case 0:
            return KundeId;
        case 1:
            return Padded(LoebeNr, 2);
        case 2:
            return Navn;
        case 3:
            return OprOpr;
        case 4:
            return Padded(OprDato, 15);
        case 5:
            return RetOpr;
        case 6:
            return Padded(RetDato, 15);
        case 7:
            return OptOpr;
        case 8: {
            const double t = std::trunc(OptDato);
            const long long v =
                std::isfinite(t) && std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;
            return Padded(v, 15);
        }
        case 9:
            return GetKey();
        case 10:
            return std::to_string(Year);
        case 11:
            return GetSortText(0) + GetSortText(1) + GetSortText(10);
        default:
            return std::string();
    }
}

std::unique_ptr<TObjBase> TPrvdKundeListObj::Clone() const {
    auto copy = std::make_unique<TPrvdKundeListObj>();
    AssignTo(*copy);
    return copy;
}

void TPrvdKundeListObj::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TPrvdKundeListObj>(dest);
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries;
    entries.reserve(entries_.size());
    for (const auto& e : entries_) entries.push_back(CloneAs(*e));
    d.entries_ = std::move(entries);
    d.StrmLoadFile = StrmLoadFile;
    d.StrmSaveFile = StrmSaveFile;
    d.DescStr = DescStr;
}

void TPrvdKundeListObj::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent + 3) << "StrmLoadFile =" << StrmLoadFile << '\n';
    f << Spaces(indent + 3) << "StrmSaveFile =" << StrmSaveFile << '\n';
    f << Spaces(indent + 3) << "COUNT=" << entries_.size() << '\n';
    for (const auto& e : entries_) e->DumpToText(f, indent + 3 + 5);
}

TPrvdKundeBlockObj* TPrvdKundeListObj::GetItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

void TPrvdKundeListObj::Add(std::unique_ptr<TPrvdKundeBlockObj> entry) {
    if (entry) entries_.push_back(std::move(entry));
}

std::unique_ptr<TPrvdKundeBlockObj> TPrvdKundeListObj::Extract(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    auto it = entries_.begin() + index;
    std::unique_ptr<TPrvdKundeBlockObj> e = std::move(*it);
    entries_.erase(it);
    return e;
}

int TPrvdKundeListObj::IndexOf(const TPrvdKundeBlockObj* entry) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[static_cast<std::size_t>(i)].get() == entry) return i;
    return -1;
}

int TPrvdKundeListObj::IndexOfKey(const std::string& key) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[static_cast<std::size_t>(i)]->GetKey() == key) return i;
    return -1;
}

std::vector<std::unique_ptr<TPrvdKundeBlockObj>> TPrvdKundeListObj::Clear(bool freeItems) {
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> out = std::move(entries_);
    entries_.clear();
    if (freeItems) out.clear();
    return out;
}

void TPrvdKundeListObj::SortBy(int column, bool descending) {
    if (column != 0) SortBy(0, true);
    std::vector<std::pair<std::string, std::unique_ptr<TPrvdKundeBlockObj>>> pairs;
    pairs.reserve(entries_.size());
    for (auto& e : entries_) {
        // Converted once, so the comparisons work on the bytes.
        std::string text = Utf8ToCp1252(e->GetSortText(column));
        pairs.emplace_back(std::move(text), std::move(e));
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return DanishCompareCp1252(a.first, b.first) < 0;
    });
    if (descending) std::reverse(pairs.begin(), pairs.end());
    entries_.clear();
    for (auto& p : pairs) entries_.push_back(std::move(p.second));
}

std::string KundeListDamagedText(const std::string& fileName) {
    return "Kundelisten " + fileName +
           " er beskadiget og kan ikke læses. Den skal genopbygges, før der kan skrives i den.";
}

std::string KundeListWriteFailureText(const std::string& fileName, const std::exception& e) {
    const auto* inUse = dynamic_cast<const ESDFileInUse*>(&e);
    if (inUse != nullptr && inUse->IOCode != kIoAccessDenied) return kKundeListInUseText;
    if (const auto* load = dynamic_cast<const ESDLoadError*>(&e);
        load != nullptr && load->Id == TStrmTail::kId)
        return KundeListDamagedText(fileName);
    // A list the system will not let its user write (read-only, no rights) is no other user's
    // doing; such a cause, and any other input-output cause, is named with the file.
    const int code = StreamIoCode(e);
    if (code == 0) return kKundeListIoErrorText;
    return std::string(kKundeListIoErrorText) + " Kundelisten " + fileName +
           " kan ikke skrives, fordi " + IoCodeText(code) + ".";
}

[[gnu::noinline]] EKundeListDamaged::EKundeListDamaged(const std::string& fileName)
    : ESDLoadError(KundeListDamagedText(fileName), TStrmTail::kId) {
    RaisedFrom(__builtin_return_address(0));
}

namespace {
// A list whose tail was lost reads as one without entries: refused instead.
void RefuseDamagedList(const TPrvdStrmObj& s, const std::string& fileName) {
    s.RaiseReadIOError();
    if (s.TailDamaged()) throw EKundeListDamaged(fileName);
}

// Runs read, which reads entries of the list open in s; whatever makes it fail but the file
// being in use or a fault of the disk is damage of the list: EKundeListDamaged.
template <class F>
void ReadListEntries(const std::string& fileName, F&& read) {
    try {
        read();
    } catch (const EKundeListDamaged&) {
        throw;
    } catch (const ESDAccessError&) {
        throw;
    } catch (const ESDIOError& e) {
        if (e.IOCode != kIoReadPastEnd) throw;
        throw EKundeListDamaged(fileName);
    } catch (const Exception&) {
        throw EKundeListDamaged(fileName);
    }
}

// The entry stored under the bookmark of index i, read whole: an object that ends where its
// region ends (the next bookmarked object or the tail) and, when it is an entry, bears the
// bookmark's name. A whole object of another class is no entry: nullptr. Anything else raises
// EKundeListDamaged: a changed class id, length or key.
std::unique_ptr<TPrvdKundeBlockObj> ReadEntry(TPrvdStrmObj& s, const std::string& fileName, int i) {
    const TBlockMap::Region& m = s.Blocks().At(i);
    // The entries follow each other in bookmark order; read on where that holds.
    std::unique_ptr<TObjStrmBase> obj =
        s.GetStrmPos() == m.From ? s.ReadNext() : s.ReadBookMark(m.Name);
    s.RaiseReadIOError();
    if (!obj || s.GetStrmPos() != s.Blocks().RegionEnd(m.From)) throw EKundeListDamaged(fileName);
    std::unique_ptr<TPrvdKundeBlockObj> e = OwnedAs<TPrvdKundeBlockObj>(std::move(obj));
    if (e && e->GetKey() != m.Name) throw EKundeListDamaged(fileName);
    return e;
}

// A key under two bookmarks: which of the two entries is the customer's cannot be told, and an
// edit would replace one and leave the other. Raises EKundeListDamaged.
void RefuseKeyTwice(TPrvdStrmObj& s, const std::string& fileName) {
    if (s.Blocks().NameTwice() != nullptr) throw EKundeListDamaged(fileName);
}

// Every entry of the list open in s, in bookmark order, those the filter accepts handed to
// take; a list damaged anywhere (a key twice too) raises EKundeListDamaged.
template <class Take>
void ReadAllEntries(TPrvdStrmObj& s, const std::string& fileName,
                    const TPrvdKundeListObj::Filter& filter, Take&& take) {
    RefuseKeyTwice(s, fileName);
    ReadListEntries(fileName, [&] {
        for (int i = 0; i < s.Blocks().Count(); ++i) {
            std::unique_ptr<TPrvdKundeBlockObj> e = ReadEntry(s, fileName, i);
            if (e && (!filter || filter(*e))) take(std::move(e));
        }
    });
}

// Whether the object under the bookmark of index i reads as ReadEntry reads it: raises as
// ReadEntry raises. An entry is read into scratch, which the check of a whole list reuses, not
// into an object made for it; anything else is read by ReadEntry itself.
void CheckEntry(TPrvdStrmObj& s, const std::string& fileName, const TBlockMap& map, int i,
                TPrvdKundeBlockObj& scratch) {
    const TBlockMap::Region& m = map.At(i);
    if (s.GetStrmPos() != m.From) s.Buffer()->Seek(m.From);
    if (!s.ReadNextInto(scratch)) {
        s.RaiseReadIOError();
        ReadEntry(s, fileName, i);  // another class, or no whole class id
        return;
    }
    if (s.GetStrmPos() != map.RegionEnd(m.From) || scratch.GetKey() != m.Name)
        throw EKundeListDamaged(fileName);
}

// Nothing goes into a list that does not read whole: EKundeListDamaged unless every entry of
// the list open in s reads as LoadFromFile reads it (ReadAllEntries).
void RefuseUnreadableList(TPrvdStrmObj& s, const std::string& fileName) {
    RefuseKeyTwice(s, fileName);
    TPrvdKundeBlockObj scratch;
    const TBlockMap& map = s.Blocks();  // the tail does not change while the entries are read
    ReadListEntries(fileName, [&] {
        for (int i = 0; i < map.Count(); ++i) CheckEntry(s, fileName, map, i, scratch);
    });
}

// Whether this program reads and writes entries of a list with the header text: the format
// version (kind 0) and the entries' version (kind 2) are its own. A list of another edition of
// the program sharing the folder is neither damaged nor this program's to change.
bool HeaderAccepted(const std::string& headerText) {
    return PrvdHeaderOk(headerText, 0) && PrvdHeaderOk(headerText, 2);
}
}  // namespace

bool TPrvdKundeListObj::LoadFromFile(const std::string& fileName, const Filter& filter) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // an in-place write of another user is waited for
    s.OpenReadStrm(fileName);
    RefuseDamagedList(s, fileName);
    if (!PrvdHeaderOk(ReadPrvdHeaderText(s), 0)) return false;
    std::vector<std::unique_ptr<TPrvdKundeBlockObj>> entries;
    ReadAllEntries(s, fileName, filter, [&entries](std::unique_ptr<TPrvdKundeBlockObj> e) {
        entries.push_back(std::move(e));
    });
    s.Close();
    entries_ = std::move(entries);
    return true;
}

bool TPrvdKundeListObj::SaveAllToFile(const std::string& fileName, bool really) {
    if (!really) throw Exception("TPrvdKundeListObj.SaveAllToFile (1)");
    const std::string header = NewPrvdHeader(DescStr);
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.OpenWriteStrm(fileName);
    s.WriteHeaderStr(header);
    for (const auto& e : entries_) {
        s.AddBookMark(0, e->GetKey());
        e->Store(s);
    }
    s.Close();
    return true;
}

bool TPrvdKundeListObj::WriteKunde(const std::string& fileName, bool newFile, bool checkHeader,
                                   TPrvdKundeBlockObj& entry) {
    if (newFile) {
        // The caller found no list. Whether there is none is decided as the file is put in
        // place: a list another user made meanwhile gets the entry in place below, so neither
        // user's entry is lost.
        try {
            const std::string header = NewPrvdHeader(DescStr);
            TPrvdStrmObj s;
            s.BufferSize = kPrvdBufferSize;
            s.CreateOnly = true;
            s.OpenWriteStrm(fileName);
            s.WriteHeaderStr(header);
            s.AddBookMark(0, entry.GetKey());
            entry.Store(s);
            s.Close();
            return true;
        } catch (const ESDFileExists&) {
        }
    }
    try {
        TPrvdStrmObj s;
        s.BufferSize = kPrvdBufferSize;
        s.LockWaitMs = kPrvdLockWaitMs;  // one budget for the reads and writes of the call
        // The entry and, when its version changes, the header text: one rewrite of the file,
        // checked under the rewrite's own lock.
        TStrmEdit edit;
        edit.Blocks.push_back({entry.GetKey(), nullptr, &entry});
        s.EditBookMarks(fileName, edit, [&](TStrmDskObj& strm, TStrmEdit& e) {
            const std::string text = strm.ReadHeaderStr();  // an invalid header raises
            // A header refused: nothing is written (the caller's read of the list said so).
            if (checkHeader ? !HeaderAccepted(text) : !PrvdHeaderOk(text, 0)) return false;
            RefuseUnreadableList(s, fileName);
            const std::string updated = UpdatePrvdHeader(text, 2);
            if (updated != text) e.UserStr = updated;
            return true;
        });
        return true;
    } catch (const std::exception& e) {
        ErrorText = KundeListWriteFailureText(fileName, e);
    }
    return false;
}

std::unique_ptr<TPrvdKundeBlockObj> TPrvdKundeListObj::ReadKunde(const std::string& fileName,
                                                                 const std::string& key) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;
    s.OpenReadStrm(fileName);
    RefuseDamagedList(s, fileName);
    if (!PrvdHeaderOk(ReadPrvdHeaderText(s), 2)) return nullptr;
    RefuseKeyTwice(s, fileName);
    const int index = s.GetBookMarks().IndexOf(key);
    if (index < 0) return nullptr;
    std::unique_ptr<TPrvdKundeBlockObj> e;
    ReadListEntries(fileName, [&] { e = ReadEntry(s, fileName, index); });
    s.Close();
    return e;
}

bool TPrvdKundeListObj::DeleteKunde(const std::string& fileName, const std::string& key) {
    ErrorText.clear();
    try {
        TPrvdStrmObj s;
        s.BufferSize = kPrvdBufferSize;
        s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for, as WriteKunde does
        TStrmEdit edit;
        edit.Blocks.push_back({key, nullptr, nullptr});
        // No such entry: nothing to write, and the answer is false. Nothing is cut out of a
        // list whose header is refused or that does not read whole.
        bool refused = false;
        const bool deleted = s.EditBookMarks(fileName, edit, [&](TStrmDskObj&, TStrmEdit&) {
            if (s.Blocks().IndexOf(key) < 0) return false;
            refused = !HeaderAccepted(ReadPrvdHeaderText(s));
            if (refused) return false;
            RefuseUnreadableList(s, fileName);
            return true;
        });
        if (refused) ErrorText = kKundeListRefusedText;
        return deleted;
    } catch (const std::exception& e) {
        ErrorText = KundeListWriteFailureText(fileName, e);
    }
    return false;
}

LYRO_FIELDED_INSTANCE(TPrvdKundeBlockObj);

}  // namespace lyro
