#pragma once
// Little-endian integers in byte buffers: the one place stored files' integers are packed
// and unpacked. Each value is one copy of its bytes; on a big-endian machine the bytes are
// reversed on the way, decided at compile time.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lyro {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the stored files' numbers need a little- or big-endian machine");

namespace lebytes_detail {

template <std::size_t N>
using UIntOf = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

template <class U>
constexpr U ToLittle(U u) {
    if constexpr (std::endian::native == std::endian::little || sizeof(U) == 1) {
        return u;
    } else {
        U r = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            r = static_cast<U>((r << 8) | ((u >> (8 * i)) & 0xFF));
        return r;
    }
}

}  // namespace lebytes_detail

template <class T>
inline T GetLE(const unsigned char* p) {
    static_assert(std::is_trivially_copyable_v<T> &&
                  (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    using U = lebytes_detail::UIntOf<sizeof(T)>;
    U u;
    std::memcpy(&u, p, sizeof u);
    return std::bit_cast<T>(lebytes_detail::ToLittle(u));
}

template <class T>
inline void PutLE(unsigned char* p, T v) {
    static_assert(std::is_trivially_copyable_v<T> &&
                  (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    using U = lebytes_detail::UIntOf<sizeof(T)>;
    const U u = lebytes_detail::ToLittle(std::bit_cast<U>(v));
    std::memcpy(p, &u, sizeof u);
}

}  // namespace lyro
