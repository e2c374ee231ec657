// Bond gains (_BeregnAvanceObligation): every disposal of a person becomes a sale matched first
// in first out against the person's earlier additions.
#include "calclib/src/bond_gain.h"

#include <algorithm>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/market_value.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"

namespace lyro::calc {

namespace {

// Half a hundredth of a nominal: the noise below which a rest counts as 0.
constexpr double kNominelStoej = 0.005;

bool Foer(const TDato& a, const TDato& b) {
    return SammenlignDato(a, b) == 1;
}

const TDato& Dato01011998() {
    static const TDato d = Dato("01011998");
    return d;
}
const TDato& Dato28121990() {
    static const TDato d = Dato("28121990");
    return d;
}
const TDato& Dato17061992() {
    static const TDato d = Dato("17061992");
    return d;
}

bool HarAfgang(const TObligationRec& o, int person) {
    for (const TBevagelseOblRec& b : o.Bev)
        if (b.Person == person && b.NomBev < 0) return true;
    return false;
}

// True when the person's holding, summed in movement order and rounded to 2 decimals after
// each movement, goes below 0.
bool BeholdningNegativ(const TObligationRec& o, int person) {
    double beh = 0;
    for (const TBevagelseOblRec& b : o.Bev) {
        if (b.Person != person) continue;
        beh = Afrund(beh + b.NomBev, 2);
        if (beh < 0) return true;
    }
    return false;
}

bool Omfattet(const TObligationRec& o, int person, int tilAar) {
    return o.Beregningsprincip.ErLagerprincip(person, tilAar);
}

// Room for the person's sales: one TSalgRec per bond with a disposal of the person or under
// the principle, plus one. The sales of a record and the lines of a sale are added as they are
// written, each sale with exactly the lines of the holdings it matched, so memory follows the
// sales actually made.
void DimensionerSalg(TObligationAll& ob, int person) {
    std::size_t papirer = 0;
    for (const TObligationRec& o : ob.Obligationer)
        if (HarAfgang(o, person) || Omfattet(o, person, ob.TilAar)) ++papirer;
    TPersonSalg& ps = ob.Salg[person];
    ps = TPersonSalg{};
    ps.Papirer.resize(papirer + 1);
    for (TSalgRec& rec : ps.Papirer) SaetAntalSalg(rec, 0, 0);
}

// Average price of the person's earlier additions with something left; a registered bond
// values every such addition at it.
void GnsKursObligation(TObligationRec& o, int person, std::size_t k) {
    double vaerdi = 0, nom = 0;
    for (std::size_t j = 0; j < k; ++j) {
        const TBevagelseOblRec& a = o.Bev[j];
        if (a.Person != person || !(a.NomBev > 0) || !(a.NomRest > 0)) continue;
        vaerdi += 0.01 * a.NomRest * a.AnskKurs;
        nom += a.NomRest;
    }
    if (nom <= 0) return;
    const double kurs = vaerdi / nom * 100;
    for (std::size_t j = 0; j < k; ++j) {
        TBevagelseOblRec& a = o.Bev[j];
        if (a.Person == person && a.NomBev > 0 && a.NomRest > 0) a.AnskKurs = kurs;
    }
}

// The cost price per 100 nominal in DKK as the transfer computes it. A run replaces the prices
// of earlier additions (transition prices, the registered average), so every run starts from
// the transferred prices again and a second run in the cycle matches as the first did.
void NulstilAnskKurs(TObligationRec& o) {
    for (TBevagelseOblRec& m : o.Bev)
        m.AnskKurs =
            m.NomBelob != 0
                ? (m.Kurs * 0.01 * m.Indeks * 0.01 * m.NomBelob * m.ValKurs * 0.01 + m.TransOmk) /
                      m.NomBelob * 100
                : 0.0;
}

TDekSalgLinie LavSalgLinieObligation(const TBevagelseOblRec& a, double nom, double salgsKurs) {
    TDekSalgLinie l = NySalgLinie();
    l.NomSalg = nom;
    l.Dato = a.Dato;
    const double anskfSum = Afrund(0.01 * a.AnskKurs * nom, 2);
    l.AnskfSum = anskfSum;
    l.Kurs = nom != 0 ? anskfSum / nom * 100 : 0.0;
    const double salgsSum = 0.01 * nom * salgsKurs;
    l.SalgsSum = salgsSum;
    l.Avance = salgsSum - anskfSum;
    return l;
}

// Matches the sale nominal against the person's earlier additions, one line per addition.
// Nominals are compared to 2 decimals, as the holdings are counted: a rest of the sale or of
// an addition below half a hundredth counts as 0, so binary noise of fractional nominals
// never becomes a line of its own.
void FordelSalgObligation(TObligationRec& o, int person, std::size_t k, double salgNom,
                          double salgsKurs, CycleVector<TDekSalgLinie>& linier) {
    double rest = salgNom;
    for (std::size_t j = 0; j < k && rest >= kNominelStoej; ++j) {
        TBevagelseOblRec& a = o.Bev[j];
        if (a.Person != person || !(a.NomBev > 0) || !(a.NomRest > 0)) continue;
        if (a.NomRest < kNominelStoej) {
            a.NomRest = 0;
            continue;
        }
        if (a.NomRest >= rest) {
            linier.push_back(LavSalgLinieObligation(a, rest, salgsKurs));
            a.NomRest -= rest;
            rest = 0;
        } else {
            linier.push_back(LavSalgLinieObligation(a, a.NomRest, salgsKurs));
            rest -= a.NomRest;
            a.NomRest = 0;
        }
        if (a.NomRest < kNominelStoej) a.NomRest = 0;
        if (rest < kNominelStoej) rest = 0;
    }
}

}  // namespace

int SalgsKategoriObligation(const TObligationRec& o, double gevinst, int beskatning) {
    int k;
    if (gevinst > 0) {
        k = (o.MindstRente == 1 && o.LaanMidler != 1 && o.InvBevis != 1) ? ssoSkattefri
                                                                         : ssoKapIndk;
        if (beskatning == bSelskab) {
            k = ssoSelskab;
        } else if (o.VedlNaering == 1 && o.InvBevis == 1) {
            k = ssoPersIndk;
        }
        return k;
    }
    k = ssoSkattefri;
    if (beskatning == bSelskab) k = ssoSelskab;
    if (o.VedlNaering == 1) k = ssoPersIndk;
    if (o.InvBevis == 1 && ErUdenlandsk(o.Kode) == 1) k = ssoKapIndk;
    return k;
}

void BogfoerAvanceObligation(TObligationRec& o, int kategori, double gevinst, const TDato& dato,
                             int person) {
    TjekPerson(person, "bogføring");
    const int indkAar = TjekAar(o.IndkAar, "indkomstår");
    for (int h = 0; h < 2; ++h) {
        const int aar = indkAar - 1 + h;
        if (!Foer(AarSlut(aar - 1), dato) || !Foer(dato, AarStart(aar + 1))) continue;
        PersonResultatHalvdel& r = o.Resultat[person].Halvdel[h];
        if (kategori == ssoKapIndk) {
            (gevinst > 0 ? r.Gevinst2 : r.Tab2) += gevinst;
        } else if (kategori == ssoPersIndk) {
            (gevinst > 0 ? r.Gevinst3 : r.Tab3) += gevinst;
        }
    }
}

namespace {

// The price of an addition after the 31.12.1997 rule (persons) and the 31.12.1990 rule
// (companies).
double KursEfter1997Og1990(const TObligationRec& o, const TBevagelseOblRec& b, int beskatning) {
    double kurs = b.AnskKurs;
    if (beskatning == bPerson && kurs < o.K311297 && Foer(b.Dato, Dato01011998())) kurs = o.K311297;
    if (beskatning == bSelskab && kurs < o.K311290 && Foer(b.Dato, Dato28121990()))
        kurs = o.K311290;
    return kurs;
}

}  // namespace

void AfgoerBenytKurs(TObligationRec& o, int person, std::size_t k, int beskatning) {
    if (o.LaanMidler != 1 || o.BenytKurs[person] != 0) return;
    for (std::size_t j = 0; j < k && j < o.Bev.size(); ++j) {
        const TBevagelseOblRec& a = o.Bev[j];
        if (a.Person != person || !(a.NomBev > 0) || !Foer(a.Dato, Dato17061992())) continue;
        if (KursEfter1997Og1990(o, a, beskatning) < o.K160692) {
            o.BenytKurs[person] = 1;
            return;
        }
    }
}

double AnskaffelsesKursObligation(const TObligationRec& o, const TBevagelseOblRec& b, int person,
                                  int beskatning) {
    double kurs = KursEfter1997Og1990(o, b, beskatning);
    if (o.LaanMidler == 1 && o.BenytKurs[person] != 0 && Foer(b.Dato, Dato17061992()))
        kurs = o.K160692;
    return kurs;
}

TSalgRec& SalgRecAt(int person, int index) {
    TPersonSalg& ps = ObligationsBlok().Salg[TjekPerson(person, "salg")];
    TjekIndeks(index, kMaksAntal, "salgsrecord");
    if (ps.Papirer.size() <= static_cast<std::size_t>(index))
        ps.Papirer.resize(static_cast<std::size_t>(index) + 1);
    return ps.Papirer[static_cast<std::size_t>(index)];
}

TSalgDato& SalgAt(TSalgRec& rec, int s, int linier) {
    TjekIndeks(s, kMaksAntal, "salg");
    if (rec.Salg.size() <= static_cast<std::size_t>(s))
        rec.Salg.resize(static_cast<std::size_t>(s) + 1);
    TSalgDato& salg = rec.Salg[static_cast<std::size_t>(s)];
    if (salg.Linier.size() < static_cast<std::size_t>(linier))
        salg.Linier.resize(static_cast<std::size_t>(linier), NySalgLinie());
    salg.Kapacitet = std::max(salg.Kapacitet, linier - 1);
    return salg;
}

void BeregnAvanceObligationKerne(int obligation, int person, int& index) {
    TObligationAll& ob = ObligationsBlok();
    TObligationRec& o = ob.Obligation(obligation);
    TSalgRec& rec = SalgRecAt(person, index);
    int s = 0;
    CycleVector<TDekSalgLinie> linier;
    for (std::size_t k = 0; k < o.Bev.size(); ++k) {
        const TBevagelseOblRec& m = o.Bev[k];
        if (m.Person != person) continue;
        if (o.Beregningsprincip.OmfatterDato(person, m.Dato) != 0) continue;
        if (!(m.NomRest < 0)) continue;

        SaetSalgsIsin(rec, o.Kode);
        TDekSalgLinie sum = NySalgLinie();
        sum.Dato = m.Dato;
        sum.NomSalg = -m.NomRest;
        sum.Kurs = m.AnskKurs;

        // The person's 17.06.1992 price is decided before any earlier addition is priced, so
        // every addition of the run gets one price whatever the order of the lots.
        AfgoerBenytKurs(o, person, k, ob.Beskatning);
        for (std::size_t j = 0; j < k; ++j) {
            TBevagelseOblRec& a = o.Bev[j];
            if (a.Person == person && a.NomBev > 0)
                a.AnskKurs = AnskaffelsesKursObligation(o, a, person, ob.Beskatning);
        }
        if (o.VPRegistreret == 1) GnsKursObligation(o, person, k);

        linier.assign(1, sum);
        FordelSalgObligation(o, person, k, sum.NomSalg, sum.Kurs, linier);

        double anskfSum = 0;
        for (std::size_t l = 1; l < linier.size(); ++l) anskfSum += linier[l].AnskfSum;
        TDekSalgLinie& top = linier.front();
        top.AnskfSum = Afrund(anskfSum, 2);
        top.Nedslag = 0;
        top.SalgsSum = 0.01 * top.NomSalg * top.Kurs;
        top.Avance = top.SalgsSum - top.AnskfSum;

        const int kategori = SalgsKategoriObligation(o, top.Avance, ob.Beskatning);
        BogfoerAvanceObligation(o, kategori, top.Avance, m.Dato, person);
        for (std::size_t l = 1; l < linier.size(); ++l) linier[l].Beskatning = kategori;
        top.Beskatning = kSumRaekke;

        const int antal = static_cast<int>(linier.size());
        TSalgDato& salg = SalgAt(rec, s, antal);
        std::copy(linier.begin(), linier.end(), salg.Linier.begin());
        salg.AntalLinier = antal;

        const int aar = IndkomstAar(m.Dato);
        if (aar >= ob.FraAar && aar <= ob.TilAar) ++s;
    }
    rec.AntalSalg = s;
    if (s > 0) ++index;
}

void BeregnAvanceEnkeltObligation(int obligation, int person, int& index) {
    TObligationAll& ob = ObligationsBlok();
    TObligationRec& o = ob.Obligation(obligation);
    o.Resultat[TjekPerson(person, "gevinst")].Nulstil();
    if (o.Beregningsprincip.PrincipPerson[person] == 0)
        BeregnAvanceObligationKerne(obligation, person, index);
    if (o.Beregningsprincip.ErLagerprincip(person, 0))
        BeregnLagerprincipObligation(obligation, person, index);
    ob.Salg[person].Antal = index;
}

void BeregnAvanceObligation(std::int32_t fraAar, std::int32_t tilAar) {
    TObligationAll& ob = ObligationsBlok();
    TjekRecordAar(fraAar, "fra år");
    TjekRecordAar(tilAar, "til år");
    ob.FraAar = fraAar == 0 ? kIndkomstAar : fraAar;
    ob.TilAar = tilAar == 0 ? kIndkomstAar : tilAar;
    for (TObligationRec& o : ob.Obligationer) {
        NulstilNominelObligation(o);
        NulstilAnskKurs(o);
        // The 17.06.1992 price a run has taken into use applies for the rest of that run;
        // the next run starts from the bond's own choice again and so matches as this one.
        o.BenytKurs[0] = o.BenytKurs[1] = o.BenytKursOverfoert;
    }

    const int antalPersoner = ob.Beskatning == bSelskab ? 1 : 2;
    for (int p = 0; p < 2; ++p) ob.Salg[p] = TPersonSalg{};
    for (int p = 0; p < antalPersoner; ++p) {
        for (TObligationRec& o : ob.Obligationer) o.Resultat[p].Nulstil();
        bool harBev = false;
        for (const TObligationRec& o : ob.Obligationer)
            if (HarBevagelserObligation(o, p)) harBev = true;
        if (!harBev) continue;

        DimensionerSalg(ob, p);
        int index = 0;
        for (int i = 0; i < ob.NumberOfObl; ++i) {
            const TObligationRec& o = ob.Obligation(i);
            if (!HarAfgang(o, p) && !Omfattet(o, p, ob.TilAar)) continue;
            if (BeholdningNegativ(o, p)) continue;
            BeregnAvanceEnkeltObligation(i, p, index);
        }
        ob.Salg[p].Antal = index;
    }
}

}  // namespace lyro::calc
