#include "app/core/textchecks.h"

#include <charconv>

#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::app {

// The first "." after the "@" counts, so a name with a point before the "@" is an address
// too ("jens.hansen@firma.dk").
bool LooksLikeEmail(const std::string& text) {
    const std::u32string t = utf8::Decode(TrimBoth(text));
    const std::size_t at = t.find(U'@');
    if (at == std::u32string::npos) return false;
    const std::size_t dot = t.find(U'.', at + 1);
    if (dot == std::u32string::npos) return false;
    // 1-based positions as the rule states them.
    const std::size_t a = at + 1;
    const std::size_t p = dot + 1;
    return p > 1 && a > 1 && a + 1 < p && p + 1 < t.size();
}

std::int32_t StrToIntIfDigits(const std::string& text) {
    if (!IsDigits(text)) return 0;
    std::int32_t value = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (ec == std::errc() && p == text.data() + text.size()) ? value : 0;
}

}  // namespace lyro::app
