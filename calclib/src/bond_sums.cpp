/*
 * Sums a bond's movements and prices its disposals, by average cost or first in first out. Amounts
 * come from each movement's working nominal NomBev, so NulstilNominelObligation must have run if
 * an earlier calculation may have changed it. One walk does all first-in-first-out matching and
 * reports each match to its caller, which decides what to add up; another keeps a running cost and
 * nominal for the average. Neither changes the movements. Year-end prices come from the annual
 * rows, and a missing row counts as 0.
 */
#include "calclib/src/bond_sums.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

namespace {

// Zero or a negative count means all movements, not none, and a count above the list is cut to its
// size.
std::size_t AntalOblBev(const TObligationRec& o, int antal) {
    const std::size_t n = o.Bev.size();
    if (antal <= 0) return n;
    return std::min(n, static_cast<std::size_t>(antal));
}

// Rows beyond NAarl may exist in the vector but are not filled, so searches must stop here.
std::size_t AntalOblRaekker(const TObligationRec& o) {
    if (o.NAarl <= 0) return 0;
    return std::min(o.Aarl.size(), static_cast<std::size_t>(o.NAarl));
}

bool IkkeEfter(const TDato& a, const TDato& b) {
    return SammenlignDato(a, b) >= 0;
}

// Cost per nominal of an addition.
double KostPrNominel(const TBevagelseOblRec& b) {
    // Transaction costs are spread over the nominal: 1000 at 98 with index and currency rate 100
    // and costs of 5 gives 985 / 1000 = 0.985.
    return b.NomBev != 0 ? BevBeloebObligation(b) / b.NomBev : 0.0;
}

// Walks the person's disposals dated before `til` in movement order (the first `n`
// movements) and matches each first in first out against the remainders of the person's
// earlier additions. `del` gets (disposal index, addition index, matched nominal); `efter`
// gets the disposal index once the disposal is matched. The movements are not changed.
template <class Del, class Efter>
void FifoGennemloeb(const TObligationRec& o, int person, std::size_t n, const TDato& til, Del&& del,
                    Efter&& efter) {
    // Holds what is left of each addition, at the same index as the movement. Disposals and other
    // persons' movements stay 0 and are passed over in the matching.
    CycleVector<double> rest(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const TBevagelseOblRec& b = o.Bev[j];
        if (ErPersonens(b.Person, person) && b.NomBev > 0) rest[j] = b.NomBev;
    }
    const std::int64_t dagTil = DagNr(til);
    // Additions before this index are used up: a remainder only falls during the walk.
    std::size_t foersteAaben = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const TBevagelseOblRec& s = o.Bev[k];
        if (!ErPersonens(s.Person, person) || !(s.NomBev < 0) || !(DagNr(s.Dato) < dagTil))
            continue;
        // With additions of 100 and 50, a disposal of 120 takes 100 from the first and 20 from the
        // second, giving two calls of del. Only additions earlier in the list are used; any
        // nominal left unmatched is not reported.
        double mangler = -s.NomBev;
        while (foersteAaben < k && rest[foersteAaben] <= 0) ++foersteAaben;
        for (std::size_t j = foersteAaben; j < k && mangler > 0; ++j) {
            if (rest[j] <= 0) continue;
            const double q = std::min(rest[j], mangler);
            rest[j] -= q;
            mangler -= q;
            del(k, j, q);
        }
        // Called even when nothing was matched, so a caller can close off each disposal.
        efter(k);
    }
}

// What GnsAnskaffelseObligation needs besides the movements: the reference date (as a day
// number) and the year-end price factor.
struct GnsGrundlag {
    int Mode = 0;
    int Primo = 0;
    int Person = 0;
    std::int64_t DagRef = 0;
    double PrimoKurs = 0;
};

