/*
 * Derives a share's figures from its list of movements and answers questions about holdings, costs
 * and dividends. NyeStykvaerdierAktie fills nominal, price and remaining nominal on the movements,
 * and the sums and valuations further down read those fields, so it has to run before them.
 * EfterbehandlAktie builds the yearly rows in Aarl, which the year-end price, the dividend lookup
 * and the row searches read. Disposals are matched first in, first out in MatchAfgange, which uses
 * NomRest as working storage and sets it back to NomBev when done. List order, not date, decides
 * which acquisition is used first.
 */
#include "calclib/src/share_holdings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

// The stored count is held within 0 and the array's real size, so a count that disagrees with the
// array cannot lead a loop outside it.
int AntalBev(const TAktieRec& s) {
    return std::max(0, std::min<int>(s.NBev, static_cast<int>(s.Bev.size())));
}

namespace {

// Number of transferred movements (the array holds one spare entry).
int AntalRaekker(const TAktieRec& s) {
    return std::max(0, std::min<int>(s.NAarl, static_cast<int>(s.Aarl.size())));
}

// Turns a caller's "movements before index n" into a loop bound: a negative n gives 0, an n past
// the end gives the whole list.
int Foerste(const TAktieRec& s, int n) {
    return std::max(0, std::min(n, AntalBev(s)));
}

const TBevagelseAktieRec& Bev(const TAktieRec& s, int j) {
    return s.Bev[static_cast<std::size_t>(j)];
}

// Omk is added whatever the sign of NomBev. 1000 nominal at price 150 with Omk 15 gives 1515,
// while a disposal of 1000 at the same price and Omk gives -1485.
double Vaerdi(const TBevagelseAktieRec& b) {
    return b.NomBev * b.Kurs * 0.01 + b.Omk;
}

const TDato& SlutDato() {
    return PeriodeBlok().SlutDato;
}
const TDato& StartDato() {
    return PeriodeBlok().StartDato;
}

// Sets NomRest to the full NomBev, not to what it was before the matching, so a partly used
// NomRest from other work is lost for this person.
void GendanNomRest(TAktieRec& s, int person) {
    for (int j = 0; j < AntalBev(s); ++j) {
        TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
        if (b.Person == person) b.NomRest = b.NomBev;
    }
}

// Matches the person's disposals (dated before `til`) first in, first out against the
// earlier acquisitions' NomRest and sums vaerdi(disposal index, acquisition, part) over the
// disposals dated after `fra`.
template <class Vaerdisaetter>
double MatchAfgange(TAktieRec& s, int person, int n, const TDato& fra, const TDato& til,
                    Vaerdisaetter vaerdi) {
    // The walk starts from the NomRest values as they stand; they are not reset first.
    double sum = 0;
    const int m = Foerste(s, n);
    const std::int64_t dagFra = DagNr(fra), dagTil = DagNr(til);
    // Acquisitions before this index are used up: NomRest only falls during the walk.
    int foersteAaben = 0;
    for (int k = 0; k < m; ++k) {
        const TBevagelseAktieRec& afg = Bev(s, k);
        if (afg.Person != person || afg.NomBev >= 0) continue;
        const std::int64_t dag = DagNr(afg.Dato);
        // Skips rather than stops, so a later entry with an earlier date is still matched.
        if (!(dag < dagTil)) continue;
        double rest = -afg.NomBev;
        // A disposal dated on or before `fra` still uses up acquisitions, it just adds nothing to
        // the sum. Without that, later disposals would be matched against holdings already sold.
        const bool medtag = dag > dagFra;
        // Steps over entries that can never be matched again and stops at the first acquisition of
        // the person with nominal left. Long lists are thereby not rescanned from the start at
        // every disposal.
        while (foersteAaben < k) {
            const TBevagelseAktieRec& b = Bev(s, foersteAaben);
            if (!(b.Person != person || b.NomBev <= 0 || b.NomRest <= 0)) break;
            ++foersteAaben;
        }
        // Only entries listed before the disposal can cover it. With acquisitions of 300 and 500,
        // a disposal of 400 takes 300 and then 100. If the acquisitions run out, the uncovered
        // rest adds nothing.
        for (int j = foersteAaben; j < k && rest > 0; ++j) {
            TBevagelseAktieRec& tilg = s.Bev[static_cast<std::size_t>(j)];
            if (tilg.Person != person || tilg.NomBev <= 0 || tilg.NomRest <= 0) continue;
            const double del = std::min(rest, tilg.NomRest);
            tilg.NomRest -= del;
            rest -= del;
            if (medtag) sum += vaerdi(k, tilg, del);
        }
    }
    GendanNomRest(s, person);
    return sum;
}

// What a valuation of the person's holding in year y needs besides the movements: the
// year-end date (as a day number), the year-end price and the denomination held then.
struct VaerdiGrundlag {
    int Kind = 0;
    int AarsslutFlag = 0;
    int Person = 0;
    std::int64_t DagAarsslut = 0;
    double Pris = 0;
    double StkStr = 0;
};

// For kinds 1 and 2 the price and denomination are those at the end of year y, for the others at
// the end of y - 1. The cut-off day is the end of y - 1 for every kind but 2, which uses the empty
// date.
VaerdiGrundlag LavVaerdiGrundlag(const TAktieRec& s, int y, int kind, int aarsslutFlag,
                                 int person) {
    const TDato e = kind == 2 ? TomDato() : DatoIAar(y - 1, SlutDato());
    const int flag = (kind == 1 || kind == 2) ? 1 : 0;
    VaerdiGrundlag g;
    g.Kind = kind;
    g.AarsslutFlag = aarsslutFlag;
    g.Person = person;
    g.DagAarsslut = DagNr(e);
    g.Pris = AarsKursDKK(s, person, y, flag);
    g.StkStr = StkStrVedAarsslut(s, person, y, flag);
    return g;
}

// The valuation of VaerdiPaaDato over the first m movements up to day number dagD; dagAf(j)
// gives the day number of movement j.
template <class DagAf>
double VaerdiTilDag(const TAktieRec& s, const VaerdiGrundlag& g, std::int64_t dagD, int m,
                    DagAf dagAf) {
    const int kind = g.Kind;
    const double pris = g.Pris;
    const double stkStr = g.StkStr;
    double v = 0, nom = 0, sumA = 0;
    for (int j = 0; j < m; ++j) {
        const TBevagelseAktieRec& b = Bev(s, j);
        if (b.Person != g.Person) continue;
        const std::int64_t dag = dagAf(j);
        // Movements on the valuation day itself count only for kinds 3 and 4; there the bound m
        // decides which of that day's entries are seen.
        if (!(dag < dagD || (dag == dagD && (kind == 3 || kind == 4)))) continue;
        const bool efterAarsslut = dag > g.DagAarsslut;
        const bool foerAarsslut = g.AarsslutFlag == 1 && !efterAarsslut;
        if (b.NomBev > 0) {
            // With the year-end flag at 1, holdings from before the cut-off are revalued at the
            // year-end price per share instead of their own cost. stkStr is never 0 here, since
            // StkStrVedAarsslut falls back to 100.
            v += foerAarsslut ? pris * b.NomBev / stkStr : Vaerdi(b);
            nom += b.NomBev;
        } else if (b.NomBev < 0) {
            // NomBev is negative, so gns is too, and adding it lowers v in proportion. With v 1500
            // and nom 1000, a disposal of 400 gives gns -600, leaving 900 on 600: the average
            // stays 150 per 100.
            const double gns = nom != 0 ? v * b.NomBev / nom : 0.0;
            double vaerdi;
            if (foerAarsslut) {
                vaerdi = pris * b.NomBev / stkStr;
            } else if (kind == 3) {
                // Kind 3 takes the disposal out at its own price and costs, so the average of what
                // remains can move.
                vaerdi = Vaerdi(b);
            } else {
                vaerdi = gns;
            }
            v += vaerdi;
            nom += b.NomBev;
            if (kind == 1 && efterAarsslut) sumA += gns;
        }
    }
    switch (kind) {
        case 1:
            return sumA;
        case 2:
            return v;
        case 3:
        case 4:
            return nom != 0 ? v / nom * 100 : 0.0;
        default:
            return 0.0;
    }
}

// Disposals of year y matched first in, first out, each part valued at the average price
// (VaerdiPaaDato of the given kind) of the holding before the disposal. The valuation depends
// only on the disposal, so it is made once per disposal, from day numbers read once.
double AfgangTilGnsKurs(TAktieRec& s, int y, int person, int kind, int aarsslutFlag) {
    const TDato fra = DatoIAar(y - 1, SlutDato());
    const TDato til = DatoIAar(y + 1, StartDato());
    const VaerdiGrundlag g = LavVaerdiGrundlag(s, y, kind, aarsslutFlag, person);
    const int n = AntalBev(s);
    // Day numbers are worked out once here because the valuation walks the movements again for
    // each disposal.
    CycleVector<std::int64_t> dage(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) dage[static_cast<std::size_t>(j)] = DagNr(Bev(s, j).Dato);
    const auto dagAf = [&dage](int j) { return dage[static_cast<std::size_t>(j)]; };
    int kursK = -1;
    double kurs = 0;
    // The valuation reads NomBev and never NomRest, so it is not disturbed by the matching that
    // runs around it. Parts of one disposal arrive one after another, which is why remembering a
    // single index is enough.
    return MatchAfgange(s, person, n, fra, til, [&](int k, const TBevagelseAktieRec&, double del) {
        if (k != kursK) {
            kurs = VaerdiTilDag(s, g, dagAf(k), Foerste(s, k), dagAf);
            kursK = k;
        }
        return kurs * del * 0.01;
    });
}

}  // namespace

