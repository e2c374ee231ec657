#pragma once
// Conversion between a municipality's index (as the master data record keeps it) and its
// municipality number. Constant tables; an unknown argument gives 9999.
#include <cstdint>

namespace lyro {

constexpr std::int16_t kKommuneUnknown = 9999;

// Index 1 to 282 by the table; 301 gives 400 and 302 gives 411 (one way only).
std::int16_t KommuneIndexToNr(std::int16_t index);
// The reverse of the table; 400 gives 191 and 411 gives 57 (one way only).
std::int16_t KommuneNrToIndex(std::int16_t nr);

}  // namespace lyro
