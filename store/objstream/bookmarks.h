#pragma once
// The bookmark and tail objects of the stream file, and the header stored in front of a
// bookmarked block.
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"

namespace lyro {

// The trailer after the tail: TailPos in the 15-byte trailer record.
struct CTrailer {
    using Value = std::int32_t;
    static void Write(TStrmDskObj& s, const std::int32_t& tailPos);
    static void Read(TStrmDskObj& s, std::int32_t& tailPos);
    static void Vary(std::int32_t& v) { ++v; }
};

// int32 Pos; int16 Tag; short string Name.
class TStrmBookMark : public TFielded<TStrmBookMark, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TStrmBookMark, 110)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TStrmBookMark::Pos, "Pos"));
        v(fields::Int16(&TStrmBookMark::Tag, "Tag"));
        v(fields::ShortStr(&TStrmBookMark::Name, "Name"));
    }
    std::string GetName() const { return Name; }
    void SetName(const std::string& name);  // cut to 255 characters

    std::int32_t Pos = 0;
    std::int16_t Tag = 0;
    std::string Name;  // UTF-8; compared exactly (case-sensitive)
};

// Tagged TObjList of TStrmBookMark; byte Reserved (0).
class TStrmBookMarks : public TFielded<TStrmBookMarks, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TStrmBookMarks, 115)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjList>(&TStrmBookMarks::list_, "List").Vary(&AddTestMark));
        v(fields::Byte(&TStrmBookMarks::Reserved, "Reserved"));
    }
    TStrmBookMarks();
    ~TStrmBookMarks() override;
    int Count() const { return list_->Count(); }
    TStrmBookMark* Get(std::uint16_t index) const;  // nullptr at or beyond the count
    TStrmBookMark& Add();
    void Reserve(int count) { list_->Reserve(count); }  // room for count bookmarks in all
    int IndexOf(const std::string& name) const;
    // Removes the bookmark at index. With shift, blockLen becomes the length of its block up
    // to the next larger position (-1 when it was the last block, 0 when another bookmark
    // shares its position, so that nothing may be cut) and the bookmarks after it move down
    // by that length. The removed bookmark is handed back unless freeIt.
    bool Delete(int index, std::int64_t& blockLen, bool freeIt, bool shift,
                std::unique_ptr<TStrmBookMark>* removed = nullptr);

    // Loads the fields, then refuses a list holding anything but bookmarks.
    void Load(TStrmDskObj& strm) override;

    std::uint8_t Reserved = 0;

  private:
    static void AddTestMark(std::unique_ptr<TObjList>& list);
    std::unique_ptr<TObjList> list_;
};

// Tagged TStrmBookMarks, then the 15-byte trailer holding TailPos.
class TStrmTail : public TFielded<TStrmTail, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TStrmTail, 120)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TStrmBookMarks>(&TStrmTail::bookMarks_, "BookMarks"));
        v(fields::Field<CTrailer>(&TStrmTail::TailPos, "TailPos"));
    }
    TStrmTail();
    ~TStrmTail() override;
    TStrmBookMarks& BookMarks() { return *bookMarks_; }
    const TStrmBookMarks& BookMarks() const { return *bookMarks_; }

    std::int32_t TailPos = 0;

  private:
    std::unique_ptr<TStrmBookMarks> bookMarks_;
};

// int32 Version; TObjString BookMarkStr, WrProgId, DescStr, VersionStr; int32 WrProgVersion;
// date-time WrDateTime (set to the current time by Store).
class TStrmBookMarkHeader : public TFielded<TStrmBookMarkHeader, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TStrmBookMarkHeader, 131)
    static constexpr unsigned kDumps = fields::kDumpNone;
    template <class V>
    static void Fields(V& v) {
        using H = TStrmBookMarkHeader;
        v(fields::Int32(&H::Version, "Version"));
        v(fields::TaggedLong(&H::bookMarkStr_, "BookMarkStr"));
        v(fields::TaggedLong(&H::wrProgId_, "WrProgId"));
        v(fields::TaggedLong(&H::descStr_, "DescStr"));
        v(fields::TaggedLong(&H::versionStr_, "VersionStr"));
        v(fields::Int32(&H::WrProgVersion, "WrProgVersion"));
        // The time of writing, set by Store: not part of what a header says.
        v(fields::OleDate(&H::WrDateTime, "WrDateTime").SetByStore().NoCompare());
    }
    static constexpr double kDate00010101 = -693593.0;  // 1 January 0001 as an OLE date
    void SetDescStr(const std::string& s);
    void SetVersionStr(const std::string& s);
    void SetBookMarkStr(const std::string& s);
    void SetWrProgId(const std::string& s);
    std::string DescStr() const;
    std::string VersionStr() const;
    std::string BookMarkStr() const;
    std::string WrProgId() const;

    // Sets WrDateTime to the current time, then stores the fields.
    void Store(TStrmDskObj& strm) override;
    // By hand: the dump shows the texts in another order than they are stored.
    void DumpToText(std::ostream& f, int indent) const override;

    std::int32_t Version = 0;
    std::int32_t WrProgVersion = 0;
    double WrDateTime = kDate00010101;

  private:
    std::string bookMarkStr_, wrProgId_, descStr_, versionStr_;  // Windows-1252
};

LYRO_FIELDED_EXTERN(TStrmBookMark);
LYRO_FIELDED_EXTERN(TStrmBookMarks);
LYRO_FIELDED_EXTERN(TStrmTail);
LYRO_FIELDED_EXTERN(TStrmBookMarkHeader);

}  // namespace lyro
