/*
 * Interprets a picture mask and checks or formats values by it. The constructor works out digit
 * counts, sign and grouping once; the numeric entry check and the formatting then rely on those,
 * while the check of single characters reads the mask itself. Typed numbers use a comma for
 * decimals and points for thousands, the opposite of the mask.
 */
#include "app/core/picturemask.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "store/util/amount.h"
#include "store/util/strutil.h"

namespace lyro::app {

TPictureMask::TPictureMask(std::string mask) : mask_(std::move(mask)) {
    // A numeric mask is not empty and holds only 9, i, commas and at most one point. "i99,999.99"
    // gives six integer digits, two decimals, a sign and grouping.
    numeric_ = !mask_.empty();
    bool afterPoint = false;
    for (char c : mask_) {
        switch (c) {
            case '9':
            case 'i':
                if (c == 'i') sign_ = true;
                (afterPoint ? decimals_ : integerDigits_)++;
                break;
            case ',':
                thousands_ = true;
                break;
            case '.':
                if (afterPoint) numeric_ = false;
                afterPoint = true;
                break;
            default:
                numeric_ = false;
        }
    }
}

// Unfinished entries pass too, such as an empty text or, with a signed mask, a lone minus. Points
// before the comma are skipped wherever they stand.
bool TPictureMask::AcceptsNumericEntry(const std::string& entry) const {
    int intDigits = 0, decDigits = 0;
    bool comma = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '-' && i == 0 && sign_) continue;
        if (c == '.' && !comma) continue;
        if (c == ',' && !comma && decimals_ > 0) {
            comma = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (comma) {
            if (++decDigits > decimals_) return false;
        } else if (++intDigits > integerDigits_) {
            return false;
        }
    }
    return true;
}

bool TPictureMask::AcceptTextChar(int pos, char32_t ch, char32_t& stored) const {
    if (pos < 0 || pos >= Length()) return false;
    // Set before the character is judged, so stored means something only when the answer is true.
    stored = ch;
    const bool digit = ch >= '0' && ch <= '9';
    switch (mask_[pos]) {
        case '9':
            return digit;
        case 'i':
            return digit || ch == '-';
        case 'A': {
            // isalpha and toupper are defined for unsigned char values and EOF only, so larger
            // code points must be kept away from them.
            if (ch < 128 && std::isalpha(static_cast<int>(ch))) {
                stored = static_cast<char32_t>(std::toupper(static_cast<int>(ch)));
                return true;
            }
            // The Danish letters.
            switch (ch) {
                case U'æ':
                    stored = U'Æ';
                    return true;
                case U'ø':
                    stored = U'Ø';
                    return true;
                case U'å':
                    stored = U'Å';
                    return true;
                case U'Æ':
                case U'Ø':
                case U'Å':
                    return true;
                default:
                    return false;
            }
        }
        case 'X':
            return ch >= 32;
        default:
            return ch == static_cast<unsigned char>(mask_[pos]);
    }
}

std::string TPictureMask::RawEntry(double value) const {
    return FormatAmount(0, decimals_, false, value);
}

std::string TPictureMask::MaskedText(double value) const {
    return FormatAmount(0, decimals_, thousands_, value);
}

// "1.234,50" becomes "1234.50" before it is read. value may already be overwritten when the answer
// is false, as with "12x".
bool ParsePictureNumber(const std::string& text, double& value) {
    std::string t;
    for (char c : TrimBoth(text)) {
        if (c == '.') continue;
        t += c == ',' ? '.' : c;
    }
    if (t.empty() || t == "-") return false;
    // from_chars reads the C format whatever locale the application has set.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

std::string FixedDecimalsText(double value, int wantedDecimals, bool thousandSep) {
    return FormatFloat15(value, wantedDecimals, thousandSep);
}

}  // namespace lyro::app
