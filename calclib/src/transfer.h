#pragma once
// Shared step of the annual-statement transfers of shares and bonds.
#include <cstdint>

namespace lyro::calc {

// When the statement's year reaches the owner's first year and the owner's statements are not
// linked yet: link them and set the owner's year offset (at least 0).
void KoblAarligOpl(std::int32_t (&koblet)[2], std::int32_t (&forskydning)[2],
                   const std::int32_t (&foersteAar)[2], int ejer, int aar);

}  // namespace lyro::calc
