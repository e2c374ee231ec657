#pragma once
// The domain's additions to the stored-field lists: marks that steer the business operations
// Assign and SameAs, and the visitors that run them. The store's own marks steer AssignTo and
// IsEqual, which copy and compare every stored field exactly; the marks here only say how the
// domain's Assign and SameAs treat a field:
//
//   v(fields::Byte(&T::Mode, "Mode").Mark(dmark::kNoAssign | dmark::kNoSame));
//   v(fields::Double(&T::Kurs, "Kurs").Mark(dmark::SameRounded(4)));
//   v(fields::Owned<TBusinessObjList>(&T::Aktier, "Aktier"));   // Assign/SameAs only with Deep
//
// An owned business object or list (a unique_ptr to a TBusinessObj) is assigned and compared
// with its own Assign and SameAs, and only when Deep is set.
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "store/objstream/fields.h"

namespace lyro {

class TBusinessObj;

namespace dmark {
// Not copied by Assign.
inline constexpr unsigned kNoAssign = 1u << 8;
// Not compared by SameAs.
inline constexpr unsigned kNoSame = 1u << 9;
// Copied and compared by Assign and SameAs only with Deep.
inline constexpr unsigned kDeepOnly = 1u << 10;
// An owned business sub-object (fields::Owned of a TBusinessObj): assigned and compared
// through its own Assign and SameAs, only with Deep. Set by OwnedBusiness (zazbasis.h).
inline constexpr unsigned kSubObject = 1u << 11;
// A field the layout holds a second time: only stored and read (each read overwrites the
// member); the first entry of the member does all the rest.
inline constexpr unsigned kStoredAgain = kNoAssign | kNoSame | fields::kNoCopy | fields::kNoCompare;
// Compared by SameAs after rounding both values to so many decimals (0..8).
constexpr unsigned SameRounded(int decimals) {
    return static_cast<unsigned>(decimals + 1) << 12;
}
constexpr int SameDecimals(unsigned marks) {
    return static_cast<int>((marks >> 12) & 0xF) - 1;
}
}  // namespace dmark

namespace dfields {

template <class V>
struct IsOwnedBusiness : std::false_type {};
template <class T>
struct IsOwnedBusiness<std::unique_ptr<T>>
    : std::bool_constant<std::is_base_of_v<TBusinessObj, T>> {};

// Assign of the fields of Self: what the marks leave to it.
template <class Self>
struct AssignVisitor {
    const Self& src;
    Self& dst;
    bool deep;
    std::int32_t reserved1, reserved2;
    template <class F>
    void operator()(const F& f) {
        if (f.Marks & dmark::kNoAssign) return;
        using Value = typename F::Value;
        if constexpr (IsOwnedBusiness<Value>::value) {
            if (!deep) return;
            const auto& s = f.Get(src);
            auto& d = f.Get(dst);
            if (!s) {
                d.reset();
            } else {
                if (!d) d = OwnedNew(*s);
                d->Assign(*s, deep, reserved1, reserved2);
            }
        } else {
            if ((f.Marks & dmark::kDeepOnly) && !deep) return;
            if constexpr (requires { F::Codec::Copy(f.Get(src), f.Get(dst)); })
                F::Codec::Copy(f.Get(src), f.Get(dst));
            else
                f.Get(dst) = f.Get(src);
        }
    }
    // A blank object of the source's class for a missing sub-object.
    template <class T>
    static std::unique_ptr<T> OwnedNew(const T& like) {
        return OwnedAs<T>(like.NewInstance(nullptr));
    }
};

// SameAs of the fields of Self.
template <class Self>
struct SameVisitor {
    const Self& a;
    const Self& b;
    bool deep;
    std::int32_t reserved1, reserved2;
    bool same = true;
    template <class F>
    void operator()(const F& f) {
        if (!same || (f.Marks & dmark::kNoSame)) return;
        using Value = typename F::Value;
        const auto& x = f.Get(a);
        const auto& y = f.Get(b);
        if constexpr (IsOwnedBusiness<Value>::value) {
            if (!deep) return;
            if (!x || !y)
                same = !x && !y;
            else
                same = x->SameAs(*y, deep, reserved1, reserved2);
        } else {
            if ((f.Marks & dmark::kDeepOnly) && !deep) return;
            const int dec = dmark::SameDecimals(f.Marks);
            if constexpr (std::is_floating_point_v<Value>) {
                same = dec >= 0 ? fields::SameRounded(x, y, dec) : x == y;
            } else if constexpr (requires { F::Codec::Equal(x, y); }) {
                same = F::Codec::Equal(x, y);
            } else {
                same = x == y;
            }
        }
    }
};

template <class Self>
void AssignFields(const Self& src, Self& dst, bool deep, std::int32_t r1, std::int32_t r2) {
    AssignVisitor<Self> v{src, dst, deep, r1, r2};
    Self::Fields(v);
}

template <class Self>
bool SameFields(const Self& a, const Self& b, bool deep, std::int32_t r1, std::int32_t r2) {
    SameVisitor<Self> v{a, b, deep, r1, r2};
    Self::Fields(v);
    return v.same;
}

}  // namespace dfields
}  // namespace lyro
