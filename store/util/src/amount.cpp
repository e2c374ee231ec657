#include "store/util/amount.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "store/util/exception.h"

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
