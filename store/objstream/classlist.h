#pragma once
// One list of stored classes per id range; the range's factory is made from it, and the
// generic stored-class test runs over it. The ids are checked at compile time: inside the
// range and each used once.
//
//   using TMyClasses = TClassRange<9000, 9099, TMyThing, TMyOther>;
//   std::unique_ptr<TObjStrmBase> obj = TMyClasses::Create(id, strm);  // nullptr: not ours
#include <cstdint>
#include <memory>

#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"

namespace lyro {

template <int Lo, int Hi, class... Ts>
class TClassRange {
    static constexpr bool IdsOk() {
        constexpr std::int16_t ids[] = {Ts::kId...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
            if (ids[i] < Lo || ids[i] > Hi) return false;
            for (std::size_t j = i + 1; j < sizeof...(Ts); ++j)
                if (ids[i] == ids[j]) return false;
        }
        return true;
    }
    static_assert(IdsOk(), "class ids must lie in the range and be unique");

  public:
    static constexpr int kLo = Lo;
    static constexpr int kHi = Hi;
    static constexpr std::size_t kCount = sizeof...(Ts);

    // A new object of the id, loaded from strm; nullptr when the id is none of the list's.
    static std::unique_ptr<TObjStrmBase> Create(std::int16_t id, TStrmDskObj& strm) {
        std::unique_ptr<TObjStrmBase> obj;
        (void)((id == Ts::kId ? (obj = strm.template LoadNew<Ts>(), true) : false) || ...);
        return obj;
    }
    static bool Knows(std::int16_t id) { return ((id == Ts::kId) || ...); }
    // Calls fn.template operator()<T>() for every class of the list, in order.
    template <class Fn>
    static void ForEach(Fn&& fn) {
        (fn.template operator()<Ts>(), ...);
    }
};

}  // namespace lyro
