// Silences g++ 12's false reports inside std::string's operator+ and insert at -O2: after
// inlining, its flow analysis sees copies out of bounds (-Warray-bounds, -Wstringop-overflow,
// -Wstringop-overread, -Wrestrict) in plain concatenations that are in bounds (a known fault of
// that compiler, not of the code). Put LYRO_STRING_FALSE_WARNINGS_OFF before the one function
// it reports and LYRO_STRING_FALSE_WARNINGS_ON after it; other compilers see nothing.
#pragma once

// clang-format off
#if defined(__GNUC__) && !defined(__clang__)
#define LYRO_STRING_FALSE_WARNINGS_OFF                            \
    _Pragma("GCC diagnostic push")                                \
    _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")          \
    _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")     \
    _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")     \
    _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define LYRO_STRING_FALSE_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define LYRO_STRING_FALSE_WARNINGS_OFF
#define LYRO_STRING_FALSE_WARNINGS_ON
#endif
// clang-format on
