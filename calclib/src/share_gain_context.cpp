// Transition rules and reductions of the share gain engine: the exceeded limit date, the
// 19 May 1993 price, the three-year average, the loss limit and the main-shareholder reduction.
#include "calclib/src/share_gain_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"
#include "calclib/src/share_gain.h"
#include "calclib/src/share_limits.h"

namespace lyro::calc {

namespace {

std::int64_t Nr19930519() {
    static const std::int64_t n = DagNr(D19930519());
    return n;
}

// Step 1 of the transition price governs entry x: the share is listed, a limit was exceeded
// after 19 May 1993, x was acquired more than two whole years before and the sale is on or
// after that date.
bool StyretAfOverskridelse(const SalgsKontekst& k, const TBevagelseAktieRec& x) {
    return OverskridelseGaelder(k) && HeleAarMellem(x.OrgDato, k.Blok.OverskridelsesDato) > 2;
}

// Calls f(idx) for the entries idx in [fra, til) the 1993 rule can qualify: those acquired
// before 19 May 1993 when the context lists them, else every one.
template <class F>
void ForHver1993Kandidat(const SalgsKontekst& k, int fra, int til, F f) {
    if (k.Foer1993 == nullptr) {
        for (int idx = fra; idx < til; ++idx) f(idx);
        return;
    }
    const CycleVector<int>& v = *k.Foer1993;
    for (auto it = std::lower_bound(v.begin(), v.end(), fra); it != v.end() && *it < til; ++it)
        f(*it);
}

// An entry of a non-main shareholder outside any main-shareholder position, of an ordinary
// type, held more than two whole years and acquired before 19 May 1993, not governed by the
// exceeded date.
bool Kvalificerer1993(const SalgsKontekst& k, int idx) {
    const TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
    const std::int64_t org =
        k.OrgDagNr != nullptr ? (*k.OrgDagNr)[static_cast<std::size_t>(idx)] : DagNr(x.OrgDato);
    return x.Hoved == asEjHovedAktionar && x.Type != aktNaering && x.Type != aktVederlagsNaering &&
           org < Nr19930519() && HovedaktionaerPosition(k, idx) == 0 &&
           HeleAarMellem(x.OrgDato, k.SalgsDato) > 2 && !StyretAfOverskridelse(k, x);
}

}  // namespace

bool OverskridelseGaelder(const SalgsKontekst& k) {
    return k.S.BorsNot == 1 && k.HarOverskridelse && k.SalgsDagNr >= k.OverskridelsesDagNr;
}

void ByggGraenseData(TAktieAll& blok, GraenseData& g, int limitPerson, int civilstand) {
    TjekPerson(limitPerson, "graenseperson");
    if (g.Datoer != nullptr) {
        blok.GraenseDatoer = *g.Datoer;
    } else {
        blok.GraenseDatoer = OpbygGraenseDatoer(limitPerson, civilstand);
    }
    g.Person = limitPerson;
    g.Tabel.Byg(blok.Graenser[limitPerson]);
    const std::size_t n = blok.GraenseDatoer.size();
    g.DagNr.resize(n);
    g.Vaerdi.resize(n);
    g.Vaerdi2Dec.resize(n);
    g.Aar.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const TDato& d = blok.GraenseDatoer[k];
        g.DagNr[k] = DagNr(d);
        g.Vaerdi[k] = g.Tabel.Vaerdi(d);
        g.Vaerdi2Dec[k] = Afrund(g.Vaerdi[k], 2);
        g.Aar[k] = IndkomstAar(d);
    }
    g.Fundet[0].assign(n + 1, -2);
    g.Fundet[1].assign(n + 1, -2);
    g.KurserFraIndeks = -1;
    g.AntalOverskredet[0].clear();
    g.AntalOverskredet[1].clear();
    // Position of every listed share among the limit records.
    const GraenseIndeks indeks(blok.Graenser[limitPerson]);
    blok.NoteretPosition.assign(static_cast<std::size_t>(blok.NumberOfAktier), -1);
    for (int i = 0; i < blok.NumberOfAktier; ++i) {
        const TAktieRec& s = blok.Aktie(i);
        if (s.BorsNot != 1) continue;
        blok.NoteretPosition[static_cast<std::size_t>(i)] = indeks.Find(s.Kode);
    }
    g.Bygget = true;
}

