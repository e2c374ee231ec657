/*
 * Keeps named places in an object stream, together with the trailer and header records that
 * accompany them. The bookmark list owns its marks and finds them by index or name; deleting one
 * can also close the gap it leaves, by moving the later positions down. The trailer is a record of
 * fixed size that carries the tail position, written and read through the same record type. Header
 * texts are held as CP1252 bytes and converted at each setter and getter, so callers see UTF-8.
 */
#include "store/objstream/bookmarks.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

// TStrmBookMark

void TStrmBookMark::SetName(const std::string& name) {
    // The cut is made on CP1252, where a character is one byte, so 255 counts characters and no
    // UTF-8 sequence is split. A character that CP1252 lacks does not survive the round trip
    // unchanged.
    Name = Cp1252ToUtf8(Utf8ToCp1252(name).substr(0, 255));
}

// TStrmBookMarks

TStrmBookMarks::TStrmBookMarks() : list_(std::make_unique<TObjList>()) {}
TStrmBookMarks::~TStrmBookMarks() = default;

TStrmBookMark* TStrmBookMarks::Get(std::uint16_t index) const {
    if (index >= list_->Count()) return nullptr;
    // Only bookmarks enter the list (Add, and Load refuses anything else): no cast to check.
    return static_cast<TStrmBookMark*>(list_->GetItem(index));
}

// The reference stays good while the mark is in the list: the list holds pointers, so its growth
// does not move the mark itself.
TStrmBookMark& TStrmBookMarks::Add() {
    auto bm = std::make_unique<TStrmBookMark>();
    TStrmBookMark& ref = *bm;
    list_->Add(std::move(bm));
    return ref;
}

// The list holds bookmarks only: Add makes them and Load refuses anything else.
static TStrmBookMark& MarkAt(const TObjList& list, int i) {
    return *static_cast<TStrmBookMark*>(list.GetItem(i));
}

// Compares the exact UTF-8 text, case included, and gives the first of several marks with the same
// name.
int TStrmBookMarks::IndexOf(const std::string& name) const {
    for (int i = 0; i < list_->Count(); ++i)
        if (MarkAt(*list_, i).Name == name) return i;
    return -1;
}

// Takes the mark out of the list and reports in blockLen how many bytes lie between it and the
// next mark. The value is -1 when the index is bad, shift is false or no mark lies later, and 0
// when another mark has the same Pos. Only positions in the list change; the stream's bytes are
// not touched here.
bool TStrmBookMarks::Delete(int index, std::int64_t& blockLen, bool freeIt, bool shift,
                            std::unique_ptr<TStrmBookMark>* removed) {
    blockLen = -1;
    if (index < 0 || index >= list_->Count()) return false;
    std::unique_ptr<TObjBase> item = list_->Delete(index);
    auto* b = static_cast<TStrmBookMark*>(item.get());
    if (shift) {
        bool shared = false;
        std::int64_t next = 0;
        // The list need not be in order of Pos, so the whole of it is searched for the nearest
        // later mark. In next, 0 means that none has been found yet.
        for (int i = 0; i < list_->Count(); ++i) {
            std::int64_t p = MarkAt(*list_, i).Pos;
            if (p == b->Pos) shared = true;
            if (p > b->Pos && (next == 0 || p < next)) next = p;
        }
        if (shared) {
            // Another bookmark begins at the same place: its object must stay.
            blockLen = 0;
        } else if (next > 0) {
            // With marks at 100, 250 and 400, deleting the one at 100 gives blockLen 150, and the
            // others move to 100 and 250.
            blockLen = next - b->Pos;
            for (int i = 0; i < list_->Count(); ++i) {
                TStrmBookMark* bm = &MarkAt(*list_, i);
                if (bm->Pos > b->Pos) bm->Pos = static_cast<std::int32_t>(bm->Pos - blockLen);
            }
        }
    }
    // The mark is handed over only when freeIt is false and removed is given; otherwise it is
    // destroyed on return.
    if (!freeIt && removed != nullptr) *removed = OwnedAs<TStrmBookMark>(std::move(item));
    return true;
}

