// The simulated sale of one share: twenty variants of a planned disposal, each run through the
// share gain engine over that share alone.
#include "calclib/src/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/share_gain.h"
#include "calclib/src/share_holdings.h"

namespace lyro::calc {

namespace {

bool ErTomDato(const TDato& d) {
    return ErTomTekst(d) || SammenlignDato(d, TomDato()) == 0;
}

// The simulated disposal lives as the share's trailing movement while the engine runs and
// is removed again, also when the engine throws.
class SimuleretBevagelse {
  public:
    SimuleretBevagelse(TAktieRec& s, const TBevagelseAktieRec& m) : s_(s), nBev_(s.NBev) {
        const int n = std::max(0, std::min<int>(s.NBev, static_cast<int>(s.Bev.size())));
        plads_ = static_cast<std::size_t>(n);
        if (s.Bev.size() <= plads_) {
            s.Bev.resize(plads_ + 1);
            udvidet_ = true;
        } else {
            gemt_ = s.Bev[plads_];
        }
        s.Bev[plads_] = m;
        s.NBev = n + 1;
        s.SimuleringsFlag = 1;
    }
    ~SimuleretBevagelse() {
        if (udvidet_) {
            s_.Bev.resize(plads_);
        } else {
            s_.Bev[plads_] = gemt_;
        }
        s_.NBev = nBev_;
        s_.SimuleringsFlag = 0;
    }
    SimuleretBevagelse(const SimuleretBevagelse&) = delete;
    SimuleretBevagelse& operator=(const SimuleretBevagelse&) = delete;

  private:
    TAktieRec& s_;
    std::int32_t nBev_;
    std::size_t plads_ = 0;
    bool udvidet_ = false;
    TBevagelseAktieRec gemt_;
};

void SkrivLinie(TDekSimAvanceOutput& ud, int k, double interval, double kurs, double avance) {
    TDekSimAvanceLinie l{};
    l.Interval = interval;
    l.Kurs = kurs;
    l.Avance = avance;
    std::memcpy(&ud.Linie[k], &l, sizeof l);
}

// What every run of one simulation shares: the share, the selected person, the output lines
// and the outcome.
struct SimuleringsKoersel {
    TAktieAll& A;
    TAktieRec& S;
    int I;
    int P;
    int Civilstand;
    int PersonValgt;
    TDekSimAvanceOutput& Ud;
    SimuleringsResultat& Resultat;

