// The bond annual pass (_BeregnAarlObligation).
#include "calclib/src/bond_annual.h"

#include <algorithm>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

namespace {

// Years before this one hold no movements of this system; a damaged date must not make the
// pass walk through thousands of empty years.
constexpr int kTidligsteAar = 1900;

// Sorts the bond's movements by value date, or by trade date and then Kl; equal keys keep
// their order. The dates are read once each.
void SorterBevagelser(TObligationRec& o, bool efterValoer) {
    const std::size_t n = o.Bev.size();
    CycleVector<std::int64_t> dag(n);
    CycleVector<std::size_t> orden(n);
    for (std::size_t k = 0; k < n; ++k) {
        dag[k] = calc::DagNr(efterValoer ? o.Bev[k].ValoerDato : o.Bev[k].Dato);
        orden[k] = k;
    }
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        if (dag[a] != dag[b]) return dag[a] < dag[b];
        return !efterValoer && o.Bev[a].Kl < o.Bev[b].Kl;
    });
    CycleVector<TBevagelseOblRec> sorteret;
    sorteret.reserve(n);
    for (const std::size_t k : orden) sorteret.push_back(o.Bev[k]);
    o.Bev = std::move(sorteret);
}

// The value dates of a bond's movements as income years and day numbers, read once for all
// the years of a pass.
struct ValoerDatoer {
    CycleVector<int> Aar;
    CycleVector<std::int64_t> DagNr;
};

ValoerDatoer LaesValoer(const TObligationRec& o) {
    ValoerDatoer v;
    v.Aar.reserve(o.Bev.size());
    v.DagNr.reserve(o.Bev.size());
    for (const TBevagelseOblRec& b : o.Bev) {
        v.Aar.push_back(IndkomstAar(b.ValoerDato));
        v.DagNr.push_back(calc::DagNr(b.ValoerDato));
    }
    return v;
}

// The coupon interest of one term: every movement of the person with a value date before the
// term end adds Afrund(NomBev x RenteSats x 0.01 x fraction, 2).
double KuponTermin(const TObligationRec& o, int person, const TDato& fra, const TDato& til,
                   const ValoerDatoer& v) {
    const double broek = DagBroek(fra, til);
    const std::int64_t slut = calc::DagNr(til);
    double rente = 0;
    for (std::size_t k = 0; k < o.Bev.size(); ++k) {
        const TBevagelseOblRec& b = o.Bev[k];
        if (b.Person != person || !(v.DagNr[k] < slut)) continue;
        rente += Afrund(b.NomBev * o.RenteSats * 0.01 * broek, 2);
    }
    return rente;
}

// Interest of year aar for the person in the bond, into the person's row of that year.
void BeregnRenteAar(TObligationRec& o, int aar, int person, const ValoerDatoer& v) {
    const int r = FindAarligOplObligation(o, aar, person);
    if (r < 0) return;
    TDekAarligOplOblRec& raekke = o.Aarl[static_cast<std::size_t>(r)];
    if (o.InvBevis == 1) {
        raekke.Rente = 0;
        return;
    }
    if (!HarBevagelserObligation(o, person)) return;

    double handelsRenter = 0, beholdning = 0;
    for (std::size_t k = 0; k < o.Bev.size(); ++k) {
        const TBevagelseOblRec& b = o.Bev[k];
        if (b.Person != person) continue;
        if (v.Aar[k] == aar) handelsRenter += b.HandelsRt;
        if (v.Aar[k] <= aar) beholdning += b.NomBev;
    }
    double rente = 0;
    if (beholdning > 0 || handelsRenter > 0) {
        // The term year starts one year before the coupon date, on a month end when that is.
        double start = SerialDato(SidsteTerminIAar(o, aar));
        FlytMaaneder(start, -12);
        TDato fra = DatoFraSerial(start);
        const int antalTerminer = o.Tilskriv == 2 ? 2 : o.Tilskriv == 3 ? 4 : 1;
        double kupon = 0;
        for (int t = 0; t < antalTerminer; ++t) {
            const TDato til = NaesteTermin(fra, o.Tilskriv);
            kupon += KuponTermin(o, person, fra, til, v);
            fra = til;
        }
        rente = kupon + handelsRenter;
        rente = 0.01 * ValKursAarsslut(o, person, aar) * rente;
    }
    raekke.Rente = rente;
}

}  // namespace

