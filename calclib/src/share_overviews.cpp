// Status, overviews and accounting notes of share 0 for one person or both.
#include "calclib/src/share_overviews.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "calclib/ro2009.h"
#include "calclib/src/bond_sums.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/overview_common.h"
#include "calclib/src/rounding.h"
#include "calclib/src/share_holdings.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

// Share 0 after the derivation pass, seen for one person. For both persons (selection 2) a
// copy of the share whose movements and annual rows all count as person 1's.
class AktieVisning {
  public:
    // The derived figures are brought up to date before the share is taken, so a copy made further
    // down carries them too. For a single person the view points straight into the share block,
    // and what is written through S() stays there after the call.
    explicit AktieVisning(std::int32_t personValgt) {
        const int p = TjekPersonValgt(personValgt, "aktie");
        TAktieAll& a = AktieBlok();
        NyeStykvaerdier(a);
        original_ = &a.Aktie(0);
        if (p < 2) {
            aktie_ = original_;
            person_ = p;
            return;
        }
        kopi_ = std::make_unique<TAktieRec>(*original_);
        // Setting every movement and annual row to person 0 lets the sums and lookups, which
        // filter on P(), take in both persons without a special case. Only the copy is relabelled,
        // so the share block keeps its real persons. Rows of the same year are not merged.
        for (TBevagelseAktieRec& b : kopi_->Bev) b.Person = 0;
        for (TDekAarligOplAktieRec& r : kopi_->Aarl) r.Ejer = 0;
        aktie_ = kopi_.get();
        person_ = 0;
    }

    TAktieRec& S() { return *aktie_; }
    int P() const { return person_; }
    int N() const { return aktie_->NBev; }
    // The income year is described: the share's own years become 2009.
    void SaetIndkomstAar() {
        // Both objects are written because with both persons selected they differ; for one person
        // they are the same. The years in the share block stay changed after the call, so a caller
        // that needs the old FraAar and TilAar must read them first.
        original_->FraAar = original_->TilAar = kIndkomstAar;
        aktie_->FraAar = aktie_->TilAar = kIndkomstAar;
    }

  private:
    TAktieRec* original_ = nullptr;
    TAktieRec* aktie_ = nullptr;
    std::unique_ptr<TAktieRec> kopi_;
    int person_ = 0;
};

// Serves as an exclusive lower bound: movements from 1 January 1900 onwards count.
const TDato& Begyndelse() {
    static const TDato d = Dato("31121899");
    return d;
}

constexpr int kAlle = 2, kTilgange = 0, kAfgange = 1;
constexpr int kNominel = 0, kBeloeb = 1, kAfledtAntal = 4;

// Sum over the person's movements dated after the end of year fra - 1 and before the start of
// year til + 1; fra 0 means from the beginning.
double Sum(AktieVisning& v, int fra, int til, int fortegn, int kind) {
    // Both bounds are exclusive, which makes whole years inclusive: fra 2007 and til 2009 give the
    // dates after 31 December 2006 and before 1 January 2010. With fra equal to til the sum covers
    // one year.
    const TDato f = fra == 0 ? Begyndelse() : AarSlut(fra - 1);
    return SumBevagelserMellem(v.S(), v.P(), v.N(), f, AarStart(til + 1), fortegn, kind);
}

// Price per nominal at the end of year aar - 1 + flag: the person's year-end price of that
// year (found by person and year) over the denomination held then.
double PrisPrNominel(AktieVisning& v, int aar, int flag) {
    const TAktieRec& s = v.S();
    // Flag 0 gives the opening price and flag 1 the closing price: for aar 2009 the row is that of
    // 2008 or 2009. Kurs is a percentage of ValKursUdb, so 150 on 100 gives 150, and over a
    // denomination of 100 the result is 1.5 per nominal. Without a row the price counts as 0.
    const int r = FindAarligOplRaekkeSidst(s, aar - 1 + flag, v.P());
    const double kurs = r < 0 ? 0.0
                              : s.Aarl[static_cast<std::size_t>(r)].Kurs * 0.01 *
                                    s.Aarl[static_cast<std::size_t>(r)].ValKursUdb;
    return kurs / StkStrVedAarsslut(s, v.P(), aar, flag);
}

