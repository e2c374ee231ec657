#pragma once
// Field lists of stored classes: a class names its stored fields once, in layout order, each
// with a codec (how the value is stored, compared, copied and dumped), and the visitors below
// derive Store, Load, AssignTo, IsEqual and the three dumps from that one list.
//
//   template <class V> static void Fields(V& v) {
//       v(fields::Int32(&TMyThing::Count, "Count"));
//       v(fields::ShortStr(&TMyThing::Name, "Name").Label("Name        =").Since(120));
//   }
//
// A field is a codec, an accessor (a member pointer, or a lambda `[](auto& o) -> auto& {...}`
// for an array element or a nested member) and data: its dump names, marks and the version
// bands in which the stored layout holds it. TFielded (below) runs the visitors; a layer
// with operations of its own (a deep Assign, SameAs) calls CopyFields / EqualFields itself.
//
// A codec is a struct of static functions on its value type (see CInt32): Write and Read are
// required; Equal, Copy, Text, Tree, DumpList, DumpText and Vary are optional and default to
// ==, =, an empty text, WriteString of the text, one AddField line, one "label=value" line and
// "no test variation". Read may take the owning object as a third argument for its messages.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"

// Marks what builds a field list's entries. A list is visited for every object stored, loaded,
// copied or reset, so its entries must fold into constants at each visit: inlined, the chained
// settings leave no entry built at run time, only the visitor's own work.
#define LYRO_FIELD_ENTRY [[gnu::always_inline]] inline

namespace lyro {

// The block version a loader reads in: one band per layout, both ends included.
struct TVersionBand {
    std::int32_t Lo;
    std::int32_t Hi;
};
constexpr std::int32_t kAnyVersion = TStrmDskObj::kNoBlockVersion;

// True when v lies in one of the bands; kNoBlockVersion (no block header known: the current
// layout) lies in every band that reaches up to kAnyVersion.
bool VersionIn(std::int32_t v, std::initializer_list<TVersionBand> bands);

namespace fields {

// Marks of a field.
enum Mark : unsigned {
    kNoCopy = 1,      // stored and compared, not copied by AssignTo
    kNoCompare = 2,   // stored and copied, not compared by IsEqual
    kDeepOnly = 4,    // copied and compared only with Deep (owned sub-objects of the domain)
    kSetByStore = 8,  // Store sets it (a time stamp): a test's change does not reach the bytes
    kTreeText = 16,   // the tree dump writes the value as a string (WriteString)
    kOldLayout = 32,  // (reported by VaryField) only older layouts hold the field: not stored
};

// Up to four version bands; none means every version.
struct TBands {
    std::array<TVersionBand, 4> Bands{};
    int Count = 0;
    // Whether the current layout (what Store writes) holds the field.
    bool Current() const { return Contains(kAnyVersion); }
    bool Contains(std::int32_t v) const {
        if (Count == 0) return true;
        for (int i = 0; i < Count; ++i)
            if (v >= Bands[i].Lo && v <= Bands[i].Hi) return true;
        return false;
    }
};

// What a field's default can be: a number, or a text given as a literal; other values have
// none. The entry holds no string of its own, so a field list stays a set of constants that
// the compiler folds into each visit: a reset costs what assignments written out by hand cost,
// and a list visited to store or load a field builds nothing.
template <class V>
using TDefaultOf = std::conditional_t<
    std::is_arithmetic_v<V>, V,
    std::conditional_t<std::is_same_v<V, std::string>, const char*, std::monostate>>;

// One field of a class's list: codec C, accessor A.
template <class C, class A>
struct TField {
    using Codec = C;
    using Value = typename C::Value;
    using DefaultValue = TDefaultOf<Value>;

