#pragma once
// The built-in stored value classes. TObjInteger is the short example of a stored class.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"

namespace lyro {

// Stands for the absence of an object where a tagged object is expected.
class TObjNil : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TObjNil, 101)
    std::string GetValueText() const override { return ClassName(); }
};

// int32 Value.
class TObjInteger : public TFielded<TObjInteger, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjInteger, 102)
    explicit TObjInteger(std::int32_t value = 0) : Value(value) {}
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TObjInteger::Value, "Value")
              .Tree("VALUE")
              .TreeText()
              .Dump(fields::kDumpList | fields::kDumpTree));
    }
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Value;
};

// Short string (at most 255 characters). The value is kept as its Windows-1252 bytes.
class TObjShortString : public TFielded<TObjShortString, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjShortString, 107)
    template <class V>
    static void Fields(V& v) {
        v(fields::ShortBytes(&TObjShortString::bytes_, "Value").Tree("VALUE"));
    }
    std::string GetValue() const;            // UTF-8
    void SetValue(const std::string& utf8);  // cut to 255 characters
    const std::string& GetBytes() const { return bytes_; }
    void SetBytes(const std::string& bytes);  // cut to 255 bytes

    std::string GetDescription() const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::string bytes_;
};

// Long string. The value is kept as its Windows-1252 bytes, so it also carries binary data
// (TObjBuffer) unchanged.
class TObjString : public TFielded<TObjString, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjString, 112)
    TObjString() = default;
    explicit TObjString(const std::string& utf8) { SetValue(utf8); }
    template <class V>
    static void Fields(V& v) {
        v(fields::LongBytes(&TObjString::bytes_, "Value").Tree("VALUE"));
    }
    std::string GetValue() const;
    void SetValue(const std::string& utf8);
    const std::string& GetBytes() const { return bytes_; }
    void SetBytes(std::string bytes) { bytes_ = std::move(bytes); }

    std::string GetDescription() const override;
    bool ContainsText(const std::string& text, bool matchCase) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::string bytes_;
};

// uint16 Count, then Count 16-bit values.
class TObjWordList : public TFielded<TObjWordList, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjWordList, 106)
    template <class V>
    static void Fields(V& v) {
        v(fields::Field<fields::CValueList<fields::CUInt16, fields::CUInt16>>(
              &TObjWordList::values_, "Count")
              .Indent(0));
    }
    explicit TObjWordList(int count = 0);
    int Count() const { return static_cast<int>(values_.size()); }
    std::uint16_t GetArr(std::uint16_t index) const;
    void SetArr(std::uint16_t index, std::uint16_t value);
    void Insert(int index, std::uint16_t value);
    int Add(std::uint16_t value);
    void SetCount(int n);
    int IndexOf(std::uint16_t value) const;

    // Refuses more values than the count holds, then stores the fields.
    void Store(TStrmDskObj& strm) override;
    std::string GetDescription() const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::vector<std::uint16_t> values_;
};

// int32 Count, then Count int32 values.
class TObjLongList : public TFielded<TObjLongList, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjLongList, 108)
    template <class V>
    static void Fields(V& v) {
        v(fields::Field<fields::CValueList<fields::CInt32, fields::CInt32>>(&TObjLongList::values_,
                                                                            "Count")
              .Indent(0));
    }
    explicit TObjLongList(std::int32_t count = 0);
    int Count() const { return static_cast<int>(values_.size()); }
    std::int32_t GetArr(int index) const;
    void SetArr(int index, std::int32_t value);
    void SetCount(int n);
    int IndexOf(std::int32_t value) const;

    std::string GetDescription() const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::vector<std::int32_t> values_;
};

// int32 Count, then Count doubles.
class TObjDoubleList : public TFielded<TObjDoubleList, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjDoubleList, 116)
    template <class V>
    static void Fields(V& v) {
        v(fields::Field<fields::CValueList<fields::CInt32, fields::CDouble>>(
              &TObjDoubleList::values_, "Count")
              .Indent(0));
    }
    explicit TObjDoubleList(std::int32_t count = 0);
    int Count() const { return static_cast<int>(values_.size()); }
    double GetArr(int index) const;        // 0 at or beyond the count
    void SetArr(int index, double value);  // ignored at or beyond the count
    void SetCount(int n);

    std::string GetDescription() const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::vector<double> values_;
};

// A set of int32 values held in an owned TObjLongList; order does not count for equality.
class TObjLongSet : public TFielded<TObjLongSet, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjLongSet, 109)
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjLongList>(&TObjLongSet::theList_, "TheList").Indent(0));
    }
    TObjLongSet();
    ~TObjLongSet() override;
    int Count() const;
    std::int32_t GetArr(int index) const;
    bool Contains(std::int32_t value) const;
    const TObjLongList& TheList() const { return *theList_; }

    // By hand: a set compares its values in any order.
    bool IsEqual(const TObjBase* other) const override;
    std::string GetDescription() const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::unique_ptr<TObjLongList> theList_;
};