// Turns the transferred share count, price and exchange rate into nominal figures. For 10 shares
// of denomination 100, KursOverfoert 150, ValKurs 100 and Omk 15: NomBev is 1000, Kurs 150 and
// AnskKurs 151.5, the price per 100 with costs included. A zero denomination or nominal gives
// price 0 instead of a division by zero.
void NyeStykvaerdierAktie(TAktieRec& s) {
    const int n = AntalBev(s);
    for (int j = 0; j < n; ++j) {
        TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
        b.NomBev = b.NomRest = b.FordeltNom = b.AntStyk * b.StkStr;
        b.Kurs = b.StkStr != 0 ? b.KursOverfoert * 100 / b.StkStr * (b.ValKurs * 0.01) : 0.0;
        b.AnskKurs = b.NomBev != 0 ? ((b.Kurs * 0.01 * b.NomBev) + b.Omk) / b.NomBev * 100 : 0.0;
        b.OrgDato = b.Dato;
        // Starts as the plain share count and is then restated in later denominations. If 10
        // shares of 100 are followed by a movement of denomination 20, every earlier entry is
        // multiplied by 100/20 and the 10 become 50. The comparison is with the entry just before,
        // whichever person it belongs to.
        b.NyStykvaerdi = b.AntStyk;
        if (j > 0) {
            const double forrige = s.Bev[static_cast<std::size_t>(j - 1)].StkStr;
            if (b.StkStr != forrige && b.StkStr != 0) {
                for (int k = 0; k < j; ++k) {
                    s.Bev[static_cast<std::size_t>(k)].NyStykvaerdi *= forrige / b.StkStr;
                }
            }
        }
    }
}

