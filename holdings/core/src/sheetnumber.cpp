// The sheets' number texts from the shortest form of a double.
//
// Why the shortest form gives FormatFloat15's answer: FormatFloat15 rounds the value's first
// eighteen correctly rounded digits once, half up, at k <= 15 significant digits. Two values
// round differently only when a half point h (a kept digit followed by a 5, at most sixteen
// digits) lies between them or on one of them. The shortest form s and the value's eighteen
// digits both lie within the double's rounding interval, which is narrower than half a unit of
// the fifteenth digit. If h lay strictly between them, or the eighteen digits were h itself, h
// would lie in that interval, closer to the value than s; the shortest form would then be h
// (or shorter, which the interval's width rules out). So only s == h is in doubt: the value may
// lie just below h (2.675 is 2.67499999999999982), and that case is handed on.
#include "holdings/core/sheetnumber.h"

#include <charconv>
#include <cmath>

#include "store/util/amount.h"
#include "store/util/keptdigits.h"

namespace lyro::holdings {

namespace {
constexpr int kPrecision = 15;
}

std::string SheetNumberText(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > kPrecision)
        return FormatFloat15(value, decimals, true);
    char sci[40];
    int count = 0;  // significant digits of the shortest form
    char digits[24];
    int intDigits = 1;  // digits before the point; the first digit stands for 10^(intDigits-1)
    if (value != 0) {
        const auto res =
            std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
        const char* p = sci;
        for (; p < res.ptr && *p != 'e'; ++p)
            if (*p != '.') digits[count++] = *p;
        int exponent = 0;
        std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
        intDigits = exponent + 1;
    }
    const int keep = value == 0 ? 1 + decimals : intDigits + decimals;
    if (value != 0 && (keep < 1 || keep > kPrecision)) return FormatFloat15(value, decimals, true);

    // The kept digits, rounded half up once; kept[0] may become a carried 1.
    char kept[kPrecision + 2];
    int keptCount = keep;
    for (int i = 0; i < keep; ++i) kept[i] = i < count ? digits[i] : '0';
    if (keep < count && digits[keep] >= '5') {
        if (digits[keep] == '5' && keep + 1 == count) return FormatFloat15(value, decimals, true);
        RoundKeptUp(kept, keptCount, intDigits);
    }
    return KeptDigitsText(kept, keptCount, intDigits, decimals, true,
                          value < 0 || std::signbit(value));
}

}  // namespace lyro::holdings
