// Accrued interest of one bond trade (needs no globals).
#include "calclib/src/accrued_interest.h"

#include <cmath>

#include "calclib/ro2009.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/rounding.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

int AarAfSerial(double s) {
    int aar, maaned, dag;
    DatoFraSerial(s, aar, maaned, dag);
    return aar;
}

}  // namespace

namespace lyro::calc {

double BeregnObligationBevHandelsrente(const TDato* /*ikkeBrugt*/, const TDato* handelsDato,
                                       const TDato* terminDato, std::int32_t tilskriv,
                                       double nominel, double rentesats) {
    const TDato& t = TjekPeger(handelsDato, "handelsdato");
    const TDato& c = TjekPeger(terminDato, "termindato");
    const int skridt = tilskriv == 2 ? 6 : tilskriv == 3 ? 3 : 12;

    const double handel = SerialDato(t);
    const BrudtDato tb = SplitDato(t);
    const BrudtDato cb = SplitDato(c);
    // The coupon date's day and month in the trade's year; a 29 February in a year without
    // one becomes the 28th. Only that case is cut: any other day or month out of range is a
    // damaged date and fails in SerialDato.
    const int maaned = cb.Maaned + 1;
    int dag = cb.Dag;
    if (maaned == 2 && dag == 29 && ErSkudaar(tb.Aar + 1900) == 0) dag = 28;
    double p = SerialDato(tb.Aar + 1900, maaned, dag);

    FlytMaaneder(p, skridt);
    if (tilskriv == 2 || tilskriv == 3) {
        while (p < handel) FlytMaaneder(p, skridt);
    }
    while (p > handel) FlytMaaneder(p, -skridt);

    const double e = handel - p;
    const int aarP = AarAfSerial(p), aarT = AarAfSerial(handel);
    double broek;
    if (DageIAar(aarP) == DageIAar(aarT)) {
        broek = e / DageIAar(aarP);
    } else {
        const double nytaar = SerialDato(aarP + 1, 1, 1);
        const double nytaarT = SerialDato(aarT, 1, 1);
        broek = (nytaar - p) / DageIAar(aarP) + (handel - nytaarT) / DageIAar(aarT);
    }
    double r = -Afrund(rentesats * nominel * 0.01 * broek, 2);
    if (r == 0) r = 0.0;
    return r;
}

}  // namespace lyro::calc
