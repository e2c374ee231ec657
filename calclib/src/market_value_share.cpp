// The market-value principle for shares: holdings revalued at every year-end price (or at the
// modified prices), each revaluation and each real disposal becoming a sale with its lines.
#include <cmath>
#include <memory>

#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/market_value.h"
#include "calclib/src/market_value_common.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"
#include "calclib/src/share_gain.h"
#include "calclib/src/share_holdings.h"
#include "calclib/src/share_limits.h"

namespace lyro::calc {

namespace {

bool AlmindeligType(int type) {
    return type == aktNoType || type == aktAktie || type == aktNaering;
}

}  // namespace

void TilfoejSalg(TSalgRec& salg, const CycleVector<TDekSalgLinie>& linier) {
    TjekAntal(salg.AntalSalg, "salg");
    const auto k = static_cast<std::size_t>(salg.AntalSalg);
    if (salg.Salg.size() <= k) salg.Salg.resize(k + 1);
    TSalgDato& s = salg.Salg[k];
    if (s.Linier.size() < linier.size()) {
        s.Linier.resize(linier.size(), NySalgLinie());
        s.Kapacitet = static_cast<std::int32_t>(linier.size()) - 1;
    }
    std::copy(linier.begin(), linier.end(), s.Linier.begin());
    s.AntalLinier = static_cast<std::int32_t>(linier.size());
    ++salg.AntalSalg;
}

// ---- TLagerprincipAktieAbs ----

TLagerprincipAktieAbs::TLagerprincipAktieAbs(int beskatning, int person, int civilstand,
                                             const TDato& slutDato, TAktieRec& papir)
    : papir_(papir),
      bogfoer_(&papir),
      bev_(papir.Bev.data()),
      antalBev_(std::min<int>(papir.NBev, static_cast<int>(papir.Bev.size()))),
      beskatning_(beskatning),
      person_(TjekPerson(person, "markedsværdiprincip")),
      civilstand_(civilstand),
      slutDato_(slutDato) {
    if (antalBev_ < 0) antalBev_ = 0;
}

void TLagerprincipAktieAbs::SaetBevagelser(const TBevagelseAktieRec* bev, int antal) {
    TjekAntal(antal, "bevægelser");
    if (antal > 0) TjekPeger(bev, "bevægelser");
    bev_ = bev;
    antalBev_ = antal;
}

void TLagerprincipAktieAbs::SaetBogfoeringsPapir(TAktieRec& papir) {
    bogfoer_ = &papir;
}

void TLagerprincipAktieAbs::IndlaesEgneBevagelser(const TAktieRec& papir,
                                                  const TBevagelseAktieRec* bev, int antal) {
    for (int j = 0; j < antal; ++j) {
        const TBevagelseAktieRec& m = bev[j];
        if (m.Person != person_ || !AlmindeligType(m.Type)) continue;
        const bool tilgang = m.NomBev > 0 && m.NomRest > 0;
        const bool afgang =
            m.NomBev < 0 && papir.Beregningsprincip.OmfatterDato(person_, m.Dato) != 0;
        if (tilgang || afgang) Bevagelser.push_back(m);
    }
}

void TLagerprincipAktieAbs::TilfoejKursBevagelse(const TDato& dato, double kurs) {
    TBevagelseAktieRec k;
    k.Person = person_;
    k.Dato = dato;
    k.OrgDato = dato;
    k.Kl = 0;
    k.NomBev = 0;
    k.NomRest = 0;
    k.Kurs = kurs;
    k.AnskKurs = kurs;
    k.Type = aktAktie;
    Bevagelser.push_back(k);
}

void TLagerprincipAktieAbs::IndlaesBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev,
                                              int antal) {
    IndlaesEgneBevagelser(papir, bev, antal);
}

bool TLagerprincipAktieAbs::AarIPeriode(const TBevagelseAktieRec& m, int fra, int til) const {
    const int aar = IndkomstAar(m.Dato);
    return aar >= fra && aar <= til;
}

int TLagerprincipAktieAbs::SalgsKategori(const TBevagelseAktieRec& h,
                                         const TBevagelseAktieRec& m) const {
    const int aar = HeleAarMellem(h.Dato, m.Dato);
    if (beskatning_ != bPerson)
        return (h.Type == aktNaering || aar < 3) ? kSsSelskab : kSsSkattefri;
    return lyro::calc::SalgsKategori(papir_, h, aar, TreAarsGraenseFlag, m.Dato, civilstand_);
}

void TLagerprincipAktieAbs::GnsKursTreAar(const TBevagelseAktieRec& m) {
    double anskSum = 0, markedSum = 0, nominel = 0;
    for (TBevagelseAktieRec& h : Beholdninger) {
        if (h.TreAarsFlag != 0) {
            anskSum += 0.01 * h.NomRest * h.TreAarsKurs;
            markedSum += 0.01 * h.NomRest * h.TreAarsKurs;
            nominel += h.NomRest;
        } else if (OpfylderTreAarsRegel(h, papir_, m.Dato, beskatning_, flag2005_) != 0) {
            anskSum += 0.01 * h.NomRest * h.AnskKurs;
            markedSum += 0.01 * h.NomBev * h.Kurs;
            nominel += h.NomRest;
        }
    }
    double gnsAnsk = 0, gnsMarked = 0;
    if (nominel > 0) {
        gnsAnsk = anskSum / nominel * 100;
        gnsMarked = markedSum / nominel * 100;
    }
    double kurs = gnsMarked;
    if (Markedsflag == 0 || (gnsMarked > m.Kurs && gnsMarked > gnsAnsk)) kurs = gnsAnsk;
    for (TBevagelseAktieRec& h : Beholdninger) {
        if (h.TreAarsFlag != 0) h.AnskKurs = kurs;
    }
}

