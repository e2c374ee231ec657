#pragma once
// Tiny helpers that build stream-file bytes straight from the layout tables, independent of
// the production writer (shared by the tests of every layer).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "store/testing/tempdir.h"

namespace lyro::testing {

using Bytes = std::string;

inline Bytes le16(int v) {
    return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline Bytes le32(std::int64_t v) {
    Bytes b;
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}
inline Bytes f64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i) b += static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}
// Short string: length byte and the (Windows-1252) bytes.
inline Bytes sstr(const Bytes& s) {
    return Bytes(1, static_cast<char>(s.size())) + s;
}
inline Bytes lstr(const Bytes& s) {
    return le32(static_cast<std::int64_t>(s.size())) + s;
}

// Tagged objects.
inline Bytes objInteger(std::int32_t v) {
    return le16(102) + le32(v);
}
inline Bytes objString(const Bytes& s) {
    return le16(112) + lstr(s);
}
inline Bytes objNil() {
    return le16(101);
}

// The 268-byte header.
inline Bytes header(const Bytes& user) {
    Bytes h = sstr("DSTRMHEAD") + le16(100) + sstr(user);
    h.resize(268, '\0');
    return h;
}

struct Mark {
    Bytes name;
    std::int64_t pos;
    int tag;
};

// The tail object at tailPos with its bookmarks, then the trailer.
inline Bytes tail(const std::vector<Mark>& marks, std::int64_t tailPos) {
    Bytes t = le16(120) + le16(115) + le16(105) + le16(static_cast<int>(marks.size()));
    for (const auto& m : marks) t += le16(110) + le32(m.pos) + le16(m.tag) + sstr(m.name);
    t += Bytes(1, '\0');
    t += sstr("DSTRMTAIL") + Bytes(1, '\0') + le32(tailPos);
    return t;
}

// A whole file: header, then blocks (a name, or empty for objects without a bookmark), tail.
struct Block {
    Bytes name;
    int tag;
    Bytes bytes;
};
inline Bytes file(const Bytes& user, const std::vector<Block>& blocks) {
    Bytes f = header(user);
    std::vector<Mark> marks;
    for (const auto& b : blocks) {
        if (!b.name.empty()) marks.push_back({b.name, static_cast<std::int64_t>(f.size()), b.tag});
        f += b.bytes;
    }
    std::int64_t tp = static_cast<std::int64_t>(f.size());
    return f + tail(marks, tp);
}
// The same with the bookmark order given apart from the block order.
inline Bytes fileOrdered(const Bytes& user, const std::vector<Block>& blocks,
                         const std::vector<Bytes>& markOrder) {
    Bytes f = header(user);
    std::vector<Mark> marks;
    for (const auto& b : blocks) {
        if (!b.name.empty()) marks.push_back({b.name, static_cast<std::int64_t>(f.size()), b.tag});
        f += b.bytes;
    }
    std::vector<Mark> ordered;
    for (const auto& n : markOrder)
        for (const auto& m : marks)
            if (m.name == n) ordered.push_back(m);
    return f + tail(ordered, static_cast<std::int64_t>(f.size()));
}

// The file's bytes; empty when it cannot be read. Read in large pieces: a character at a time
// through the stream's iterator costs more than the test around it.
inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes;
    char piece[1 << 16];
    while (in.read(piece, sizeof piece) || in.gcount() > 0)
        bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    return bytes;
}
inline void writeFile(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace lyro::testing
