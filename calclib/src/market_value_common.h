#pragma once
// Pieces the share and bond calculators of the market-value principle share.
#include <algorithm>
#include <cmath>
#include <vector>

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
void SorterBevagelser(std::vector<Bevagelse>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Bevagelse& a, const Bevagelse& b) {
        return Foer(a, b);
    });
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

}  // namespace lyro::calc::lager
