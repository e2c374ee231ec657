#include "store/settings/src/fold.h"

#include "store/util/codec.h"
#include "store/util/danish.h"

namespace lyro::settings_detail {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], 0 when it is malformed.
std::size_t SequenceLength(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

}  // namespace

std::string FoldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = SequenceLength(utf8, i, cp);
        if (len == 0) {  // malformed byte: kept as it is
            out += utf8[i++];
            continue;
        }
        const unsigned char b = CodePointToCp1252(cp);
        if (b != '?' || cp == '?') {
            const unsigned char up = UpperCp1252(b);
            if (up != b) {
                out += Cp1252ToUtf8(std::string(1, static_cast<char>(up)));
                i += len;
                continue;
            }
        }
        out.append(utf8.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace lyro::settings_detail
