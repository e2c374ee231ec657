// Status, overviews and accounting notes of bond 0 for one person or both.
#include "calclib/src/bond_overviews.h"

#include <cmath>
#include <cstring>

#include "calclib/ro2009.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/overview_common.h"
#include "calclib/src/rounding.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

// This lowest year opens the ranges meant to cover everything before a given date.
// BevSumObligation treats the end of 1900 as an exclusive lower bound, so movements dated on or
// before it are not counted.
constexpr int kFoersteAar = 1901;

// Bond 0 with its movements' working nominals reset.
TObligationRec& FoersteObligation() {
    // The reference points into the shared block, so changes made through it outlive the call.
    // Resetting NomBev first matters because the sums, the average cost and the first-in-first-out
    // walk read NomBev, not NomBelob.
    TObligationRec& o = ObligationsBlok().Obligation(0);
    NulstilNominelObligation(o);
    return o;
}

// Nominal of the holding before the start of year aar + 1.
double Beholdning(const TObligationRec& o, int p, int aar) {
    // Art 2 passes neither the addition filter nor the disposal filter, so both signs are netted:
    // additions of 1000 and disposals of -400 give 600.
    return BevSumObligation(o, p, kFoersteAar, aar, 2, 0);
}
// Market value of `nom` at the end of year aar.
double Markedsvaerdi(const TObligationRec& o, int p, int aar, double nom) {
    // Flag 1 picks the annual row of year aar itself. A nominal of 1000 at Kurs 98, with index and
    // currency rate 100, gives factor 98 and value 980. Without a row the factor, and so the
    // value, is 0.
    return 0.01 * KursfaktorAarsslut(o, p, aar, 1) * nom;
}
// With beloeb 0 the result is nominal. Any other value gives the amount from BevBeloebObligation,
// transaction costs included.
double Tilgang(const TObligationRec& o, int p, int fra, int til, int beloeb) {
    return BevSumObligation(o, p, fra, til, 0, beloeb);
}
// The nominal comes out negative or zero, because the sign of the disposals is kept. Callers add
// it to the opening figure and do not subtract it.
double Afgang(const TObligationRec& o, int p, int fra, int til, int beloeb) {
    return BevSumObligation(o, p, fra, til, 1, beloeb);
}
// First-in-first-out cost of the disposals before the start of year aar + 1.
double FifoFoer(const TObligationRec& o, int p, int aar) {
    // The matching drops what it has summed whenever a disposal is not after the lower bound. The
    // empty date as that bound therefore keeps every disposal dated after it.
    return FifoAnskaffelseMellem(o, p, TomDato(), AarStart(aar + 1));
}

// The total overview has something to show: a holding before the income year (counted in
// whole nominal up to the first movement of the year) or a movement in the year.
bool HarTotalOversigtObl(const TObligationRec& o, int p) {
    // Both dates are exclusive bounds of the income year. A result of 1 from SammenlignDato means
    // that the first date lies before the second.
    const TDato slutFoer = AarSlut(kIndkomstAar - 1), startEfter = AarStart(kIndkomstAar + 1);
    double beholdning = 0;
    for (const TBevagelseOblRec& b : o.Bev) {
        if (!ErPersonens(b.Person, p)) continue;
        // Stopping at the first later movement relies on Bev being in date order.
        if (SammenlignDato(slutFoer, b.Dato) == 1) break;
        // The fraction is cut after each movement, not once at the end: two additions of 0.6 leave
        // 0 here, although Beholdning would give 1.2.
        beholdning = std::trunc(beholdning + b.NomBelob);
    }
    if (beholdning > 0) return true;
    // This pass tests every movement by its own date, so a bond bought and fully sold within the
    // year still counts.
    for (const TBevagelseOblRec& b : o.Bev)
        if (ErPersonens(b.Person, p) && SammenlignDato(slutFoer, b.Dato) == 1 &&
            SammenlignDato(b.Dato, startEfter) == 1)
            return true;
    return false;
}

}  // namespace

