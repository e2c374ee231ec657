#pragma once
// The generic test of stored classes, run over one id range's class list:
//  - every class has a layout case: a sample set through the class's own interface and the
//    bytes its layout prescribes (built with bytes.h); the sample stores exactly those bytes
//    and the bytes load into an object that stores them again. A field left out of a class's
//    list, or stored in another order, fails here.
//  - an object with every field of its list set away from its default is stored, loaded,
//    compared with IsEqual and by bytes, and cloned;
//  - each field is changed in turn: IsEqual must fail both ways (unless the field is marked
//    not compared) and the stored bytes must differ (unless Store sets the field itself).
//  - every byte of the object is a listed field's, a member's of the class's Unlisted list
//    (objbase.h), or padding the compiler must put there: a member added to a class and left
//    out of both lists fails here, naming the class and the field it follows.
//
//   TEST(MyClasses, EveryClass) {
//       lyro::testing::CheckClassList<TMyClasses, TMyStream>(MyLayoutCases());
//   }
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "store/objstream/fields.h"
#include "store/objstream/strmdsk.h"
#include "store/testing/bytes.h"
#include "store/util/stringwarnings.h"

namespace lyro::testing {

struct LayoutCase {
    std::function<std::unique_ptr<TObjStrmBase>()> make;  // nullptr: the bytes are only loaded
    Bytes bytes;                                          // the object's bytes, class id first
};
using LayoutCases = std::map<int, LayoutCase>;

// The bytes an object stores, as they stand between the header and the tail of a file.
template <class Strm = TStrmDskObj>
Bytes StoredBytes(TObjStrmBase& obj) {
    TempDir dir;
    Strm s;
    s.OpenWriteStrm(dir / "store.str");
    s.WriteHeaderStr("U");
    const std::int64_t from = s.GetStrmPos();
    obj.Store(s);
    const std::int64_t to = s.GetStrmPos();
    s.Close();
    return readFile(dir / "store.str")
        .substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// The object that a file holding the given object bytes gives back (nullptr: none).
template <class Strm = TStrmDskObj>
std::unique_ptr<TObjStrmBase> LoadedFrom(const Bytes& objBytes) {
    TempDir dir;
    writeFile(dir / "load.str", file("U", {{"", 0, objBytes}}));
    Strm s;
    s.OpenReadStrm(dir / "load.str");
    s.ReadHeaderStr();
    return s.ReadNext();
}

// IsEqual, or nothing for a class whose IsEqual raises by design.
inline std::optional<bool> EqualIfComparable(const TObjBase& a, const TObjBase& b) {
    try {
        return a.IsEqual(&b);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Where a member of an object lies.
struct MemberSpan {
    std::size_t Offset = 0;
    std::size_t Size = 0;
    std::size_t Align = 1;
    std::string Name;
};

template <class T>
struct MemberSpans {
    const T& obj;
    std::vector<MemberSpan> spans;

    template <class M>
    void Add(const M& member, const char* name) {
        const auto* base = reinterpret_cast<const char*>(std::addressof(obj));
        const auto* at = reinterpret_cast<const char*>(std::addressof(member));
        // An old layout's placeholder names no member of the object.
        if (at < base || at >= base + sizeof(T)) return;
        spans.push_back({static_cast<std::size_t>(at - base), sizeof(M), alignof(M), name});
    }
    // A field of the list (an accessor that yields a value, not a member, holds no byte).
    template <class F>
    void operator()(const F& f) {
        if constexpr (std::is_lvalue_reference_v<decltype(f.Get(obj))>) Add(f.Get(obj), f.Name);
    }
    // A member of the Unlisted list.
    template <class M, class C>
    void operator()(M C::*member, const char* name) {
        Add(obj.*member, name);
    }
};

// Every byte of a T belongs to a member its field list or its Unlisted list names, or is
// padding: between two members exactly what brings the second to its alignment, at the end
// what brings the size to the class's alignment. Members lie in the order they are declared,
// so a member named in neither list leaves a gap no alignment explains. (One that fits into
// such padding, a byte before a double, takes up no room of its own and goes unseen.)
template <class T>
void CheckMembersListed() {
    const auto obj = std::make_unique<T>();
    MemberSpans<T> collect{*obj, {}};
    collect.spans.push_back({0, sizeof(void*), alignof(void*), "the virtual table"});
    fields::VisitAllFields<T>(collect);
    if constexpr (requires { T::Unlisted(collect); }) T::Unlisted(collect);
    std::vector<MemberSpan> spans = collect.spans;
    std::stable_sort(spans.begin(), spans.end(),
                     [](const MemberSpan& a, const MemberSpan& b) { return a.Offset < b.Offset; });
    const auto alignUp = [](std::size_t at, std::size_t align) {
        return (at + align - 1) / align * align;
    };
    std::size_t end = 0;
    std::string last = "the start";
    for (const MemberSpan& s : spans) {
        if (s.Offset > end) {
            EXPECT_EQ(alignUp(end, s.Align), s.Offset)
                << "bytes " << end << " to " << s.Offset << ", after " << last << " and before "
                << s.Name << ", are in neither the field list nor the Unlisted list";
        }
        if (s.Offset + s.Size > end) {
            end = s.Offset + s.Size;
            last = s.Name;
        }
    }
    EXPECT_EQ(alignUp(end, alignof(T)), sizeof(T))
        << "bytes " << end << " to " << sizeof(T) << ", after " << last
        << ", are in neither the field list nor the Unlisted list";
}

template <class T, class Strm>
void CheckFieldsOf() {
    // Every field set away from its default survives storing, loading and cloning.
    auto makeFull = [] {
        auto t = std::make_unique<T>();
        fields::VaryAll(*t);
        t->AfterLoad();  // what a load would repair is repaired before the comparisons
        return t;
    };
    const std::unique_ptr<T> fullObj = makeFull();
    T& full = *fullObj;
    const Bytes bytes = StoredBytes<Strm>(full);
    std::unique_ptr<TObjStrmBase> loaded = LoadedFrom<Strm>(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), T::kId);
    EXPECT_EQ(StoredBytes<Strm>(*loaded), bytes) << "loaded again and stored";
    EXPECT_NE(EqualIfComparable(full, *loaded), std::optional<bool>(false))
        << "loaded object differs";
    if (!(fields::AllMarks<T>() & fields::kNoCopy)) {
        auto clone = CloneAs(full);
        EXPECT_EQ(StoredBytes<Strm>(*clone), bytes) << "clone stores other bytes";
        EXPECT_NE(EqualIfComparable(full, *clone), std::optional<bool>(false)) << "clone differs";
    }

    // Each field changed alone makes a difference.
    const int count = fields::FieldCount<T>();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("field " + std::to_string(i));
        std::unique_ptr<T> changed = makeFull();
        unsigned marks = 0;
        ASSERT_TRUE(fields::VaryField(*changed, i, &marks)) << "the test cannot change this field";
        if (!(marks & fields::kNoCompare)) {
            EXPECT_NE(EqualIfComparable(full, *changed), std::optional<bool>(true))
                << "IsEqual misses the field";
            EXPECT_NE(EqualIfComparable(*changed, full), std::optional<bool>(true))
                << "IsEqual misses the field";
        }
        if (!(marks & (fields::kSetByStore | fields::kOldLayout))) {
            EXPECT_NE(StoredBytes<Strm>(*changed), bytes) << "Store misses the field";
        }
        if (!(fields::AllMarks<T>() & fields::kNoCopy)) {
            auto copy = CloneAs(*changed);
            EXPECT_NE(EqualIfComparable(*copy, *changed), std::optional<bool>(false))
                << "AssignTo misses the field";
        }
    }
}

template <class T, class Strm>
void CheckLayoutOf(const LayoutCases& layouts) {
    auto it = layouts.find(T::kId);
    ASSERT_NE(it, layouts.end()) << "no layout case for the class";
    const LayoutCase& c = it->second;
    if (c.make) {
        std::unique_ptr<TObjStrmBase> sample = c.make();
        EXPECT_EQ(sample->GetId(), T::kId);
        EXPECT_EQ(StoredBytes<Strm>(*sample), c.bytes) << "the sample does not store its layout";
    }
    std::unique_ptr<TObjStrmBase> loaded = LoadedFrom<Strm>(c.bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), T::kId);
    EXPECT_EQ(StoredBytes<Strm>(*loaded), c.bytes) << "the layout does not load and store again";
}

LYRO_STRING_FALSE_WARNINGS_OFF
// The generic test over every class of an id range's list (a TClassRange).
template <class List, class Strm = TStrmDskObj>
void CheckClassList(const LayoutCases& layouts) {
    List::ForEach([&]<class T>() {
        SCOPED_TRACE(std::string(T().ClassName()) + " (" + std::to_string(T::kId) + ")");
        CheckLayoutOf<T, Strm>(layouts);
        CheckFieldsOf<T, Strm>();
        CheckMembersListed<T>();
    });
    for (const auto& [id, c] : layouts)
        EXPECT_TRUE(List::Knows(static_cast<std::int16_t>(id)))
            << id << " is not in the class list";
}
LYRO_STRING_FALSE_WARNINGS_ON

}  // namespace lyro::testing
