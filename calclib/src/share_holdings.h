#pragma once
// Share holdings: the derivation pass over the transferred movements, the post-processing
// that builds a share's default annual rows, the pool kinds of the movement types and the
// valuation helpers of one person's holding of one share.
#include <cstdint>

#include "calclib/src/globals.h"

namespace lyro::calc {

// The share's movements in use: NBev, at most as many as it holds.
int AntalBev(const TAktieRec& s);

// Derivation pass over every movement of every share: nominal amounts, prices in percent of
// the denomination in DKK, acquisition prices, OrgDato and the restated share counts. Always
// starts from the transferred price, so it may run any number of times in a cycle.
void NyeStykvaerdier(TAktieAll& a);
void NyeStykvaerdierAktie(TAktieRec& s);

// Builds share i's default annual rows after its last movement; returns the number of rows.
int EfterbehandlAktie(TAktieAll& a, std::int64_t i);

// 1 when the TAktieType value belongs to the pool kind (1 granted bonus shares, 2
// subscription rights, 3 ordinary shares, any other kind: every type but 4 and 9).
int BevagelsesKategori(int type, int kind);

// Sums over the first n movements of the person dated after `fra` and before `til`:
// kind 0 NomBev, 1 and 2 NomBev x Kurs x 0.01 + Omk, 3 AntStyk, 4 NyStykvaerdi. Sign filter 0
// keeps values >= 0, 1 values <= 0, any other all.
double SumBevagelserMellem(const TAktieRec& s, int person, int n, const TDato& fra,
                           const TDato& til, int fortegn, int kind);
// StkStr of the person's last movement dated on or before the period end of year
// y - 1 + flag; 100 when none or 0.
double StkStrVedAarsslut(const TAktieRec& s, int person, int y, int flag);
// Kurs x 0.01 x ValKursUdb of the person's (last) annual row dated exactly at the period end
// of year y - 1 + flag; 0 when none.
double AarsKursDKK(const TAktieRec& s, int person, int y, int flag);
// Average-cost valuation of the person's first n movements up to date d (kinds 1-4).
double VaerdiPaaDato(const TAktieRec& s, const TDato& d, int y, int kind, int aarsslutFlag, int n,
                     int person);
// Acquisition cost (first in, first out) of the person's disposals dated after `fra` and
// before `til` among the first n movements. NomRest is restored to NomBev afterwards.
double FifoAnskaffelseAfgangAktie(TAktieRec& s, int person, int n, const TDato& fra,
                                  const TDato& til);
// Average-cost acquisition value of the person's disposals of year y (matched first in,
// first out, valued at VaerdiPaaDato kind 4).
double GnsAnskaffelseAfgangAktie(TAktieRec& s, int y, int person);
// The same valued at the year-end prices of the year before (VaerdiPaaDato kind 3, flag 1).
double AnskaffelseAfgangPrimoAktie(TAktieRec& s, int y, int person);
// The person's dividend of year IndkAar + a - 1 in whole kroner (truncated toward zero):
// kind 0 KI, 1 AI, 3 not taxed (each without its 25 % part), 4 AI 25 %, 5 KI 25 %,
// 6 not taxed 25 %; 0 for kind 2 and when the person has no row in that year.
double UdbytteAarligOpl(const TAktieRec& s, int kind, int a, int person);
// 1 when the share has a movement of the person.
int HarBevagelser(const TAktieRec& s, int person);

// First row with that owner and year, 0 when none.
int FindAarligOplRaekke(const TAktieRec& s, int aar, int person);
// First row with that owner and year, -1 when none.
int FindAarligOplRaekkeNoejagtig(const TAktieRec& s, int aar, int person);
// Last row with that owner and year, -1 when none.
int FindAarligOplRaekkeSidst(const TAktieRec& s, int aar, int person);

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
double Modtag_NyeStykvaerdier(std::int32_t bev);

}  // namespace lyro::calc