// Average cost of the holding before the start of year aar + 1.
double GnsKost(AktieVisning& v, int aar) {
    // The opening cost of a year is asked for with the year before: aar 2008 values the holding
    // before 1 January 2009. The date and the year argument must move together.
    return VaerdiPaaDato(v.S(), AarStart(aar + 1), aar + 1, 2, 0, v.N(), v.P());
}

// Additions before the start of year aar + 1 less the first-in-first-out cost of the
// disposals before it.
double FifoKost(AktieVisning& v, int aar) {
    // Both terms run from the beginning, not from the start of the year. Additions of 1600 in all,
    // with disposals that cost 400, leave 1200.
    return Sum(v, 0, aar, kTilgange, kBeloeb) -
           FifoAnskaffelseAfgangAktie(v.S(), v.P(), v.N(), Begyndelse(), AarStart(aar + 1));
}

double FifoAfgang(AktieVisning& v, int aar) {
    // The cost is negated so that disposals enter the notes as a reduction, as the average cost
    // figures do.
    return -FifoAnskaffelseAfgangAktie(v.S(), v.P(), v.N(), AarSlut(aar - 1), AarStart(aar + 1));
}

// The total overview has something to show: a holding before the income year (counted in
// whole shares up to the first movement of the year) or a movement in the year.
bool HarTotalOversigt(AktieVisning& v) {
    const TDato slutFoer = AarSlut(kIndkomstAar - 1), startEfter = AarStart(kIndkomstAar + 1);
    const TAktieRec& s = v.S();
    // The stored count is capped by the vector's length, so a count that is too high cannot index
    // past the end.
    const int n = std::min(v.N(), static_cast<int>(s.Bev.size()));
    double beholdning = 0;
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
        if (b.Person != v.P()) continue;
        // Stopping here relies on the person's movements lying in ascending date order; an earlier
        // date placed after this one would not be counted. A result of 1 means that the first date
        // is before the second.
        if (SammenlignDato(slutFoer, b.Dato) == 1) break;
        // The fraction is dropped after each movement, not at the end: two additions of 0.6 leave
        // 0, although together they make 1.2.
        beholdning = std::trunc(beholdning + b.AntStyk);
    }
    if (beholdning > 0) return true;
    // A share bought and sold within the year, or emptied during it, is caught here even when the
    // holding above came to 0.
    for (int j = 0; j < n; ++j) {
        const TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
        if (b.Person == v.P() && SammenlignDato(slutFoer, b.Dato) == 1 &&
            SammenlignDato(b.Dato, startEfter) == 1)
            return true;
    }
    return false;
}

}  // namespace