namespace lyro::calc {

// Everything is measured at the end of the bond's TilAar, or of kIndkomstAar when TilAar is 0. The
// cost is what average-cost disposals have left of the additions, so it covers the same movements
// as the nominal.
void BeregnStatusObligation(std::int32_t personValgt, TDekStatusOblOutput* out) {
    TDekStatusOblOutput& ud = TjekPeger(out, "TDekStatusOblOutput");
    const int p = TjekPersonValgt(personValgt, "status");
    TObligationRec& o = FoersteObligation();
    const int t = KaldAar(o.TilAar, "TilAar");
    const double nominel = Beholdning(o, p, t);
    std::memset(&ud, 0, sizeof ud);
    ud.Nominel = nominel;
    ud.KursVaerdi = Afrund(Markedsvaerdi(o, p, t, nominel), 2);
    ud.AnskSum = R(GnsAnskaffelseObligation(o, p, AarStart(t + 1), t, 2, 0, 0));
}

// Two results share one record: the overview follows the bond's own FraAar to TilAar, the note
// follows kIndkomstAar. The years must be read into f and t before the note part overwrites them
// in the shared block, or the overview would shrink to the income year. The new years stay in the
// block after the call.
void BeregnOvsOgNoteObligation(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                               TDekOvsKursOvsNomNoteOutput* out) {
    TDekOvsKursOvsNomNoteOutput& ud = TjekPeger(out, "TDekOvsKursOvsNomNoteOutput");
    const int p = TjekPersonValgt(personValgt, "oversigt");
    std::memset(&ud, 0, sizeof ud);
    TObligationRec& o = FoersteObligation();

    // Nominal and market-value overview of the paper's own years.
    const int f = KaldAar(o.FraAar, "FraAar"), t = KaldAar(o.TilAar, "TilAar");
    // The opening holding is the one at the end of the year before f, so additions and disposals
    // from f to t lead from it to the closing holding.
    const double nomPrimo = Beholdning(o, p, f - 1);
    const double nomTilgang = Tilgang(o, p, f, t, 0);
    const double nomAfgang = Afgang(o, p, f, t, 0);
    const double kPrimo = Afrund(Markedsvaerdi(o, p, f - 1, nomPrimo), 2);
    // The closing holding is summed again from the movements and valued with the annual row of
    // year t, while the opening value uses the row of f - 1.
    const double kUltimo = Afrund(Markedsvaerdi(o, p, t, Beholdning(o, p, t)), 2);
    const double kTilgang = Afrund(Tilgang(o, p, f, t, 1), 2);
    const double kAfgang = Afrund(Afgang(o, p, f, t, 1), 2);
    FyldOversigt(ud, nomPrimo, nomTilgang, nomAfgang, kPrimo, kTilgang, kAfgang, kUltimo);

    // The note of the customer's accounting principle, for the income year.
    o.FraAar = o.TilAar = kIndkomstAar;
    // A principle other than 1 or 2 leaves these three at 0, and only the additions reach the
    // note.
    double primo = 0, ultimo = 0, afgang = 0;
    const double tilgang = Tilgang(o, p, kIndkomstAar, kIndkomstAar, 1);
    if (rgnSkPrincip == 1) {
        primo = Markedsvaerdi(o, p, kIndkomstAar - 1, Beholdning(o, p, kIndkomstAar - 1));
        ultimo = Markedsvaerdi(o, p, kIndkomstAar, Beholdning(o, p, kIndkomstAar));
        afgang = Afgang(o, p, kIndkomstAar, kIndkomstAar, 1);
    } else if (rgnSkPrincip == 2) {
        // Principle 2 carries the holding at cost: all additions less the first-in-first-out cost
        // of what was sold. Additions of 1000 nominal for 980 and 500 for 500, with 600 sold,
        // leave 1480 - 588 = 892. The start year 2 lies far before kFoersteAar, so no disposal in
        // the range is dropped.
        primo = Tilgang(o, p, kFoersteAar, kIndkomstAar - 1, 1) -
                FifoAnskaffelseAfgang(o, p, 0, 2, kIndkomstAar - 1);
        ultimo = Tilgang(o, p, kFoersteAar, kIndkomstAar, 1) -
                 FifoAnskaffelseAfgang(o, p, 0, 2, kIndkomstAar);
        // The matched cost is positive, so it is negated to carry the same sign as the disposals
        // under principle 1.
        afgang = -FifoAnskaffelseAfgang(o, p, 0, kIndkomstAar, kIndkomstAar);
    }
    // Unlike the shares' note, a small adjustment is kept as it is.
    FyldNote(ud, primo, tilgang, afgang, ultimo, KursReg(primo, tilgang, afgang, ultimo));
}

// The cost part depends on anskPrincip: 1 takes average cost, any other value first in first out.
// The revaluation part uses market values in both cases. FraAar and TilAar of the shared bond are
// set to the income year and stay so.
void BeregnNoteRegnskabObligation(std::int32_t personValgt, std::int16_t medOpskrivning,
                                  std::int16_t medRegulering, std::int16_t anskPrincip,
                                  TDekRegnskabNoteROOutput* out) {
    TDekRegnskabNoteROOutput& ud = TjekPeger(out, "TDekRegnskabNoteROOutput");
    const int p = TjekPersonValgt(personValgt, "regnskabsnote");
    std::memset(&ud, 0, sizeof ud);
    TObligationRec& o = FoersteObligation();
    o.FraAar = o.TilAar = kIndkomstAar;

    double ansPrimo, ansAfgang;
    if (anskPrincip == 1) {
        // Mode 2 returns the cost still held before the year starts. Mode 1 below returns only the
        // cost share of disposals dated after the previous year end, already negative.
        ansPrimo = R(GnsAnskaffelseObligation(o, p, AarStart(kIndkomstAar), kIndkomstAar, 2, 0, 0));
        ansAfgang =
            R(GnsAnskaffelseObligation(o, p, AarStart(kIndkomstAar + 1), kIndkomstAar, 1, 0, 0));
    } else {
        ansPrimo =
            Tilgang(o, p, kFoersteAar, kIndkomstAar - 1, 1) - FifoFoer(o, p, kIndkomstAar - 1);
        // Negated to match the average-cost branch, where disposals come out negative.
        ansAfgang =
            -FifoAnskaffelseMellem(o, p, AarSlut(kIndkomstAar - 1), AarStart(kIndkomstAar + 1));
    }
    FyldAnskaffelse(ud, ansPrimo, Tilgang(o, p, kIndkomstAar, kIndkomstAar, 1), ansAfgang);

    const double primoVaerdi =
        Markedsvaerdi(o, p, kIndkomstAar - 1, Beholdning(o, p, kIndkomstAar - 1));
    // Kept in a variable because it is needed twice, for the closing market value and for the
    // three-year part.
    const double slutNominel = Beholdning(o, p, kIndkomstAar);
    const double ultimoVaerdi = Markedsvaerdi(o, p, kIndkomstAar, slutNominel);
    NoteOpskrivninger(ud, primoVaerdi, ultimoVaerdi, medOpskrivning, medRegulering);
    ud.AnskDato = o.Bev.empty() ? TomDato() : o.Bev.front().Dato;
    // The window is the income year and the two before it, passed both as amount and as nominal.
    NoteTreAar(ud, anskPrincip, Tilgang(o, p, kIndkomstAar - 2, kIndkomstAar, 1), slutNominel,
               Tilgang(o, p, kIndkomstAar - 2, kIndkomstAar, 0));
}

void BeregnTotalOvsObligation(std::int32_t personValgt, TDekTotalOvsOutput* out) {
    TDekTotalOvsOutput& ud = TjekPeger(out, "TDekTotalOvsOutput");
    const int p = TjekPersonValgt(personValgt, "totaloversigt");
    std::memset(&ud, 0, sizeof ud);
    TObligationRec& o = FoersteObligation();
    o.FraAar = o.TilAar = kIndkomstAar;
    // A bond with nothing to show returns the zeroed record. The years in the shared block have
    // already been changed by then.
    if (!HarTotalOversigtObl(o, p)) return;

    const double nPrimo = Beholdning(o, p, kIndkomstAar - 1);
    const double nTilgang = Tilgang(o, p, kIndkomstAar, kIndkomstAar, 0);
    const double nAfgang = Afgang(o, p, kIndkomstAar, kIndkomstAar, 0);
    const double nUltimo = FyldTotalNominel(ud, nPrimo, nTilgang, nAfgang);

    // Flag 0 reads the row of the year before and flag 1 the row of the income year, so pP and pU
    // are the opening and closing price per unit of nominal.
    const double pP = 0.01 * KursfaktorAarsslut(o, p, kIndkomstAar, 0);
    const double pU = 0.01 * KursfaktorAarsslut(o, p, kIndkomstAar, 1);
    // Rounded once and reused, so the additions are identical in the market-value, average-cost
    // and first-in-first-out columns.
    const double kTilgang = R(Tilgang(o, p, kIndkomstAar, kIndkomstAar, 1));
    const double kAfgang = R(Afgang(o, p, kIndkomstAar, kIndkomstAar, 1));
    ud.KursPrimo = R(pP * nPrimo);
    ud.KursTilgang = kTilgang;
    ud.KursAfgang = kAfgang;
    ud.KursUltimo = R(pU * nUltimo);
    TotalKursRegulering(ud, pP, pU, AntalDec());

    // The average cost of the opening holding is taken before the end of the year before.
    ud.AnskGnsPrimo =
        R(GnsAnskaffelseObligation(o, p, AarSlut(kIndkomstAar - 1), kIndkomstAar, 2, 0, 0));
    ud.AnskGnsTilgang = kTilgang;
    ud.AnskGnsAfgang =
        R(GnsAnskaffelseObligation(o, p, AarStart(kIndkomstAar + 1), kIndkomstAar, 1, 0, 0));
    ud.AnskGnsUltimo =
        R(GnsAnskaffelseObligation(o, p, AarStart(kIndkomstAar + 1), kIndkomstAar, 2, 0, 0));

    // The AnskLifo fields are filled from the first-in-first-out walk. Opening and closing are all
    // additions so far less the matched cost of all disposals so far.
    ud.AnskLifoPrimo =
        R(Tilgang(o, p, kFoersteAar, kIndkomstAar - 1, 1) - FifoFoer(o, p, kIndkomstAar - 1));
    ud.AnskLifoTilgang = kTilgang;
    ud.AnskLifoAfgang =
        R(-FifoAnskaffelseMellem(o, p, AarSlut(kIndkomstAar - 1), AarStart(kIndkomstAar + 1)));
    ud.AnskLifoUltimo =
        R(Tilgang(o, p, kFoersteAar, kIndkomstAar, 1) - FifoFoer(o, p, kIndkomstAar));
    TotalAfledteKolonner(ud);
}

}  // namespace lyro::calc
