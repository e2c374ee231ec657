#pragma once
// The share gain engine: every disposal of a share becomes a sale matched against the
// person's earlier acquisitions; every matched part is a sale line with its tax class, booked
// into the paper's result halves and the yearly totals of Arbejdsbuffer.
#include "calclib/src/globals.h"
#include "calclib/src/share_limits.h"  // GraenseOverskredet2005 and the limit tests

namespace lyro::calc {

// Half a hundredth of a share: a rest of a sale or of an acquisition below this many shares
// (times the acquisition's denomination, in nominal) is binary noise and counts as 0.
inline constexpr double kHalvHundrededelStk = 0.005;

// Tax classes of share sale lines (TSalgSkat).
inline constexpr int kSsAINot = 0;
inline constexpr int kSsAIUnot = 1;
inline constexpr int kSsKINot = 2;
inline constexpr int kSsPINaering = 4;
inline constexpr int kSsAIUnotOvg = 8;
inline constexpr int kSsSkattefri = 10;
inline constexpr int kSsSelskab = 11;

// Test support: when true, the realisation core keeps its books the plain way (every live lot
// walked at every sale), the reference its running books are checked against. False normally.
bool& LigefremBogfoering();

// The export's work: FraAar/TilAar (0 -> 2009), the derivation pass, unlisted investment
// certificates with a disposal after 2005 become listed, then the driver over all shares.
// Always 1.
int BeregnAktieAvance(int civilstand, int personFlag, int fraAar, int tilAar);

// The driver over shares [foerste, slut); person 2 too when personFlag is not 0 and some
// share has a movement of person 2. Always 1.
int BeregnAvanceAktier(int foerste, int slut, int civilstand, int personFlag);

// The tax class of a line: acquisition `koeb` of `aktie`, held `aar` whole years, limit flag
// graenseFlag, sold on salgsDato.
int SalgsKategori(const TAktieRec& aktie, const TBevagelseAktieRec& koeb, int aar, int graenseFlag,
                  const TDato& salgsDato, int civilstand);

// Books a gain (beloeb > 0) or loss into the person's result halves of the paper whose window
// holds the sale date, and into the yearly totals.
void BogfoerAvance(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato, int person);
// Undoes an amount booked by BogfoerAvance: it leaves the gain or loss sum it went into.
void TilbagefoerAvance(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato,
                       int person);
// The same halves; every amount of a year goes to double 6 (Danish) or 7 (foreign).
void BogfoerAvanceModificeret(TAktieRec& papir, int klasse, double beloeb, const TDato& salgsDato,
                              int person);

}  // namespace lyro::calc
