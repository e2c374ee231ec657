/*
 * Builds the texts of the library's checks and throws them as EBeregningsFejl, with Fejl() as the
 * single throw point here.
 */
#include "calclib/src/errors.h"

namespace lyro::calc {

void Fejl(const std::string& tekst) {
    throw EBeregningsFejl(tekst);
}

void IndeksFejl(std::int64_t index, std::int64_t antal, const char* hvad) {
    Fejl(std::string("Indeks uden for området: ") + hvad + " " + std::to_string(index) +
         " (antal " + std::to_string(antal) + ")");
}

// Zero passes, as does 100000 itself; -1 and 100001 throw.
void TjekAntal(std::int64_t antal, const char* hvad) {
    if (antal < 0 || antal > kMaksAntal) {
        Fejl(std::string("Ugyldigt antal: ") + hvad + " " + std::to_string(antal));
    }
}

int TjekRecordAar(std::int64_t aar, const char* hvad) {
    if (aar != 0 && (aar < kFoersteTilladteAar || aar > kSidsteTilladteAar))
        Fejl(std::string("Ugyldigt år: ") + hvad + " " + std::to_string(aar));
    // The range test comes first, so narrowing from 64 bits cannot change the year.
    return static_cast<int>(aar);
}

void PersonFejl(std::int64_t p, const char* hvad) {
    Fejl(std::string("Ugyldig person: ") + hvad + " " + std::to_string(p));
}

}  // namespace lyro::calc
