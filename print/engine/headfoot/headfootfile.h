#pragma once
// The file of a page header or footer definition ("PrnHead.dat", "PrnFood.dat"), little-endian:
//
//   0      double  version (written 1.02)
//   8      int32   first-page cell count (9), then 9 cell records
//   ...    int32   remaining-page cell count (9), then 9 cell records
//   ...    3 bytes IncludeLinePageOne, 3 bytes IncludeLineRemainPages, 1 byte Margin
//
// Cell record (813 bytes in 1.02): font name (length byte + 255 bytes, Windows-1252), int32
// size in points, style byte, double Width, Wrap, Clip, AutoWidth bytes, int32 Shades, int32
// ShadesPct, Adjustment byte, Text and Desc (length byte + 255 bytes each), then four frames
// (shown byte + int32 width) left, right, top, bottom. Before 1.02 the record has no Desc
// (557 bytes); before 1.01 the font name is an int32 length n and n characters.
#include <array>
#include <cstdint>
#include <string>

#include "print/engine/headfoot/prtcell.h"

namespace lyro {

// The user's page header and footer definitions, beside the program or in the user folder.
inline constexpr const char* kPageHeaderFile = "PrnHead.dat";
inline constexpr const char* kPageFooterFile = "PrnFood.dat";

inline constexpr double kHeadFootVersion = 1.02;
inline constexpr std::size_t kHeadFootFileSize = 14657;  // a file written in version 1.02

// What a definition file holds.
struct THeadFootData {
    TPrtCellList PageOne;
    TPrtCellList RemainPages;
    std::array<bool, 3> IncludeLinePageOne{};
    std::array<bool, 3> IncludeLineRemainPages{};
    bool Margin = false;
};

// Reads a file's bytes into data. False, with data untouched, when the bytes are shorter
// than their version's layout or a font-name length lies outside 0..255. A page whose
// count is 0 or less keeps the cells data holds (its records are read past). ShadesPct is
// clamped to 0..100 and Adjustment to 0..2; bytes after the layout are ignored.
bool ReadHeadFootBytes(const std::string& bytes, THeadFootData& data);

// The bytes of data in version 1.02 (kHeadFootFileSize of them). Texts are written in
// Windows-1252 and cut to 255 characters; the font name trimmed; unused bytes are 0.
std::string HeadFootBytes(const THeadFootData& data);

}  // namespace lyro
