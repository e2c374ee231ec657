#pragma once
// The transfer to the sibling personal-tax program: one record per paper and person in four
// lists (investment-certificate shares, shares, investment-certificate bonds, bonds), the
// fourteen tax-return amounts per person, and the print fields of the gain reports.
//
// Every record has two columns: Primo for the income year before the paper's IndkAar and
// Ultimo for IndkAar. Amounts are rounded to the cycle's AntalDec decimals, prices to 4.
#include "calclib/src/globals.h"

namespace lyro::calc {

// Record builders for one paper and one person (0 or 1).
TDekAktRec LavNQAktRec(TAktieRec& s, int person);
TDekInvRec LavNQInvRecAktie(TAktieRec& s, int person);
TDekOblRec LavNQOblRec(TObligationRec& b, int person);
TDekInvRec LavNQInvRecObligation(TObligationRec& b, int person);

// Rebuild the share block's lists (AktRecNQ, InvRecNQ) from the Danish shares, and the bond
// block's lists from the bonds that are Danish or under the market-value principle for
// person 1. A record is made for each person with movements in the paper.
void OpbygNQListerAktie(TAktieAll& a);
void OpbygNQListerObligation(TObligationAll& o);

// The fourteen fields from the four lists and the share engine's yearly totals. Every record
// amount and every total is rounded down to whole kroner before it is added, except the
// mark-to-market total of field 239.
void FyldGenerelSkat(const TAktieAll& a, const TObligationAll& o, TDekGenerelSkat& ud);

// The print fields of the share gain report from the 2009 totals of the last share gain run.
void FyldAktieAvanceUdskrift(const TAktieAll& a, TDekAktieAvanceUdskrift& ud);
// The print fields of the bond gain report from the bond lists as they stand.
void FyldObligationAvanceUdskrift(const TObligationAll& o, TDekObligationAvanceUdskrift& ud);

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void BeregnOverfoerNQSkat(std::int32_t civilstand, std::int32_t /*indgVrdi*/,
                          std::int32_t /*indeksering*/, TDekGenerelSkat* out);

}  // namespace lyro::calc