// KursfaktorAarsslut with flag 0 reads the row of the year before the one given. Modes 1 and 2
// therefore price with the row of aar, other modes with that of aar - 1. The price is looked up
// only when primo is 1.
GnsGrundlag LavGnsGrundlag(const TObligationRec& o, int person, int aar, int mode, int primo) {
    const TDato ref = mode == 2 ? TomDato() : AarSlut(aar - 1);
    const int prisAar = (mode == 1 || mode == 2) ? aar + 1 : aar;
    GnsGrundlag g;
    g.Mode = mode;
    g.Primo = primo;
    g.Person = person;
    g.DagRef = DagNr(ref);
    g.PrimoKurs = primo == 1 ? KursfaktorAarsslut(o, person, prisAar, 0) : 0.0;
    return g;
}

// GnsAnskaffelseObligation over the first n movements up to day number dagD; dagAf(k) gives
// the day number of movement k.
template <class DagAf>
double GnsTilDag(const TObligationRec& o, const GnsGrundlag& g, std::int64_t dagD, std::size_t n,
                 DagAf dagAf) {
    const int mode = g.Mode;
    const double primoKurs = g.PrimoKurs;
    double kost = 0, nom = 0, afgang = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const TBevagelseOblRec& b = o.Bev[k];
        if (!ErPersonens(b.Person, g.Person)) continue;
        const std::int64_t dag = dagAf(k);
        // Day dagD itself counts only in mode 3; the other modes stop before it.
        if (!(dag < dagD || (mode == 3 && dag == dagD))) continue;
        // With primo 1, movements up to the reference date are valued at the year-end price in
        // place of their own amounts.
        const bool primoVaerdi = g.Primo == 1 && dag <= g.DagRef;
        if (b.NomBev > 0) {
            kost += primoVaerdi ? 0.01 * primoKurs * b.NomBev : BevBeloebObligation(b);
            nom += b.NomBev;
        } else if (b.NomBev < 0) {
            // The disposal's share of the running cost, negative, taken before the totals change.
            // After 100 nominal for 98 and 100 for 104, selling 50 gives -50 * 202 / 200 = -50.5,
            // leaving cost 151.5 on 150. An empty holding gives 0 and avoids a division by zero.
            const double andel = nom != 0 ? b.NomBev * kost / nom : 0.0;
            if (primoVaerdi) {
                kost += 0.01 * primoKurs * b.NomBev;
            } else if (mode == 3) {
                // In mode 3 a disposal lowers the cost by its own amount, not by the average
                // share.
                kost += BevBeloebObligation(b);
            } else {
                kost += andel;
            }
            nom += b.NomBev;
            // Earlier disposals still reduce cost and nominal above, but only those after the
            // reference date enter the mode 1 result.
            if (mode == 1 && g.DagRef < dag) afgang += andel;
        }
    }
    if (mode == 1) return afgang;
    if (mode == 2) return kost;
    // Average price per 100 nominal: cost 151.5 on 150 gives 101.
    return nom != 0 ? kost / nom * 100 : 0.0;
}

}  // namespace

int TjekPersonValgt(std::int64_t person, const char* hvad) {
    if (person < 0 || person > 2)
        Fejl(std::string("Ugyldigt personvalg (") + hvad + "): " + std::to_string(person));
    return static_cast<int>(person);
}

// The limits leave room for the neighbouring years, since the sums ask for dates in aar - 1 and
// aar + 1.
int TjekAar(std::int64_t aar, const char* hvad) {
    if (aar < 1 || aar > 9998)
        Fejl(std::string("Ugyldigt år (") + hvad + "): " + std::to_string(aar));
    return static_cast<int>(aar);
}

int KaldAar(std::int64_t aar, const char* hvad) {
    return TjekAar(aar == 0 ? kIndkomstAar : aar, hvad);
}

TDato AarStart(int aar) {
    return DatoIAar(aar, PeriodeBlok().StartDato);
}
TDato AarSlut(int aar) {
    return DatoIAar(aar, PeriodeBlok().SlutDato);
}

