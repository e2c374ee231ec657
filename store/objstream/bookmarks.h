#pragma once
// The bookmark and tail objects of the stream file, and the header stored in front of a
// bookmarked block.
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/objbase.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"

namespace lyro {

// int32 Pos; int16 Tag; short string Name.
class TStrmBookMark : public TObjStrmBase {
public:
    LYRO_STORED_CLASS(TStrmBookMark, 110)
    std::string GetName() const { return Name; }
    void SetName(const std::string& name);  // cut to 255 characters

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;

    std::int32_t Pos = 0;
    std::int16_t Tag = 0;
    std::string Name;  // UTF-8; compared exactly (case-sensitive)
};

// Tagged TObjList of TStrmBookMark; byte Reserved (0).
class TStrmBookMarks : public TObjStrmBase {
public:
    LYRO_STORED_CLASS(TStrmBookMarks, 115)
    TStrmBookMarks();
    ~TStrmBookMarks() override;
    int Count() const { return list_->Count(); }
    TStrmBookMark* Get(std::uint16_t index) const;  // nullptr at or beyond the count
    TStrmBookMark& Add();
    int IndexOf(const std::string& name) const;
    // Removes the bookmark at index. With shift, blockLen becomes the length of its block up
    // to the next larger position (-1 when it was the last block, 0 when another bookmark
    // shares its position, so that nothing may be cut) and the bookmarks after it move down
    // by that length. The removed bookmark is handed back unless freeIt.
    bool Delete(int index, std::int64_t& blockLen, bool freeIt, bool shift,
                std::unique_ptr<TStrmBookMark>* removed = nullptr);

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;

    std::uint8_t Reserved = 0;

private:
    std::unique_ptr<TObjList> list_;
};

// Tagged TStrmBookMarks, then the 15-byte trailer holding TailPos.
class TStrmTail : public TObjStrmBase {
public:
    LYRO_STORED_CLASS(TStrmTail, 120)
    TStrmTail();
    ~TStrmTail() override;
    TStrmBookMarks& BookMarks() { return *bookMarks_; }
    const TStrmBookMarks& BookMarks() const { return *bookMarks_; }

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;

    std::int32_t TailPos = 0;

private:
    std::unique_ptr<TStrmBookMarks> bookMarks_;
};

// int32 Version; TObjString BookMarkStr, WrProgId, DescStr, VersionStr; int32 WrProgVersion;
// date-time WrDateTime (set to the current time by Store).
class TStrmBookMarkHeader : public TObjStrmBase {
public:
    LYRO_STORED_CLASS(TStrmBookMarkHeader, 131)
    static constexpr double kDate00010101 = -693593.0;  // 1 January 0001 as an OLE date
    TStrmBookMarkHeader();
    ~TStrmBookMarkHeader() override;
    void SetDescStr(const std::string& s) { descStr_->SetValue(s); }
    void SetVersionStr(const std::string& s) { versionStr_->SetValue(s); }
    void SetBookMarkStr(const std::string& s) { bookMarkStr_->SetValue(s); }
    void SetWrProgId(const std::string& s) { wrProgId_->SetValue(s); }
    std::string DescStr() const { return descStr_->GetValue(); }
    std::string VersionStr() const { return versionStr_->GetValue(); }
    std::string BookMarkStr() const { return bookMarkStr_->GetValue(); }
    std::string WrProgId() const { return wrProgId_->GetValue(); }

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    std::int32_t Version = 0;
    std::int32_t WrProgVersion = 0;
    double WrDateTime = kDate00010101;

private:
    std::unique_ptr<TObjString> bookMarkStr_, wrProgId_, descStr_, versionStr_;
};

}  // namespace lyro
