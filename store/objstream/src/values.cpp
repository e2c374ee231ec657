#include "store/objstream/values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/util/amount.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

namespace {

bool TextContains(const std::string& value, const std::string& text, bool matchCase) {
    if (text.empty() || value.empty()) return false;
    if (matchCase) return value.find(text) != std::string::npos;
    return UpperStr(value).find(UpperStr(text)) != std::string::npos;
}

template <class V>
std::string JoinedValues(const char* className, const std::vector<V>& values) {
    if (values.empty()) return std::string("<") + className + ">";
    std::string s = std::string("<") + className + ":";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += ",";
        if constexpr (std::is_floating_point_v<V>)
            s += FormatAmount(0, 4, false, values[i]);
        else
            s += std::to_string(values[i]);
    }
    return s + ">";
}

template <class V>
std::string ValueText(V v) {
    if constexpr (std::is_floating_point_v<V>)
        return FormatAmount(0, 4, false, v);
    else
        return std::to_string(v);
}

template <class V>
void DumpValuesText(std::ostream& f, int indent, const std::vector<V>& values) {
    f << Spaces(indent) << "Count=" << values.size() << '\n';
    for (std::size_t i = 0; i < values.size(); ++i)
        f << Spaces(indent) << OverlayStr(std::to_string(i), ValueText(values[i]), 5) << '\n';
}

template <class V>
void DumpValuesList(TDumpLines& lines, int level, const std::vector<V>& values) {
    lines.AddField(level + 1, 20, std::to_string(values.size()), "Count");
    for (std::size_t i = 0; i < values.size(); ++i)
        lines.AddLine(level + 1, OverlayStr(std::to_string(i), ValueText(values[i]), 5));
}

template <class V>
void DumpValuesTree(TDumpTreeWriter& writer, const std::vector<V>& values) {
    writer.WriteInteger("Count", static_cast<long long>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if constexpr (std::is_floating_point_v<V>)
            writer.WriteFloat("Item_" + std::to_string(i), "", values[i]);
        else
            writer.WriteInteger("Item_" + std::to_string(i), values[i]);
    }
}

template <class V>
int IndexOfValue(const std::vector<V>& values, V value) {
    auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

[[noreturn]] void NotImplemented() { throw Exception("not implemented yet"); }

}  // namespace

// TObjInteger

void TObjInteger::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    lines.AddField(level + 1, 20, std::to_string(Value), "Value");
}

void TObjInteger::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    writer.WriteString("VALUE", std::to_string(Value));
    CloseTreeElement<TObjInteger>(name, writer);
}

// TObjShortString

std::string TObjShortString::GetValue() const { return Cp1252ToUtf8(bytes_); }

void TObjShortString::SetValue(const std::string& utf8) { SetBytes(Utf8ToCp1252(utf8)); }

void TObjShortString::SetBytes(const std::string& bytes) { bytes_ = bytes.substr(0, 255); }

void TObjShortString::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteShortBytes(bytes_);
}

void TObjShortString::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    bytes_ = strm.ReadShortBytes();
}

void TObjShortString::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjShortString>(dest).bytes_ = bytes_;
}

bool TObjShortString::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) && static_cast<const TObjShortString*>(other)->bytes_ == bytes_;
}

std::string TObjShortString::GetDescription() const {
    return std::string("<") + ClassName() + ":" + GetValue() + ">";
}

bool TObjShortString::ContainsText(const std::string& text, bool matchCase) const {
    return TextContains(GetValue(), text, matchCase);
}

void TObjShortString::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    lines.AddField(level + 1, 20, GetValue(), "Value");
}

void TObjShortString::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent + 3) << "Value=" << GetValue() << '\n';
}

void TObjShortString::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    writer.WriteString("VALUE", GetValue());
    CloseTreeElement<TObjShortString>(name, writer);
}

// TObjString

std::string TObjString::GetValue() const { return Cp1252ToUtf8(bytes_); }

void TObjString::SetValue(const std::string& utf8) { bytes_ = Utf8ToCp1252(utf8); }

void TObjString::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteLongBytes(bytes_);
}

void TObjString::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    bytes_ = strm.ReadLongBytes();
}

void TObjString::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjString>(dest).bytes_ = bytes_;
}

bool TObjString::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) && static_cast<const TObjString*>(other)->bytes_ == bytes_;
}