void NulstilNominelObligation(TObligationRec& o) {
    for (TBevagelseOblRec& b : o.Bev) {
        b.NomBev = b.NomBelob;
        b.NomRest = b.NomBelob;
    }
}

int HarBevagelserObligation(const TObligationRec& o, int person) {
    for (const TBevagelseOblRec& b : o.Bev)
        if (ErPersonens(b.Person, person)) return 1;
    return 0;
}

int FindAarligOplObligation(const TObligationRec& o, int aar, int person) {
    const std::size_t n = AntalOblRaekker(o);
    for (std::size_t r = 0; r < n; ++r)
        if (o.Aarl[r].Aar == aar && ErPersonens(o.Aarl[r].Person, person))
            return static_cast<int>(r);
    return -1;
}

// Takes the last matching row where FindAarligOplObligation takes the first; they differ when a
// year has several rows.
int FindAarligOplSidst(const TObligationRec& o, int aar, int person) {
    int fundet = -1;
    const std::size_t n = AntalOblRaekker(o);
    for (std::size_t r = 0; r < n; ++r)
        if (o.Aarl[r].Aar == aar && ErPersonens(o.Aarl[r].Person, person))
            fundet = static_cast<int>(r);
    return fundet;
}

double ValKursAarsslut(const TObligationRec& o, int person, int aar) {
    const int r = FindAarligOplObligation(o, aar, person);
    return r < 0 ? 0.0 : o.Aarl[static_cast<std::size_t>(r)].ValKursUdb;
}

// Flag 1 reads the row of aar, flag 0 that of aar - 1. The result is a price per 100 nominal, so
// callers multiply by 0.01.
double KursfaktorAarsslut(const TObligationRec& o, int person, int aar, int flag) {
    const int r = FindAarligOplObligation(o, aar - 1 + flag, person);
    if (r < 0) return 0.0;
    const TDekAarligOplOblRec& a = o.Aarl[static_cast<std::size_t>(r)];
    return a.Indeks * 0.01 * a.Kurs * a.ValKursUdb * 0.01;
}

// Price, index and currency rate are each per 100, hence three factors of 0.01. Costs are added
// whatever the sign of the nominal: selling 1000 at 98 with costs of 5 gives -980 + 5 = -975.
double BevBeloebObligation(const TBevagelseOblRec& b) {
    return 0.01 * 0.01 * 0.01 * b.NomBev * b.Kurs * b.Indeks * b.ValKurs + b.TransOmk;
}

double BevSumObligation(const TObligationRec& o, int person, int fraAar, int tilAar, int art,
                        int beloeb) {
    // Both bounds are exclusive, the end of the year before and the start of the year after, so
    // the first and last day of the range are included.
    const std::int64_t fra = DagNr(AarSlut(fraAar - 1));
    const std::int64_t til = DagNr(AarStart(tilAar + 1));
    double sum = 0;
    for (const TBevagelseOblRec& b : o.Bev) {
        if (!ErPersonens(b.Person, person)) continue;
        const std::int64_t dag = DagNr(b.Dato);
        if (!(fra < dag) || !(dag < til)) continue;
        if (art == 0 && !(b.NomBev > 0)) continue;
        if (art == 1 && !(b.NomBev < 0)) continue;
        sum += beloeb != 0 ? BevBeloebObligation(b) : b.NomBev;
    }
    return sum;
}

double GnsAnskaffelseObligation(const TObligationRec& o, int person, const TDato& d, int aar,
                                int mode, int primo, int antal) {
    const GnsGrundlag g = LavGnsGrundlag(o, person, aar, mode, primo);
    return GnsTilDag(o, g, DagNr(d), AntalOblBev(o, antal),
                     [&o](std::size_t k) { return DagNr(o.Bev[k].Dato); });
}

