/*
 * Checks CPR numbers and ISIN codes, renumbers an old type code and formats a value with decimals;
 * nothing here keeps state. The two check-digit routines split the work differently.
 * IsinCheckDigit computes the digit and throws EConvertError on a wrong character, while
 * HasValidIsinCheckDigit compares the last digit and answers false instead.
 */
#include "store/util/codes.h"

#include "store/util/amount.h"
#include "store/util/exception.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void RaiseNotInteger(char c) {
    throw EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
}

}  // namespace

// Returns 0 when the number passes, 1 for a wrong length after trimming, 2 for a non-digit and 3
// when the first six digits are no date. The last four digits are not tested further.
int CheckCprNumber(std::string_view text) {
    const std::string t = TrimBoth(text);
    if (t.size() != 10) return 1;
    if (!IsDigits(t)) return 2;
    int day, month, year;
    bool ok;
    DateStrToDMY(t.substr(0, 6), day, month, year, ok);
    return ok && ValidDMY(day, month, year) ? 0 : 3;
}

int IsinCheckDigit(std::string_view code) {
    int sum = 0;
    // The last character is left out of the sum, so a full code can be passed with any character
    // in the check position.
    const std::size_t n = code.empty() ? 0 : code.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = code[i];
        if (i < 2) {
            // A letter's value 10..35 as two digits: the tens doubled, the units as they are.
            if (c < 'A' || c > 'Z') RaiseNotInteger(c);
            // 'A' is 65, so it becomes 10. "DK" gives 13 and 20, adding 2*1+3 and 2*2+0, together
            // 9.
            const int v = c - 55;
            sum += 2 * (v / 10) + v % 10;
        } else {
            if (!IsDigit(c)) RaiseNotInteger(c);
            const int d = c - '0';
            // Positions 3, 5, ... (1-based) are doubled and their digit sum added.
            if ((i + 1) % 2 == 1)
                sum += (2 * d) / 10 + (2 * d) % 10;
            else
                sum += d;
        }
    }
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

// Tests length and characters only: twelve digits pass too, since neither the country letters nor
// the check digit are looked at.
bool IsValidIsinFormat(std::string_view text) {
    if (text.size() != 12) return false;
    for (char c : text)
        if (!IsAsciiLetter(c) && !IsDigit(c)) return false;
    return true;
}

bool HasValidIsinCheckDigit(std::string_view code) {
    if (code.size() != 12 || !IsDigit(code[11])) return false;
    // The code's digits with every letter expanded; at most 22 from the 11 characters.
    char digits[22];
    int n = 0;
    for (std::size_t i = 0; i < 11; ++i) {
        const char c = code[i];
        int value;
        // A digit in the first two places falls through to false, while letters of either case are
        // accepted in all eleven.
        if (IsDigit(c) && i >= 2)
            value = c - '0';
        else if (IsAsciiLetter(c))
            value = (c >= 'a' ? c - 'a' : c - 'A') + 10;
        else
            return false;
        if (value >= 10) digits[n++] = char('0' + value / 10);
        digits[n++] = char('0' + value % 10);
    }
    // Luhn: from the rightmost digit before the check digit, every other digit is doubled.
    int sum = 0;
    for (int k = 0; k < n; ++k) {
        const int d = digits[n - 1 - k] - '0';
        sum += k % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
    }
    // The outer remainder turns 10 into 0: a sum of 34 needs the digit 6, a sum of 40 needs 0.
    return (10 - sum % 10) % 10 == code[11] - '0';
}

// Closes the gaps in the old numbering: 5 becomes 4 and 8 to 12 become 5 to 9. Everything else, 3
// included, ends as 3.
std::uint8_t MapOldAktieType(int old) {
    switch (old) {
        case 0:
        case 1:
        case 2:
            return static_cast<std::uint8_t>(old);
        case 5:
            return 4;
        case 8:
            return 5;
        case 9:
            return 6;
        case 10:
            return 7;
        case 11:
            return 8;
        case 12:
            return 9;
        default:
            return 3;
    }
}

std::string FormatDecimals(int decimals, double value) {
    return FormatAmount(0, decimals, false, value);
}

}  // namespace lyro
