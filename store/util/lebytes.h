#pragma once
// Little-endian integers in byte buffers: the one place stored files' integers are packed
// and unpacked.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lyro {

template <class T>
inline T GetLE(const unsigned char* p) {
    static_assert(sizeof(T) <= 8);
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    if constexpr (std::is_floating_point_v<T>) {
        T v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    } else {
        return static_cast<T>(u);
    }
}

template <class T>
inline void PutLE(unsigned char* p, T v) {
    static_assert(sizeof(T) <= 8);
    std::uint64_t u = 0;
    if constexpr (std::is_floating_point_v<T>) {
        std::memcpy(&u, &v, sizeof v);
    } else {
        u = static_cast<std::uint64_t>(v);
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace lyro
