// Dates, times and texts at the calculation library's boundary.
#include "bridge/dlldate.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/util/clock.h"
#include "store/util/codec.h"
#include "store/util/dateconv.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

// The characters as a decimal number, or the default when they are not all digits.
int DigitsOr(const char* p, int count, int fallback) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return fallback;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// "00" to "99", two characters each.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A date value below this (9 April 1900) is read as no date.
constexpr double kFirstDllDate = 100.0;

}  // namespace

void DateToDllDate(TDato& dest, double date) {
    std::memset(dest.Tekst, 0, sizeof dest.Tekst);
    if (!(date > 0)) return;
    int y, m, d;
    DecodeOleDay(date, y, m, d);
    if (d >= 0 && d <= 99 && m >= 0 && m <= 99 && y >= 0 && y <= 9999) {
        // "ddmmyyyy" by hand, two digits at a time: the transfer writes a date for every
        // movement.
        std::memcpy(dest.Tekst, kTwoDigits + 2 * d, 2);
        std::memcpy(dest.Tekst + 2, kTwoDigits + 2 * m, 2);
        std::memcpy(dest.Tekst + 4, kTwoDigits + 2 * (y / 100), 2);
        std::memcpy(dest.Tekst + 6, kTwoDigits + 2 * (y % 100), 2);
        return;
    }
    const std::string text = FormatDateTime("ddmmyyyy", {y, m, d});
    std::memcpy(dest.Tekst, text.data(), std::min<std::size_t>(text.size(), 8));
}

std::int32_t TimeToDllTime(double date) {
    if (!(date > 0)) return 0;
    int y, m, d, hh, mm, ss, ms;
    DecodeOleDate(date, y, m, d, hh, mm, ss, ms);
    return hh * 100 + mm;
}

double DllDateToDate(const TDato& source) {
    const int day = DigitsOr(source.Tekst, 2, 1);
    const int month = DigitsOr(source.Tekst + 2, 2, 1);
    const int year = DigitsOr(source.Tekst + 4, 4, 1900);
    if (!IsCalendarDate(day, month, year))
        throw EConvertError("Ugyldig dato: " + std::to_string(day) + "-" + std::to_string(month) +
                            "-" + std::to_string(year));
    const double date = EncodeOleDate(year, month, day);
    return date < kFirstDllDate ? 0.0 : date;
}

void SetDllText(char* field, std::size_t size, const std::string& utf8) {
    if (size == 0) return;
    // Plain ASCII (a currency code, an ISIN) is the same bytes in Windows-1252.
    unsigned char high = 0;
    for (const char c : utf8) high |= static_cast<unsigned char>(c);
    std::string converted;
    if (high >= 0x80) converted = Utf8ToCp1252(utf8);
    const std::string& bytes = high >= 0x80 ? converted : utf8;
    const std::size_t n = bytes.size() < size - 1 ? bytes.size() : size - 1;
    std::memcpy(field, bytes.data(), n);
    field[n] = '\0';
}

std::string DllText(const char* field, std::size_t size) {
    const void* zero = std::memchr(field, 0, size);
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    return Cp1252ToUtf8(std::string_view(field, n));
}

}  // namespace lyro