    SimuleretSalg Simuler(double nominel, double kurs) const {
        return SimulerSalg(A, I, P, nominel, kurs, Civilstand, PersonValgt);
    }
};

// The run condition: a date, and a price with a nominal step or a desired gain with a step.
bool SimuleringKoerer(const TDekSimulation& sim, const TDato& simDato) {
    if (ErTomDato(simDato)) return false;
    return (sim.KursSalg > 0 && sim.NominelInterval > 0) ||
           (sim.OnsketAvance > 0 && sim.KursInterval > 0) ||
           (sim.OnsketAvance > 0 && sim.NominelInterval > 0);
}

// The person's holding of the share before the sale date (1 when there is none).
double BeholdningFoerSalg(const TAktieRec& s, int p, const TDato& simDato) {
    double H = 0;
    const TDato fra = TomDato();
    const int n = std::max(0, std::min<int>(s.NBev, static_cast<int>(s.Bev.size())));
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& m = s.Bev[static_cast<std::size_t>(j)];
        if (m.Person == p && SammenlignDato(fra, m.Dato) == 1 &&
            SammenlignDato(m.Dato, simDato) == 1) {
            H += m.NomBev;
        }
    }
    if (H == 0) H = 1.0;
    return H;
}

// A fixed price: the whole holding, then one step less, and so on.
void FastKurs(SimuleringsKoersel& sim, double H, double nomInterval, double kursSalg) {
    for (int k = 0; k < CMaxSimLinier; ++k) {
        const double nominel = H - k * nomInterval;
        SkrivLinie(sim.Ud, k, nominel, kursSalg, sim.Simuler(nominel, kursSalg).Avance);
        sim.Resultat.AntalLinier = k + 1;
    }
}

// The parcels of the holding H, each with its acquisition price: the sale of all of it, then
// of all but the last parcel matched, and so on.
ParcelTabel ByggParcelTabel(const SimuleringsKoersel& sim, double H) {
    ParcelTabel t;
    SimuleretSalg res = sim.Simuler(H, 100.0);
    const int parceller = res.MatchedeLinier;
    const int n = std::max(1, parceller);
    t.v.assign(static_cast<std::size_t>(n) + 1, 0.0);
    t.r.assign(static_cast<std::size_t>(n), 0.0);
    t.C.assign(static_cast<std::size_t>(n), 0.0);
    t.v[0] = H;
    for (int pa = 0; pa < parceller; ++pa) {
        const auto k = static_cast<std::size_t>(pa);
        t.C[k] = res.AnskfSum - res.SidsteLinieAnskfSum;
        t.r[k] = res.SidsteLinieKurs;
        if (pa < parceller - 1) {
            t.v[k + 1] = t.v[k] - res.SidsteLinieNomSalg;
            res = sim.Simuler(t.v[k + 1], 100.0);
        }
    }
    return t;
}

// A desired gain G: from the whole holding at the price that gives G, each line a nominal
// step less at the price that gives G, or a price step more with the quantity that gives G.
void OensketAvance(SimuleringsKoersel& sim, ParcelTabel& t, double H, double G, double nomInterval,
                   double kursInterval) {
    int F = 0;
    double f = H;
    double kursSalg = t.Kurs(0, H, G);
    for (int k = 0; k < CMaxSimLinier; ++k) {
        if (f < 1) f = 1;
        SkrivLinie(sim.Ud, k, f, kursSalg, sim.Simuler(f, kursSalg).Avance);
        sim.Resultat.AntalLinier = k + 1;
        sim.S.Simulation.KursSalg = kursSalg;
        if (k == CMaxSimLinier - 1) break;

        if (nomInterval > 0) {
            f = f - nomInterval;
            if (f < 1) f = 1;
            F = t.Find(f);
            kursSalg = t.Kurs(F, f, G);
            continue;
        }
        kursSalg = kursSalg + kursInterval;
        if (kursSalg == 0) kursSalg = 100;
        // The quantity that gives the gain at this price; a search that does not settle is
        // given up, and the lines from here on stay empty.
        if (!FindMaengde(t, F, kursSalg, G, f)) {
            sim.Resultat.SoegningStoppet = true;
            sim.Resultat.StopLinie = k + 1;
            for (int rest = k + 1; rest < CMaxSimLinier; ++rest) SkrivLinie(sim.Ud, rest, 0, 0, 0);
            break;
        }
    }
}

}  // namespace

int ParcelTabel::Find(double f) const {
    int fundet = 0;
    for (int a = 0; a < Antal(); ++a) {
        if (f <= v[static_cast<std::size_t>(a)]) fundet = a;
    }
    return fundet;
}

double ParcelTabel::Kurs(int F, double f, double G) const {
    const auto k = static_cast<std::size_t>(F);
    return ((f - v[k + 1]) * r[k] * 0.01 + C[k] + G) / f * 100;
}

bool FindMaengde(ParcelTabel& t, int& F, double kurs, double G, double& f) {
    for (int skridt = 0; skridt < kMaksParcelSkridt; ++skridt) {
        const auto k = static_cast<std::size_t>(F);
        if (t.r[k] == kurs) t.r[k] += 1;
        f = (t.C[k] + G - kurs * 0.01 * t.v[k + 1]) / ((kurs - t.r[k]) * 0.01) + t.v[k + 1];
        if (!std::isfinite(f)) return false;
        const int nyF = t.Find(f);
        if (nyF == F) return true;
        F = nyF;
    }
    return false;
}

