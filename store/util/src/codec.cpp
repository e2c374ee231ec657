#include "store/util/codec.h"

#include <array>
#include <unordered_map>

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

// Plain ASCII reads the same in both encodings; most stored texts (class names, keys,
// numbers) are nothing else, so they are copied as they are.
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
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

std::string Cp1252ToUtf8(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) utf8::Append(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
        out += static_cast<char>(CodePointToCp1252(utf8::NextCodePoint(text, i)));
    return out;
}

std::size_t Cp1252Length(std::string_view text) {
    return utf8::Length(text);
}

}  // namespace lyro
