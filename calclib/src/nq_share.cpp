// Transfer records of shares for the sibling personal-tax program.
#include <cstring>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/nq_transfer.h"
#include "calclib/src/nq_transfer_common.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"
#include "calclib/src/share_holdings.h"

namespace lyro::calc {

namespace {

// Sum kinds of SumBevagelserMellem.
constexpr int kNqNominel = 0;
constexpr int kNqBeloeb = 1;
constexpr int kNqStyk = 3;
// Sign filters.
constexpr int kNqTilgange = 0;
constexpr int kNqAfgange = 1;
constexpr int kNqBegge = 2;

// The figures shared by the share record and the investment-certificate share record.
struct AktieTal {
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0;
    double AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double GevinstAI[2] = {0, 0}, TabAI[2] = {0, 0}, GevinstKI[2] = {0, 0}, TabKI[2] = {0, 0};
    double RealGevinstTab[2] = {0, 0};
    double TilgangNom[2] = {0, 0}, TilgangKoebsPris[2] = {0, 0};
    double AfgangNom[2] = {0, 0}, AfgangSalgspris[2] = {0, 0};
    double KursReguAfgang[2] = {0, 0};
    double KursReguPrimoBehold = 0, KursReguUltimoBehold = 0;
};

// Figures for one share and person. The movement count is read at construction, so movements added
// afterwards are not summed.
class AktieBeregning {
  public:
    AktieBeregning(TAktieRec& s, int person)
        : s_(s),
          p_(TjekPerson(person, "overførsel")),
          y_(s.IndkAar),
          n_(s.NBev),
          dec_(PeriodeBlok().AntalDec) {}

    double r(double x) const { return Afrund(x, dec_); }
    // Year limits follow the period block's dates, not a fixed calendar year.
    TDato Start(int aar) const { return DatoIAar(aar, PeriodeBlok().StartDato); }
    TDato Slut(int aar) const { return DatoIAar(aar, PeriodeBlok().SlutDato); }

    // Takes the sum kind before the sign filter and passes them on in the opposite order. Both are
    // plain ints with overlapping values (kNqNominel and kNqTilgange are both 0), so swapping them
    // compiles and gives wrong sums.
    double N(const TDato& fra, const TDato& til, int art, int fortegn) const {
        return SumBevagelserMellem(s_, p_, n_, fra, til, fortegn, art);
    }

    // Value at the end of year aar of the nominal held before the start of aar + 1.
    double VaerdiAarsslut(int aar) const {
        const double nominel = N(TomDato(), Start(aar + 1), kNqNominel, kNqBegge);
        // Nominal divided by the unit size is the number of units, which the price then
        // multiplies: price 250, nominal 50,000 and unit size 1,000 give 12,500.
        return AarsKursDKK(s_, p_, aar, 1) * nominel / StkStrVedAarsslut(s_, p_, aar, 1);
    }