// Disposals up to `fra` must still be matched, because they use up the oldest additions. Their
// cost is then dropped by setting the sum back to 0, which relies on the movements being in date
// order.
double FifoAnskaffelseMellem(const TObligationRec& o, int person, const TDato& fra,
                             const TDato& til) {
    double sum = 0;
    FifoGennemloeb(
        o, person, o.Bev.size(), til,
        [&](std::size_t, std::size_t j, double q) { sum += KostPrNominel(o.Bev[j]) * q; },
        [&](std::size_t k) {
            if (IkkeEfter(o.Bev[k].Dato, fra)) sum = 0;
        });
    return sum;
}

// The same matching as FifoAnskaffelseMellem, but bounded by whole years and, when antal is
// positive, by the first antal movements.
double FifoAnskaffelseAfgang(const TObligationRec& o, int person, int antal, int fraAar,
                             int tilAar) {
    const TDato fra = AarSlut(fraAar - 1);
    const TDato til = AarStart(tilAar + 1);
    double sum = 0;
    FifoGennemloeb(
        o, person, AntalOblBev(o, antal), til,
        [&](std::size_t, std::size_t j, double q) { sum += KostPrNominel(o.Bev[j]) * q; },
        [&](std::size_t k) {
            if (IkkeEfter(o.Bev[k].Dato, fra)) sum = 0;
        });
    return sum;
}

// Prices the nominal sold in year aar at the average price up to each disposal, with movements up
// to the previous year end valued at that year end's price. Earlier disposals are matched but add
// nothing.
double AnskaffelseAfgangPrimo(const TObligationRec& o, int person, int aar) {
    const TDato fra = AarSlut(aar - 1);
    const TDato til = AarStart(aar + 1);
    const std::int64_t dagFra = DagNr(fra);
    const GnsGrundlag g = LavGnsGrundlag(o, person, aar, 3, 1);
    // Each date is read once, and the average price is made once per disposal.
    CycleVector<std::int64_t> dage(o.Bev.size());
    for (std::size_t k = 0; k < dage.size(); ++k) dage[k] = DagNr(o.Bev[k].Dato);
    const auto dagAf = [&dage](std::size_t k) { return dage[k]; };
    // The list size is no valid movement index, so the first match always computes a price.
    std::size_t kursK = o.Bev.size();
    double kurs = 0;
    double sum = 0;
    FifoGennemloeb(
        o, person, o.Bev.size(), til,
        [&](std::size_t k, std::size_t, double q) {
            if (!(dagFra < dagAf(k))) return;
            // The first k movements: those before the disposal, on its date included.
            if (k != kursK) {
                // A count of 0 would mean all movements, but k is at least 1 here: a match needs
                // an addition before the disposal.
                kurs = GnsTilDag(o, g, dagAf(k), AntalOblBev(o, static_cast<int>(k)), dagAf);
                kursK = k;
            }
            sum += 0.01 * kurs * q;
        },
        [](std::size_t) {});
    return sum;
}

double UdlodningAarslutObligation(const TObligationRec& o, int offset, int art, int person) {
    // Offset 1 is IndkAar itself and offset 0 the year before.
    const int aar = TjekAar(std::int64_t{o.IndkAar} + offset - 1, "udlodning");
    // Searches from the last row and compares the year of the row's date, not its Aar field. The
    // first hit decides the result.
    for (std::size_t r = AntalOblRaekker(o); r-- > 0;) {
        const TDekAarligOplOblRec& a = o.Aarl[r];
        if (!ErPersonens(a.Person, person) || AarAf(a.Dato) != aar) continue;
        double beloeb;
        if (art == 0) {
            beloeb = a.ValKursUdb * 0.01 * a.UdbytteKI;
        } else if (art == 3) {
            beloeb = a.ValKursUdb * 0.01 * a.UdbytteEjSk;
        } else {
            return 0.0;
        }
        // Cut to whole kroner after rounding to 2 decimals, so binary noise never loses a krone.
        const double hele = std::trunc(Afrund(beloeb, 2));
        // Cutting a small negative amount gives negative zero; this returns plain 0.
        return hele == 0 ? 0.0 : hele;
    }
    return 0.0;
}

}  // namespace lyro::calc
