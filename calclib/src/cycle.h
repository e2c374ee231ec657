#pragma once
// The cycle: create, prepare and free the module blocks; the size table and the version
// number.
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro::calc {

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void CreateGlobals(std::int32_t kind);
void FreeGlobals(std::int32_t kind);
void PrepareOverFoersel_TAktier(std::int32_t numberOfAktier, std::int32_t beskatning,
                                std::int32_t giftHeleAaret, const TDato* startDato,
                                const TDato* slutDato, std::int32_t antalDec);
void PrepareOverFoersel_TObligation(std::int32_t numberOfObl, std::int32_t beskatning,
                                    const TDato* startDato, const TDato* slutDato,
                                    std::int32_t antalDec);
void RecordSize(TDekCheckSizeof* out);
double Modtag_VersionsNummer();

}  // namespace lyro::calc
