#include "store/util/codec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "store/util/utf8.h"

namespace lyro {
namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their C1 control value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

const std::unordered_map<char32_t, unsigned char>& HighMap() {
    static const auto map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int k = 0; k < 32; ++k) m.emplace(kHigh[k], static_cast<unsigned char>(0x80 + k));
        return m;
    }();
    return map;
}

// The UTF-8 form of each byte: one to three bytes.
struct Utf8Form {
    unsigned char len;
    char bytes[3];
};

constexpr std::array<Utf8Form, 256> kUtf8Forms = [] {
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = b >= 0x80 && b < 0xA0 ? kHigh[static_cast<std::size_t>(b - 0x80)]
                                                  : static_cast<char32_t>(b);
        Utf8Form& f = forms[static_cast<std::size_t>(b)];
        if (cp < 0x80) {
            f = {1, {static_cast<char>(cp), 0, 0}};
        } else if (cp < 0x800) {
            f = {2,
                 {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}};
        } else {
            f = {
                3,
                {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))}};
        }
    }
    return forms;
}();

// The text of bytes that are not all ASCII.
std::string Cp1252ToUtf8Mixed(std::string_view bytes) {
    std::size_t n = 0;
    for (char c : bytes) n += kUtf8Forms[static_cast<unsigned char>(c)].len;
    std::string out(n, '\0');
    char* p = out.data();
    for (char c : bytes) {
        const Utf8Form& f = kUtf8Forms[static_cast<unsigned char>(c)];
        p[0] = f.bytes[0];
        if (f.len > 1) {
            p[1] = f.bytes[1];
            if (f.len > 2) p[2] = f.bytes[2];
        }
        p += f.len;
    }
    return out;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

unsigned char CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    const auto& map = HighMap();
    auto it = map.find(cp);
    return it == map.end() ? '?' : it->second;
}

// Plain ASCII reads the same in both encodings; most stored texts (class names, keys,
// numbers) are nothing else, so they are copied as they are.
bool IsAscii(std::string_view text) {
    // Eight bytes at a time: a byte of 0x80 or above leaves its top bit in the bits of them all.
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t bits = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        bits |= w;
    }
    for (; n > 0; ++p, --n) bits |= static_cast<unsigned char>(*p);
    return (bits & 0x8080808080808080u) == 0;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return Cp1252ToUtf8Mixed(bytes);
}

std::string Cp1252ToUtf8Owned(std::string&& bytes) {
    if (IsAscii(bytes)) return std::move(bytes);
    return Cp1252ToUtf8Mixed(bytes);
}

std::string Utf8ToCp1252(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    // One byte for each character: never more bytes than the text has.
    std::string out(text.size(), '\0');
    char* p = out.data();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
            ++i;
        } else {
            *p++ = static_cast<char>(CodePointToCp1252(utf8::NextCodePoint(text, i)));
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::size_t Cp1252Length(std::string_view text) {
    return utf8::Length(text);
}

}  // namespace lyro