void FindOverskridelsesDato(SalgsKontekst& k, int efter2000) {
    GraenseData& g = k.Graense;
    TAktieAll& blok = k.Blok;
    const CycleVector<TDato>& liste = blok.GraenseDatoer;
    const auto m = static_cast<std::size_t>(
        std::upper_bound(g.DagNr.begin(), g.DagNr.end(), k.SalgsDagNr) - g.DagNr.begin());
    int& fundet = g.Fundet[efter2000 != 0 ? 1 : 0][m];
    if (fundet == -2) {
        std::size_t start = 0;
        bool over1993 = false;
        if (!liste.empty() && g.DagNr[0] == Nr19930519()) {
            over1993 = GraenseOverskredet(1993, g.Vaerdi2Dec[0], k.Civilstand, efter2000) == 1;
            start = 1;
        }
        // Every value is rounded to 2 decimals (not cut to kroner) before it is compared, so
        // binary noise never decides a threshold.
        int f = -1, forrige = -1;
        for (std::size_t t = start; t < m; ++t) {
            if (GraenseOverskredet(g.Aar[t], g.Vaerdi2Dec[t], k.Civilstand, efter2000) != 1)
                continue;
            if (forrige < 0 ||
                HeleAarMellem(liste[static_cast<std::size_t>(forrige)], liste[t]) > 2) {
                f = static_cast<int>(t);
            }
            forrige = static_cast<int>(t);
        }
        // An excess that continues from 19 May 1993 is no new exceeded date.
        if (over1993 && f == static_cast<int>(start)) f = -1;
        fundet = f;
    }
    if (fundet < 0) {
        blok.OverskridelsesDato = D19930519();
        k.HarOverskridelse = false;
        return;
    }
    const TDato& f = liste[static_cast<std::size_t>(fundet)];
    blok.OverskridelsesDato = f;
    k.HarOverskridelse = true;
    k.OverskridelsesDagNr = g.DagNr[static_cast<std::size_t>(fundet)];
    if (g.KurserFraIndeks != fundet) {
        GraenseVaerdiMedKurser(f, g.Person, &blok.KurserVedOverskridelse);
        g.KurserFraIndeks = fundet;
    }
    k.Position = k.Aktie < static_cast<int>(blok.NoteretPosition.size())
                     ? blok.NoteretPosition[static_cast<std::size_t>(k.Aktie)]
                     : -1;
}

int GraenseOverskredetTreAar(SalgsKontekst& k, int efter2000) {
    GraenseData& g = k.Graense;
    CycleVector<int>& antal = g.AntalOverskredet[efter2000 != 0 ? 1 : 0];
    if (antal.empty()) {
        // Whether each date's value (in whole kroner) exceeds the threshold of its year.
        antal.assign(g.DagNr.size() + 1, 0);
        for (std::size_t t = 0; t < g.DagNr.size(); ++t) {
            const int over =
                GraenseOverskredet(g.Aar[t], KronerMod0(g.Vaerdi[t]), k.Civilstand, efter2000);
            antal[t + 1] = antal[t] + over;
        }
    }
    // The window excludes both ends; a calendar-year period tests the limit dates of the
    // sale's year and the two years before.
    const TPeriodeRec& periode = PeriodeBlok();
    std::int64_t fra, til;
    if (DagAf(periode.SlutDato) == 31 && MaanedAf(periode.SlutDato) == 11) {
        const int aar = AarAf(k.SalgsDato) - 1900;
        fra = DagNrFaktisk(BrudtDato{31, 11, aar - 3});
        til = DagNrFaktisk(BrudtDato{1, 0, aar + 1});
    } else {
        const int ia = IndkomstAar(k.SalgsDato);
        fra = DagNr(DatoIAar(ia - 3, periode.SlutDato));
        til = DagNr(DatoIAar(ia + 1, periode.StartDato));
    }
    const auto lo = std::upper_bound(g.DagNr.begin(), g.DagNr.end(), fra) - g.DagNr.begin();
    const auto hi = std::lower_bound(g.DagNr.begin(), g.DagNr.end(), til) - g.DagNr.begin();
    if (hi <= lo) return 0;
    return antal[static_cast<std::size_t>(hi)] - antal[static_cast<std::size_t>(lo)] > 0 ? 1 : 0;
}

