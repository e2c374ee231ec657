/*
 * Gives a bond one default annual row per year for each person who has movements, and finds such a
 * row again. The first pass over the movements settles each person's first income year; that fixes
 * the table size, after which the rows are filled and put in date order. The movements must be
 * complete beforehand, since both the years and the currency come from them.
 */
#include "calclib/src/bond_post.h"

#include <algorithm>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"

namespace lyro::calc {

int EfterbehandlObligation(TObligationAll& o, std::int64_t i) {
    TObligationRec& b = o.Obligation(i);
    const int n = std::max(0, std::min<int>(b.NBev, static_cast<int>(b.Bev.size())));
    b.NAarl = 0;
    o.AarligOplStart = kIndkomstAar;
    bool har[2] = {false, false};
    for (int p = 0; p < 2; ++p) {
        int foerste = kIndkomstAar;
        for (int j = 0; j < n; ++j) {
            const TBevagelseOblRec& m = b.Bev[static_cast<std::size_t>(j)];
            if (m.Person != p) continue;
            const int aar = IndkomstAar(m.Dato);
            // The person's first movement replaces the preset year, so a start later than
            // kIndkomstAar is kept. AarligOplStart is still capped at kIndkomstAar.
            foerste = har[p] ? std::min(foerste, aar) : aar;
            har[p] = true;
        }
        o.FoersteAar[p] = foerste;
        o.AarligOplStart = std::min(o.AarligOplStart, foerste);
    }
    std::int64_t behov = 0;
    for (int p = 0; p < 2; ++p) {
        if (har[p])
            behov += std::max<std::int64_t>(0, std::int64_t{b.IndkAar} - o.FoersteAar[p] + 1);
    }
    // Counts both persons, even one without movements. With IndkAar 2009 and first years 2005 and
    // 2009 this gives 4 + 0 + 2 = 6.
    const std::int64_t plads = (std::int64_t{b.IndkAar} - o.FoersteAar[0]) +
                               (std::int64_t{b.IndkAar} - o.FoersteAar[1]) + 2;
    if (behov > kMaksAntal || plads > kMaksAntal) Fejl("For mange årlige oplysninger");
    b.Aarl.assign(static_cast<std::size_t>(std::max(plads, behov) + 1), TDekAarligOplOblRec{});

    TDekAarligOplOblRec ny{};
    ny.Kurs = 100.0;
    if (n > 0) KopierTekst(ny.Valuta, b.Bev[0].Valuta);
    ny.ValKursUdb = 100.0;
    ny.Indeks = 100.0;
    for (int p = 0; p < 2; ++p) {
        if (!har[p]) continue;
        for (int y = o.FoersteAar[p]; y <= b.IndkAar; ++y) {
            ny.Dato = DatoIAar(y, o.Periode.SlutDato);
            ny.Person = p;
            ny.Aar = y;
            b.Aarl[static_cast<std::size_t>(b.NAarl++)] = ny;
        }
    }
    // Only the filled rows are sorted. Stability keeps person 0 before person 1 on equal dates.
    std::stable_sort(b.Aarl.begin(), b.Aarl.begin() + b.NAarl,
                     [](const TDekAarligOplOblRec& x, const TDekAarligOplOblRec& y) {
                         return SammenlignDato(x.Dato, y.Dato) == 1;
                     });
    b.Efterbehandlet = true;
    return b.NAarl;
}

// Person must match exactly here, unlike FindAarligOplObligation, which asks ErPersonens.
int FindAarligOplRaekkeObligation(const TObligationRec& b, int aar, int person) {
    const int n = std::max(0, std::min<int>(b.NAarl, static_cast<int>(b.Aarl.size())));
    for (int k = 0; k < n; ++k) {
        const TDekAarligOplOblRec& r = b.Aarl[static_cast<std::size_t>(k)];
        if (r.Person == person && r.Aar == aar) return k;
    }
    return -1;
}

}  // namespace lyro::calc
