/*
 * Folds a name one code point at a time, upper-casing through Windows-1252 and back to UTF-8 and
 * copying whatever has no other upper case there unchanged.
 */
#include "store/settings/src/fold.h"

#include "store/util/codec.h"
#include "store/util/danish.h"
#include "store/util/utf8.h"

namespace lyro::settings_detail {

std::string FoldName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = utf8::NextCodePoint(text, i);
        if (cp ==
            0xFFFD) {  // malformed: the byte is kept as it is (so is a real U+FFFD, byte by byte)
            out += text[start];
            // Going on one byte after the start, wherever the decoder stopped, loses no byte of a
            // malformed sequence.
            i = start + 1;
            continue;
        }
        const unsigned char b = CodePointToCp1252(cp);
        // A '?' for any other code point means that Windows-1252 lacks the character.
        if (b != '?' || cp == '?') {
            const unsigned char up = UpperCp1252(b);
            if (up != b) {
                out += Cp1252ToUtf8(std::string(1, static_cast<char>(up)));
                continue;
            }
        }
        out.append(text.substr(start, i - start));
    }
    return out;
}

}  // namespace lyro::settings_detail
