// Transfer records of bonds for the sibling personal-tax program. The lists are built as the
// shares' are (nq::OpbygLister); the records themselves differ from the shares': a bond's
// figures come from the bond sums (index, interest, FIFO and average cost of nominal) and a
// certificate counts its nominal in units of 100, where a share counts shares.
#include "calclib/src/bond_sums.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/nq_transfer.h"
#include "calclib/src/nq_transfer_common.h"
#include "calclib/src/rounding.h"
#include "calclib/src/rules.h"

namespace lyro::calc {

namespace {

constexpr int kOblTilgange = 0;
constexpr int kOblAfgange = 1;
constexpr int kOblBegge = 2;
// Lower year of the holding sums: adding purchases and sales from 1901 through a year gives the
// nominal held at that year's end.
constexpr int kOblFoersteAar = 1901;

// Figures shared by the bond record and the investment-certificate bond record. The nominal
// figures are the sums as they stand; the certificate record counts them in units of 100.
struct OblTal {
    double Nominel[2] = {0, 0};  // held at the end of y - 1 (Primo) and y (Ultimo)
    double KursUltimo = 0, Indeks = 0;
    double KursVaerdi[2] = {0, 0};
    double AnskafSum[2] = {0, 0};
    double TilgangNom[2] = {0, 0}, AfgangNom[2] = {0, 0};
    double TilgangKoebsPris[2] = {0, 0}, AfgangSalgspris[2] = {0, 0};
    double RealGevinstTab[2] = {0, 0};
    // Kept unrounded because the two records round at different points: the bond record rounds the
    // difference from the proceeds, the certificate record rounds this cost first.
    double AnskAfgangPrimo[2] = {0, 0};  // not rounded
    double VaerdiAaretFoer = 0;          // value at the end of y - 2 of the holding then
    double Rente[2] = {0, 0};
};

// Purchases, sales and realised gain, Primo and Ultimo, as the figures hold them.
template <class Rec>
void FyldKoebSalg(Rec& rec, const OblTal& t) {
    rec.TilgangKoebsPrisPrimo = t.TilgangKoebsPris[0];
    rec.TilgangKoebsPrisUltimo = t.TilgangKoebsPris[1];
    rec.AfgangSalgsprisPrimo = t.AfgangSalgspris[0];
    rec.AfgangSalgsprisUltimo = t.AfgangSalgspris[1];
    rec.RealGevinstTabPrimo = t.RealGevinstTab[0];
    rec.RealGevinstTabUltimo = t.RealGevinstTab[1];
}

class OblBeregning {
  public:
    // Keeps a reference, so the bond must outlive the object. p_ is the index TjekPerson returns,
    // and the builders use it for Resultat instead of the raw argument.
    OblBeregning(TObligationRec& b, int person)
        : b_(b),
          p_(TjekPerson(person, "overførsel")),
          y_(b.IndkAar),
          dec_(PeriodeBlok().AntalDec) {}

    double r(double x) const { return Afrund(x, dec_); }

    // Works out both columns for the two builders. Amounts and values leave here rounded, while
    // the nominals, AnskAfgangPrimo and VaerdiAaretFoer do not.
    OblTal Beregn() const {
        OblTal t;
        const int y = y_;
        for (int h = 0; h < 2; ++h) {
            // With IndkAar 2009, h 0 gives 2008 and h 1 gives 2009.
            const int aar = y - 1 + h;
            t.Nominel[h] = BevSumObligation(b_, p_, kOblFoersteAar, aar, kOblBegge, 0);
            // The price factor is per 100 nominal, hence 0.01: factor 98.5 on 200,000 gives
            // 197,000. The call takes the income year and the column, not aar.
            t.KursVaerdi[h] = r(0.01 * KursfaktorAarsslut(b_, p_, y, h) * t.Nominel[h]);
            // Asked at the start of aar + 1, so that the movements of aar itself are counted in
            // the cost of the holding.
            t.AnskafSum[h] =
                r(GnsAnskaffelseObligation(b_, p_, AarStart(aar + 1), aar + 1, 2, 0, 0));
            t.TilgangNom[h] = BevSumObligation(b_, p_, aar, aar, kOblTilgange, 0);
            t.AfgangNom[h] = -BevSumObligation(b_, p_, aar, aar, kOblAfgange, 0);
            t.TilgangKoebsPris[h] = r(BevSumObligation(b_, p_, aar, aar, kOblTilgange, 1));
            t.AfgangSalgspris[h] = r(-BevSumObligation(b_, p_, aar, aar, kOblAfgange, 1));
            // Kind 1 in place of 2 gives the cost of what was sold, as a negative amount, so
            // adding the proceeds leaves the gain: -95,000 + 98,000 = 3,000.
            t.RealGevinstTab[h] =
                r(GnsAnskaffelseObligation(b_, p_, AarStart(aar + 1), aar, 1, 0, 0) +
                  t.AfgangSalgspris[h]);
            t.AnskAfgangPrimo[h] = AnskaffelseAfgangPrimo(b_, p_, aar);
            const int raekke = FindAarligOplSidst(b_, aar, p_);
            if (raekke >= 0) t.Rente[h] = r(b_.Aarl[static_cast<std::size_t>(raekke)].Rente);
        }
        const int raekke = FindAarligOplSidst(b_, y, p_);
        // Only the Ultimo price and index are transferred. Without a row for y both stay 0, and so
        // does the product LavNQOblRec forms from them.
        if (raekke >= 0) {
            const TDekAarligOplOblRec& rk = b_.Aarl[static_cast<std::size_t>(raekke)];
            t.KursUltimo = Afrund(rk.Kurs, 4);
            t.Indeks = r(rk.Indeks);
        }
        // Column 0 of income year y - 1 is the end of y - 2, the same point the holding is summed
        // to. This is the opening value of the Primo column.
        t.VaerdiAaretFoer = 0.01 * KursfaktorAarsslut(b_, p_, y - 1, 0) *
                            BevSumObligation(b_, p_, kOblFoersteAar, y - 2, kOblBegge, 0);
        return t;
    }

