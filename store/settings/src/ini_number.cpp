/*
 * Reads a whole text as a 32-bit integer, decimal or hexadecimal, with an optional sign. An empty
 * text, a stray character (blanks included) or a number out of range gives the default, never a
 * partial value.
 */
#include "store/settings/src/ini_number.h"

#include <string>

namespace lyro::settings_detail {

std::int32_t ParseIniInteger(std::string_view text, std::int32_t defaultValue) {
    std::string t(text);
    // Only a prefix at the very start is rewritten: "0x1F" becomes "$1F" and gives 31, "-$1F"
    // gives -31, but "-0x1F" gives the default.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = "$" + t.substr(2);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i >= t.size()) return defaultValue;
    std::uint64_t magnitude = 0;
    if (t[i] == '$') {
        ++i;
        if (i >= t.size()) return defaultValue;
        for (; i < t.size(); ++i) {
            const char c = t[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return defaultValue;
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(d);
            // Testing after each digit also keeps the 64-bit magnitude from overflowing on long
            // texts.
            if (magnitude > 0xFFFFFFFFull) return defaultValue;
        }
        const auto bits = static_cast<std::uint32_t>(magnitude);
        const auto value = static_cast<std::int32_t>(bits);
        // Hexadecimal digits are taken as a bit pattern, so "$FFFFFFFF" gives -1; negating
        // unsigned avoids signed overflow for "$80000000".
        return negative ? static_cast<std::int32_t>(0u - bits) : value;
    }
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9') return defaultValue;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // One more than the largest positive value passes here, since "-2147483648" is valid; the
        // test after the loop refuses it without the minus.
        if (magnitude > 2147483648ull) return defaultValue;
    }
    if (!negative && magnitude > 2147483647ull) return defaultValue;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

}  // namespace lyro::settings_detail