void NyeStykvaerdier(TAktieAll& a) {
    for (int i = 0; i < a.NumberOfAktier; ++i) NyeStykvaerdierAktie(a.Aktie(i));
}

namespace {

// DatoIAar(aar, d), the last answer kept: the annual rows of one share after another ask for the
// same period end in the same few years.
const TDato& DatoIAarHusket(int aar, const TDato& d) {
    static TDato sidsteD{}, sidsteSvar{};
    static int sidsteAar = 0;
    static bool sat = false;
    if (!sat || aar != sidsteAar || std::memcmp(d.Tekst, sidsteD.Tekst, sizeof d.Tekst) != 0) {
        TDato svar;
        DatoIAar(svar, aar, d);
        sidsteSvar = svar;
        sidsteD = d;
        sidsteAar = aar;
        sat = true;
    }
    return sidsteSvar;
}

}  // namespace

// Rebuilds the yearly rows from nothing: one row per person and year, from the person's first
// income year through IndkAar. A person without movements gets no rows, but FoersteAar is still
// set, to kIndkomstAar. Returns the number of rows.
int EfterbehandlAktie(TAktieAll& a, std::int64_t i) {
    TAktieRec& s = a.Aktie(i);
    const int n = AntalBev(s);
    s.NAarl = 0;
    // Each person's first income year, both found in one walk over the movements.
    bool har[2] = {false, false};
    int foerste[2] = {kIndkomstAar, kIndkomstAar};
    // The period is read once, when a movement needs it.
    std::optional<IndkomstAarI> indkomstAar;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& b = Bev(s, j);
        const int p = b.Person;
        if (p != 0 && p != 1) continue;
        if (!indkomstAar) {
            // Without a period the walk stops here, person 1's first year set when that
            // person has no movement.
            if (PeriodeBlokHvis() == nullptr && HarBevagelser(s, 0) == 0)
                a.FoersteAar[0] = kIndkomstAar;
            const TPeriodeRec& periode = PeriodeBlok();
            indkomstAar.emplace(periode.StartDato, periode.SlutDato);
        }
        // A movement whose calendar year puts it in no earlier income year than the first
        // found cannot move it.
        if (har[p] && indkomstAar->Tidligst(AarAf(b.Dato)) >= foerste[p]) continue;
        const int aar = (*indkomstAar)(b.Dato);
        foerste[p] = har[p] ? std::min(foerste[p], aar) : aar;
        har[p] = true;
    }
    a.FoersteAar[0] = foerste[0];
    a.FoersteAar[1] = foerste[1];
    std::int64_t behov = 0;
    for (int p = 0; p < 2; ++p) {
        if (har[p])
            behov += std::max<std::int64_t>(0, std::int64_t{s.IndkAar} - a.FoersteAar[p] + 1);
    }
    // Counts both persons' years whether or not they have movements: IndkAar 2009 with first years
    // 2005 and 2007 gives 5 + 3 = 8. A first year well after IndkAar pulls it below what is
    // needed, hence the larger of the two below. The arithmetic is 64-bit so the limit test sees
    // the true size.
    const std::int64_t plads = 2 * std::int64_t{s.IndkAar} - a.FoersteAar[0] - a.FoersteAar[1] + 2;
    if (behov > kMaksAntal || plads > kMaksAntal) Fejl("For mange årlige oplysninger");
    const std::int64_t rum = std::max(plads, behov) + 1;
    s.Aarl.assign(static_cast<std::size_t>(rum), TDekAarligOplAktieRec{});

    // Template for every row. Kurs and ValKursUdb of 100 make AarsKursDKK return 100 for a row
    // nobody has filled in.
    TDekAarligOplAktieRec ny{};
    ny.Kurs = 100.0;
    if (n > 0) KopierTekst(ny.Valuta, Bev(s, 0).Valuta);
    ny.ValKursUdb = 100.0;
    for (int p = 0; p < 2; ++p) {
        if (!har[p]) continue;
        for (int y = a.FoersteAar[p]; y <= s.IndkAar; ++y) {
            ny.Dato = DatoIAarHusket(y, a.Periode.SlutDato);
            ny.Ejer = p;
            ny.Aar = y;
            s.Aarl[static_cast<std::size_t>(s.NAarl++)] = ny;
        }
    }
    // In date order, rows of one date in the order made; rows already in order stay as they are.
    const auto foer = [](const TDekAarligOplAktieRec& x, const TDekAarligOplAktieRec& y) {
        return SammenlignDato(x.Dato, y.Dato) == 1;
    };
    // Rows are made person by person, so with two persons the years usually interleave and need
    // sorting; the stable sort keeps person 0 ahead of person 1 on a shared date.
    if (!std::is_sorted(s.Aarl.begin(), s.Aarl.begin() + s.NAarl, foer))
        std::stable_sort(s.Aarl.begin(), s.Aarl.begin() + s.NAarl, foer);
    s.Efterbehandlet = true;
    return s.NAarl;
}

