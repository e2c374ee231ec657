#include "store/util/amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "store/util/exception.h"
#include "store/util/keptdigits.h"

namespace lyro {

double RoundDecimals(int decimals, double value) {
    if (decimals < 0 || decimals > 8) RaiseRunError(255);
    long double p = 1;
    for (int i = 0; i < decimals; ++i) p *= 10;
    const long double c = p * static_cast<long double>(value);
    const long double whole = std::trunc(c);
    // The first dropped digit, with c's sign.
    const long double digit = std::trunc((c - whole) * 10);
    long double r = whole;
    if (digit > 4)
        r = whole + 1;
    else if (digit < -4)
        r = whole - 1;
    const double result = static_cast<double>(r) / static_cast<double>(p);
    return result == 0 ? 0.0 : result;
}

std::string FormatAmount(int width, int decimals, bool thousands, double value) {
    const double rounded = RoundDecimals(decimals, value);
    // The full number, however long, with "." as the point whatever the C library's locale
    // (the largest double has 309 digits, plus sign, point and at most 8 decimals).
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    std::string s(buf, res.ec == std::errc() ? res.ptr : buf);
    const std::size_t point = s.find('.');
    if (point != std::string::npos) s[point] = ',';

    if (thousands) {
        std::size_t end = point != std::string::npos ? point : s.size();
        const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
        // Only digit runs are grouped (an infinity or NaN text stays as it is).
        bool digits = end > start;
        for (std::size_t i = start; i < end; ++i)
            if (s[i] < '0' || s[i] > '9') digits = false;
        if (digits) {
            while (end > start + 3) {
                end -= 3;
                s.insert(end, 1, '.');
            }
        }
    }
    if (width <= 0) return s;
    const auto w = static_cast<std::size_t>(width);
    if (s.size() > w) return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}

std::string FormatFloat15(double value, int decimals, bool thousands) {
    constexpr int kPrecision = 15;
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(value)) return FormatAmount(0, 0, false, value);
    const bool negative = std::signbit(value);
    // The value's first 18 significant digits (correctly rounded), three more than are ever
    // kept, so that the one rounding below sees 2.675 as 2.67499999999999982: d.ddd...e[+-]x.
    // The text is built in fixed buffers: the sheets and lists call this for every cell.
    char sci[80];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 17);
    char digits[24];
    int count = 0;
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
    // Digits before the point (the first digit stands for 10^exponent).
    int intDigits = exponent + 1;
    if (value == 0) {
        intDigits = 1;
        std::fill(digits, digits + count, '0');
    }
    const int keep = std::min(kPrecision, intDigits + decimals);

    // Round once at `keep` significant digits, half away from zero (on the magnitude); kept[0]
    // may become a carried 1.
    char kept[kPrecision + 2];
    int keptCount = 0;
    if (keep >= 0) {
        keptCount = keep;
        std::copy(digits, digits + keep, kept);
        const char next = keep < count ? digits[keep] : '0';
        if (next >= '5') RoundKeptUp(kept, keptCount, intDigits);
    } else {
        // Everything kept lies below the last decimal: the result is zero.
        intDigits = 1;
    }
    // intDigits of the kept digits before the point, zeros for the rest.
    return KeptDigitsText(kept, keptCount, intDigits, decimals, thousands, negative);
}

std::string IntToWidthStr(long long value, int width) {
    const std::string s = std::to_string(value);
    if (width <= 0) return s;
    const auto w = static_cast<std::size_t>(width);
    if (s.size() > w) return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}

double ZeroIfTiny(double value) {
    return value > -0.001 && value < 0.001 ? 0.0 : value;
}

}  // namespace lyro
