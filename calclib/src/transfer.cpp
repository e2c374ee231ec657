// Shared steps of the transfers of shares and bonds.
#include "calclib/src/transfer.h"

#include <algorithm>
#include <limits>

namespace lyro::calc {

void KoblAarligOpl(std::int32_t (&koblet)[2], std::int32_t (&forskydning)[2],
                   const std::int32_t (&foersteAar)[2], int ejer, int aar) {
    if (aar >= foersteAar[ejer] && koblet[ejer] == 0) {
        koblet[ejer] = 1;
        // In 64 bits: a damaged year in a statement must not overflow the difference.
        const std::int64_t forskel = std::int64_t{aar} - foersteAar[ejer];
        forskydning[ejer] = static_cast<std::int32_t>(
            std::min<std::int64_t>(forskel, std::numeric_limits<std::int32_t>::max()));
    }
}

}  // namespace lyro::calc
