#pragma once
// Byte builders for fixtures: files are built from the layout tables, never with the
// production writers.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "store/testing/bytes.h"

namespace lyro::fixture {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& b, const std::string& more) {
    b.insert(b.end(), more.begin(), more.end());
}
inline void le16(Bytes& b, int v) {
    append(b, testing::le16(v));
}
inline void le32(Bytes& b, std::int64_t v) {
    append(b, testing::le32(v));
}
inline void f64(Bytes& b, double d) {
    append(b, testing::f64(d));
}
// Short string: length byte and the (Windows-1252) bytes.
inline void sstr(Bytes& b, const std::string& s) {
    append(b, testing::sstr(s));
}
// Long string: int32 length and the bytes.
inline void lstr(Bytes& b, const std::string& s) {
    append(b, testing::lstr(s));
}
inline void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

inline std::uint16_t rd16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t rd32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline void put16(Bytes& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void put32(Bytes& b, std::size_t at, std::int64_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// The fields of a data block after its class id: DescStr, BookMarkStr, Version.
inline Bytes BlockFields(int classId, const std::string& desc, const std::string& name,
                         std::int32_t version) {
    Bytes b;
    le16(b, classId);
    sstr(b, desc);
    sstr(b, name);
    le32(b, version);
    return b;
}

// A comment block (TPrvdLbnrKommentarObj): its block fields, then the text as a tagged short
// string.
inline Bytes KommentarBlock(const std::string& text) {
    Bytes b = BlockFields(8090, "", "LBNRKOMMENTAR", 0);
    le16(b, 107);
    sstr(b, text);
    return b;
}

// A whole stream file: 268-byte header with the user string, the objects each optionally
// under a bookmark, then the tail with the bookmark list and the 15-byte trailer.
struct StreamFile {
    std::string userStr;
    struct Item {
        std::string bookmark;  // empty: no bookmark before the object
        Bytes bytes;
        int tag = 0;
    };
    std::vector<Item> items;

    Bytes Build() const {
        std::vector<testing::Block> blocks;
        for (const Item& it : items)
            blocks.push_back({it.bookmark, it.tag, std::string(it.bytes.begin(), it.bytes.end())});
        const std::string f = testing::file(userStr, blocks);
        return Bytes(f.begin(), f.end());
    }
};

inline void WriteFile(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
inline Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The PRVD header text joined by the character with code 2.
inline std::string Header(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) s += '\x02';
        s += fields[i];
    }
    return s;
}
inline std::string StdHeader(const std::string& desc = "") {
    return Header({"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "210", "102",
                   "100", "100", desc});
}

}  // namespace lyro::fixture