std::string TObjString::GetDescription() const {
    return std::string("<") + ClassName() + ":" + GetValue() + ">";
}

bool TObjString::ContainsText(const std::string& text, bool matchCase) const {
    return TextContains(GetValue(), text, matchCase);
}

void TObjString::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    lines.AddField(level + 1, 20, GetValue(), "Value");
}

void TObjString::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent + 3) << "Value=" << GetValue() << '\n';
}

void TObjString::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    writer.WriteString("VALUE", GetValue());
    CloseTreeElement<TObjString>(name, writer);
}

// TObjWordList

TObjWordList::TObjWordList(int count) : values_(static_cast<std::size_t>(std::max(count, 0)), 0) {}

std::uint16_t TObjWordList::GetArr(std::uint16_t index) const {
    if (index >= values_.size()) throw Exception("TObjWordList.GetArr.Wrong index:" + std::to_string(index));
    return values_[index];
}

void TObjWordList::SetArr(std::uint16_t index, std::uint16_t value) {
    if (index >= values_.size()) throw Exception("TObjWordList.SetArr.Wrong index:" + std::to_string(index));
    values_[index] = value;
}

void TObjWordList::Insert(int index, std::uint16_t value) {
    index = std::clamp(index, 0, Count());
    values_.insert(values_.begin() + index, value);
}

int TObjWordList::Add(std::uint16_t value) {
    Insert(Count(), value);
    return Count() - 1;
}

void TObjWordList::SetCount(int n) { values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0); }

int TObjWordList::IndexOf(std::uint16_t value) const { return IndexOfValue(values_, value); }

void TObjWordList::Store(TStrmDskObj& strm) {
    if (values_.size() > 65535)
        throw Exception("TObjWordList.Store: Too many values:" + std::to_string(values_.size()));
    TObjStrmBase::Store(strm);
    strm.WriteUInt16(static_cast<std::uint16_t>(values_.size()));
    for (std::uint16_t v : values_) strm.WriteUInt16(v);
}

void TObjWordList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::uint16_t n = strm.ReadUInt16();
    strm.CheckCount(n, 2);
    values_.resize(n);
    for (auto& v : values_) v = strm.ReadUInt16();
}

void TObjWordList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjWordList>(dest).values_ = values_;
}

bool TObjWordList::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) && static_cast<const TObjWordList*>(other)->values_ == values_;
}

std::string TObjWordList::GetDescription() const { return JoinedValues(ClassName(), values_); }

void TObjWordList::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    DumpValuesList(lines, level, values_);
}

void TObjWordList::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    DumpValuesText(f, indent, values_);
}

void TObjWordList::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    DumpValuesTree(writer, values_);
    CloseTreeElement<TObjWordList>(name, writer);
}

// TObjLongList

TObjLongList::TObjLongList(std::int32_t count) : values_(static_cast<std::size_t>(std::max(count, 0)), 0) {}

std::int32_t TObjLongList::GetArr(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("TObjLongList.GetArr:Index out of range: " + std::to_string(index));
    return values_[static_cast<std::size_t>(index)];
}

void TObjLongList::SetArr(int index, std::int32_t value) {
    if (index < 0 || index >= Count())
        throw Exception("TObjLongList.SetArr:Index out of range: " + std::to_string(index));
    values_[static_cast<std::size_t>(index)] = value;
}

void TObjLongList::SetCount(int n) { values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0); }

int TObjLongList::IndexOf(std::int32_t value) const { return IndexOfValue(values_, value); }

void TObjLongList::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteInt32(Count());
    for (std::int32_t v : values_) strm.WriteInt32(v);
}

void TObjLongList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::int32_t n = strm.ReadInt32();
    strm.CheckCount(n, 4);
    values_.resize(static_cast<std::size_t>(n));
    for (auto& v : values_) v = strm.ReadInt32();
}

void TObjLongList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjLongList>(dest).values_ = values_;
}

bool TObjLongList::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) && static_cast<const TObjLongList*>(other)->values_ == values_;
}

std::string TObjLongList::GetDescription() const { return JoinedValues(ClassName(), values_); }

void TObjLongList::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    DumpValuesList(lines, level, values_);
}

void TObjLongList::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    DumpValuesText(f, indent, values_);
}

