#pragma once
// Accrued interest of one bond trade (needs no globals).
#include <cstdint>

#include "calclib/ro2009_records.h"

namespace lyro::calc {

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
double BeregnObligationBevHandelsrente(const TDato* /*ikkeBrugt*/, const TDato* handelsDato,
                                       const TDato* terminDato, std::int32_t tilskriv,
                                       double nominel, double rentesats);

}  // namespace lyro::calc