    AktieTal Beregn() const {
        AktieTal t;
        const int y = y_;
        // The nominal fields of the record count units (kNqStyk), while the values are worked out
        // from nominal.
        t.NomVaerdiPrimo = r(N(TomDato(), Start(y), kNqStyk, kNqBegge));
        t.NomVaerdiUltimo = r(N(TomDato(), Start(y + 1), kNqStyk, kNqBegge));
        const int raekke = FindAarligOplRaekkeNoejagtig(s_, y, p_);
        if (raekke >= 0) t.KursUltimo = Afrund(s_.Aarl[static_cast<std::size_t>(raekke)].Kurs, 4);
        t.KursVaerdiPrimo = r(VaerdiAarsslut(y - 1));
        t.KursVaerdiUltimo = r(VaerdiAarsslut(y));
        // The start of y closes the Primo year and the start of y + 1 closes the Ultimo year, so
        // each cost includes that year's own movements.
        t.AnskafSumPrimo = r(VaerdiPaaDato(s_, Start(y), y, 2, 0, n_, p_));
        t.AnskafSumUltimo = r(VaerdiPaaDato(s_, Start(y + 1), y + 1, 2, 0, n_, p_));
        const PersonResultat& res = s_.Resultat[p_];
        for (int h = 0; h < 2; ++h) {
            const int aar = y - 1 + h;  // h 0 Primo, 1 Ultimo
            t.GevinstAI[h] = r(res.Halvdel[h].Gevinst1);
            t.TabAI[h] = r(-res.Halvdel[h].Tab1);
            t.GevinstKI[h] = r(res.Halvdel[h].Gevinst2);
            t.TabKI[h] = r(-res.Halvdel[h].Tab2);
            // The limits are the last day before the year and the first day after it, such as 31
            // December 2008 and 1 January 2010. Both end days must stay out of the sum, or
            // neighbouring years would share movements.
            const TDato fra = Slut(aar - 1), til = Start(aar + 1);
            t.TilgangNom[h] = r(N(fra, til, kNqStyk, kNqTilgange));
            t.AfgangNom[h] = r(-N(fra, til, kNqStyk, kNqAfgange));
            t.TilgangKoebsPris[h] = r(N(fra, til, kNqBeloeb, kNqTilgange));
            t.AfgangSalgspris[h] = r(-N(fra, til, kNqBeloeb, kNqAfgange));
            // Kind 1 gives the cost of the units sold as a negative amount, so proceeds of 12,000
            // on a cost of 10,000 come to a gain of 2,000.
            t.RealGevinstTab[h] =
                r(VaerdiPaaDato(s_, Start(aar + 1), aar, 1, 0, n_, p_) + t.AfgangSalgspris[h]);
            // This call takes the year before the person, the reverse of its bond counterpart.
            t.KursReguAfgang[h] =
                r(t.AfgangSalgspris[h] - AnskaffelseAfgangPrimoAktie(s_, aar, p_));
        }
        // Runs after the loop because it needs that column's purchases, sales and sales
        // adjustment. Opening 10,000, sales 4,000, purchases 3,000 and closing 9,900 give 900;
        // when 500 belongs to sales, 400 is left for the holding. The value at the end of y - 2
        // enters unrounded.
        t.KursReguPrimoBehold =
            r(t.KursVaerdiPrimo -
              (VaerdiAarsslut(y - 2) - t.AfgangSalgspris[0] + t.TilgangKoebsPris[0]) -
              t.KursReguAfgang[0]);
        t.KursReguUltimoBehold =
            r(t.KursVaerdiUltimo -
              (t.KursVaerdiPrimo - t.AfgangSalgspris[1] + t.TilgangKoebsPris[1]) -
              t.KursReguAfgang[1]);
        return t;
    }

    // The person's row of year aar, or null.
    const TDekAarligOplAktieRec* Raekke(int aar) const {
        const int k = FindAarligOplRaekkeNoejagtig(s_, aar, p_);
        return k >= 0 ? &s_.Aarl[static_cast<std::size_t>(k)] : nullptr;
    }

