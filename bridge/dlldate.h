#pragma once
// Dates, times and texts at the calculation library's boundary. A date travels as TDato
// ("ddmmyyyy" and a zero byte; nine zero bytes for no date), a time of day as the integer
// hhmm, a text as a fixed field of Windows-1252 bytes ending in a zero byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calclib/ro2009_records.h"

namespace lyro {

// Fills dest from the date-time value: "ddmmyyyy" and a zero for a date above 0 (the time of
// day is ignored), nine zero bytes otherwise.
void DateToDllDate(TDato& dest, double date);
// The time of day of the date-time value as hhmm (14:05 gives 1405); 0 for a date of 0 or less.
std::int32_t TimeToDllTime(double date);
// The date of a TDato: day, month and year read as decimal digits (1, 1 and 1900 where the
// characters are no number); 0 (no date) for a result before 9 April 1900, so "01011900" and
// nine zero bytes both give 0. An impossible day or month raises EConvertError.
double DllDateToDate(const TDato& source);

// Writes the UTF-8 text into a text field of `size` bytes as Windows-1252: a text longer than
// size - 1 characters is cut to size - 1, and the field always ends in a zero byte. Bytes after
// the zero are left as they were.
void SetDllText(char* field, std::size_t size, const std::string& utf8);
template <std::size_t N>
void SetDllText(char (&field)[N], const std::string& utf8) {
    SetDllText(field, N, utf8);
}
// The text of a field as UTF-8: its bytes up to the first zero, or all of them when it holds
// none.
std::string DllText(const char* field, std::size_t size);
template <std::size_t N>
std::string DllText(const char (&field)[N]) {
    return DllText(field, N);
}

}  // namespace lyro
