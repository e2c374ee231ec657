/*
 * Gives the stream's value objects their accessors, searches, comparisons and the short texts that
 * describe them. The string classes hold Windows-1252 bytes and convert at GetValue and SetValue,
 * so text passes through those two as UTF-8, while SetBytes takes raw bytes. The number lists keep
 * their elements in a vector and share the helper templates at the top. The set and the buffer
 * each own an inner object, a long list and a string, and work through its methods. The font part
 * converts between height and point size and turns stored numbers into names.
 */
#include "store/objstream/values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/util/amount.h"
#include "store/util/codec.h"
#include "store/util/strutil.h"

namespace lyro {

namespace {

// An empty text matches nothing, although find alone would report it at position 0. Without
// matchCase both sides are uppercased before the search.
bool TextContains(const std::string& value, const std::string& text, bool matchCase) {
    if (text.empty() || value.empty()) return false;
    if (matchCase) return value.find(text) != std::string::npos;
    return UpperStr(value).find(UpperStr(text)) != std::string::npos;
}

// Gives "<Class:1,2,3>", or "<Class>" without a colon when there are no values.
template <class V>
std::string JoinedValues(const char* className, const std::vector<V>& values) {
    if (values.empty()) return std::string("<") + className + ">";
    std::string s = std::string("<") + className + ":";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += ",";
        // std::to_string would print a double with six decimals, so floating-point elements go
        // through FormatAmount; the element type decides the branch at compile time.
        if constexpr (std::is_floating_point_v<V>)
            s += FormatAmount(0, 4, false, values[i]);
        else
            s += std::to_string(values[i]);
    }
    return s + ">";
}

// Linear search by ==: the index of the first equal element, or -1.
template <class V>
int IndexOfValue(const std::vector<V>& values, V value) {
    auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

// Being noreturn, it lets the bool methods that call it end without a return statement.
[[noreturn]] void NotImplemented() {
    throw Exception("not implemented yet");
}

}  // namespace

// TObjShortString

std::string TObjShortString::GetValue() const {
    return Cp1252ToUtf8(bytes_);
}

// The conversion comes before the cut in SetBytes, so the limit counts Windows-1252 bytes: an
// accented letter that takes two bytes in UTF-8 uses up one.
void TObjShortString::SetValue(const std::string& utf8) {
    SetBytes(Utf8ToCp1252(utf8));
}

// Longer input is cut silently to 255 bytes, the most a single length byte can state.
void TObjShortString::SetBytes(const std::string& bytes) {
    bytes_ = bytes.substr(0, 255);
}

std::string TObjShortString::GetDescription() const {
    return std::string("<") + ClassName() + ":" + GetValue() + ">";
}

bool TObjShortString::ContainsText(const std::string& text, bool matchCase) const {
    return TextContains(GetValue(), text, matchCase);
}

// TObjString

std::string TObjString::GetValue() const {
    return Cp1252ToUtf8(bytes_);
}

void TObjString::SetValue(const std::string& utf8) {
    bytes_ = Utf8ToCp1252(utf8);
}

std::string TObjString::GetDescription() const {
    return std::string("<") + ClassName() + ":" + GetValue() + ">";
}

// Searches the UTF-8 form, so text must be UTF-8 too, not stored bytes.
bool TObjString::ContainsText(const std::string& text, bool matchCase) const {
    return TextContains(GetValue(), text, matchCase);
}

// TObjWordList

TObjWordList::TObjWordList(int count) : values_(static_cast<std::size_t>(std::max(count, 0)), 0) {}

// The index is unsigned, so the upper bound is the only one to check.
std::uint16_t TObjWordList::GetArr(std::uint16_t index) const {
    if (index >= values_.size())
        throw Exception("TObjWordList.GetArr.Wrong index:" + std::to_string(index));
    return values_[index];
}

void TObjWordList::SetArr(std::uint16_t index, std::uint16_t value) {
    if (index >= values_.size())
        throw Exception("TObjWordList.SetArr.Wrong index:" + std::to_string(index));
    values_[index] = value;
}

// An index outside the list is pulled to the nearest end instead of raising: with three elements,
// -5 inserts at the front and 10 appends.
void TObjWordList::Insert(int index, std::uint16_t value) {
    index = std::clamp(index, 0, Count());
    values_.insert(values_.begin() + index, value);
}

int TObjWordList::Add(std::uint16_t value) {
    Insert(Count(), value);
    return Count() - 1;
}

// Growing appends zeros, shrinking drops elements from the end, and a negative count empties the
// list.
void TObjWordList::SetCount(int n) {
    values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0);
}

int TObjWordList::IndexOf(std::uint16_t value) const {
    return IndexOfValue(values_, value);
}

// The check runs before the base class stores anything, so a list of more than 65535 values raises
// with nothing of it written.
void TObjWordList::Store(TStrmDskObj& strm) {
    if (values_.size() > 65535)
        throw Exception("TObjWordList.Store: Too many values:" + std::to_string(values_.size()));
    TFielded::Store(strm);
}

std::string TObjWordList::GetDescription() const {
    return JoinedValues(ClassName(), values_);
}

// TObjLongList

TObjLongList::TObjLongList(std::int32_t count)
    : values_(static_cast<std::size_t>(std::max(count, 0)), 0) {}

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

void TObjLongList::SetCount(int n) {
    values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0);
}

int TObjLongList::IndexOf(std::int32_t value) const {
    return IndexOfValue(values_, value);
}

std::string TObjLongList::GetDescription() const {
    return JoinedValues(ClassName(), values_);
}

// TObjDoubleList

TObjDoubleList::TObjDoubleList(std::int32_t count)
    : values_(static_cast<std::size_t>(std::max(count, 0)), 0.0) {}