int HovedaktionaerPosition(const SalgsKontekst& k, int i) {
    return (k.HovedIndeks >= 0 && i <= k.HovedIndeks && k.HovedPositiv) ? 1 : 0;
}

double OvergangsKurs(SalgsKontekst& k, int i) {
    TBevagelseAktieRec& e = k.W[static_cast<std::size_t>(i)];
    if (StyretAfOverskridelse(k, e)) {
        // Every older holding gets the share's entry price at the exceeded date. The entries
        // the rule can still reach are those not yet sold (a later entry is dated after).
        if (!k.OverskridelseAnvendt) {
            k.OverskridelseAnvendt = true;
            const CycleVector<double>& kurser = k.Blok.KurserVedOverskridelse;
            if (k.Position >= 0 && static_cast<std::size_t>(k.Position) < kurser.size()) {
                const double kurs = kurser[static_cast<std::size_t>(k.Position)];
                for (const int idx : *k.Levende) {
                    TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
                    if (x.NomRest > 0 && x.Type != aktNaering &&
                        HeleAarMellem(x.OrgDato, k.Blok.OverskridelsesDato) > 2) {
                        x.AnskKurs = kurs;
                    }
                }
            }
        }
        return 0.0;
    }
    if (k.Beskatning != bPerson || !Kvalificerer1993(k, i)) return 0.0;

    if (!k.GnsBeregnet) {
        // Average acquisition price per 100 of the person's qualifying holdings.
        double sum = 0.0, nom = 0.0;
        ForHver1993Kandidat(k, 0, k.J, [&](int idx) {
            const TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
            if (x.NomBev <= 0 || !Kvalificerer1993(k, idx)) return;
            sum += 0.01 * x.NomBev * x.Kurs + x.Omk;
            nom += x.NomBev;
        });
        k.Gns1993 = nom > 0 ? sum / nom * 100.0 : 0.0;
        k.GnsBeregnet = true;
    }
    const TAktieRec& s = k.S;
    if (s.Flag190593 != 0 || (s.K190593Pct <= k.Gns1993 && k.Blok.Kurs1993Valgt == 0)) {
        return (s.AltKursFlag == 1 && e.AnskKurs < s.AltKurs) ? s.AltKurs : 0.0;
    }
    k.Blok.Kurs1993Valgt = 1;
    if (!k.Kurs1993Anvendt) {
        // The first entry reached covers every later one up to the sale.
        k.Kurs1993Anvendt = true;
        ForHver1993Kandidat(k, i, k.J, [&](int idx) {
            TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
            if (x.NomBev <= 0 || x.OvergangBrugt != 0 || !Kvalificerer1993(k, idx)) return;
            x.AnskKurs = s.K190593Pct;
            x.OvergangBrugt = 1;
        });
    }
    return s.K190593Pct;
}

void TreAarsGennemsnit(SalgsKontekst& k, int indgangsvaerdiFlag, double salgKurs) {
    const int flag2005 = GraenseOverskredet2005(k.Person, k.Civilstand);
    double n = 0.0, a = 0.0, b = 0.0;
    for (const int idx : *k.Levende) {
        TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
        if (!(x.NomRest > 0)) continue;
        if (x.TreAarsFlag == 0) {
            if (OpfylderTreAarsRegel(x, k.S, k.SalgsDato, k.Beskatning, flag2005) == 1) {
                // B counts the same nominal as N and A (what is still held), so GB is the
                // average purchase price of that nominal, also for a lot partly sold before
                // it qualified.
                n += x.NomRest;
                a += x.NomRest * x.AnskKurs * 0.01;
                b += x.NomRest * x.Kurs * 0.01;
            }
        } else {
            // A holding given the average at an earlier sale keeps counting with its nominal.
            n += x.NomRest;
            a += x.NomRest * x.TreAarsKurs * 0.01;
            b += x.NomRest * x.TreAarsKurs * 0.01;
        }
    }
    if (n <= 0) return;
    const double ga = a / n * 100.0, gb = b / n * 100.0;
    double kurs;
    if (indgangsvaerdiFlag == 0) {
        kurs = ga;
    } else if (salgKurs < gb && ga < gb) {
        kurs = ga;
    } else {
        kurs = gb;
    }
    if (kurs <= 0) return;
    for (const int idx : *k.Levende) {
        TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(idx)];
        if (x.TreAarsFlag == 1 && x.NomRest > 0) {
            x.AnskKurs = kurs;
            x.TreAarsKurs = kurs;
        }
    }
}