    A Acc;
    const char* Name;
    const char* TextLabel = nullptr;  // the text dump's label; Name + "=" when null
    const char* TreeName = nullptr;   // the tree dump's name; Name when null
    unsigned Marks = 0;
    unsigned Dumps = 0x80;  // 0x80: the class's default
    int TextIndent = 3;     // added to the text dump's indent
    int Decimals = -1;      // >= 0: compared rounded to so many decimals
    TBands Bands{};
    std::string (*Format)(const Value&) = nullptr;  // the dumps' text, in place of the codec's
    void (*VaryFn)(Value&) = nullptr;               // the test's change, in place of the codec's
    unsigned DefaultGroups = 0;  // the resets (ResetFields' groups) that set the field to Def
    DefaultValue Def{};

    template <class O>
    decltype(auto) Get(O& obj) const {
        return std::invoke(Acc, obj);
    }

    // Chained settings, each returning the changed field.
    LYRO_FIELD_ENTRY TField Label(const char* text) const {
        auto f = *this;
        f.TextLabel = text;
        return f;
    }
    LYRO_FIELD_ENTRY TField Tree(const char* name) const {
        auto f = *this;
        f.TreeName = name;
        return f;
    }
    LYRO_FIELD_ENTRY TField Mark(unsigned m) const {
        auto f = *this;
        f.Marks |= m;
        return f;
    }
    LYRO_FIELD_ENTRY TField NoCopy() const { return Mark(kNoCopy); }
    LYRO_FIELD_ENTRY TField NoCompare() const { return Mark(kNoCompare); }
    LYRO_FIELD_ENTRY TField DeepOnly() const { return Mark(kDeepOnly); }
    LYRO_FIELD_ENTRY TField SetByStore() const { return Mark(kSetByStore); }
    LYRO_FIELD_ENTRY TField TreeText() const { return Mark(kTreeText); }
    LYRO_FIELD_ENTRY TField Rounded(int decimals) const {
        auto f = *this;
        f.Decimals = decimals;
        return f;
    }
    LYRO_FIELD_ENTRY TField Dump(unsigned dumps) const {
        auto f = *this;
        f.Dumps = dumps;
        return f;
    }
    LYRO_FIELD_ENTRY TField Indent(int textIndent) const {
        auto f = *this;
        f.TextIndent = textIndent;
        return f;
    }
    LYRO_FIELD_ENTRY TField Text(std::string (*format)(const Value&)) const {
        auto f = *this;
        f.Format = format;
        return f;
    }
    LYRO_FIELD_ENTRY TField Vary(void (*fn)(Value&)) const {
        auto f = *this;
        f.VaryFn = fn;
        return f;
    }
    // The value a reset of one of the groups (a bit set the owner's layer defines; 1 the first)
    // gives the field: its default, stated beside its name (a constant: a text's literal stays
    // alive for the program's run).
    LYRO_FIELD_ENTRY TField Default(const DefaultValue& value, unsigned groups = 1) const {
        auto f = *this;
        f.Def = value;
        f.DefaultGroups = groups;
        return f;
    }
    // Loaded only from blocks of these versions; kept at its default in the others.
    LYRO_FIELD_ENTRY TField In(std::initializer_list<TVersionBand> bands) const {
        auto f = *this;
        // Unrolled, so that an entry's bands are constants as the rest of the entry is.
#pragma GCC unroll 4
        for (const TVersionBand& b : bands)
            if (f.Bands.Count < 4) f.Bands.Bands[static_cast<std::size_t>(f.Bands.Count++)] = b;
        return f;
    }
    // Loaded from blocks of version v on.
    LYRO_FIELD_ENTRY TField Since(std::int32_t v) const {
        return In({{v, kAnyVersion}});
    }
};

template <class C, class A>
LYRO_FIELD_ENTRY TField<C, A> Field(A acc, const char* name) {
    // An entry is a set of constants: a member that owns memory (a std::string default, say)
    // would be built and copied at every visit of the list, for every object stored or loaded.
    static_assert(std::is_trivially_copyable_v<TField<C, A>>,
                  "a field entry holds only constants; give a text default as a literal");
    return TField<C, A>{acc, name};
}

// Accessors for what a member pointer cannot name.
template <class M, class O, std::size_t N>
auto At(std::array<M, N> O::*arr, std::size_t i) {
    return [ arr, i ](auto& o) -> auto& {
        return (o.*arr)[i];
    };
}
template <class O, class S, class M>
auto Nested(S O::*outer, M S::*inner) {
    return [ outer, inner ](auto& o) -> auto& {
        return (o.*outer).*inner;
    };
}

// ---- Codec helpers ----
std::string Utf8Of(const std::string& cp1252);
std::string OleDateTimeText(double ole, char sep);  // "dd-mm-yyyy hh:mm:ss"; sep "." or "-"
std::string FloatText(double v);                    // as the value lists show doubles
bool SameRounded(double a, double b, int decimals);
// Raises ESDLoadError "<owner's class>.Load: <what>" with the owner's id.
[[noreturn]] void RaiseNotLoaded(const TObjStrmBase& owner, const std::string& what);
template <class T>
void VaryAll(T& obj);

template <class C>
concept HasText = requires(const typename C::Value& v) {
    C::Text(v);
};
template <class C>
concept HasVary = requires(typename C::Value& v) {
    C::Vary(v);
};

// ---- Scalar codecs ----
template <class T, void (TStrmDskObj::*W)(T), T (TStrmDskObj::*R)()>
struct CInt {
    using Value = T;
    static constexpr int kSize = sizeof(T);
    static void Write(TStrmDskObj& s, const T& v) { (s.*W)(v); }
    static void Read(TStrmDskObj& s, T& v) { v = (s.*R)(); }
    static std::string Text(const T& v) { return std::to_string(v); }
    static void Tree(TDumpTreeWriter& w, const std::string& name, const T& v) {
        w.WriteInteger(name, v);
    }
    static void Vary(T& v) { v = static_cast<T>(v + 1); }
};
using CByte = CInt<std::uint8_t, &TStrmDskObj::WriteByte, &TStrmDskObj::ReadByte>;
using CInt16 = CInt<std::int16_t, &TStrmDskObj::WriteInt16, &TStrmDskObj::ReadInt16>;
using CUInt16 = CInt<std::uint16_t, &TStrmDskObj::WriteUInt16, &TStrmDskObj::ReadUInt16>;
using CInt32 = CInt<std::int32_t, &TStrmDskObj::WriteInt32, &TStrmDskObj::ReadInt32>;

struct CDouble {
    using Value = double;
    static constexpr int kSize = 8;
    static void Write(TStrmDskObj& s, const double& v) { s.WriteDouble(v); }
    static void Read(TStrmDskObj& s, double& v) { v = s.ReadDouble(); }
    static std::string Text(const double& v) { return FloatText(v); }
    static void Tree(TDumpTreeWriter& w, const std::string& name, const double& v) {
        w.WriteFloat(name, "", v);
    }
    static void Vary(double& v) { v += 1.25; }
};

// Word date: uint16 day number, 65535 none; shown dd.mm.yyyy.
struct CWordDate : CUInt16 {
    static std::string Text(const std::uint16_t& v);
    static void Vary(std::uint16_t& v) {
        v = static_cast<std::uint16_t>(v == 65535 ? 40000 : v + 1);
    }
};
// OLE date-time: double; shown dd-mm-yyyy hh:mm:ss.
struct COleDate : CDouble {
    static std::string Text(const double& v) { return OleDateTimeText(v, '-'); }
};

// Strings held as UTF-8, stored as Windows-1252 with a length byte (cut to 255) or an int32.
struct CShortStr {
    using Value = std::string;
    static void Write(TStrmDskObj& s, const std::string& v) { s.WriteShortStr(v); }
    static void Read(TStrmDskObj& s, std::string& v) { s.ReadShortStrInto(v); }
    static std::string Text(const std::string& v) { return v; }
    static void Vary(std::string& v) { v = v.size() < 200 ? v + "x" : v.substr(1); }
};
struct CLongStr : CShortStr {
    static void Write(TStrmDskObj& s, const std::string& v) { s.WriteLongStr(v); }
    static void Read(TStrmDskObj& s, std::string& v) { v = s.ReadLongStr(); }
};
// The same held as their Windows-1252 bytes.
struct CShortBytes : CShortStr {
    static void Write(TStrmDskObj& s, const std::string& v) { s.WriteShortBytes(v); }
    static void Read(TStrmDskObj& s, std::string& v) { s.ReadShortBytesInto(v); }
    static std::string Text(const std::string& v) { return Utf8Of(v); }
};
struct CLongBytes : CShortBytes {
    static void Write(TStrmDskObj& s, const std::string& v) { s.WriteLongBytes(v); }
    static void Read(TStrmDskObj& s, std::string& v) { v = s.ReadLongBytes(); }
};
// Tagged strings: a TObjShortString (107) or TObjString (112) object, held as its bytes.
struct CTaggedShortBytes : CShortBytes {
    static void Write(TStrmDskObj& s, const std::string& v);
    static void Read(TStrmDskObj& s, std::string& v);
};
struct CTaggedLongBytes : CLongBytes {
    static void Write(TStrmDskObj& s, const std::string& v);
    static void Read(TStrmDskObj& s, std::string& v);
};
// Tagged TObjString held as UTF-8.
struct CTaggedLongStr : CLongStr {
    static void Write(TStrmDskObj& s, const std::string& v);
    static void Read(TStrmDskObj& s, std::string& v);
};

// N raw bytes, stored as they are; no dump text of their own.
template <std::size_t N>
struct CRawBytes {
    using Value = std::array<std::uint8_t, N>;
    static void Write(TStrmDskObj& s, const Value& v) { s.Write(v.data(), static_cast<int>(N)); }
    static void Read(TStrmDskObj& s, Value& v) { s.ReadExact(v.data(), static_cast<int>(N)); }
    static void Vary(Value& v) { v[N - 1] = static_cast<std::uint8_t>(v[N - 1] + 1); }
};

// ---- Collections ----
// Count (codec CC), then the values (codec IC). Dumped as "Count" and one line per value.
template <class CC, class IC>
struct CValueList {
    using Value = std::vector<typename IC::Value>;
    static void Write(TStrmDskObj& s, const Value& v) {
        CC::Write(s, static_cast<typename CC::Value>(v.size()));
        for (const auto& x : v) IC::Write(s, x);
    }
    static void Read(TStrmDskObj& s, Value& v) {
        typename CC::Value n{};
        CC::Read(s, n);
        s.CheckCount(n, IC::kSize);
        v.resize(static_cast<std::size_t>(n));
        for (auto& x : v) IC::Read(s, x);
    }
    static void DumpList(TDumpLines& lines, int level, const std::string&, const std::string&,
                         const Value& v);
    static void DumpText(std::ostream& f, int indent, const std::string&, const std::string&,
                         const Value& v);
    static void DumpTree(TDumpTreeWriter& w, const std::string&, const Value& v) {
        w.WriteInteger("Count", static_cast<long long>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i) IC::Tree(w, "Item_" + std::to_string(i), v[i]);
    }
    static void Vary(Value& v) { v.push_back(static_cast<typename IC::Value>(v.size() + 7)); }
};
void DumpIndexedLines(TDumpLines& lines, int level, const std::vector<std::string>& texts);
void DumpIndexedText(std::ostream& f, int indent, const std::vector<std::string>& texts);
template <class CC, class IC>
void CValueList<CC, IC>::DumpList(TDumpLines& lines, int level, const std::string&,
                                  const std::string&, const Value& v) {
    std::vector<std::string> texts;
    for (const auto& x : v) texts.push_back(IC::Text(x));
    DumpIndexedLines(lines, level, texts);
}
template <class CC, class IC>
void CValueList<CC, IC>::DumpText(std::ostream& f, int indent, const std::string&,
                                  const std::string&, const Value& v) {
    std::vector<std::string> texts;
    for (const auto& x : v) texts.push_back(IC::Text(x));
    DumpIndexedText(f, indent, texts);
}

// An owned object of class T, stored tagged (its class id, then its fields). The dumps are the
// object's own: at the owner's list level, at the field's text indent, as a tree element.
template <class T>
struct COwned {
    using Value = std::unique_ptr<T>;
    static void Write(TStrmDskObj& s, const Value& v) { v->Store(s); }
    static void Read(TStrmDskObj& s, Value& v) { v = s.ReadNextAs<T>(); }
    static bool Equal(const Value& a, const Value& b) { return a->IsEqual(b.get()); }
    static void Copy(const Value& src, Value& dst) { dst = CloneAs(*src); }
    static void DumpList(TDumpLines& lines, int level, const std::string&, const std::string&,
                         const Value& v) {
        v->DumpToList(lines, level);
    }
    static void DumpText(std::ostream& f, int indent, const std::string&, const std::string&,
                         const Value& v) {
        v->DumpToText(f, indent);
    }
    static void DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v) {
        v->DumpTree(name, w);
    }
    static void Vary(Value& v);
};

// A list of owned objects of class T (TObjBase: any stored class): a count (codec CC), then the
// objects tagged. Dumps: the field's name with the count, then the objects' own dumps one list
// level or five text columns further in.
void AddTestItem(std::vector<std::unique_ptr<TObjBase>>& items);
template <class T, class CC>
struct COwnedList {
    using Value = std::vector<std::unique_ptr<T>>;
    static void Write(TStrmDskObj& s, const Value& v) {
        CC::Write(s, static_cast<typename CC::Value>(v.size()));
        for (const auto& x : v) static_cast<TObjStrmBase&>(*x).Store(s);
    }
    static void Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner) {
        typename CC::Value n{};
        CC::Read(s, n);
        s.CheckCount(n, 2);
        v.clear();
        v.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < static_cast<int>(n); ++i) {
            std::unique_ptr<T> obj;
            if constexpr (std::is_same_v<T, TObjBase>)
                obj = s.ReadNext();
            else
                obj = s.ReadNextAs<T>();
            // No object means an input-output error: the list must not come back shorter.
            if (!obj) RaiseNotLoaded(owner, "Item not read:" + std::to_string(i));
            v.push_back(std::move(obj));
        }
    }
    static bool Equal(const Value& a, const Value& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i]->IsEqual(b[i].get())) return false;
        return true;
    }
    static void Copy(const Value& src, Value& dst) {
        dst.clear();
        for (const auto& x : src) dst.push_back(CloneAs(*x));
    }
    static void DumpList(TDumpLines& lines, int level, const std::string& name, const std::string&,
                         const Value& v) {
        int itemLevel = level;
        if (lines.Enabled) {
            lines.AddField(level + 1, 20, std::to_string(v.size()), name);
            itemLevel = level + 1;
        }
        for (const auto& x : v) x->DumpToList(lines, itemLevel);
    }
    static void DumpText(std::ostream& f, int indent, const std::string& label, const std::string&,
                         const Value& v) {
        f << std::string(static_cast<std::size_t>(indent), ' ') << label << v.size() << '\n';
        for (const auto& x : v) x->DumpToText(f, indent + 5);
    }
    static void DumpTree(TDumpTreeWriter& w, const std::string& name, const Value& v) {
        w.WriteInteger(name, static_cast<long long>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            if (auto* s = dynamic_cast<const TObjStrmBase*>(v[i].get()))
                s->DumpTree("Item_" + std::to_string(i), w);
    }
    static void Vary(Value& v) {
        if constexpr (std::is_same_v<T, TObjBase>) {
            AddTestItem(v);
        } else {
            v.push_back(std::make_unique<T>());
            fields::VaryAll(*v.back());
        }
    }
};

