#pragma once
// Danish upper-casing and collation, independent of the machine's locale.
#include <string>
#include <string_view>

namespace lyro {

// Upper case of one Windows-1252 byte (a-z, the accented letters, æ ø å, š œ ž ÿ).
unsigned char UpperCp1252(unsigned char c);
// Upper case of a Windows-1252 byte string.
std::string UpperCp1252(std::string_view bytes);
// Upper case of a UTF-8 text by the same rules.
std::string DanishUpper(std::string_view utf8);

// Case-insensitive Danish comparison of two UTF-8 texts (Æ, Ø, Å after Z); <0, 0, >0.
int DanishCompare(std::string_view a, std::string_view b);
// The same for Windows-1252 byte strings.
int DanishCompareCp1252(std::string_view a, std::string_view b);
// Case-insensitive equality of two UTF-8 texts.
bool DanishSameText(std::string_view a, std::string_view b);

}  // namespace lyro
