#pragma once
// Integers in INI entries.
#include <cstdint>
#include <string_view>

namespace lyro::settings_detail {

// Reads an INI integer strictly: an optional sign and decimal digits within the 32-bit range,
// or "$" (also written "0x") and at most 8 hexadecimal digits taken as 32 bits. Anything
// else, "" and blanks inside included, gives the default.
std::int32_t ParseIniInteger(std::string_view text, std::int32_t defaultValue);

}  // namespace lyro::settings_detail