void TLagerprincipAktieAbs::AfhaendSalg(TBevagelseAktieRec& m) {
    lager::AfhaendMod(Beholdninger, SalgsLinier, m, ErKursBevagelse(m),
                      [this, &m](const TBevagelseAktieRec& h) { return SalgsKategori(h, m); });
}

void TLagerprincipAktieAbs::LavSalgsLinier(TBevagelseAktieRec& m) {
    AfhaendSalg(m);
    TDekSalgLinie sum = lager::SumLinie(SalgsLinier, m);
    PeriodeAvance(*bogfoer_, person_, sum, m);
    sum.Beskatning = kSumRaekke;
    SalgsLinier.insert(SalgsLinier.begin(), sum);
}

bool TLagerprincipAktieAbs::Beregn(int fraAar, int tilAar, TSalgRec& salg) {
    flag2005_ = GraenseOverskredet2005(person_, civilstand_);
    Bevagelser.clear();
    Beholdninger.clear();
    IndlaesBevagelser(papir_, bev_, antalBev_);
    const bool resultat = lager::GennemgaaBevagelser(
        Bevagelser, Beholdninger, SalgsLinier, salg,
        [this](TBevagelseAktieRec& m) { GnsKursTreAar(m); },
        [this](TBevagelseAktieRec& m) { LavSalgsLinier(m); },
        [&](const TBevagelseAktieRec& m) { return AarIPeriode(m, fraAar, tilAar); });
    SaetSalgsIsin(salg, papir_.Kode);
    return resultat;
}

// ---- TLagerprincipAktie ----

void TLagerprincipAktie::IndlaesBevagelser(const TAktieRec& papir, const TBevagelseAktieRec* bev,
                                           int antal) {
    IndlaesEgneBevagelser(papir, bev, antal);
    if (antal <= 0) return;
    // A price movement at each period end the principle covers, from the income year of the
    // first movement on, priced at the person's year-end price of that year. The annual row
    // holds the price of one share; the holdings carry prices per 100 nominal, so the price
    // is restated in percent of the denomination held at that year end.
    const int foerste = std::max(IndkomstAar(bev[0].Dato), lager::kFoersteMuligeAar);
    const int sidste = IndkomstAar(slutDato_);
    for (int y = foerste; y <= sidste; ++y) {
        const TDato slut = DatoIAar(y, slutDato_);
        if (papir.Beregningsprincip.OmfatterDato(person_, slut) == 0) continue;
        const int r = FindAarligOplRaekkeNoejagtig(papir, y, person_);
        if (r < 0) continue;
        const TDekAarligOplAktieRec& raekke = papir.Aarl[static_cast<std::size_t>(r)];
        const double stkStr = StkStrVedAarsslut(papir, person_, y, 1);
        TilfoejKursBevagelse(slut, raekke.ValKursUdb * 0.01 * raekke.Kurs * 100.0 / stkStr);
    }
}

void TLagerprincipAktie::PeriodeAvance(TAktieRec& papir, int person, const TDekSalgLinie& sum,
                                       const TBevagelseAktieRec&) {
    BogfoerAvance(papir, sum.Beskatning, sum.Avance, sum.Dato, person);
}

// ---- TLagerprincipAktieModificeret ----

void TLagerprincipAktieModificeret::IndlaesBevagelser(const TAktieRec& papir,
                                                      const TBevagelseAktieRec* bev, int antal) {
    IndlaesEgneBevagelser(papir, bev, antal);
    for (const TDekModificeretKurs& k : papir.Beregningsprincip.ModifKurser) {
        TilfoejKursBevagelse(k.Dato, k.Kurs);
    }
}

bool TLagerprincipAktieModificeret::AarIPeriode(const TBevagelseAktieRec& m, int fra,
                                                int til) const {
    return lager::ModificeretAarIPeriode(m, fra, til);
}

void TLagerprincipAktieModificeret::PeriodeAvance(TAktieRec& papir, int person,
                                                  const TDekSalgLinie& sum,
                                                  const TBevagelseAktieRec& m) {
    const TDato d = lager::ModificeretDato(sum.Dato, m);
    BogfoerAvanceModificeret(papir, sum.Beskatning, sum.Avance, d, person);
}

// ---- Inside the gain engine ----

int BeregnLagerprincipAktie(TAktieRec& scratch, TAktieRec& aktie, int person, int civilstand,
                            int antalArbejdsBev, TSalgRec& salg) {
    TAktieAll& a = AktieBlok();
    const int p = TjekPerson(person, "markedsværdiprincip");
    TjekIndeks(antalArbejdsBev, static_cast<std::int64_t>(scratch.Bev.size()) + 1, "arbejdsliste");
    std::unique_ptr<TLagerprincipAktieAbs> k;
    if (aktie.Beregningsprincip.PrincipPerson[p] == 2) {
        k = std::make_unique<TLagerprincipAktieModificeret>(a.Beskatning, p, civilstand,
                                                            a.Periode.SlutDato, aktie);
    } else {
        k = std::make_unique<TLagerprincipAktie>(a.Beskatning, p, civilstand, a.Periode.SlutDato,
                                                 aktie);
    }
    k->SaetBevagelser(scratch.Bev.data(), antalArbejdsBev);
    k->SaetBogfoeringsPapir(scratch);
    k->Beregn(a.FraAar, a.TilAar, salg);
    return salg.AntalSalg;
}

}  // namespace lyro::calc