int BevagelsesKategori(int type, int kind) {
    switch (kind) {
        case 1:
            return (type == aktFondsAktie || type == aktFondUdn) ? 1 : 0;
        case 2:
            return (type == aktTegningsRet || type == aktTegnTilkb) ? 1 : 0;
        case 3:
            return (type == aktAktie || type == aktNaering || type == aktFondsTilkb ||
                    type == aktTegnUdn || type == aktVederlagsNaering)
                       ? 1
                       : 0;
        default:
            // Any other kind is a range test that depends on the numeric order of the type
            // constants; aktNaering is taken out although kind 3 accepts it.
            return (type >= aktFondsAktie && type <= aktTegnUdn && type != aktNaering) ? 1 : 0;
    }
}

double SumBevagelserMellem(const TAktieRec& s, int person, int n, const TDato& fra,
                           const TDato& til, int fortegn, int kind) {
    double sum = 0;
    const int m = Foerste(s, n);
    const std::int64_t dagFra = DagNr(fra), dagTil = DagNr(til);
    for (int j = 0; j < m; ++j) {
        const TBevagelseAktieRec& b = Bev(s, j);
        if (b.Person != person) continue;
        const std::int64_t dag = DagNr(b.Dato);
        // Both end dates are excluded, so callers pass the day before and the day after the period
        // they want.
        if (!(dag > dagFra) || !(dag < dagTil)) continue;
        double v = 0;
        switch (kind) {
            case 0:
                v = b.NomBev;
                break;
            case 1:
            case 2:
                v = Vaerdi(b);
                break;
            case 3:
                v = b.AntStyk;
                break;
            case 4:
                v = b.NyStykvaerdi;
                break;
            default:
                v = 0;
                break;
        }
        // The sign is tested on the chosen value, not on NomBev: 0 drops negative values, 1 drops
        // positive ones, and other values of fortegn keep both.
        if (fortegn == 0 && v < 0) continue;
        if (fortegn == 1 && v > 0) continue;
        sum += v;
    }
    return sum;
}