SimuleretSalg SimulerSalg(TAktieAll& a, int i, int person, double nominel, double kurs,
                          int civilstand, int personFlag) {
    TAktieRec& s = a.Aktie(i);
    const int p = TjekPerson(person, "simulering");
    const int n = std::max(0, std::min<int>(s.NBev, static_cast<int>(s.Bev.size())));

    TBevagelseAktieRec m;
    m.Person = p;
    m.Dato = s.Simulation.SimDato;
    m.Dato.Tekst[sizeof m.Dato.Tekst - 1] = '\0';
    m.OrgDato = m.Dato;
    m.Kl = 0;
    const double stkStr = StkStrVedAarsslut(s, p, kIndkomstAar, 1);
    m.StkStr = stkStr;
    m.NomBev = m.NomRest = m.FordeltNom = -nominel;
    m.AntStyk = m.NomBev / stkStr;
    m.NyStykvaerdi = m.AntStyk;
    m.Kurs = m.AnskKurs = kurs;
    m.ValKurs = 100.0;
    m.KursOverfoert = kurs * stkStr / 100.0;
    m.Omk = 0;
    m.Type = aktAktie;
    if (n > 0) {
        const TBevagelseAktieRec& sidste = s.Bev[static_cast<std::size_t>(n - 1)];
        m.Hoved = sidste.Hoved;
        std::memcpy(m.Valuta, sidste.Valuta, sizeof m.Valuta);
        m.Valuta[sizeof m.Valuta - 1] = '\0';
    }

    {
        const SimuleretBevagelse tilfoejet(s, m);
        BeregnAvanceAktier(i, i + 1, civilstand, personFlag);
    }

    // The sale of the simulated disposal: the last one kept when its income year is kept,
    // else the slot the engine overwrote after the kept ones.
    SimuleretSalg res;
    const TPersonSalg& ps = a.Salg[p];
    if (ps.Papirer.empty()) return res;
    const TSalgRec& rec = ps.Papirer[0];
    if (rec.Salg.empty()) return res;
    const int aar = IndkomstAar(m.Dato);
    const bool beholdt = aar >= a.FraAar && aar <= a.TilAar;
    int k = beholdt ? rec.AntalSalg - 1 : rec.AntalSalg;
    k = std::clamp(k, 0, static_cast<int>(rec.Salg.size()) - 1);
    const TSalgDato& sd = rec.Salg[static_cast<std::size_t>(k)];
    const int linier = std::min<int>(sd.AntalLinier, static_cast<int>(sd.Linier.size()));
    if (linier < 1) return res;
    const TDekSalgLinie sum = sd.Linier[0];
    res.Avance = 0.01 * sum.NomSalg * sum.Kurs - sum.AnskfSum - sum.Nedslag;
    res.AnskfSum = sum.AnskfSum;
    res.MatchedeLinier = linier - 1;
    if (linier > 1) {
        const TDekSalgLinie sidste = sd.Linier[static_cast<std::size_t>(linier - 1)];
        res.SidsteLinieAnskfSum = sidste.AnskfSum;
        res.SidsteLinieKurs = sidste.Kurs;
        res.SidsteLinieNomSalg = sidste.NomSalg;
    }
    return res;
}

SimuleringsResultat BeregnSimulering(int i, TDekSimAvanceOutput& ud, int civilstand,
                                     int personValgt) {
    SimuleringsResultat resultat;
    TAktieAll& a = AktieBlok();
    TAktieRec& s = a.Aktie(i);
    const TDekSimulation sim = s.Simulation;
    double nomInterval = sim.NominelInterval;

    TDato simDato = sim.SimDato;
    simDato.Tekst[sizeof simDato.Tekst - 1] = '\0';
    if (!SimuleringKoerer(sim, simDato)) return resultat;
    resultat.Koert = true;
    const int p = personValgt == 1 ? 1 : 0;

    // The holding before the sale date; twenty steps must fit into it in whole hundreds.
    NyeStykvaerdier(a);
    const double H = BeholdningFoerSalg(s, p, simDato);
    if ((sim.KursSalg > 0 && H - 19 * nomInterval < 0) ||
        (sim.KursSalg <= 0 && nomInterval > 0 && H - 19 * nomInterval <= 0)) {
        nomInterval = 100 * std::trunc(H / 1900);
        s.Simulation.NominelInterval = nomInterval;
    }

    SimuleringsKoersel koersel{a, s, i, p, civilstand, personValgt, ud, resultat};
    if (sim.KursSalg > 0) {
        FastKurs(koersel, H, nomInterval, sim.KursSalg);
        return resultat;
    }
    ParcelTabel t = ByggParcelTabel(koersel, H);
    OensketAvance(koersel, t, H, sim.OnsketAvance, nomInterval, sim.KursInterval);
    return resultat;
}

}  // namespace lyro::calc