    TObligationRec& b_;
    int p_;
    int y_;
    int dec_;
};

}  // namespace

// The gain fields are read from Resultat, so the gain calculation must have run first. The order
// of assignments matters too, since later fields are computed from earlier ones in rec.
TDekOblRec LavNQOblRec(TObligationRec& b, int person) {
    const OblBeregning o(b, person);
    const OblTal t = o.Beregn();
    TDekOblRec rec{};
    nq::FyldHoved(rec, b.Navn, b.Kode, o.p_);
    rec.OblType = (b.MindstRente == 0 || b.LaanMidler == 1) ? 2 : 1;
    rec.NomVaerdiPrimo = o.r(t.Nominel[0]);
    rec.NomVaerdiUltimo = o.r(t.Nominel[1]);
    rec.KursUltimo = t.KursUltimo;
    rec.IndeksFaktorUltimo = t.Indeks;
    // Built from the price and index as already rounded: 98.5 and 120 give 118.2.
    rec.KursIndeksFaktorUltimo = o.r(0.01 * rec.KursUltimo * rec.IndeksFaktorUltimo);
    rec.KursVaerdiPrimo = t.KursVaerdi[0];
    rec.KursVaerdiUltimo = t.KursVaerdi[1];
    rec.AnskafSumPrimo = t.AnskafSum[0];
    rec.AnskafSumUltimo = t.AnskafSum[1];
    rec.RenteIndtaegtPrimo = t.Rente[0];
    rec.RenteIndtaegtUltimo = t.Rente[1];
    rec.HandelsRenterPrimo = 0;
    rec.HandelsRenterUltimo = 0;
    const PersonResultat& res = b.Resultat[o.p_];
    // Only one set of fields is filled, and the other stays at the zero from rec{}. Outside the
    // modified principle Gevinst3 is not transferred at all.
    if (ErModificeretObl(b)) {
        rec.AvanceKIPrimo = o.r(res.Halvdel[0].Gevinst2);
        rec.AvanceKIUltimo = o.r(res.Halvdel[1].Gevinst2);
        rec.AvancePIPrimo = o.r(res.Halvdel[0].Gevinst3);
        rec.AvancePIUltimo = o.r(res.Halvdel[1].Gevinst3);
    } else {
        rec.SkatPlKursAvancePrimo = o.r(res.Halvdel[0].Gevinst2);
        rec.SkatPlKursAvanceUltimo = o.r(res.Halvdel[1].Gevinst2);
    }
    rec.TilgangNomVaerdiPrimo = o.r(t.TilgangNom[0]);
    rec.TilgangNomVaerdiUltimo = o.r(t.TilgangNom[1]);
    rec.AfgangNomVaerdiPrimo = o.r(t.AfgangNom[0]);
    rec.AfgangNomVaerdiUltimo = o.r(t.AfgangNom[1]);
    FyldKoebSalg(rec, t);
    rec.KursReguVedrAfgangPrimo = o.r(t.AfgangSalgspris[0] - t.AnskAfgangPrimo[0]);
    rec.KursReguVedrAfgangUltimo = o.r(t.AfgangSalgspris[1] - t.AnskAfgangPrimo[1]);
    // Closing value less the opening value rolled forward, less the part already given to sales.
    // Opening 95,000, sales 30,000, purchases 20,000 and closing 88,000 give 3,000; with 1,000 on
    // sales, 2,000 remains. Needs the value, purchase and sale fields set above.
    rec.KursReguVedrPrimoBehold =
        o.r(rec.KursVaerdiPrimo -
            (t.VaerdiAaretFoer - rec.AfgangSalgsprisPrimo + rec.TilgangKoebsPrisPrimo) -
            rec.KursReguVedrAfgangPrimo);
    rec.KursReguVedrUltimoBehold =
        o.r(rec.KursVaerdiUltimo -
            (rec.KursVaerdiPrimo - rec.AfgangSalgsprisUltimo + rec.TilgangKoebsPrisUltimo) -
            rec.KursReguVedrAfgangUltimo);
    return rec;
}

TDekInvRec LavNQInvRecObligation(TObligationRec& b, int person) {
    const OblBeregning o(b, person);
    const OblTal t = o.Beregn();
    TDekInvRec rec{};
    nq::FyldHoved(rec, b.Navn, b.Kode, o.p_);
    rec.InvType = nq::kNQInvObligation;
    // Certificates of 100 nominal.
    rec.NomVaerdiPrimo = o.r(0.01 * t.Nominel[0]);
    rec.NomVaerdiUltimo = o.r(0.01 * t.Nominel[1]);
    // Scaled before rounding, since t holds the raw nominal; a purchase of 12,500 nominal counts
    // as 125 certificates.
    rec.TilgangNomVaerdiPrimo = o.r(0.01 * t.TilgangNom[0]);
    rec.TilgangNomVaerdiUltimo = o.r(0.01 * t.TilgangNom[1]);
    rec.AfgangNomVaerdiPrimo = o.r(0.01 * t.AfgangNom[0]);
    rec.AfgangNomVaerdiUltimo = o.r(0.01 * t.AfgangNom[1]);
    rec.KursUltimo = t.KursUltimo;
    rec.KursVaerdiPrimo = t.KursVaerdi[0];
    rec.KursVaerdiUltimo = t.KursVaerdi[1];
    rec.AnskafSumPrimo = t.AnskafSum[0];
    rec.AnskafSumUltimo = t.AnskafSum[1];
    FyldKoebSalg(rec, t);
    rec.KursReguVedrAfgangPrimo = rec.AfgangSalgsprisPrimo - o.r(t.AnskAfgangPrimo[0]);
    rec.KursReguVedrAfgangUltimo = rec.AfgangSalgsprisUltimo - o.r(t.AnskAfgangPrimo[1]);
    rec.KursReguVedrPrimoBehold =
        rec.KursVaerdiPrimo -
        o.r(t.VaerdiAaretFoer - rec.AfgangSalgsprisPrimo + rec.TilgangKoebsPrisPrimo) -
        rec.KursReguVedrAfgangPrimo;
    rec.KursReguVedrUltimoBehold =
        rec.KursVaerdiUltimo -
        (rec.KursVaerdiPrimo - rec.AfgangSalgsprisUltimo + rec.TilgangKoebsPrisUltimo) -
        rec.KursReguVedrAfgangUltimo;
    const PersonResultat& res = b.Resultat[o.p_];
    rec.SkatPlKursAvanceKIPrimo = o.r(res.Halvdel[0].Gevinst2);
    rec.SkatPlKursAvanceKIUltimo = o.r(res.Halvdel[1].Gevinst2);
    rec.AvancePIPrimo = o.r(res.Halvdel[0].Gevinst3);
    rec.AvancePIUltimo = o.r(res.Halvdel[1].Gevinst3);
    // For income years up to 2000 the distribution fields stay 0.
    if (b.IndkAar > 2000) {
        const bool modif = ErModificeretObl(b) != 0;
        for (int h = 0; h < 2; ++h) {
            const double ki = o.r(UdlodningAarslutObligation(b, h, 0, o.p_));
            const double ejBeskat = o.r(UdlodningAarslutObligation(b, h, 3, o.p_));
            if (h == 0) {
                // The principle picks which KI field gets the amount, and the other one stays 0.
                // The untaxed amount has one field either way.
                if (modif) {
                    rec.UdlodningKIPrimo = ki;
                } else {
                    rec.UdlodningKIudenSkatPrimo = ki;
                }
                rec.UdlodningEjBeskatPrimo = ejBeskat;
            } else {
                if (modif) {
                    rec.UdlodningKIUltimo = ki;
                } else {
                    rec.UdlodningKIudenSkatUltimo = ki;
                }
                rec.UdlodningEjBeskatUltimo = ejBeskat;
            }
        }
    }
    rec.InvesteringsType = b.BorsNoteret == 1 ? 1 : 2;
    rec.IndberettetTilSKAT = 0;
    return rec;
}

// Builds from the results as they stand, so the annual and gain calculations must have run. The
// accessor lambda returns a reference, which lets the builders work on the block's own bonds and
// not on copies.
void OpbygNQListerObligation(TObligationAll& o) {
    nq::OpbygLister(
        o.AktRecNQ, o.InvRecNQ, o.NumberOfObl,
        [&o](int i) -> TObligationRec& { return o.Obligation(i); },
        [](const TObligationRec& b) { return MedINQListe(b) != 0; }, HarBevagelserObligation,
        LavNQOblRec, LavNQInvRecObligation);
}

}  // namespace lyro::calc
