// The pixel size of a picture file from its header: PNG, BMP and baseline or progressive JPEG.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <fstream>

#include "print/engine/elements/positioned.h"
#include "store/util/port.h"

namespace lyro {
namespace {

// High byte first, the order used by PNG and JPEG: the bytes 0x01 0x02 give 258.
uint32_t Be16(const unsigned char* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t Be32(const unsigned char* p) {
    return (Be16(p) << 16) | Be16(p + 2);
}
// Low byte first, as in BMP. Each byte is widened to unsigned before its shift, so a high top byte
// does not overflow an int; the final cast brings back the sign of a negative height.
int32_t Le32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

// Takes 64-bit values so that an unsigned PNG size above INT32_MAX is refused instead of turning
// negative. On failure ow and oh are left untouched.
bool Positive(int64_t w, int64_t h, int32_t& ow, int32_t& oh) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
    ow = static_cast<int32_t>(w);
    oh = static_cast<int32_t>(h);
    return true;
}

// Expects the stream just after the two SOI bytes and walks from segment to segment until a frame
// header gives the size.
bool JpegSize(std::istream& in, int32_t& w, int32_t& h) {
    // After SOI: segments until a start-of-frame marker.
    for (;;) {
        int c = in.get();
        while (c == 0xFF) c = in.get();  // fill bytes
        if (c == EOF) return false;
        const int marker = c;
        // These markers stand alone with no length field, so reading one would swallow the start
        // of the next marker.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
        const uint32_t n = Be16(len);
        if (n < 2) return false;
        // C4, C8 and CC lie in the same range but do not start a frame: they are Huffman tables, a
        // reserved marker and arithmetic coding conditions.
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char f[5];
            // The length counts its own two bytes, so 7 covers the five read here: precision, then
            // height, then width.
            if (n < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return false;
            return Positive(Be16(f + 3), Be16(f + 1), w, h);
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the scan
        // Two bytes of the segment are already read: a length of 16 leaves 14 to skip.
        in.seekg(n - 2, std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool ReadPictureSize(const std::string& fileName, int32_t& w, int32_t& h) {
    // An installed reader has the final word; if it fails, the engine's own reader is not tried.
    if (PictureSizeReader* reader = InstalledPort<PictureSizeReader>())
        return reader->ReadSize(fileName, w, h);
    return EngineReadPictureSize(fileName, w, h);
}

bool EngineReadPictureSize(const std::string& fileName, int32_t& w, int32_t& h) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::array<unsigned char, 26> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file shorter than 26 bytes fails the read but may still be usable, so each format below
    // tests the count it needs.
    const std::streamsize got = in.gcount();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::equal(kPng, kPng + 8, head.begin()) && head[12] == 'I' &&
        head[13] == 'H' && head[14] == 'D' && head[15] == 'R')
        return Positive(Be32(&head[16]), Be32(&head[20]), w, h);
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        // Held in 64 bits so that even the lowest 32-bit value can be negated; Positive then
        // refuses it as too large.
        const int64_t height = Le32(&head[22]);  // negative: stored top-down
        return Positive(Le32(&head[18]), height < 0 ? -height : height, w, h);
    }
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        // A short first read leaves the stream in a failed state, in which the seek would do
        // nothing.
        in.clear();
        in.seekg(2);
        return JpegSize(in, w, h);
    }
    return false;
}

}  // namespace lyro