// The last qualifying entry in list order wins, without comparing dates between entries. flag 0
// looks at the end of year y - 1, flag 1 at the end of y. The fallback of 100 lets callers divide
// by the result.
double StkStrVedAarsslut(const TAktieRec& s, int person, int y, int flag) {
    const std::int64_t graense = DagNr(DatoIAar(y - 1 + flag, SlutDato()));
    double stkStr = 0;
    bool fundet = false;
    for (int j = 0; j < AntalBev(s); ++j) {
        const TBevagelseAktieRec& b = Bev(s, j);
        if (b.Person == person && !(DagNr(b.Dato) > graense)) {
            stkStr = b.StkStr;
            fundet = true;
        }
    }
    return (!fundet || stkStr == 0) ? 100.0 : stkStr;
}

// Needs a row dated exactly on the period end; with none the price is 0, and with several the last
// one counts. A Kurs of 250 and a ValKursUdb of 745 give 1862.5.
double AarsKursDKK(const TAktieRec& s, int person, int y, int flag) {
    const std::int64_t dato = DagNr(DatoIAar(y - 1 + flag, SlutDato()));
    double kurs = 0;
    for (int k = 0; k < AntalRaekker(s); ++k) {
        const TDekAarligOplAktieRec& r = s.Aarl[static_cast<std::size_t>(k)];
        if (r.Ejer == person && DagNr(r.Dato) == dato) {
            kurs = r.Kurs * 0.01 * r.ValKursUdb;
        }
    }
    return kurs;
}

double VaerdiPaaDato(const TAktieRec& s, const TDato& d, int y, int kind, int aarsslutFlag, int n,
                     int person) {
    const VaerdiGrundlag g = LavVaerdiGrundlag(s, y, kind, aarsslutFlag, person);
    return VaerdiTilDag(s, g, DagNr(d), Foerste(s, n),
                        [&s](int j) { return DagNr(Bev(s, j).Dato); });
}

double FifoAnskaffelseAfgangAktie(TAktieRec& s, int person, int n, const TDato& fra,
                                  const TDato& til) {
    return MatchAfgange(s, person, n, fra, til,
                        [](int, const TBevagelseAktieRec& tilg, double del) {
                            // The part's share of the acquisition's full cost: 400 out of 1000
                            // nominal that cost 1515 gives 606. NomBev is above 0 here because
                            // MatchAfgange passes on acquisitions only.
                            return del * Vaerdi(tilg) / tilg.NomBev;
                        });
}

