#pragma once
// Test-side builder of header and footer definition files, written from the file layout
// (never with the production writer).
#include <cstdint>
#include <cstring>
#include <string>

namespace lyro::headfoot_test {

inline std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
inline std::string f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i) s[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}
inline std::string u8(int v) {
    return std::string(1, static_cast<char>(v));
}
// Length byte and a 255-byte field of Windows-1252 bytes.
inline std::string shortstr(const std::string& cp1252) {
    return u8(static_cast<int>(cp1252.size())) + cp1252 + std::string(255 - cp1252.size(), '\0');
}

// One cell record's fields.
struct CellSpec {
    std::string font = "MS Sans Serif";
    std::int32_t size = 8;
    int style = 0;
    double width = 5.0;
    int wrap = 1, clip = 0, autoWidth = 0;
    std::int32_t shades = 0x00FFFFFF, shadesPct = 0;
    int adjustment = 0;
    std::string text, desc;
    int frameShown[4] = {0, 0, 0, 0};
    std::int32_t frameWidth[4] = {1, 1, 1, 1};
};

// The new cell n.
inline CellSpec NewCell(int n) {
    CellSpec c;
    c.autoWidth = n % 3 == 2 ? 1 : 0;
    c.desc = "Cellno. " + std::to_string(n);
    return c;
}

// A cell record in the layout of the version: 1.02 (813 bytes), 1.01 (no Desc, 557 bytes),
// 1.00 (also the font name as int32 length and characters).
inline std::string CellRecord(const CellSpec& c, double version) {
    std::string r =
        version < 1.01 ? le32(static_cast<std::int32_t>(c.font.size())) + c.font : shortstr(c.font);
    r += le32(c.size) + u8(c.style) + f64(c.width) + u8(c.wrap) + u8(c.clip) + u8(c.autoWidth);
    r += le32(c.shades) + le32(c.shadesPct) + u8(c.adjustment) + shortstr(c.text);
    if (version >= 1.02) r += shortstr(c.desc);
    for (int i = 0; i < 4; ++i) r += u8(c.frameShown[i]) + le32(c.frameWidth[i]);
    return r;
}

// A whole file of new cells (or the given ones) with the flags.
inline std::string DefinitionFile(double version, const CellSpec (&one)[9],
                                  const CellSpec (&rest)[9],
                                  const std::string& flags = std::string(7, '\0'),
                                  std::int32_t countOne = 9, std::int32_t countRest = 9) {
    std::string f = f64(version) + le32(countOne);
    for (const auto& c : one) f += CellRecord(c, version);
    f += le32(countRest);
    for (const auto& c : rest) f += CellRecord(c, version);
    return f + flags;
}

struct NewCells {
    CellSpec cells[9];
    NewCells() {
        for (int i = 0; i < 9; ++i) cells[i] = NewCell(i + 1);
    }
};

}  // namespace lyro::headfoot_test
