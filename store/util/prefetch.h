#pragma once
// A hint for walks over long lists of objects allocated one by one: while one object is worked
// on, the memory of one a few steps ahead is asked for, so that it is on its way when the walk
// gets there. Only a hint: it never faults and changes no result.
#include <cstddef>

namespace lyro {

// Asks for the cache lines of the bytes from object on.
inline void PrefetchBytes(const void* object, std::size_t bytes) {
    const char* at = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(at + offset);
}

}  // namespace lyro