double GnsAnskaffelseAfgangAktie(TAktieRec& s, int y, int person) {
    // The flag 2 is not 1, so no year-end revaluation takes place and every movement enters at its
    // own cost.
    return AfgangTilGnsKurs(s, y, person, 4, 2);
}

double AnskaffelseAfgangPrimoAktie(TAktieRec& s, int y, int person) {
    // Flag 1 revalues what was held at the end of y - 1 at that year end's price, so disposals are
    // measured from the opening value of the year.
    return AfgangTilGnsKurs(s, y, person, 3, 1);
}

double UdbytteAarligOpl(const TAktieRec& s, int kind, int a, int person) {
    // `a` counts from 1 for the share's own income year, so 0 means the year before. The row is
    // found by the calendar year of its date, not by its Aar field, and the last match wins.
    const int aar = s.IndkAar + a - 1;
    int fundet = -1;
    for (int k = 0; k < AntalRaekker(s); ++k) {
        const TDekAarligOplAktieRec& r = s.Aarl[static_cast<std::size_t>(k)];
        if (r.Ejer == person && AarAf(r.Dato) == aar) fundet = k;
    }
    if (fundet < 0) return 0.0;
    const TDekAarligOplAktieRec& r = s.Aarl[static_cast<std::size_t>(fundet)];
    double beloeb;
    switch (kind) {
        case 0:
            beloeb = r.UdbytteKI - r.UdbytteKI25;
            break;
        case 1:
            beloeb = r.UdbytteAI - r.UdbytteAI25;
            break;
        case 3:
            beloeb = r.UdbytteEjSkat - r.UdbytteEjSkat25;
            break;
        case 4:
            beloeb = r.UdbytteAI25;
            break;
        case 5:
            beloeb = r.UdbytteKI25;
            break;
        case 6:
            beloeb = r.UdbytteEjSkat25;
            break;
        default:
            return 0.0;
    }
    // Rounding to 2 decimals before cutting to whole kroner keeps binary noise from costing a
    // krone: 99.9999999 becomes 100, not 99.
    const double r2 = std::trunc(Afrund(beloeb * r.ValKursUdb / 100, 2));
    // Cutting -0.4 leaves a negative zero, which is returned as plain 0.
    return r2 == 0 ? 0.0 : r2;
}

int HarBevagelser(const TAktieRec& s, int person) {
    for (int j = 0; j < AntalBev(s); ++j) {
        if (Bev(s, j).Person == person) return 1;
    }
    return 0;
}

int FindAarligOplRaekkeNoejagtig(const TAktieRec& s, int aar, int person) {
    for (int k = 0; k < AntalRaekker(s); ++k) {
        const TDekAarligOplAktieRec& r = s.Aarl[static_cast<std::size_t>(k)];
        if (r.Ejer == person && r.Aar == aar) return k;
    }
    return -1;
}

// A missing row also gives 0, which cannot be told from a hit on the first row. Use
// FindAarligOplRaekkeNoejagtig, which gives -1, when the difference matters.
int FindAarligOplRaekke(const TAktieRec& s, int aar, int person) {
    return std::max(0, FindAarligOplRaekkeNoejagtig(s, aar, person));
}

int FindAarligOplRaekkeSidst(const TAktieRec& s, int aar, int person) {
    int fundet = -1;
    for (int k = 0; k < AntalRaekker(s); ++k) {
        const TDekAarligOplAktieRec& r = s.Aarl[static_cast<std::size_t>(k)];
        if (r.Ejer == person && r.Aar == aar) fundet = k;
    }
    return fundet;
}

// Reads share 0 of the block only, and gives the restated count that NyeStykvaerdierAktie left on
// the movement.
double Modtag_NyeStykvaerdier(std::int32_t bev) {
    TAktieRec& s = AktieBlok().Aktie(0);
    TjekIndeks(bev, s.NBev, "bevægelse");
    return s.Bev[static_cast<std::size_t>(bev)].NyStykvaerdi;
}

}  // namespace lyro::calc