int TerminMaaneder(int tilskriv) {
    if (tilskriv == 2) return 6;
    if (tilskriv == 3) return 3;
    return 12;
}

TDato SidsteTerminIAar(const TObligationRec& o, int aar) {
    const TPeriodeRec& p = PeriodeBlok();
    const int skridt = TerminMaaneder(o.Tilskriv);
    const int dag = DagAf(o.Termin);
    const int slutMaaned = MaanedAf(p.SlutDato);  // 0-based
    const int slutDag = DagAf(p.SlutDato);

    // A running month count from January of the period end's year, so that a move back past
    // January lands in the year before and every search ends.
    int m = MaanedAf(o.Termin);
    if (m < 0 || m > 11) Fejl("Ugyldig termindato");
    // A coupon on the last day of its month stays on month ends, as the terms step
    // (NaesteTermin): 30.06 half-yearly pays on 30.06 and 31.12.
    const bool maanedsSlut = dag >= DageIMaaned(m + 1, AarAf(o.Termin));
    auto terminDag = [&](int maaned, int iAar) {
        const int laengde = DageIMaaned(maaned, iAar);
        return maanedsSlut ? laengde : std::min(dag, laengde);
    };
    const int slutAar = aar + (AarAf(p.SlutDato) - kIndkomstAar);
    while (m > slutMaaned) m -= skridt;
    while (m + skridt <= slutMaaned) m += skridt;
    if (m == slutMaaned && terminDag(slutMaaned + 1, slutAar) > slutDag) m -= skridt;

    const int aarForskydning = m >= 0 ? 0 : -((-m + 11) / 12);
    const int maaned = m - 12 * aarForskydning + 1;  // 1-12
    const int terminAar = slutAar + aarForskydning;
    return LavDato(terminDag(maaned, terminAar), maaned, terminAar);
}

TDato NaesteTermin(const TDato& fra, int tilskriv) {
    double s = SerialDato(fra);
    FlytMaaneder(s, TerminMaaneder(tilskriv));
    return DatoFraSerial(s);
}

double DagBroek(const TDato& fra, const TDato& til) {
    const int aarFra = AarAf(fra), aarTil = AarAf(til);
    const int dageFra = DageIAar(aarFra), dageTil = DageIAar(aarTil);
    if (dageFra == dageTil) return static_cast<double>(DageMellem(fra, til)) / dageFra;
    const TDato nytaarEfterFra = LavDato(1, 1, aarFra + 1);
    const TDato nytaarTil = LavDato(1, 1, aarTil);
    return static_cast<double>(DageMellem(fra, nytaarEfterFra)) / dageFra +
           static_cast<double>(DageMellem(nytaarTil, til)) / dageTil;
}

double DagBroekObligation(const TObligationRec& o, int person, const TDato& fra, const TDato& til) {
    return KuponTermin(o, person, fra, til, LaesValoer(o));
}

int AarligOplStartAlle() {
    TObligationAll& ob = ObligationsBlok();
    int start = kIndkomstAar;
    if (ob.AarligOplStart > 0) start = std::min(start, ob.AarligOplStart);
    for (const TObligationRec& o : ob.Obligationer)
        for (const TBevagelseOblRec& b : o.Bev) start = std::min(start, IndkomstAar(b.Dato));
    return std::max(start, kTidligsteAar);
}

void BeregnAarligOplObligationAar(int aar, int person) {
    for (TObligationRec& o : ObligationsBlok().Obligationer)
        BeregnRenteAar(o, aar, person, LaesValoer(o));
}

void BeregnAarlObligation() {
    TObligationAll& ob = ObligationsBlok();
    if (ob.NumberOfObl <= 0 || ob.Obligationer.empty()) return;
    for (TObligationRec& o : ob.Obligationer) SorterBevagelser(o, true);
    const int start = AarligOplStartAlle();
    // Each bond's rows depend only on that bond, so the years of both persons are computed bond
    // by bond, with the value dates read once per bond.
    for (TObligationRec& o : ob.Obligationer) {
        const ValoerDatoer v = LaesValoer(o);
        for (int person = 0; person < 2; ++person)
            for (int aar = start; aar <= kIndkomstAar; ++aar) BeregnRenteAar(o, aar, person, v);
    }
    ob.Obligationer.front().IndkAar = kIndkomstAar;
    for (TObligationRec& o : ob.Obligationer) SorterBevagelser(o, false);
}

}  // namespace lyro::calc
