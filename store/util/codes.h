#pragma once
// Checks and small conversions of codes the user types: CPR numbers, ISIN codes, share types
// of older files, and amounts as plain decimal texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

// The text trimmed: 1 when it is not 10 characters, else 2 when not all digits, else 3 when
// its first six digits (DDMMYY, the two-digit-year pivot deciding the century) are no valid
// date, else 0. The serial is not examined.
int CheckCprNumber(std::string_view text);
// The ISO 6166 check digit (0..9) over every character but the last: the first two are
// letters A..Z, the rest digits. A character outside that domain raises EConvertError.
int IsinCheckDigit(std::string_view code);
// Exactly 12 characters, each an ASCII letter or digit.
bool IsValidIsinFormat(std::string_view text);
// Whether a 12-character code carries the right ISO 6166 check digit: two letters (either
// case), nine letters or digits, the check digit; every letter counts as its value 10..35
// written as two digits and the Luhn modulus-10 rule runs over the digits so made. Any other
// text is false; nothing raises.
bool HasValidIsinCheckDigit(std::string_view code);
// A share-type code of an older file as the current code: 0, 1, 2 stay; 5 -> 4, 8 -> 5,
// 9 -> 6, 10 -> 7, 11 -> 8, 12 -> 9; any other -> 3.
std::uint8_t MapOldAktieType(int old);
// The value rounded half away from zero to 0..8 decimals, "," as decimal separator, no
// thousands separator, no fixed width ("-1234,50").
std::string FormatDecimals(int decimals, double value);

}  // namespace lyro
