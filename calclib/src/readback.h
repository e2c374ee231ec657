#pragma once
// Read-back of annual rows and sale lines.
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro::calc {

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
std::int32_t Count_AarligOplAkt(std::int32_t i);
void Modtag_TAarligOplAktieRec(TDekAarligOplAktieRec* out, std::int32_t i, std::int32_t k);
std::int32_t Count_AarligOplObligation(std::int32_t i);
void Modtag_TAarligOplObligationRec(TDekAarligOplOblRec* out, std::int32_t i, std::int32_t k);
std::int32_t Count_SalgsLinier(const TDekCountSalgsLinier* rec);
void Modtag_SalgsLinier(TDekSalgLinie* out, const TDekModtagSalgsLinier* rec);

// Drops the code indexes of the sales read last (rebuilt by the next reading), so that they
// hold no list memory once the caller is done with its customer.
void GlemSalgsKoder();

}  // namespace lyro::calc
