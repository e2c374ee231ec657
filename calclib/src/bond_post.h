#pragma once
// Post-processing of a bond after its last movement: the default annual rows.
#include <cstdint>

#include "calclib/src/globals.h"

namespace lyro::calc {

// Builds bond i's default annual rows (one per person with movements and year from the
// person's first income year to IndkAar, sorted by date), sets FoersteAar of both persons and
// AarligOplStart; returns the number of rows.
int EfterbehandlObligation(TObligationAll& o, std::int64_t i);

// First row of the person and year among rows 0 .. NAarl - 1, -1 when none.
int FindAarligOplRaekkeObligation(const TObligationRec& b, int aar, int person);

}  // namespace lyro::calc
