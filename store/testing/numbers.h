#pragma once
// Numbers as text, the same under every locale. std::stod, strtod and std::to_string follow the
// process's locale, which a Qt application sets from the user's (setlocale(LC_ALL, "")): under
// a Danish one they read "12.5" as 12 and write 12.5 as "12,500000". What tools and files
// write, and what a test double records, has a decimal point.
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace lyro::testing {

// The number text starts with ("12.5", "-.25", "+3", "7 x"); std::invalid_argument when it
// starts with none, as std::stod throws.
inline double NumberFromText(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        throw std::invalid_argument("no number at the start of \"" + std::string(text) + "\"");
    }
    return value;
}

// value as printf's "%.*f" writes it in the C locale: FixedPointText(12.5) is "12.500000".
inline std::string FixedPointText(double value, int decimals = 6) {
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// value as printf's "%.*g" writes it in the C locale: the general form with digits
// significant digits.
inline std::string GeneralText(double value, int digits) {
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace lyro::testing
