#pragma once
// Character-wise access to UTF-8 texts.
#include <string>
#include <string_view>
#include <vector>

namespace lyro::utf8 {

// The code points of a text; a malformed byte counts as one character (U+FFFD).
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view chars);
void Append(std::string& out, char32_t ch);
// Decodes the character at text[i] and moves i past it; a malformed sequence gives U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);
// Number of characters.
std::size_t Length(std::string_view text);

}  // namespace lyro::utf8