void TabsBegraensning(SalgsKontekst& k, TDekSalgLinie& linie, int i) {
    const TBevagelseAktieRec& x = k.W[static_cast<std::size_t>(i)];
    const TAktieRec& s = k.S;
    if (x.Hoved != asEjHovedAktionar || x.Type == aktNaering || x.Type == aktVederlagsNaering)
        return;
    if (HeleAarMellem(x.OrgDato, k.SalgsDato) <= 2 || DagNr(x.OrgDato) >= Nr19930519()) return;
    if (s.Flag190593 != 0 || !(linie.Kurs > s.K190593Pct)) return;
    linie.Kurs = s.K190593Pct;
    linie.AnskfSum = linie.Kurs * 0.01 * linie.NomSalg;
    linie.Avance = linie.SalgsSum - linie.AnskfSum - linie.Nedslag;
}

double BeregnNedslag(SalgsKontekst& k, TSalgDato& salg, int n) {
    CycleVector<TDekSalgLinie>& l = salg.Linier;
    const double sumKurs = l[0].Kurs;
    TAktieAll& blok = k.Blok;

    double tg = 0.0, tn = 0.0;
    int m = 0;
    for (int r = 1; r <= n; ++r) {
        const TDekSalgLinie& x = l[static_cast<std::size_t>(r)];
        if (x.Nedslag > 0) {
            tg += 0.01 * x.NomSalg * sumKurs - x.AnskfSum;
            tn += x.NomSalg;
            m = r;
        }
    }
    if (m == 0) return 0.0;

    CycleVector<double> andel(static_cast<std::size_t>(m) + 1, 0.0);
    CycleVector<char> medAar(static_cast<std::size_t>(m) + 1, 0);
    for (int r = 1; r <= m; ++r) {
        TDekSalgLinie& x = l[static_cast<std::size_t>(r)];
        const double aar = x.Nedslag;
        medAar[static_cast<std::size_t>(r)] = aar > 0 ? 1 : 0;
        // Undo the gain booked for the line; it is booked again below, reduced.
        TilbagefoerAvance(k.S, x.Beskatning, 0.01 * (sumKurs - x.Kurs) * x.NomSalg, k.SalgsDato,
                          k.Person);
        const double p = KronerMod0(tg * x.NomSalg / tn);
        andel[static_cast<std::size_t>(r)] = p;
        const double ekstra = blok.LinieEkstra[static_cast<std::size_t>(r)];
        const bool foer1993 = DagNr(blok.LinieAnskDato[static_cast<std::size_t>(r)]) < Nr19930519();
        if (aar > 0 && foer1993 && p + ekstra > 0) {
            x.Nedslag = Afrund((p + ekstra) * aar * 0.01, 2);
        } else {
            x.Nedslag = 0.0;
        }
    }
    // The gain is spread over the lines with years only: TG and TN are theirs, so a line
    // without years keeps its own acquisition sum (spreading TG over it as well would move
    // acquisition sums between the lines and leave them no longer adding up to the sale's).
    double andre = 0.0;
    for (int r = 1; r <= m; ++r) {
        TDekSalgLinie& x = l[static_cast<std::size_t>(r)];
        if (medAar[static_cast<std::size_t>(r)] == 0) continue;
        if (r < m) {
            x.AnskfSum = Afrund(0.01 * x.NomSalg * sumKurs - andel[static_cast<std::size_t>(r)], 2);
            andre += x.AnskfSum;
        } else {
            x.AnskfSum = Afrund(0.01 * tn * sumKurs - tg - andre, 2);
        }
        x.Avance = x.SalgsSum - x.AnskfSum - x.Nedslag;
    }
    double nedslag = 0.0;
    for (int r = 1; r <= m; ++r) {
        const TDekSalgLinie& x = l[static_cast<std::size_t>(r)];
        BogfoerAvance(k.S, x.Beskatning, 0.01 * (sumKurs - x.Kurs) * x.NomSalg - x.Nedslag,
                      k.SalgsDato, k.Person);
        nedslag = KronerMod0(nedslag + x.Nedslag);
    }
    return nedslag;
}

}  // namespace lyro::calc
