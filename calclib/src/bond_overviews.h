#pragma once
// The bond overviews: status, nominal and market-value overview with the accounting note,
// the accounting note and the total overview of the first bond of the block.
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro::calc {

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void BeregnStatusObligation(std::int32_t personValgt, TDekStatusOblOutput* out);
void BeregnOvsOgNoteObligation(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                               TDekOvsKursOvsNomNoteOutput* out);
void BeregnNoteRegnskabObligation(std::int32_t personValgt, std::int16_t medOpskrivning,
                                  std::int16_t medRegulering, std::int16_t anskPrincip,
                                  TDekRegnskabNoteROOutput* out);
void BeregnTotalOvsObligation(std::int32_t personValgt, TDekTotalOvsOutput* out);

}  // namespace lyro::calc
