#pragma once
// The bond annual pass: the year's interest income of every bond and person, written into the
// annual rows (Rente).
#include "calclib/src/papers.h"

namespace lyro::calc {

// Months between two coupon dates: 6 half-yearly (2), 3 quarterly (3), 12 for any other kind.
int TerminMaaneder(int tilskriv);

// The bond's last coupon date on or before the period end of income year aar.
TDato SidsteTerminIAar(const TObligationRec& o, int aar);

// The coupon date one term after `fra`; a date on the last day of its month lands on the last
// day of the target month.
TDato NaesteTermin(const TDato& fra, int tilskriv);

// The year fraction from `fra` to `til` in whole days: over the days of the start's year when
// both years are equally long, else split at 1 January of the end's year.
double DagBroek(const TDato& fra, const TDato& til);

// The coupon interest of one term for the person: every movement with a value date before the
// term end adds Afrund(NomBev x RenteSats x 0.01 x fraction, 2).
double DagBroekObligation(const TObligationRec& o, int person, const TDato& fra, const TDato& til);

// The first income year of the annual pass: the earliest first year over all bonds and both
// persons (2009 without movements).
int AarligOplStartAlle();

// Interest of year aar for the person in every bond that has the person's row of that year.
void BeregnAarligOplObligationAar(int aar, int person);

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void BeregnAarlObligation();

}  // namespace lyro::calc
