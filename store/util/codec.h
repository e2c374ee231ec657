#pragma once
// Windows-1252 <-> UTF-8. Every one of the 256 bytes has a UTF-8 form; the five bytes the
// code page leaves undefined map to U+0081, U+008D, U+008F, U+0090 and U+009D. A character
// with no Windows-1252 form is written as "?".
#include <cstddef>
#include <string>
#include <string_view>

namespace lyro {

std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);
// Cp1252ToUtf8 of bytes the caller gives up: plain ASCII comes back as it is, not copied.
std::string Cp1252ToUtf8Owned(std::string&& bytes);

// Whether the text is plain ASCII, which reads the same in both encodings.
bool IsAscii(std::string_view text);

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The Windows-1252 byte of a code point, or '?' when it has none.
unsigned char CodePointToCp1252(char32_t cp);

// Length of a UTF-8 text counted in Windows-1252 characters.
std::size_t Cp1252Length(std::string_view utf8);

}  // namespace lyro