void TObjLongList::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    DumpValuesTree(writer, values_);
    CloseTreeElement<TObjLongList>(name, writer);
}

// TObjDoubleList

TObjDoubleList::TObjDoubleList(std::int32_t count) : values_(static_cast<std::size_t>(std::max(count, 0)), 0.0) {}

double TObjDoubleList::GetArr(int index) const {
    if (index < 0 || index >= Count()) return 0;
    return values_[static_cast<std::size_t>(index)];
}

void TObjDoubleList::SetArr(int index, double value) {
    if (index < 0 || index >= Count()) return;
    values_[static_cast<std::size_t>(index)] = value;
}

void TObjDoubleList::SetCount(int n) { values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0); }

void TObjDoubleList::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteInt32(Count());
    for (double v : values_) strm.WriteDouble(v);
}

void TObjDoubleList::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::int32_t n = strm.ReadInt32();
    strm.CheckCount(n, 8);
    values_.resize(static_cast<std::size_t>(n));
    for (auto& v : values_) v = strm.ReadDouble();
}

void TObjDoubleList::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjDoubleList>(dest).values_ = values_;
}

bool TObjDoubleList::IsEqual(const TObjBase* other) const {
    return TObjStrmBase::IsEqual(other) && static_cast<const TObjDoubleList*>(other)->values_ == values_;
}

std::string TObjDoubleList::GetDescription() const { return JoinedValues(ClassName(), values_); }

void TObjDoubleList::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    DumpValuesList(lines, level, values_);
}

void TObjDoubleList::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    DumpValuesText(f, indent, values_);
}

void TObjDoubleList::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    DumpValuesTree(writer, values_);
    CloseTreeElement<TObjDoubleList>(name, writer);
}

// TObjLongSet

TObjLongSet::TObjLongSet() : theList_(std::make_unique<TObjLongList>()) {}
TObjLongSet::~TObjLongSet() = default;

int TObjLongSet::Count() const { return theList_->Count(); }

std::int32_t TObjLongSet::GetArr(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("TObjLongSet.GetArr: Index out of range:" + std::to_string(index));
    return theList_->GetArr(index);
}

bool TObjLongSet::Contains(std::int32_t value) const { return theList_->IndexOf(value) >= 0; }

void TObjLongSet::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    theList_->Store(strm);
}

void TObjLongSet::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    theList_ = strm.ReadNextAs<TObjLongList>();
}

void TObjLongSet::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjLongSet>(dest).theList_ = CloneAs(*theList_);
}

bool TObjLongSet::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    auto* o = static_cast<const TObjLongSet*>(other);
    if (o->Count() != Count()) return NotEqual() && false;
    for (int i = 0; i < Count(); ++i)
        if (!o->Contains(theList_->GetArr(i))) return NotEqual() && false;
    return true;
}

std::string TObjLongSet::GetDescription() const {
    std::vector<std::int32_t> v;
    for (int i = 0; i < Count(); ++i) v.push_back(theList_->GetArr(i));
    return JoinedValues(ClassName(), v);
}

void TObjLongSet::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    theList_->DumpToList(lines, level);
}

void TObjLongSet::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    theList_->DumpToText(f, indent);
}

void TObjLongSet::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    theList_->DumpTree("TheList", writer);
    CloseTreeElement<TObjLongSet>(name, writer);
}

// TObjBuffer

TObjBuffer::TObjBuffer(std::int32_t elementSize, std::int32_t elementCount)
    : elementCount_(elementCount), elementSize_(elementSize), buffString_(std::make_unique<TObjString>()) {
    long long total = static_cast<long long>(elementSize) * elementCount;
    if (elementSize < 0 || elementCount < 0 || total > std::numeric_limits<std::int32_t>::max())
        throw Exception("TObjBuffer.Create: (ElementSize,ElementCount)=(" + std::to_string(elementSize) +
                        "," + std::to_string(elementCount) + ")");
    buffString_->SetBytes(std::string(static_cast<std::size_t>(total), ' '));
}

TObjBuffer::~TObjBuffer() = default;

void TObjBuffer::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    strm.WriteInt32(elementCount_);
    strm.WriteInt32(elementSize_);
    buffString_->Store(strm);
}

void TObjBuffer::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    elementCount_ = strm.ReadInt32();
    elementSize_ = strm.ReadInt32();
    buffString_ = strm.ReadNextAs<TObjString>();
}

