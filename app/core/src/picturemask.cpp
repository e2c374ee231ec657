#include "app/core/picturemask.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "store/util/amount.h"
#include "store/util/strutil.h"

namespace lyro::app {

TPictureMask::TPictureMask(std::string Mask) : mask_(std::move(Mask)) {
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

bool TPictureMask::AcceptsNumericEntry(const std::string& Entry) const {
    int intDigits = 0, decDigits = 0;
    bool comma = false;
    for (std::size_t i = 0; i < Entry.size(); ++i) {
        const char c = Entry[i];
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

bool TPictureMask::AcceptTextChar(int Pos, char32_t Ch, char32_t& Stored) const {
    if (Pos < 0 || Pos >= Length()) return false;
    Stored = Ch;
    const bool digit = Ch >= '0' && Ch <= '9';
    switch (mask_[Pos]) {
        case '9':
            return digit;
        case 'i':
            return digit || Ch == '-';
        case 'A': {
            if (Ch < 128 && std::isalpha(static_cast<int>(Ch))) {
                Stored = static_cast<char32_t>(std::toupper(static_cast<int>(Ch)));
                return true;
            }
            // The Danish letters.
            switch (Ch) {
                case U'æ':
                    Stored = U'Æ';
                    return true;
                case U'ø':
                    Stored = U'Ø';
                    return true;
                case U'å':
                    Stored = U'Å';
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
            return Ch >= 32;
        default:
            return Ch == static_cast<unsigned char>(mask_[Pos]);
    }
}

std::string TPictureMask::RawEntry(double Value) const {
    return FormatAmount(0, decimals_, false, Value);
}

std::string TPictureMask::MaskedText(double Value) const {
    return FormatAmount(0, decimals_, thousands_, Value);
}

bool ParsePictureNumber(const std::string& Text, double& Value) {
    std::string t;
    for (char c : TrimBoth(Text)) {
        if (c == '.') continue;
        t += c == ',' ? '.' : c;
    }
    if (t.empty() || t == "-") return false;
    // from_chars reads the C format whatever locale the application has set.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), Value);
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(Value);
}

std::string FixedDecimalsText(double Value, int Decimals, bool ThousandSep) {
    // Beyond 15 significant digits a double holds noise: cut the decimals to what is left.
    const int intDigits =
        std::fabs(Value) >= 1 ? static_cast<int>(std::floor(std::log10(std::fabs(Value)))) + 1 : 1;
    int decimals = Decimals;
    if (intDigits + decimals > 15) decimals = std::max(0, 15 - intDigits);
    return FormatAmount(0, std::min(decimals, 8), ThousandSep, Value);
}

}  // namespace lyro::app