// ---- Field makers ----
template <class A>
LYRO_FIELD_ENTRY auto Byte(A a, const char* n) {
    return Field<CByte>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto Int16(A a, const char* n) {
    return Field<CInt16>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto UInt16(A a, const char* n) {
    return Field<CUInt16>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto Int32(A a, const char* n) {
    return Field<CInt32>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto Double(A a, const char* n) {
    return Field<CDouble>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto WordDate(A a, const char* n) {
    return Field<CWordDate>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto OleDate(A a, const char* n) {
    return Field<COleDate>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto ShortStr(A a, const char* n) {
    return Field<CShortStr>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto LongStr(A a, const char* n) {
    return Field<CLongStr>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto ShortBytes(A a, const char* n) {
    return Field<CShortBytes>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto LongBytes(A a, const char* n) {
    return Field<CLongBytes>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto TaggedShort(A a, const char* n) {
    return Field<CTaggedShortBytes>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto TaggedLong(A a, const char* n) {
    return Field<CTaggedLongBytes>(a, n);
}
template <class A>
LYRO_FIELD_ENTRY auto TaggedLongStr(A a, const char* n) {
    return Field<CTaggedLongStr>(a, n);
}
template <std::size_t N, class A>
LYRO_FIELD_ENTRY auto RawBytes(A a, const char* n) {
    return Field<CRawBytes<N>>(a, n);
}
template <class T, class A>
LYRO_FIELD_ENTRY auto Owned(A a, const char* n) {
    return Field<COwned<T>>(a, n);
}
template <class T, class CC, class A>
LYRO_FIELD_ENTRY auto OwnedList(A a, const char* n) {
    return Field<COwnedList<T, CC>>(a, n);
}

// ---- Visitors ----
template <class Self>
constexpr unsigned DumpsOf(unsigned fieldDumps) {
    return fieldDumps == 0x80 ? Self::kDumps : fieldDumps;
}

template <class Self>
struct StoreVisitor {
    const Self& obj;
    TStrmDskObj& strm;
    template <class F>
    void operator()(const F& f) {
        if (f.Bands.Current()) F::Codec::Write(strm, f.Get(obj));
    }
};

template <class Self>
struct LoadVisitor {
    Self& obj;
    TStrmDskObj& strm;
    template <class F>
    void operator()(const F& f) {
        if (f.Bands.Count > 0 && !f.Bands.Contains(strm.BlockVersion())) return;
        if constexpr (requires { F::Codec::Read(strm, f.Get(obj), obj); })
            F::Codec::Read(strm, f.Get(obj), obj);
        else
            F::Codec::Read(strm, f.Get(obj));
    }
};

template <class Self>
struct CopyVisitor {
    const Self& src;
    Self& dst;
    bool deep;
    template <class F>
    void operator()(const F& f) {
        if (f.Marks & kNoCopy) return;
        if ((f.Marks & kDeepOnly) && !deep) return;
        if constexpr (requires { F::Codec::Copy(f.Get(src), f.Get(dst)); })
            F::Codec::Copy(f.Get(src), f.Get(dst));
        else
            f.Get(dst) = f.Get(src);
    }
};

template <class Self>
struct EqualVisitor {
    const Self& a;
    const Self& b;
    bool deep;
    bool equal = true;
    template <class F>
    void operator()(const F& f) {
        if (!equal || (f.Marks & kNoCompare)) return;
        if ((f.Marks & kDeepOnly) && !deep) return;
        const auto& x = f.Get(a);
        const auto& y = f.Get(b);
        bool same;
        if constexpr (std::is_floating_point_v<typename F::Value>)
            same = f.Decimals >= 0 ? SameRounded(x, y, f.Decimals) : x == y;
        else if constexpr (requires { F::Codec::Equal(x, y); })
            same = F::Codec::Equal(x, y);
        else
            same = x == y;
        if (!same) equal = !a.NotEqual();
    }
};

template <class F>
std::string FieldText(const F& f, const typename F::Value& v) {
    if (f.Format != nullptr) return f.Format(v);
    if constexpr (HasText<typename F::Codec>)
        return F::Codec::Text(v);
    else
        return std::string();
}

template <class Self>
struct DumpListVisitor {
    const Self& obj;
    TDumpLines& lines;
    int level;
    template <class F>
    void operator()(const F& f) {
        if (!(DumpsOf<Self>(f.Dumps) & kDumpList)) return;
        const auto& v = f.Get(obj);
        if constexpr (requires { F::Codec::DumpList(lines, level, "", "", v); })
            F::Codec::DumpList(lines, level, f.Name, FieldText(f, v), v);
        else
            lines.AddField(level + 1, 20, FieldText(f, v), f.Name);
    }
};

template <class Self>
struct DumpTextVisitor {
    const Self& obj;
    std::ostream& out;
    int indent;
    template <class F>
    void operator()(const F& f) {
        if (!(DumpsOf<Self>(f.Dumps) & kDumpText)) return;
        const auto& v = f.Get(obj);
        const int at = indent + f.TextIndent;
        const std::string label = f.TextLabel != nullptr ? f.TextLabel : std::string(f.Name) + "=";
        if constexpr (requires { F::Codec::DumpText(out, at, label, "", v); })
            F::Codec::DumpText(out, at, label, FieldText(f, v), v);
        else
            out << std::string(static_cast<std::size_t>(at > 0 ? at : 0), ' ') << label
                << FieldText(f, v) << '\n';
    }
};

template <class Self>
struct DumpTreeVisitor {
    const Self& obj;
    TDumpTreeWriter& writer;
    template <class F>
    void operator()(const F& f) {
        if (!(DumpsOf<Self>(f.Dumps) & kDumpTree)) return;
        const auto& v = f.Get(obj);
        const std::string name = f.TreeName != nullptr ? f.TreeName : f.Name;
        if constexpr (requires { F::Codec::DumpTree(writer, name, v); })
            F::Codec::DumpTree(writer, name, v);
        else if (f.Format != nullptr || (f.Marks & kTreeText))
            writer.WriteString(name, FieldText(f, v));
        else if constexpr (requires { F::Codec::Tree(writer, name, v); })
            F::Codec::Tree(writer, name, v);
        else
            writer.WriteString(name, FieldText(f, v));
    }
};

// Sets the fields whose default belongs to one of the groups to that default.
template <class Self>
struct ResetVisitor {
    Self& obj;
    unsigned groups;
    template <class F>
    void operator()(const F& f) {
        if constexpr (!std::is_same_v<typename F::DefaultValue, std::monostate>)
            if (f.DefaultGroups & groups) f.Get(obj) = f.Def;
    }
};

// Counts the fields, or changes the field with the given index (the generic test).
template <class Self>
struct VaryVisitor {
    Self& obj;
    int target;  // -1: every field
    int index = 0;
    bool changed = false;
    unsigned marks = 0;
    template <class F>
    void operator()(const F& f) {
        // Setting every field leaves out those only older layouts hold: a load would not keep them.
        if ((target < 0 && f.Bands.Current()) || index == target) {
            auto& v = f.Get(obj);
            if (f.VaryFn != nullptr) {
                f.VaryFn(v);
                changed = true;
            } else if constexpr (HasVary<typename F::Codec>) {
                F::Codec::Vary(v);
                changed = true;
            }
            marks = f.Marks | (f.Bands.Current() ? 0u : unsigned{kOldLayout});
        }
        ++index;
    }
};

// ---- Entry points (own fields of Self only; the base class runs its own) ----
template <class Self>
void StoreFields(const Self& obj, TStrmDskObj& strm) {
    StoreVisitor<Self> v{obj, strm};
    Self::Fields(v);
}
template <class Self>
void LoadFields(Self& obj, TStrmDskObj& strm) {
    LoadVisitor<Self> v{obj, strm};
    Self::Fields(v);
}
template <class Self>
void CopyFields(const Self& src, Self& dst, bool deep) {
    CopyVisitor<Self> v{src, dst, deep};
    Self::Fields(v);
}
template <class Self>
bool EqualFields(const Self& a, const Self& b, bool deep) {
    EqualVisitor<Self> v{a, b, deep};
    Self::Fields(v);
    return v.equal;
}
// Gives Self's own fields with a default in one of the groups that default.
template <class Self>
void ResetFields(Self& obj, unsigned groups) {
    ResetVisitor<Self> v{obj, groups};
    Self::Fields(v);
}

// Every field of T, the base classes' first (what a test varies).
template <class T>
concept Fielded = requires {
    typename T::FieldOwner;
};

template <class T, class V>
void VisitAllFields(V& v) {
    if constexpr (Fielded<T>) {
        using Base = typename T::FieldBase;
        if constexpr (Fielded<Base>) VisitAllFields<Base>(v);
        // Fields of the class that declared them: the visitor holds a T, which is one.
        T::FieldOwner::Fields(v);
    }
}

// Changes the field with the given index of obj (all its fields counted, base first); false
// when there is no such field. marks receives the field's marks.
template <class T>
bool VaryField(T& obj, int index, unsigned* marks = nullptr) {
    VaryVisitor<T> v{obj, index};
    VisitAllFields<T>(v);
    if (marks != nullptr) *marks = v.marks;
    return v.changed;
}
struct FieldCounter {
    int n = 0;
    template <class F>
    void operator()(const F&) {
        ++n;
    }
};
struct MarkCollector {
    unsigned marks = 0;
    template <class F>
    void operator()(const F& f) {
        marks |= f.Marks;
    }
};
// The marks of all fields of T, or-ed.
template <class T>
unsigned AllMarks() {
    MarkCollector c;
    VisitAllFields<T>(c);
    return c.marks;
}
template <class T>
int FieldCount() {
    FieldCounter c;
    VisitAllFields<T>(c);
    return c.n;
}
// Sets every field of obj away from what it holds.
template <class T>
void VaryAll(T& obj) {
    VaryVisitor<T> v{obj, -1};
    VisitAllFields<T>(v);
}

template <class T>
void COwned<T>::Vary(Value& v) {
    if constexpr (Fielded<T>) VaryField(*v, 0);
}

}  // namespace fields

// The stored operations of a class derived from its field list. Self names its own fields in
// `template <class V> static void Fields(V& v)`; Base is the class it derives from. Self may
// still override an operation (call TFielded's one for the common part).
template <class Self, class Base>
class TFielded : public Base {
  public:
    using Base::Base;
    using FieldBase = Base;
    using FieldOwner = Self;

    void Store(TStrmDskObj& strm) override {
        Base::Store(strm);
        fields::StoreFields(self(), strm);
    }
    void Load(TStrmDskObj& strm) override {
        Base::Load(strm);
        fields::LoadFields(self(), strm);
    }
    void AssignTo(TObjBase& dest) const override {
        Base::AssignTo(dest);
        fields::CopyFields(self(), TObjBase::DestAs<Self>(dest), true);
    }
    bool IsEqual(const TObjBase* other) const override {
        return Base::IsEqual(other) &&
               fields::EqualFields(self(), static_cast<const Self&>(*other), true);
    }
    void DumpToList(TDumpLines& lines, int level) const override {
        Base::DumpToList(lines, level);
        fields::DumpListVisitor<Self> v{self(), lines, level};
        Self::Fields(v);
    }
    void DumpToText(std::ostream& f, int indent) const override {
        Base::DumpToText(f, indent);
        fields::DumpTextVisitor<Self> v{self(), f, indent};
        Self::Fields(v);
    }
    void DumpTree(const std::string& name, TDumpTreeWriter& writer) const override {
        Base::DumpTree(name, writer);
        if constexpr ((Self::kDumps & fields::kDumpTree) != 0) {
            fields::DumpTreeVisitor<Self> v{self(), writer};
            Self::Fields(v);
            this->template CloseTreeElement<Self>(name, writer);
        }
    }

  private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Self& self() { return static_cast<Self&>(*this); }
};

// The field operations of a stored class, compiled once in its own library instead of in every
// file that makes, copies or loads an object of the class: LYRO_FIELDED_EXTERN follows the class
// in its header (at namespace lyro), LYRO_FIELDED_INSTANCE stands in a source of its library.
// A layer with its own fielded template has a pair of its own (LYRO_BUSINESS_FIELDED_EXTERN,
// LYRO_ZAZ_FIELDED_EXTERN); scripts/check-fielded finds a class that has none.
#define LYRO_FIELDED_EXTERN(Self) extern template class TFielded<Self, Self::FieldBase>
#define LYRO_FIELDED_INSTANCE(Self) template class TFielded<Self, Self::FieldBase>

}  // namespace lyro