// An index out of range reads as 0, which a caller cannot tell from a stored 0.
double TObjDoubleList::GetArr(int index) const {
    if (index < 0 || index >= Count()) return 0;
    return values_[static_cast<std::size_t>(index)];
}

// Writing out of range does nothing and does not grow the list; SetCount has to make the room
// first.
void TObjDoubleList::SetArr(int index, double value) {
    if (index < 0 || index >= Count()) return;
    values_[static_cast<std::size_t>(index)] = value;
}

void TObjDoubleList::SetCount(int n) {
    values_.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0);
}

std::string TObjDoubleList::GetDescription() const {
    return JoinedValues(ClassName(), values_);
}

// TObjLongSet

TObjLongSet::TObjLongSet() : theList_(std::make_unique<TObjLongList>()) {}
TObjLongSet::~TObjLongSet() = default;

int TObjLongSet::Count() const {
    return theList_->Count();
}

std::int32_t TObjLongSet::GetArr(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("TObjLongSet.GetArr: Index out of range:" + std::to_string(index));
    return theList_->GetArr(index);
}

bool TObjLongSet::Contains(std::int32_t value) const {
    return theList_->IndexOf(value) >= 0;
}

// Order does not matter: {1,2} equals {2,1}. Looking up this set's values in the other is enough
// because the counts are equal and a set holds no value twice. The base comparison must come
// first, as the cast relies on it.
bool TObjLongSet::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) return false;
    auto* o = static_cast<const TObjLongSet*>(other);
    // NotEqual is called for its effect; "&& false" makes the result false whatever it returns.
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

// TObjBuffer

TObjBuffer::TObjBuffer(std::int32_t elementSize, std::int32_t elementCount)
    : elementCount_(elementCount),
      elementSize_(elementSize),
      buffString_(std::make_unique<TObjString>()) {
    // Multiplied in 64 bits so that the limit check sees the true product: 65536 * 65536 gives
    // 4294967296 and raises, where 32 bits would overflow.
    long long total = static_cast<long long>(elementSize) * elementCount;
    // Each factor is tested for its sign, since two negative ones would give a positive product.
    if (elementSize < 0 || elementCount < 0 || total > std::numeric_limits<std::int32_t>::max())
        throw Exception("TObjBuffer.Create: (ElementSize,ElementCount)=(" +
                        std::to_string(elementSize) + "," + std::to_string(elementCount) + ")");
    buffString_->SetBytes(std::string(static_cast<std::size_t>(total), ' '));
}

TObjBuffer::~TObjBuffer() = default;

std::string TObjBuffer::GetDescription() const {
    return std::string("<") + ClassName() + ":" + std::to_string(elementSize_) + "," +
           std::to_string(elementCount_) + ">";
}

// TObjFont

namespace {
// a * b / c rounded half away from zero.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    long long p = static_cast<long long>(a) * b;
    // Adding half the divisor before dividing rounds to nearest, and working on the absolute value
    // makes halves go away from zero: 2 * 72 / 96 is 1.5, computed as (288 + 96) / 192 = 2, and -2
    // gives -2. c must be positive.
    long long q = (std::llabs(p) * 2 + c) / (2LL * c);
    return static_cast<std::int32_t>(p < 0 ? -q : q);
}
}  // namespace

// Height is negative for a positive point size, at 96 units to 72 points: -13 gives 9.75, rounded
// to 10.
std::int32_t TFontData::Size() const {
    return -MulDiv(Height, 72, 96);
}

// The inverse of Size: 10 points give 13.33, stored as -13, which Size reads back as 10.
void TFontData::SetSize(std::int32_t points) {
    Height = -MulDiv(points, 96, 72);
}

std::string TObjFont::GetDescription() const {
    return std::string("<") + ClassName() + ":" + Font.Name + ">";
}

bool TObjFont::ContainsText(const std::string&, bool) const {
    NotImplemented();
}
bool TObjFont::IsEqual(const TObjBase*) const {
    NotImplemented();
}
void TObjFont::DumpToList(TDumpLines&, int) const {
    NotImplemented();
}
void TObjFont::DumpTree(const std::string&, TDumpTreeWriter&) const {
    NotImplemented();
}

// Values from 3 up have no name and are shown as their number.
std::string TObjFont::PitchText(const std::uint8_t& pitch) {
    static const char* const kPitch[] = {"fpDefault", "fpVariable", "fpFixed"};
    return pitch < 3 ? kPitch[pitch] : std::to_string(pitch);
}

// The low four bits each select a name and higher bits are ignored: 5 gives "fsBold,fsUnderLine",
// 0 an empty string.
std::string TObjFont::StyleText(const std::uint8_t& styles) {
    static const char* const kStyle[] = {"fsBold,", "fsItalic,", "fsUnderLine,", "fsStrikeOut,"};
    std::string style;
    for (int i = 0; i < 4; ++i)
        if (styles & (1 << i)) style += kStyle[i];
    // Each name brings its own comma, so the last one is removed; pop_back on an empty string
    // would be undefined.
    if (!style.empty()) style.pop_back();
    return style;
}

LYRO_FIELDED_INSTANCE(TObjInteger);
LYRO_FIELDED_INSTANCE(TObjShortString);
LYRO_FIELDED_INSTANCE(TObjString);
LYRO_FIELDED_INSTANCE(TObjWordList);
LYRO_FIELDED_INSTANCE(TObjLongList);
LYRO_FIELDED_INSTANCE(TObjDoubleList);
LYRO_FIELDED_INSTANCE(TObjLongSet);
LYRO_FIELDED_INSTANCE(TObjBuffer);
LYRO_FIELDED_INSTANCE(TObjFont);

}  // namespace lyro
