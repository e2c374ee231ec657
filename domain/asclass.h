#pragma once
// A cheap dynamic_cast for loops over lists of business objects.
#include <typeinfo>

#include "domain/businessobj.h"

namespace lyro::detail {

// dynamic_cast<const T*>(&obj), for the loops over a paper's lists: a sort asks it twice per
// comparison, over lists that hold one or two classes, so the answer is remembered for the last
// `Slots` classes seen and the class hierarchy is only walked when another class comes along.
// A walk up an owner chain meets several classes in turn: it asks with more slots.
template <class T, unsigned Slots = 2>
inline const T* AsClass(const TBusinessObj& obj) {
    struct Seen {
        const std::type_info* Type = nullptr;
        bool Is = false;
    };
    thread_local Seen seen[Slots];
    thread_local unsigned replace = 0;
    const std::type_info* type = &typeid(obj);
    // Mostly the class itself: answered without the remembered answers.
    if (type == &typeid(T)) return static_cast<const T*>(&obj);
    for (const Seen& s : seen)
        if (s.Type == type) return s.Is ? static_cast<const T*>(&obj) : nullptr;
    const T* cast = dynamic_cast<const T*>(&obj);
    seen[replace] = {type, cast != nullptr};
    replace = (replace + 1) % Slots;
    return cast;
}

}  // namespace lyro::detail
