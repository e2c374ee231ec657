#pragma once
// Sums over the movements and annual rows of one bond and one person, shared by the bond
// annual pass, the gain pass, the overviews and notes and the transfer records.
//
// Person selection: 0 person 1, 1 person 2, 2 both persons (a movement or row of either).
// Years are income years; the start and end of year y are the period start and end moved into
// y (DatoIAar with the period of the common block).
#include "calclib/src/dates.h"
#include "calclib/src/papers.h"

namespace lyro::calc {

// True when a movement or row of owner `ejer` belongs to the selection `person`.
inline bool ErPersonens(std::int32_t ejer, int person) {
    return person == 2 || ejer == person;
}

// Throws unless the selection is 0, 1 or 2.
int TjekPersonValgt(std::int64_t person, const char* hvad);

// Throws unless the year from the caller's records lies in 1 .. 9998, so that the year
// before and after it are dates of four digits; returns it.
int TjekAar(std::int64_t aar, const char* hvad);
// A paper's from- or to-year as the caller sent it: 0 is the income year; then TjekAar.
int KaldAar(std::int64_t aar, const char* hvad);

// Start and end of income year y of the current period.
TDato AarStart(int aar);
TDato AarSlut(int aar);

// NomBev and NomRest of every movement back to the transferred nominal.
void NulstilNominelObligation(TObligationRec& o);

// 1 when the bond has a movement of the person.
int HarBevagelserObligation(const TObligationRec& o, int person);

// Index of the first / last annual row (0 .. NAarl - 1) of the person with income year aar;
// -1 when none. Year-end figures are always found by person and year.
int FindAarligOplObligation(const TObligationRec& o, int aar, int person);
int FindAarligOplSidst(const TObligationRec& o, int aar, int person);

// Currency rate in percent of the person's row of year aar; 0 when there is none.
double ValKursAarsslut(const TObligationRec& o, int person, int aar);

// Market price in DKK per 100 nominal at the end of year (aar - 1 + flag): Indeks x 0.01 x
// Kurs x ValKursUdb x 0.01 of the person's row of that year; 0 when there is none.
double KursfaktorAarsslut(const TObligationRec& o, int person, int aar, int flag);

// Amount of a movement in DKK: 0.01^3 x NomBev x Kurs x Indeks x ValKurs + TransOmk.
double BevBeloebObligation(const TBevagelseOblRec& b);

// Movements dated after the end of year fraAar - 1 and before the start of year tilAar + 1.
// art 0 additions, 1 disposals, 2 both; beloeb 0 sums NomBev, 1 the amounts.
double BevSumObligation(const TObligationRec& o, int person, int fraAar, int tilAar, int art,
                        int beloeb);

// Average-cost valuation over the first `antal` movements (all when 0) dated before d (mode 3:
// on or before). Mode 1: the cost of the disposals after the end of year aar - 1; mode 2: the
// cost of the holding; mode 3: the average price per 100 nominal. With primo 1 movements up to
// the reference date are valued at the year-end price.
double GnsAnskaffelseObligation(const TObligationRec& o, int person, const TDato& d, int aar,
                                int mode, int primo, int antal);

// First-in-first-out cost of the disposals dated before the start of year tilAar + 1, the sum
// starting afresh after every disposal dated on or before the end of year fraAar - 1.
double FifoAnskaffelseAfgang(const TObligationRec& o, int person, int antal, int fraAar,
                             int tilAar);
// The same between two dates: disposals before `til`, restarting after every disposal dated on
// or before `fra`.
double FifoAnskaffelseMellem(const TObligationRec& o, int person, const TDato& fra,
                             const TDato& til);

// Cost of the disposals of year aar, matched first in first out, each matched part at the
// average price of the holding valued at the end of year aar - 1.
double AnskaffelseAfgangPrimo(const TObligationRec& o, int person, int aar);

// Distribution of the person's last row dated in calendar year IndkAar + offset - 1, in DKK and
// cut to whole kroner after rounding to 2 decimals: art 0 UdbytteKI, art 3 UdbytteEjSk; 0
// otherwise.
double UdlodningAarslutObligation(const TObligationRec& o, int offset, int art, int person);

}  // namespace lyro::calc