namespace lyro::calc {

void BeregnStatusAktie(std::int32_t personValgt, TDekStatusAktieOutput* out) {
    TDekStatusAktieOutput& ud = TjekPeger(out, "TDekStatusAktieOutput");
    AktieVisning v(personValgt);
    const int t = KaldAar(v.S().TilAar, "TilAar");
    // The output is cleared only after the person and year have been handled, so an exception
    // thrown there leaves the caller's struct untouched.
    std::memset(&ud, 0, sizeof ud);
    ud.Nominel = Sum(v, 0, t, kAlle, kAfledtAntal);
    ud.KursVaerdi = R(PrisPrNominel(v, t, 1) * Sum(v, 0, t, kAlle, kNominel));
    ud.AnskSum = R(GnsKost(v, t));
}

void BeregnOvsOgNoteAktie(std::int32_t personValgt, std::int32_t rgnSkPrincip,
                          TDekOvsKursOvsNomNoteOutput* out) {
    TDekOvsKursOvsNomNoteOutput& ud = TjekPeger(out, "TDekOvsKursOvsNomNoteOutput");
    std::memset(&ud, 0, sizeof ud);
    AktieVisning v(personValgt);

    // The overview covers the share's own years, so these are read before SaetIndkomstAar
    // overwrites them below.
    const int f = KaldAar(v.S().FraAar, "FraAar"), t = KaldAar(v.S().TilAar, "TilAar");
    const double nomPrimo = Sum(v, 0, f - 1, kAlle, kNominel);
    const double nomTilgang = Sum(v, f, t, kTilgange, kNominel);
    const double nomAfgang = Sum(v, f, t, kAfgange, kNominel);
    const double kPrimo = R(PrisPrNominel(v, f, 0) * nomPrimo);
    const double kUltimo = R(PrisPrNominel(v, t, 1) * Sum(v, 0, t, kAlle, kNominel));
    const double kTilgang = R(Sum(v, f, t, kTilgange, kBeloeb));
    const double kAfgang = R(Sum(v, f, t, kAfgange, kBeloeb));
    FyldOversigt(ud, nomPrimo, nomTilgang, nomAfgang, kPrimo, kTilgang, kAfgang, kUltimo);

    v.SaetIndkomstAar();
    double primo = 0, tilgang = 0, afgang = 0, ultimo = 0;
    // Principle 1 values at market price, 2 at average cost and 3 first in, first out. With
    // another value the four amounts stay 0 and the note is still filled in.
    if (rgnSkPrincip >= 1 && rgnSkPrincip <= 3) {
        tilgang = R(Sum(v, kIndkomstAar, kIndkomstAar, kTilgange, kBeloeb));
        if (rgnSkPrincip == 1) {
            primo =
                R(PrisPrNominel(v, kIndkomstAar, 0) * Sum(v, 0, kIndkomstAar - 1, kAlle, kNominel));
            ultimo =
                R(PrisPrNominel(v, kIndkomstAar, 1) * Sum(v, 0, kIndkomstAar, kAlle, kNominel));
            afgang = R(Sum(v, kIndkomstAar, kIndkomstAar, kAfgange, kBeloeb));
        } else if (rgnSkPrincip == 2) {
            primo = R(GnsKost(v, kIndkomstAar - 1));
            ultimo = R(GnsKost(v, kIndkomstAar));
            afgang = R(-GnsAnskaffelseAfgangAktie(v.S(), kIndkomstAar, v.P()));
        } else {
            primo = R(FifoKost(v, kIndkomstAar - 1));
            ultimo = R(FifoKost(v, kIndkomstAar));
            afgang = R(FifoAfgang(v, kIndkomstAar));
        }
    }
    // Computed from the closing value before it is adjusted. The limits below are open: a
    // difference of 4 turns a closing value of 1004 into 1000, while exactly 5 is left standing.
    // Principle 1 is exempt, since price changes belong in its difference.
    const double kursReg = KursReg(primo, tilgang, afgang, ultimo);
    // Under the cost principles a small difference is taken as rounding, off the closing value.
    if ((rgnSkPrincip == 2 || rgnSkPrincip == 3) && kursReg > -5 && kursReg < 5) ultimo -= kursReg;
    FyldNote(ud, primo, tilgang, afgang, ultimo, kursReg);
}

void BeregnNoteRegnskabAktie(std::int32_t personValgt, std::int16_t medOpskrivning,
                             std::int16_t medRegulering, std::int16_t anskPrincip,
                             TDekRegnskabNoteROOutput* out) {
    TDekRegnskabNoteROOutput& ud = TjekPeger(out, "TDekRegnskabNoteROOutput");
    std::memset(&ud, 0, sizeof ud);
    AktieVisning v(personValgt);
    v.SaetIndkomstAar();

    double ansPrimo, ansAfgang;
    // Here 1 means average cost and every other value first in, first out, unlike the numbering of
    // rgnSkPrincip in BeregnOvsOgNoteAktie.
    if (anskPrincip == 1) {
        ansPrimo = R(GnsKost(v, kIndkomstAar - 1));
        ansAfgang = R(-GnsAnskaffelseAfgangAktie(v.S(), kIndkomstAar, v.P()));
    } else {
        ansPrimo = R(FifoKost(v, kIndkomstAar - 1));
        ansAfgang = R(FifoAfgang(v, kIndkomstAar));
    }
    FyldAnskaffelse(ud, ansPrimo, R(Sum(v, kIndkomstAar, kIndkomstAar, kTilgange, kBeloeb)),
                    ansAfgang);

    const double slutNominel = Sum(v, 0, kIndkomstAar, kAlle, kNominel);
    const double primoVaerdi =
        R(PrisPrNominel(v, kIndkomstAar, 0) * Sum(v, 0, kIndkomstAar - 1, kAlle, kNominel));
    const double ultimoVaerdi = R(PrisPrNominel(v, kIndkomstAar, 1) * slutNominel);
    NoteOpskrivninger(ud, primoVaerdi, ultimoVaerdi, medOpskrivning, medRegulering);
    const TAktieRec& s = v.S();
    // The first movement in the list supplies the date; without movements the empty date is used,
    // since front() may not be called on an empty vector.
    ud.AnskDato = (s.NBev > 0 && !s.Bev.empty()) ? s.Bev.front().Dato : TomDato();
    // The window is the income year and the two before it, 2007 to 2009.
    NoteTreAar(ud, anskPrincip, R(Sum(v, kIndkomstAar - 2, kIndkomstAar, kTilgange, kBeloeb)),
               slutNominel, Sum(v, kIndkomstAar - 2, kIndkomstAar, kTilgange, kNominel));
}

void BeregnTotalOvsAktie(std::int32_t personValgt, TDekTotalOvsOutput* out) {
    TDekTotalOvsOutput& ud = TjekPeger(out, "TDekTotalOvsOutput");
    std::memset(&ud, 0, sizeof ud);
    AktieVisning v(personValgt);
    v.SaetIndkomstAar();
    // With nothing to show the caller gets the zeroed struct, but the share's years have already
    // been set to the income year.
    if (!HarTotalOversigt(v)) return;

    const double nPrimo = Sum(v, 0, kIndkomstAar - 1, kAlle, kNominel);
    const double nTilgang = Sum(v, kIndkomstAar, kIndkomstAar, kTilgange, kNominel);
    const double nAfgang = Sum(v, kIndkomstAar, kIndkomstAar, kAfgange, kNominel);
    const double nUltimo = FyldTotalNominel(ud, nPrimo, nTilgang, nAfgang);

    const double pP = PrisPrNominel(v, kIndkomstAar, 0);
    const double pU = PrisPrNominel(v, kIndkomstAar, 1);
    const double kTilgang = R(Sum(v, kIndkomstAar, kIndkomstAar, kTilgange, kBeloeb));
    const double kAfgang = R(Sum(v, kIndkomstAar, kIndkomstAar, kAfgange, kBeloeb));
    ud.KursPrimo = R(pP * nPrimo);
    ud.KursTilgang = kTilgang;
    ud.KursAfgang = kAfgang;
    ud.KursUltimo = R(pU * nUltimo);
    TotalKursRegulering(ud, pP, pU, AntalDec());

    ud.AnskGnsPrimo = R(GnsKost(v, kIndkomstAar - 1));
    // Additions are the amounts paid, which do not depend on the cost method, so the same figure
    // serves all three sets of columns.
    ud.AnskGnsTilgang = kTilgang;
    ud.AnskGnsAfgang = R(-GnsAnskaffelseAfgangAktie(v.S(), kIndkomstAar, v.P()));
    ud.AnskGnsUltimo = R(GnsKost(v, kIndkomstAar));

    // The AnskLifo columns are filled with first in, first out cost.
    ud.AnskLifoPrimo = R(FifoKost(v, kIndkomstAar - 1));
    ud.AnskLifoTilgang = kTilgang;
    ud.AnskLifoAfgang = R(FifoAfgang(v, kIndkomstAar));
    ud.AnskLifoUltimo = R(FifoKost(v, kIndkomstAar));
    // Works from the struct alone, so the columns above must be filled in first.
    TotalAfledteKolonner(ud);
}

}  // namespace lyro::calc
