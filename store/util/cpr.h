#pragma once
// CPR numbers: ten digits DDMMYYSSSS (no dash), packed into 32 bits as the word date of
// birth (high half) and the serial (low half).
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

// Packed CPR number. Stored files hold it as a 32-bit little-endian integer.
using PackedCpr = std::uint32_t;

// The first six characters read as a date in 19YY (the century-digit rule decides only where
// 19YY does not give a valid date, so 29-02-00 of a person born in 2000 survives); an invalid
// date gives a high half of 0. Characters 7 to 10 are the serial, 0 when not numeric.
PackedCpr CprStrToLong(std::string_view text);
// DDMMYY of the high half followed by the serial zero-padded to four digits.
std::string CprLongToStr(PackedCpr packed);
// The four-digit year of birth by the century digit (the seventh character); 0 when unknown.
int CprBirthYear(std::string_view text);

}  // namespace lyro
