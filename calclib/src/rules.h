#pragma once
// Small rules that several engines share: the Danish-paper test, the order of movements,
// the three-year rule and the search for a person's annual row.
#include "calclib/src/dates.h"
#include "calclib/src/papers.h"

namespace lyro::calc {

// 0 when the code begins with "DK" (exactly those capitals), else 1.
int ErUdenlandsk(const char* kode);

// 1 when movement a goes before b: by date, then by Kl (smaller first), then by the signed
// nominal NomBev (smaller first, so disposals come before acquisitions); else 0.
template <class Bevagelse>
int SammenlignBevagelser(const Bevagelse& a, const Bevagelse& b) {
    const int d = SammenlignDato(a.Dato, b.Dato);
    if (d == 1) return 1;
    if (d == -1) return 0;
    if (a.Kl != b.Kl) return a.Kl < b.Kl ? 1 : 0;
    return a.NomBev < b.NomBev ? 1 : 0;
}

// 1 when holding h of share s counts as held three years for a sale on date t; the result is
// also stored in h.TreAarsFlag. beskatning: 1 person, otherwise company; flag2005: the 2005
// flag of the caller.
int OpfylderTreAarsRegel(TBevagelseAktieRec& h, const TAktieRec& s, const TDato& t, int beskatning,
                         int flag2005);

// Index of share s's last annual row whose Ejer is the person (rows 0 .. NAarl - 1);
// NAarl - 1 when none.
int FindAarligOplEjer(const TAktieRec& s, int person);

}  // namespace lyro::calc