// ElementCount times ElementSize raw bytes, held in an owned TObjString.
class TObjBuffer : public TFielded<TObjBuffer, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjBuffer, 130)
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TObjBuffer::elementCount_, "ElementCount").Indent(0));
        v(fields::Int32(&TObjBuffer::elementSize_, "ElementSize").Indent(0));
        v(fields::Owned<TObjString>(&TObjBuffer::buffString_, "BuffString")
              .Dump(fields::kDumpTree));
    }
    // BuffString of elementSize * elementCount blanks; a negative size or count raises.
    explicit TObjBuffer(std::int32_t elementSize = 0, std::int32_t elementCount = 0);
    ~TObjBuffer() override;
    std::int32_t ElementCount() const { return elementCount_; }
    std::int32_t ElementSize() const { return elementSize_; }
    TObjString& BuffString() { return *buffString_; }
    const TObjString& BuffString() const { return *buffString_; }

    std::string GetDescription() const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    std::int32_t elementCount_ = 0;
    std::int32_t elementSize_ = 0;
    std::unique_ptr<TObjString> buffString_;
};

// The font a TObjFont carries (the window toolkit's font, at 96 pixels per inch: the size in
// points follows from the height in pixels and the other way round).
struct TFontData {
    enum : std::uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };
    enum : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    std::string Name = "MS Sans Serif";
    std::int32_t Height = -11;
    std::uint8_t Pitch = fpDefault;
    std::uint8_t Style = 0;
    std::int32_t Color = static_cast<std::int32_t>(0x80000008u);  // clWindowText
    std::int32_t Size() const;
    void SetSize(std::int32_t points);
    bool operator==(const TFontData&) const = default;
};

// The stored Size of a font: derived from Height on writing, setting Height on reading.
struct CFontSize {
    using Value = TFontData;
    static void Write(TStrmDskObj& s, const TFontData& f) { s.WriteInt32(f.Size()); }
    static void Read(TStrmDskObj& s, TFontData& f) { f.SetSize(s.ReadInt32()); }
    static bool Equal(const TFontData& a, const TFontData& b) { return a.Size() == b.Size(); }
    static std::string Text(const TFontData& f) { return std::to_string(f.Size()); }
    static void Vary(TFontData& f) { f.SetSize(f.Size() + 2); }
};

// Tagged TObjString Name; int32 Height; int32 Size; byte Pitch; byte Style; int32 Color.
class TObjFont : public TFielded<TObjFont, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TObjFont, 114)
    static constexpr unsigned kDumps = fields::kDumpText;
    template <class V>
    static void Fields(V& v) {
        using fields::Nested;
        v(fields::TaggedLongStr(Nested(&TObjFont::Font, &TFontData::Name), "Name"));
        v(fields::Int32(Nested(&TObjFont::Font, &TFontData::Height), "Height").Label("Height ="));
        v(fields::Field<CFontSize>(&TObjFont::Font, "Size").Label("Size   =").NoCopy().NoCompare());
        v(fields::Byte(Nested(&TObjFont::Font, &TFontData::Pitch), "Pitch")
              .Label("Pitch  =")
              .Text(&PitchText));
        v(fields::Byte(Nested(&TObjFont::Font, &TFontData::Style), "Style")
              .Label("Style  =")
              .Text(&StyleText));
        v(fields::Int32(Nested(&TObjFont::Font, &TFontData::Color), "Color").Label("Color  ="));
    }
    TFontData Font;

    std::string GetDescription() const override;
    // By hand: these four raise "not implemented yet", as the system's font object does.
    bool ContainsText(const std::string& text, bool matchCase) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToList(TDumpLines& lines, int level) const override;
    void DumpTree(const std::string& name, TDumpTreeWriter& writer) const override;
    std::string GetValueText() const override { return ClassName(); }

  private:
    static std::string PitchText(const std::uint8_t& pitch);
    static std::string StyleText(const std::uint8_t& styles);
};

LYRO_FIELDED_EXTERN(TObjInteger);
LYRO_FIELDED_EXTERN(TObjShortString);
LYRO_FIELDED_EXTERN(TObjString);
LYRO_FIELDED_EXTERN(TObjWordList);
LYRO_FIELDED_EXTERN(TObjLongList);
LYRO_FIELDED_EXTERN(TObjDoubleList);
LYRO_FIELDED_EXTERN(TObjLongSet);
LYRO_FIELDED_EXTERN(TObjBuffer);
LYRO_FIELDED_EXTERN(TObjFont);

}  // namespace lyro
