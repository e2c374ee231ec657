// The market-value principle for bonds: holdings revalued at every year-end price (or at the
// modified prices), each revaluation and each real disposal becoming a sale with its lines.
#include <cmath>
#include <memory>

#include "calclib/src/bond_gain.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/market_value.h"
#include "calclib/src/market_value_common.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"

namespace lyro::calc {

// ---- TLagerprincipOblAbs ----

TLagerprincipOblAbs::TLagerprincipOblAbs(int beskatning, int person, int ikkeBrugt,
                                         const TDato& slutDato, TObligationRec& papir)
    : papir_(papir),
      beskatning_(beskatning),
      person_(TjekPerson(person, "markedsværdiprincip")),
      ikkeBrugt_(ikkeBrugt),
      slutDato_(slutDato) {}

int TLagerprincipOblAbs::SalgsKategori(const TObligationRec& papir, double g,
                                       int beskatning) const {
    return SalgsKategoriObligation(papir, g, beskatning);
}

void TLagerprincipOblAbs::IndlaesEgneBevagelser(const TObligationRec& papir) {
    const int n = std::min<int>(papir.NBev, static_cast<int>(papir.Bev.size()));
    for (int j = 0; j < n; ++j) {
        const TBevagelseOblRec& m = papir.Bev[static_cast<std::size_t>(j)];
        if (m.Person != person_) continue;
        const bool tilgang = m.NomBev > 0 && m.NomRest > 0;
        const bool afgang =
            m.NomBev < 0 && papir.Beregningsprincip.OmfatterDato(person_, m.Dato) != 0;
        if (tilgang || afgang) Bevagelser.push_back(m);
    }
}

void TLagerprincipOblAbs::TilfoejKursBevagelse(const TDato& dato, double kurs) {
    TBevagelseOblRec k;
    k.Person = person_;
    k.Dato = dato;
    k.ValoerDato = dato;
    k.Kl = 0;
    k.NomBelob = 0;
    k.NomBev = 0;
    k.NomRest = 0;
    k.Kurs = kurs;
    k.AnskKurs = kurs;
    Bevagelser.push_back(k);
}

void TLagerprincipOblAbs::IndlaesBevagelser(const TObligationRec& papir) {
    IndlaesEgneBevagelser(papir);
}

bool TLagerprincipOblAbs::AarIPeriode(const TBevagelseOblRec& m, int fra, int til) const {
    const int aar = IndkomstAar(m.Dato);
    return aar >= fra && aar <= til;
}

void TLagerprincipOblAbs::AfhaendSalg(TBevagelseOblRec& m) {
    lager::AfhaendMod(Beholdninger, SalgsLinier, m, ErKursBevagelse(m),
                      [](const TBevagelseOblRec&) { return 1; });
}

// Unlike a share's sale, a bond's sale takes one category for the whole sale, from the sign
// of its total gain, and every line carries it.
void TLagerprincipOblAbs::LavSalgsLinier(TBevagelseOblRec& m) {
    AfhaendSalg(m);
    TDekSalgLinie sum = lager::SumLinie(SalgsLinier, m);
    sum.Beskatning = SalgsKategori(papir_, sum.Avance, beskatning_);
    for (TDekSalgLinie& l : SalgsLinier) l.Beskatning = sum.Beskatning;
    PeriodeAvance(papir_, person_, sum, m);
    sum.Beskatning = kSumRaekke;
    SalgsLinier.insert(SalgsLinier.begin(), sum);
}

bool TLagerprincipOblAbs::Beregn(int fraAar, int tilAar, TSalgRec& salg) {
    Bevagelser.clear();
    Beholdninger.clear();
    IndlaesBevagelser(papir_);
    const bool resultat = lager::GennemgaaBevagelser(
        Bevagelser, Beholdninger, SalgsLinier, salg, [](TBevagelseOblRec&) {},
        [this](TBevagelseOblRec& m) { LavSalgsLinier(m); },
        [&](const TBevagelseOblRec& m) { return AarIPeriode(m, fraAar, tilAar); });
    SaetSalgsIsin(salg, papir_.Kode);
    return resultat;
}

// ---- TLagerprincipObligation ----

// As the shares' year-end price movements, but from the person's earliest movement (a share's
// list is the gain engine's sorted working list, whose first movement is the earliest) and at
// the price per 100 nominal as the statement holds it (a share's price is per share).
void TLagerprincipObligation::IndlaesBevagelser(const TObligationRec& papir) {
    IndlaesEgneBevagelser(papir);
    // A price movement at each period end the principle covers, from the income year of the
    // person's first movement on, at the person's year-end price (the index is not applied).
    const int n = std::min<int>(papir.NBev, static_cast<int>(papir.Bev.size()));
    int foerste = 0;
    bool fundet = false;
    for (int j = 0; j < n; ++j) {
        const TBevagelseOblRec& m = papir.Bev[static_cast<std::size_t>(j)];
        if (m.Person != person_) continue;
        const int aar = IndkomstAar(m.Dato);
        if (!fundet || aar < foerste) foerste = aar;
        fundet = true;
    }
    if (!fundet) return;
    foerste = std::max(foerste, lager::kFoersteMuligeAar);
    const int sidste = IndkomstAar(slutDato_);
    for (int y = foerste; y <= sidste; ++y) {
        const TDato slut = DatoIAar(y, slutDato_);
        if (papir.Beregningsprincip.OmfatterDato(person_, slut) == 0) continue;
        const int r = FindAarligOplObligation(papir, y, person_);
        if (r < 0) continue;
        const TDekAarligOplOblRec& raekke = papir.Aarl[static_cast<std::size_t>(r)];
        TilfoejKursBevagelse(slut, raekke.ValKursUdb * 0.01 * raekke.Kurs);
    }
}

void TLagerprincipObligation::PeriodeAvance(TObligationRec& papir, int person,
                                            const TDekSalgLinie& sum, const TBevagelseOblRec&) {
    BogfoerAvanceObligation(papir, sum.Beskatning, sum.Avance, sum.Dato, person);
}

// ---- TLagerprincipObligationModificeret ----

int TLagerprincipObligationModificeret::SalgsKategori(const TObligationRec& papir, double g,
                                                      int beskatning) const {
    int k = ssoKapIndk;
    if (g > 0) {
        if (beskatning == bSelskab) {
            k = ssoSelskab;
        } else if (papir.VedlNaering == 1 && papir.InvBevis == 1) {
            k = ssoPersIndk;
        }
    } else {
        if (beskatning == bSelskab) k = ssoSelskab;
        if (papir.VedlNaering == 1) k = ssoPersIndk;
    }
    return k;
}

void TLagerprincipObligationModificeret::IndlaesBevagelser(const TObligationRec& papir) {
    IndlaesEgneBevagelser(papir);
    for (const TDekModificeretKurs& k : papir.Beregningsprincip.ModifKurser) {
        TilfoejKursBevagelse(k.Dato, k.Kurs);
    }
}

bool TLagerprincipObligationModificeret::AarIPeriode(const TBevagelseOblRec& m, int fra,
                                                     int til) const {
    return lager::ModificeretAarIPeriode(m, fra, til);
}

void TLagerprincipObligationModificeret::PeriodeAvance(TObligationRec& papir, int person,
                                                       const TDekSalgLinie& sum,
                                                       const TBevagelseOblRec& m) {
    const TDato d = lager::ModificeretDato(sum.Dato, m);
    BogfoerAvanceObligationModificeret(papir, sum.Beskatning, sum.Avance, d, person);
}

void BogfoerAvanceObligationModificeret(TObligationRec& papir, int kategori, double gevinst,
                                        const TDato& dato, int person) {
    const int p = TjekPerson(person, "obligationsresultat");
    if (kategori != 0) return;
    const int aar = IndkomstAar(dato);
    const bool udenlandsk = ErUdenlandsk(papir.Kode) != 0;
    for (int h = 0; h < 2; ++h) {
        if (aar != papir.IndkAar - 1 + h) continue;
        PersonResultatHalvdel& halv = papir.Resultat[p].Halvdel[h];
        if (udenlandsk) {
            halv.Gevinst3 += gevinst;
        } else {
            halv.Gevinst2 += gevinst;
        }
    }
}

// ---- Inside the bond gain pass ----

void BeregnLagerprincipObligation(int obligation, int person, int& index) {
    TObligationAll& o = ObligationsBlok();
    TObligationRec& b = o.Obligation(obligation);
    const int p = TjekPerson(person, "markedsværdiprincip");
    TjekAntal(index, "salgsposter");
    std::unique_ptr<TLagerprincipOblAbs> k;
    if (b.Beregningsprincip.PrincipPerson[p] == 2) {
        k = std::make_unique<TLagerprincipObligationModificeret>(o.Beskatning, p, 0,
                                                                 o.Periode.SlutDato, b);
    } else {
        k = std::make_unique<TLagerprincipObligation>(o.Beskatning, p, 0, o.Periode.SlutDato, b);
    }
    TPersonSalg& salg = o.Salg[p];
    const auto i = static_cast<std::size_t>(index);
    if (salg.Papirer.size() <= i) salg.Papirer.resize(i + 1);
    if (k->Beregn(o.FraAar, o.TilAar, salg.Papirer[i])) ++index;
    salg.Antal = index;
}

}  // namespace lyro::calc