    TAktieRec& s_;
    int p_;
    int y_;
    int n_;
    int dec_;
};

// One body serves both record types because their fields have the same names. It only copies, so
// rounding must be finished in Beregn.
template <class Rec>
void FyldFaelles(Rec& rec, const AktieTal& t) {
    rec.NomVaerdiPrimo = t.NomVaerdiPrimo;
    rec.NomVaerdiUltimo = t.NomVaerdiUltimo;
    rec.KursUltimo = t.KursUltimo;
    rec.KursVaerdiPrimo = t.KursVaerdiPrimo;
    rec.KursVaerdiUltimo = t.KursVaerdiUltimo;
    rec.AnskafSumPrimo = t.AnskafSumPrimo;
    rec.AnskafSumUltimo = t.AnskafSumUltimo;
    rec.SkatPlKursAvanceAIPrimo = t.GevinstAI[0];
    rec.SkatPlKursAvanceAIUltimo = t.GevinstAI[1];
    rec.FradBeretTabAIPrimo = t.TabAI[0];
    rec.FradBeretTabAIUltimo = t.TabAI[1];
    rec.SkatPlKursAvanceKIPrimo = t.GevinstKI[0];
    rec.SkatPlKursAvanceKIUltimo = t.GevinstKI[1];
    rec.FradBeretTabKIPrimo = t.TabKI[0];
    rec.FradBeretTabKIUltimo = t.TabKI[1];
    rec.RealGevinstTabPrimo = t.RealGevinstTab[0];
    rec.RealGevinstTabUltimo = t.RealGevinstTab[1];
    rec.TilgangNomVaerdiPrimo = t.TilgangNom[0];
    rec.TilgangNomVaerdiUltimo = t.TilgangNom[1];
    rec.TilgangKoebsPrisPrimo = t.TilgangKoebsPris[0];
    rec.TilgangKoebsPrisUltimo = t.TilgangKoebsPris[1];
    rec.AfgangNomVaerdiPrimo = t.AfgangNom[0];
    rec.AfgangNomVaerdiUltimo = t.AfgangNom[1];
    rec.AfgangSalgsprisPrimo = t.AfgangSalgspris[0];
    rec.AfgangSalgsprisUltimo = t.AfgangSalgspris[1];
    rec.KursReguVedrAfgangPrimo = t.KursReguAfgang[0];
    rec.KursReguVedrAfgangUltimo = t.KursReguAfgang[1];
    rec.KursReguVedrPrimoBehold = t.KursReguPrimoBehold;
    rec.KursReguVedrUltimoBehold = t.KursReguUltimoBehold;
}

}  // namespace

// Resultat must be up to date, since Beregn copies gains and losses from it; BeregnOverfoerNQSkat
// runs the share gain calculation first.
TDekAktRec LavNQAktRec(TAktieRec& s, int person) {
    const AktieBeregning b(s, person);
    TDekAktRec rec{};
    nq::FyldHoved(rec, s.Navn, s.Kode, b.p_);
    // An unlisted share is typed as such whatever its depot; the depot is looked at only for
    // listed ones.
    if (s.BorsNot == 0) {
        rec.AktieType = nq::kNQAktieUnoteret;
    } else {
        rec.AktieType = s.DanskDepot == 1 ? nq::kNQAktieDanskDepot : nq::kNQAktieUdenlandskDepot;
    }
    FyldFaelles(rec, b.Beregn());

    // Dividends of the year (Ultimo) and, when the person has a row of it, the year before.
    for (int h = 0; h < 2; ++h) {
        const TDekAarligOplAktieRec* raekke = b.Raekke(b.y_ - 1 + h);
        if (raekke == nullptr) continue;
        const double udbytte = b.r(UdbytteAarligOpl(s, 1, h, b.p_));
        // Equal amounts mean no tax was withheld beyond Udbytteskat25. Tax 250 against 250 counts
        // as without tax, as does 0 against 0, while 270 against 0 counts as with tax. The whole
        // dividend goes to one side.
        const bool udenSkat = raekke->UdbytteSkat == raekke->Udbytteskat25;
        const double u = udenSkat ? udbytte : 0.0;
        const double m = udenSkat ? 0.0 : udbytte;
        const double m25 = raekke->Udbytteskat25 == 0 ? 0.0 : b.r(UdbytteAarligOpl(s, 4, h, b.p_));
        if (h == 0) {
            rec.UdbytteUIndeholdtSkatPrimo = u;
            rec.UdbytteMIndeholdtSkatPrimo = m;
            rec.UdbytteMIndeholdtSkat25Primo = m25;
        } else {
            rec.UdbytteUIndeholdtSkatUltimo = u;
            rec.UdbytteMIndeholdtSkatUltimo = m;
            rec.UdbytteMIndeholdtSkat25Ultimo = m25;
        }
    }
    const TDekAarligOplAktieRec* iAar = b.Raekke(b.y_);
    rec.EjerOver5Pct = iAar != nullptr ? iAar->EjerskabOver5Pct : 0;
    return rec;
}

// Differs from the share record in asking for distributions of both years without first checking
// for a row, and in using one tax choice for both columns.
TDekInvRec LavNQInvRecAktie(TAktieRec& s, int person) {
    const AktieBeregning b(s, person);
    TDekInvRec rec{};
    nq::FyldHoved(rec, s.Navn, s.Kode, b.p_);
    rec.InvType = nq::kNQInvAktie;
    FyldFaelles(rec, b.Beregn());

    // Distributions go to the fields "with tax" when the share is under the modified principle
    // or the person's last annual row has dividend tax withheld.
    const bool medSkat = MedIndeholdtSkat(s, FindAarligOplEjer(s, b.p_)) != 0;
    for (int h = 0; h < 2; ++h) {
        // The kinds pair as 0 with 5 for KI, 1 with 4 for AI and 3 with 6 for the third amount, so
        // the order is not parallel.
        const double ki = b.r(UdbytteAarligOpl(s, 0, h, b.p_));
        const double ai = b.r(UdbytteAarligOpl(s, 1, h, b.p_));
        const double ejSkat = b.r(UdbytteAarligOpl(s, 3, h, b.p_));
        const double ai25 = b.r(UdbytteAarligOpl(s, 4, h, b.p_));
        const double ki25 = b.r(UdbytteAarligOpl(s, 5, h, b.p_));
        const double ejSkat25 = b.r(UdbytteAarligOpl(s, 6, h, b.p_));
        if (h == 0) {
            // Only KI and AI move between fields; the pair not chosen stays 0, and the remaining
            // four amounts are set either way.
            if (medSkat) {
                rec.UdlodningKIPrimo = ki;
                rec.UdlodningAIPrimo = ai;
            } else {
                rec.UdlodningKIudenSkatPrimo = ki;
                rec.UdlodningAIudenSkatPrimo = ai;
            }
            rec.UdlodningMIndeholdtSkatPrimo = ejSkat;
            rec.UdlodningAI25Primo = ai25;
            rec.UdlodningKI25Primo = ki25;
            rec.UdlodningMIndeholdtSkat25Primo = ejSkat25;
        } else {
            if (medSkat) {
                rec.UdlodningKIUltimo = ki;
                rec.UdlodningAIUltimo = ai;
            } else {
                rec.UdlodningKIudenSkatUltimo = ki;
                rec.UdlodningAIudenSkatUltimo = ai;
            }
            rec.UdlodningMIndeholdtSkatUltimo = ejSkat;
            rec.UdlodningAI25Ultimo = ai25;
            rec.UdlodningKI25Ultimo = ki25;
            rec.UdlodningMIndeholdtSkat25Ultimo = ejSkat25;
        }
    }
    rec.InvesteringsType = s.DanskDepot == 1 ? 1 : 2;
    const TDekAarligOplAktieRec* iAar = b.Raekke(b.y_);
    // Only the value 1 counts here, whereas the share record copies EjerskabOver5Pct as it stands.
    rec.IndberettetTilSKAT = (iAar != nullptr && iAar->EjerskabOver5Pct == 1) ? 1 : 0;
    return rec;
}

// Leaves out foreign papers by their code. OpbygLister clears both lists first, so a repeated run
// replaces the records instead of adding to them.
void OpbygNQListerAktie(TAktieAll& a) {
    nq::OpbygLister(
        a.AktRecNQ, a.InvRecNQ, a.NumberOfAktier, [&a](int i) -> TAktieRec& { return a.Aktie(i); },
        [](const TAktieRec& s) { return ErUdenlandsk(s.Kode) == 0; }, HarBevagelser, LavNQAktRec,
        LavNQInvRecAktie);
}

}  // namespace lyro::calc