void TStrmBookMarks::Load(TStrmDskObj& strm) {
    TFielded::Load(strm);
    // The factory makes a bookmark of its id and no class derives from it: the exact class is
    // asked, which costs no cast of each of a long list's bookmarks.
    for (int i = 0; i < list_->Count(); ++i) {
        const auto& item = *list_->GetItem(i);
        if (typeid(item) != typeid(TStrmBookMark))
            throw ESDLoadError(
                std::string("TStrmBookMarks.Load: Not a bookmark:") + item.ClassName(), kId);
    }
}

// Pos and Name follow the count before the add, so marks differ: in a list of two the new one gets
// Pos 302 and the name B2.
void TStrmBookMarks::AddTestMark(std::unique_ptr<TObjList>& list) {
    auto bm = std::make_unique<TStrmBookMark>();
    bm->Pos = 300 + list->Count();
    bm->Tag = 1;
    bm->Name = "B" + std::to_string(list->Count());
    list->Add(std::move(bm));
}

// TStrmTail

TStrmTail::TStrmTail() : bookMarks_(std::make_unique<TStrmBookMarks>()) {}
TStrmTail::~TStrmTail() = default;

void CTrailer::Write(TStrmDskObj& s, const std::int32_t& tailPos) {
    const TStrmTrailerRec t = TStrmTrailerRec::Fresh(tailPos);
    s.Write(t.Bytes.data(), TStrmTrailerRec::kSize);
}

void CTrailer::Read(TStrmDskObj& s, std::int32_t& tailPos) {
    TStrmTrailerRec t;
    s.ReadExact(t.Bytes.data(), TStrmTrailerRec::kSize);
    tailPos = t.TailPos();
}

// TStrmBookMarkHeader

void TStrmBookMarkHeader::SetDescStr(const std::string& s) {
    descStr_ = Utf8ToCp1252(s);
}
void TStrmBookMarkHeader::SetVersionStr(const std::string& s) {
    versionStr_ = Utf8ToCp1252(s);
}
void TStrmBookMarkHeader::SetBookMarkStr(const std::string& s) {
    bookMarkStr_ = Utf8ToCp1252(s);
}
void TStrmBookMarkHeader::SetWrProgId(const std::string& s) {
    wrProgId_ = Utf8ToCp1252(s);
}
std::string TStrmBookMarkHeader::DescStr() const {
    return Cp1252ToUtf8(descStr_);
}
std::string TStrmBookMarkHeader::VersionStr() const {
    return Cp1252ToUtf8(versionStr_);
}
std::string TStrmBookMarkHeader::BookMarkStr() const {
    return Cp1252ToUtf8(bookMarkStr_);
}
std::string TStrmBookMarkHeader::WrProgId() const {
    return Cp1252ToUtf8(wrProgId_);
}

void TStrmBookMarkHeader::Store(TStrmDskObj& strm) {
    // The time is stamped before the fields go out, so each store replaces the WrDateTime that was
    // set or loaded earlier.
    WrDateTime = NowOleDate();
    TFielded::Store(strm);
}

void TStrmBookMarkHeader::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    const std::string when = fields::COleDate::Text(WrDateTime);
    const std::string pad = Spaces(indent + 3);
    f << pad << "Version        =" << Version << '\n'
      << pad << "VersionStr     =" << VersionStr() << '\n'
      << pad << "BookMarkStr    =" << BookMarkStr() << '\n'
      << pad << "WrProgId       =" << WrProgId() << '\n'
      << pad << "DescStr        =" << DescStr() << '\n'
      << pad << "WrProgVersion  =" << WrProgVersion << '\n'
      << pad << "WrDateTime     =" << when << '\n';
}

LYRO_FIELDED_INSTANCE(TStrmBookMark);
LYRO_FIELDED_INSTANCE(TStrmBookMarks);
LYRO_FIELDED_INSTANCE(TStrmTail);
LYRO_FIELDED_INSTANCE(TStrmBookMarkHeader);

}  // namespace lyro
