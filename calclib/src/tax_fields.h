#pragma once
// The print fields of the gain reports and the read-back of the four transfer lists.
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro::calc {

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void Modtag_AktieAvanceSkatFelter(TDekAktieAvanceUdskrift* out);
void Modtag_ObligationAvanceSkatFelter(TDekObligationAvanceUdskrift* out);
std::int32_t Count_OverforselAktieNQ();
std::int32_t Count_OverforselAktieInvNQ();
std::int32_t Count_OverforselOblNQ();
std::int32_t Count_OverforselOblInvNQ();
void Modtag_OverforselAktieRecNQ(TDekAktRec* out, std::int32_t n);
void Modtag_OverforselAktieInvRecNQ(TDekInvRec* out, std::int32_t n);
void Modtag_OverforselOblRecNQ(TDekOblRec* out, std::int32_t n);
void Modtag_OverforselOblInvRecNQ(TDekInvRec* out, std::int32_t n);

}  // namespace lyro::calc
