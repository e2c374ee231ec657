#pragma once
// Pieces the share and bond calculators of the market-value principle share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/market_value.h"
#include "calclib/src/papers.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"

namespace lyro::calc::lager {

// The earliest income year the calculators revalue from; a garbage date of a first movement
// cannot make the year loop run for ever.
inline constexpr int kFoersteMuligeAar = 1900;

// Movement order (date, Kl, signed nominal) as a strict weak order, also for a nominal that
// is not a number.
template <class Bevagelse>
bool Foer(const Bevagelse& a, const Bevagelse& b) {
    const int d = SammenlignDato(a.Dato, b.Dato);
    if (d != 0) return d == 1;
    if (a.Kl != b.Kl) return a.Kl < b.Kl;
    const double na = std::isnan(a.NomBev) ? 0.0 : a.NomBev;
    const double nb = std::isnan(b.NomBev) ? 0.0 : b.NomBev;
    return na < nb;
}

template <class Bevagelse>
void SorterBevagelser(CycleVector<Bevagelse>& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const Bevagelse& a, const Bevagelse& b) { return Foer(a, b); });
}

// Line quantity of a disposal or price movement m against holding h: the holding's rest for
// a price movement or when the disposal's whole rest exceeds it, else the disposal's rest;
// the whole-number part, without sign.
template <class Bevagelse>
double LinieAntal(const Bevagelse& h, const Bevagelse& m, bool kursBevagelse) {
    double q = m.NomRest;
    if (kursBevagelse || std::trunc(std::fabs(m.NomRest)) > h.NomRest) q = h.NomRest;
    return std::fabs(std::trunc(q));
}

// Matches the disposal or price movement m against the holdings in order, from the first,
// while m has a rest (a price movement reaches every holding) and the holding is not dated
// after m: one sale line per holding, of category kategori(h). A disposal takes the line's
// quantity from the holding; a price movement moves the holding to m's price and date. A
// holding with nothing left leaves the list.
template <class Bevagelse, class Kategori>
void AfhaendMod(CycleVector<Bevagelse>& beholdninger, CycleVector<TDekSalgLinie>& linier,
                Bevagelse& m, bool kursBevagelse, Kategori kategori) {
    std::size_t k = 0;
    while (k < beholdninger.size()) {
        Bevagelse& h = beholdninger[k];
        if (!kursBevagelse && m.NomRest == 0) break;
        if (SammenlignDato(m.Dato, h.Dato) == 1) break;
        const double antal = LinieAntal(h, m, kursBevagelse);
        TDekSalgLinie l = NySalgLinie();
        l.NomSalg = antal;
        l.Dato = h.Dato;
        l.AnskfSum = Afrund(h.AnskKurs * 0.01 * antal, 2);
        l.SalgsSum = Afrund(m.AnskKurs * 0.01 * antal, 2);
        l.Kurs = antal != 0 ? l.AnskfSum / antal * 100 : 0.0;
        l.Nedslag = 0;
        l.Avance = l.SalgsSum - l.AnskfSum;
        l.Beskatning = kategori(h);
        linier.push_back(l);
        if (kursBevagelse) {
            h.AnskKurs = m.AnskKurs;
            h.Dato = m.Dato;
        } else {
            m.NomRest += antal;
            h.NomRest -= antal;
        }
        if (h.NomRest == 0) {
            beholdninger.erase(beholdninger.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

// The walk both calculators make over their sorted movements: an addition joins the holdings;
// a disposal or price movement with holdings before it becomes a sale, whose lines `lavSalg`
// makes into `linier` (emptied first), and which joins `salg` when `iPeriode` says its income
// year lies in the years asked for. `foerFoersteSalg` runs once, before the first sale (the
// shares' three-year average; the bonds have none). True when at least one sale was made.
template <class Bevagelse, class FoerFoersteSalg, class LavSalg, class IPeriode>
bool GennemgaaBevagelser(CycleVector<Bevagelse>& bevagelser, CycleVector<Bevagelse>& beholdninger,
                         CycleVector<TDekSalgLinie>& linier, TSalgRec& salg,
                         FoerFoersteSalg foerFoersteSalg, LavSalg lavSalg, IPeriode iPeriode) {
    SorterBevagelser(bevagelser);
    bool resultat = false;
    for (std::size_t j = 0; j < bevagelser.size(); ++j) {
        Bevagelse& m = bevagelser[j];
        if (m.NomBev > 0) {
            beholdninger.push_back(m);
            continue;
        }
        if (beholdninger.empty()) continue;
        if (!resultat) foerFoersteSalg(m);
        linier.clear();
        lavSalg(m);
        if (iPeriode(m)) TilfoejSalg(salg, linier);
        resultat = true;
    }
    return resultat;
}

// The summary line of a sale: date and price of m, the lines' quantities, amounts and gains
// added in line order; Beskatning is that of the last line (NySalgLinie's when none).
template <class Bevagelse>
TDekSalgLinie SumLinie(const CycleVector<TDekSalgLinie>& linier, const Bevagelse& m) {
    TDekSalgLinie sum = NySalgLinie();
    sum.Dato = m.Dato;
    sum.Kurs = m.Kurs;
    for (const TDekSalgLinie& l : linier) {
        sum.NomSalg += l.NomSalg;
        sum.SalgsSum += l.SalgsSum;
        sum.AnskfSum += l.AnskfSum;
        sum.Nedslag += l.Nedslag;
        sum.Avance += l.Avance;
        sum.Beskatning = l.Beskatning;
    }
    return sum;
}

// Under the modified principle a price movement's result is dated one day later than the
// price (a year-end price belongs to the next year); other movements keep their date.
template <class Bevagelse>
TDato ModificeretDato(const TDato& d, const Bevagelse& m) {
    TDato ud = d;
    if (ErKursBevagelse(m)) LaegDageTil(ud, 1);
    return ud;
}

// Whether m's (shifted) date falls in the income years fra to til.
template <class Bevagelse>
bool ModificeretAarIPeriode(const Bevagelse& m, int fra, int til) {
    const int aar = IndkomstAar(ModificeretDato(m.Dato, m));
    return aar >= fra && aar <= til;
}

}  // namespace lyro::calc::lager
