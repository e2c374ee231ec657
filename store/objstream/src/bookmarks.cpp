#include "store/objstream/bookmarks.h"

#include <cstdio>
#include <cstring>

#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

// TStrmBookMark

void TStrmBookMark::SetName(const std::string& name) {
    Name = Cp1252ToUtf8(Utf8ToCp1252(name).substr(0, 255));
}

void TStrmBookMark::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteInt32(Pos);
    strm.WriteInt16(Tag);
    strm.WriteShortStr(Name);
}

void TStrmBookMark::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Pos = strm.ReadInt32();
    Tag = strm.ReadInt16();
    Name = strm.ReadShortStr();
}

void TStrmBookMark::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TStrmBookMark>(dest);
    d.Pos = Pos;
    d.Tag = Tag;
    d.Name = Name;
}

// TStrmBookMarks

TStrmBookMarks::TStrmBookMarks() : list_(std::make_unique<TObjList>()) {}
TStrmBookMarks::~TStrmBookMarks() = default;

TStrmBookMark* TStrmBookMarks::Get(std::uint16_t index) const {
    if (index >= list_->Count()) return nullptr;
    return list_->ItemAs<TStrmBookMark>(index);
}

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

int TStrmBookMarks::IndexOf(const std::string& name) const {
    for (int i = 0; i < list_->Count(); ++i)
        if (MarkAt(*list_, i).Name == name) return i;
    return -1;
}

bool TStrmBookMarks::Delete(int index, std::int64_t& blockLen, bool freeIt, bool shift,
                            std::unique_ptr<TStrmBookMark>* removed) {
    blockLen = -1;
    if (index < 0 || index >= list_->Count()) return false;
    std::unique_ptr<TObjBase> item = list_->Delete(index);
    auto* b = static_cast<TStrmBookMark*>(item.get());
    if (shift) {
        bool shared = false;
        std::int64_t next = 0;
        for (int i = 0; i < list_->Count(); ++i) {
            std::int64_t p = MarkAt(*list_, i).Pos;
            if (p == b->Pos) shared = true;
            if (p > b->Pos && (next == 0 || p < next)) next = p;
        }
        if (shared) {
            // Another bookmark begins at the same place: its object must stay.
            blockLen = 0;
        } else if (next > 0) {
            blockLen = next - b->Pos;
            for (int i = 0; i < list_->Count(); ++i) {
                TStrmBookMark* bm = &MarkAt(*list_, i);
                if (bm->Pos > b->Pos) bm->Pos = static_cast<std::int32_t>(bm->Pos - blockLen);
            }
        }
    }
    if (!freeIt && removed != nullptr) {
        item.release();
        removed->reset(b);
    }
    return true;
}

void TStrmBookMarks::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    list_->Store(strm);
    strm.WriteByte(Reserved);
}

void TStrmBookMarks::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    list_ = strm.ReadNextAs<TObjList>();
    for (int i = 0; i < list_->Count(); ++i)
        if (list_->ItemAs<TStrmBookMark>(i) == nullptr)
            throw ESDLoadError(std::string("TStrmBookMarks.Load: Not a bookmark:") +
                                   list_->GetItem(i)->ClassName(),
                               kId);
    Reserved = strm.ReadByte();
}

void TStrmBookMarks::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TStrmBookMarks>(dest);
    d.list_ = CloneAs(*list_);
    d.Reserved = Reserved;
}

// TStrmTail

TStrmTail::TStrmTail() : bookMarks_(std::make_unique<TStrmBookMarks>()) {}
TStrmTail::~TStrmTail() = default;

void TStrmTail::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    bookMarks_->Store(strm);
    unsigned char trailer[kTrailerSize] = {9, 'D', 'S', 'T', 'R', 'M', 'T', 'A', 'I', 'L', 0};
    std::uint32_t p = static_cast<std::uint32_t>(TailPos);
    for (int i = 0; i < 4; ++i) trailer[11 + i] = static_cast<unsigned char>(p >> (8 * i));
    strm.Write(trailer, kTrailerSize);
}

void TStrmTail::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    bookMarks_ = strm.ReadNextAs<TStrmBookMarks>();
    unsigned char trailer[kTrailerSize];
    strm.ReadExact(trailer, kTrailerSize);
    std::uint32_t p = 0;
    for (int i = 0; i < 4; ++i) p |= static_cast<std::uint32_t>(trailer[11 + i]) << (8 * i);
    TailPos = static_cast<std::int32_t>(p);
}

void TStrmTail::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TStrmTail>(dest);
    d.TailPos = TailPos;
    d.bookMarks_ = CloneAs(*bookMarks_);
}

// TStrmBookMarkHeader

TStrmBookMarkHeader::TStrmBookMarkHeader()
    : bookMarkStr_(std::make_unique<TObjString>()),
      wrProgId_(std::make_unique<TObjString>()),
      descStr_(std::make_unique<TObjString>()),
      versionStr_(std::make_unique<TObjString>()) {}

TStrmBookMarkHeader::~TStrmBookMarkHeader() = default;

void TStrmBookMarkHeader::Store(TStrmDskObj& strm) {
    WrDateTime = NowOleDate();
    TObjStrmBase::Store(strm);
    strm.WriteInt32(Version);
    bookMarkStr_->Store(strm);
    wrProgId_->Store(strm);
    descStr_->Store(strm);
    versionStr_->Store(strm);
    strm.WriteInt32(WrProgVersion);
    strm.WriteDouble(WrDateTime);
}

void TStrmBookMarkHeader::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Version = strm.ReadInt32();
    bookMarkStr_ = strm.ReadNextAs<TObjString>();
    wrProgId_ = strm.ReadNextAs<TObjString>();
    descStr_ = strm.ReadNextAs<TObjString>();
    versionStr_ = strm.ReadNextAs<TObjString>();
    WrProgVersion = strm.ReadInt32();
    WrDateTime = strm.ReadDouble();
}

void TStrmBookMarkHeader::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TStrmBookMarkHeader>(dest);
    d.Version = Version;
    d.WrProgVersion = WrProgVersion;
    d.WrDateTime = WrDateTime;
    d.bookMarkStr_ = CloneAs(*bookMarkStr_);
    d.wrProgId_ = CloneAs(*wrProgId_);
    d.descStr_ = CloneAs(*descStr_);
    d.versionStr_ = CloneAs(*versionStr_);
}

void TStrmBookMarkHeader::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    int y, mo, d, h, mi, s, ms;
    DecodeOleDate(WrDateTime, y, mo, d, h, mi, s, ms);
    char when[40];
    std::snprintf(when, sizeof when, "%02d-%02d-%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
    const std::string pad = Spaces(indent + 3);
    f << pad << "Version        =" << Version << '\n'
      << pad << "VersionStr     =" << VersionStr() << '\n'
      << pad << "BookMarkStr    =" << BookMarkStr() << '\n'
      << pad << "WrProgId       =" << WrProgId() << '\n'
      << pad << "DescStr        =" << DescStr() << '\n'
      << pad << "WrProgVersion  =" << WrProgVersion << '\n'
      << pad << "WrDateTime     =" << when << '\n';
}

}  // namespace lyro
