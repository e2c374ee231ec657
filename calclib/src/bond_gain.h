#pragma once
// Bond gains and losses of disposals: matching against holdings, acquisition-price rules, the
// tax category of a gain and its posting in the person's result block.
#include "calclib/src/papers.h"

namespace lyro::calc {

// Tax categories of a bond gain (TSalgSkatObl).
enum TSalgSkatObl : int {
    ssoKapIndk = 0,    // capital income
    ssoSkattefri = 1,  // tax-free
    ssoPersIndk = 2,   // personal income
    ssoSelskab = 3,    // company
};

// The category of gain g on the bond for the customer's Beskatning.
int SalgsKategoriObligation(const TObligationRec& o, double gevinst, int beskatning);

// Posts gain g of category `kategori` dated `dato` in the person's result block of the bond:
// capital income in Gevinst2/Tab2, personal income in Gevinst3/Tab3, in the half of the
// income year the date falls in (IndkAar - 1 or IndkAar).
void BogfoerAvanceObligation(TObligationRec& o, int kategori, double gevinst, const TDato& dato,
                             int person);

// At a disposal (movement k), before any earlier addition is priced: the person's BenytKurs
// stays set once set (transferred or set earlier in the run), and is set for a bond bought
// with borrowed money when an earlier addition of the person dated before 17.06.1992 is
// priced below K160692 after the 31.12.1997 and 31.12.1990 rules.
void AfgoerBenytKurs(TObligationRec& o, int person, std::size_t k, int beskatning);

// The acquisition price of addition `b` for the person under the transition prices of the
// bond: the 31.12.1997 rule (persons), the 31.12.1990 rule (companies), then K160692 for every
// addition before 17.06.1992 while the person's BenytKurs is set.
double AnskaffelsesKursObligation(const TObligationRec& o, const TBevagelseOblRec& b, int person,
                                  int beskatning);

// Gains of one bond and person into the person's sales heads at `index` (advanced for every
// TSalgRec used).
void BeregnAvanceEnkeltObligation(int obligation, int person, int& index);
void BeregnAvanceObligationKerne(int obligation, int person, int& index);

// The person's TSalgRec at `index`, created when the sizing left no room for it.
TSalgRec& SalgRecAt(int person, int index);
// Sale s of the record, with room for `linier` lines (summary line included).
TSalgDato& SalgAt(TSalgRec& rec, int s, int linier);

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar);

}  // namespace lyro::calc