void TObjBuffer::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TObjBuffer>(dest);
    d.elementCount_ = elementCount_;
    d.elementSize_ = elementSize_;
    d.buffString_->SetBytes(buffString_->GetBytes());
}

bool TObjBuffer::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    auto* o = static_cast<const TObjBuffer*>(other);
    return o->elementCount_ == elementCount_ && o->elementSize_ == elementSize_ &&
           buffString_->IsEqual(o->buffString_.get());
}

std::string TObjBuffer::GetDescription() const {
    return std::string("<") + ClassName() + ":" + std::to_string(elementSize_) + "," +
           std::to_string(elementCount_) + ">";
}

void TObjBuffer::DumpToList(TDumpLines& lines, int level) const {
    TObjStrmBase::DumpToList(lines, level);
    lines.AddField(level + 1, 20, std::to_string(elementCount_), "ElementCount");
    lines.AddField(level + 1, 20, std::to_string(elementSize_), "ElementSize");
}

void TObjBuffer::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent) << "ElementCount=" << elementCount_ << '\n';
    f << Spaces(indent) << "ElementSize=" << elementSize_ << '\n';
}

void TObjBuffer::DumpTree(const std::string& name, TDumpTreeWriter& writer) const {
    TObjStrmBase::DumpTree(name, writer);
    writer.WriteInteger("ElementCount", elementCount_);
    writer.WriteInteger("ElementSize", elementSize_);
    buffString_->DumpTree("BuffString", writer);
    CloseTreeElement<TObjBuffer>(name, writer);
}

// TObjFont

namespace {
// a * b / c rounded half away from zero.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    long long p = static_cast<long long>(a) * b;
    long long q = (std::llabs(p) * 2 + c) / (2LL * c);
    return static_cast<std::int32_t>(p < 0 ? -q : q);
}
}  // namespace

std::int32_t TFontData::Size() const { return -MulDiv(Height, 72, 96); }

void TFontData::SetSize(std::int32_t points) { Height = -MulDiv(points, 96, 72); }

void TObjFont::Store(TStrmDskObj& strm) {
    TObjStrmBase::Store(strm);
    TObjString(Font.Name).Store(strm);
    strm.WriteInt32(Font.Height);
    strm.WriteInt32(Font.Size());
    strm.WriteByte(Font.Pitch);
    strm.WriteByte(Font.Style);
    strm.WriteInt32(Font.Color);
}

void TObjFont::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Font.Name = strm.ReadNextAs<TObjString>()->GetValue();
    Font.Height = strm.ReadInt32();
    Font.SetSize(strm.ReadInt32());
    Font.Pitch = strm.ReadByte();
    Font.Style = strm.ReadByte();
    Font.Color = strm.ReadInt32();
}

void TObjFont::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    DestAs<TObjFont>(dest).Font = Font;
}

std::string TObjFont::GetDescription() const {
    return std::string("<") + ClassName() + ":" + Font.Name + ">";
}

bool TObjFont::ContainsText(const std::string&, bool) const { NotImplemented(); }
bool TObjFont::IsEqual(const TObjBase*) const { NotImplemented(); }
void TObjFont::DumpToList(TDumpLines&, int) const { NotImplemented(); }
void TObjFont::DumpTree(const std::string&, TDumpTreeWriter&) const { NotImplemented(); }

void TObjFont::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    static const char* const kPitch[] = {"fpDefault", "fpVariable", "fpFixed"};
    static const char* const kStyle[] = {"fsBold,", "fsItalic,", "fsUnderLine,", "fsStrikeOut,"};
    std::string style;
    for (int i = 0; i < 4; ++i)
        if (Font.Style & (1 << i)) style += kStyle[i];
    if (!style.empty()) style.pop_back();
    const std::string pad = Spaces(indent + 3);
    f << pad << "Name=" << Font.Name << '\n'
      << pad << "Height =" << Font.Height << '\n'
      << pad << "Size   =" << Font.Size() << '\n'
      << pad << "Pitch  =" << (Font.Pitch < 3 ? kPitch[Font.Pitch] : std::to_string(Font.Pitch).c_str()) << '\n'
      << pad << "Style  =" << style << '\n'
      << pad << "Color  =" << Font.Color << '\n';
}

}  // namespace lyro
