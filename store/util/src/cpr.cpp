/*
 * Packs a CPR number into one integer and back, and works out the birth year from its digits. The
 * birth date sits above the low 16 bits and the four-digit serial in them, so CprLongToStr can
 * rebuild the text by splitting at that bit.
 */
#include "store/util/cpr.h"

#include "store/util/src/dateparse.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

// Characters from..from+count-1 (1-based) of a text.
std::string Part(std::string_view text, std::size_t from, std::size_t count) {
    const std::u32string chars = utf8::Decode(text);
    // A start past the end gives an empty text, where substr would throw.
    if (from - 1 >= chars.size()) return {};
    return utf8::Encode(std::u32string_view(chars).substr(from - 1, count));
}

}  // namespace

// An unreadable date is stored as 0, and so is an unreadable serial.
PackedCpr CprStrToLong(std::string_view text) {
    const std::string datePart = Part(text, 1, 6);
    WordDate birth = 0;
    int d = 0, m = 0, yy = 0;
    if (detail::SplitDateText(datePart, d, m, yy)) {
        // The stored date keeps 19YY (pivot 0) as peers expect; only a date that does not
        // exist in 19YY (29-02-00) takes the century of the century digit.
        const int y = detail::ApplyPivot(yy, 0);
        if (ValidDMY(d, m, y)) {
            birth = DMYToWordDate(d, m, y);
        } else if (yy < 100) {
            // For 290200 with serial 4000, 1900 has no 29 February but CprBirthYear gives 2000,
            // which does. The comparison with yy ensures both readings found the same year.
            const int born = CprBirthYear(text);
            if (born % 100 == yy && ValidDMY(d, m, born)) birth = DMYToWordDate(d, m, born);
        }
    }
    int serial = 0;
    if (!detail::ParseDigits(Part(text, 7, 4), serial)) serial = 0;
    return (static_cast<PackedCpr>(birth) << 16) | static_cast<PackedCpr>(serial & 0xFFFF);
}

std::string CprLongToStr(PackedCpr packed) {
    const auto birth = static_cast<WordDate>(packed >> 16);
    const auto serial = static_cast<long long>(packed & 0xFFFF);
    // The padding restores leading zeros lost in the number: 42 becomes "0042".
    return WordDateToDateStr(birth, '\0', false) + ZeroPad(LongToStr(serial), 4);
}

// Gives 0 when no year can be read. A missing or zero serial carries no century, so years up to 19
// then count as 20YY.
int CprBirthYear(std::string_view text) {
    if (text.empty()) return 0;
    int yy = 0;
    if (!detail::ParseDigits(Part(text, 5, 2), yy)) return 0;
    int serial = 0;
    const bool numeric = detail::ParseDigits(Part(text, 7, 4), serial);
    if (numeric && serial != 0) {
        const char c = Part(text, 7, 1)[0];
        if (c >= '0' && c <= '3') return 1900 + yy;
        if (c == '4' || c == '9') return yy <= 36 ? 2000 + yy : 1900 + yy;
        if (c >= '5' && c <= '8') return yy <= 57 ? 2000 + yy : 1800 + yy;
        return 0;
    }
    return yy <= 19 ? 2000 + yy : 1900 + yy;
}

}  // namespace lyro
