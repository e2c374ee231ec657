// The bond annual pass (_BeregnAarlObligation).
#include "calclib/src/bond_annual.h"

#include <algorithm>

#include "calclib/ro2009.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

namespace {

// Years before this one hold no movements of this system; a damaged date must not make the
// pass walk through thousands of empty years.
constexpr int kTidligsteAar = 1900;

int DageIAar(int aar) {
    return 365 + ErSkudaar(aar);
}

void SorterBevagelser(TObligationRec& o, bool efterValoer) {
    if (efterValoer) {
        std::stable_sort(o.Bev.begin(), o.Bev.end(),
                         [](const TBevagelseOblRec& a, const TBevagelseOblRec& b) {
                             return SammenlignDato(a.ValoerDato, b.ValoerDato) == 1;
                         });
    } else {
        std::stable_sort(o.Bev.begin(), o.Bev.end(),
                         [](const TBevagelseOblRec& a, const TBevagelseOblRec& b) {
                             const int c = SammenlignDato(a.Dato, b.Dato);
                             if (c != 0) return c == 1;
                             return a.Kl < b.Kl;
                         });
    }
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
    while (m > slutMaaned) m -= skridt;
    while (m + skridt <= slutMaaned) m += skridt;
    if (m == slutMaaned && dag > slutDag) m -= skridt;

    const int aarForskydning = m >= 0 ? 0 : -((-m + 11) / 12);
    const int maaned = m - 12 * aarForskydning + 1;  // 1-12
    const int terminAar = aar + (AarAf(p.SlutDato) - kIndkomstAar) + aarForskydning;
    return LavDato(std::min(dag, DageIMaaned(maaned, terminAar)), maaned, terminAar);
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
    const double broek = DagBroek(fra, til);
    double rente = 0;
    for (const TBevagelseOblRec& b : o.Bev) {
        if (b.Person != person || SammenlignDato(b.ValoerDato, til) != 1) continue;
        rente += Afrund(b.NomBev * o.RenteSats * 0.01 * broek, 2);
    }
    return rente;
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
    TObligationAll& ob = ObligationsBlok();
    for (TObligationRec& o : ob.Obligationer) {
        const int r = FindAarligOplObligation(o, aar, person);
        if (r < 0) continue;
        TDekAarligOplOblRec& raekke = o.Aarl[static_cast<std::size_t>(r)];
        if (o.InvBevis == 1) {
            raekke.Rente = 0;
            continue;
        }
        if (!HarBevagelserObligation(o, person)) continue;

        double handelsRenter = 0, beholdning = 0;
        for (const TBevagelseOblRec& b : o.Bev) {
            if (b.Person != person) continue;
            const int valoerAar = IndkomstAar(b.ValoerDato);
            if (valoerAar == aar) handelsRenter += b.HandelsRt;
            if (valoerAar <= aar) beholdning += b.NomBev;
        }
        double rente = 0;
        if (beholdning > 0 || handelsRenter > 0) {
            const TDato termin = SidsteTerminIAar(o, aar);
            TDato fra;
            LaegTilDato(fra, DagAf(termin), MaanedAf(termin) + 1, AarAf(termin), -1, 3);
            const int antalTerminer = o.Tilskriv == 2 ? 2 : o.Tilskriv == 3 ? 4 : 1;
            double kupon = 0;
            for (int t = 0; t < antalTerminer; ++t) {
                const TDato til = NaesteTermin(fra, o.Tilskriv);
                kupon += DagBroekObligation(o, person, fra, til);
                fra = til;
            }
            rente = kupon + handelsRenter;
            rente = 0.01 * ValKursAarsslut(o, person, aar) * rente;
        }
        raekke.Rente = rente;
    }
}

}  // namespace lyro::calc

using namespace lyro::calc;

extern "C" void _BeregnAarlObligation() {
    TObligationAll& ob = ObligationsBlok();
    if (ob.NumberOfObl <= 0 || ob.Obligationer.empty()) return;
    for (TObligationRec& o : ob.Obligationer) SorterBevagelser(o, true);
    const int start = AarligOplStartAlle();
    TObligationRec& foerste = ob.Obligationer.front();
    for (int person = 0; person < 2; ++person) {
        for (int aar = start; aar <= kIndkomstAar; ++aar) {
            foerste.IndkAar = aar;
            BeregnAarligOplObligationAar(aar, person);
        }
        foerste.IndkAar = kIndkomstAar;
    }
    for (TObligationRec& o : ob.Obligationer) SorterBevagelser(o, false);
}
