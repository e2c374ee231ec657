// The tax-return fields and the gain reports' print fields, and the read-back of the four
// transfer lists.
#include "calclib/src/tax_fields.h"

#include <cstring>

#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/errors.h"
#include "calclib/src/nq_transfer.h"
#include "calclib/src/nq_transfer_common.h"
#include "calclib/src/rounding.h"

namespace lyro::calc {

namespace {

// Double `felt` of person p in income year aar of the share engine's yearly totals; 0 when
// the buffer has not been made.
double Buffer(const TAktieAll& a, int aar, int p, int felt) {
    // Years are the outer blocks, then persons, then fields. A year before
    // kArbejdsbufferFoersteAar gives a negative index, which becomes a huge unsigned one and so
    // reads as 0 too.
    const std::size_t k = static_cast<std::size_t>(
        (aar - kArbejdsbufferFoersteAar) * kArbejdsbufferPrAar + p * kArbejdsbufferPrPerson + felt);
    return k < a.Arbejdsbuffer.size() ? a.Arbejdsbuffer[k] : 0.0;
}

// The fourteen fields while they are summed, per person.
enum Felt { kA, k214, k233, k239, k247, kB, k312, kC, k501, kD, k502, k505, k532, k828, kAntal };

// The rounding is done per amount and not on the total, so 10.60 added twice gives 20, not 21.
// Both persons' sums start at 0, so a field that receives nothing is still written as 0.
struct Felter {
    double v[kAntal][2] = {};
    // Adds an amount rounded down to whole kroner.
    void Laeg(Felt f, int p, double beloeb) { v[f][p] += AfrundNed(beloeb); }
};

// Index 0 is the person written to P1 and index 1 the one written to P2; the same index is used by
// Buffer and nq::PersonAf.
void Skriv(TPersonDouble& ud, const double (&v)[2]) {
    ud.P1 = v[0];
    ud.P2 = v[1];
}

}  // namespace

// Adds up three sources: the share engine's buffer, the shares' two NQ lists and the bonds' two NQ
// lists. The lists are read as they stand, so they must be filled before the call; an empty list
// simply adds nothing. The sums are kept in a local Felter and written to ud at the end.
void FyldGenerelSkat(const TAktieAll& a, const TObligationAll& o, TDekGenerelSkat& ud) {
    Felter f;
    // The share engine's yearly totals of 2008 and 2009.
    for (int p = 0; p < 2; ++p) {
        // A negative total of the year before is left out of field A: -500 adds nothing. The
        // totals of kIndkomstAar below have no such test, so a loss there lowers its field.
        const double ki2008 = Buffer(a, kIndkomstAar - 1, p, kBufKIDansk);
        if (ki2008 >= 0) f.Laeg(kA, p, ki2008);
        f.Laeg(k312, p, Buffer(a, kIndkomstAar, p, kBufAIUnotEfter2005Dansk));
        // The test covers this total alone; the next one goes into field D with its sign. With
        // -300 here and 200 there, field D gets 200, not -100.
        const double ai2008 = Buffer(a, kIndkomstAar - 1, p, kBufAINotDansk);
        if (ai2008 >= 0) f.Laeg(kD, p, ai2008);
        f.Laeg(kD, p, Buffer(a, kIndkomstAar - 1, p, kBufAIUnotTil2005Dansk));
        f.Laeg(k502, p, Buffer(a, kIndkomstAar, p, kBufAINotDansk));
        f.Laeg(k502, p, Buffer(a, kIndkomstAar, p, kBufAIUnotTil2005Dansk));
        f.Laeg(k828, p, Buffer(a, kIndkomstAar, p, kBufKortEjetDansk));
    }
    for (const TDekAktRec& r : a.AktRecNQ) {
        const int p = nq::PersonAf(r);
        const int type = r.AktieType;
        // The share type picks the field. For kNQAktieUnoteret, EjerOver5Pct decides between B and
        // C; the two depot types below use 501 and 505 for the same amount.
        if (type == nq::kNQAktieUnoteret) {
            f.Laeg(r.EjerOver5Pct == 1 ? kB : kC, p, r.UdbytteMIndeholdtSkatUltimo);
            f.Laeg(k312, p, r.UdbytteUIndeholdtSkatUltimo);
        } else {
            f.Laeg(k502, p, r.UdbytteUIndeholdtSkatUltimo);
        }
        if (type == nq::kNQAktieDanskDepot) f.Laeg(k501, p, r.UdbytteMIndeholdtSkatUltimo);
        if (type == nq::kNQAktieUdenlandskDepot) f.Laeg(k505, p, r.UdbytteMIndeholdtSkatUltimo);
        // Outside the type tests on purpose of the sum: the Primo amount goes into field D
        // whatever the share type is.
        f.Laeg(kD, p, r.UdbytteUIndeholdtSkatPrimo);
    }
    for (const TDekInvRec& r : a.InvRecNQ) {
        const int p = nq::PersonAf(r);
        f.Laeg(kA, p, r.UdlodningKIudenSkatPrimo);
        f.Laeg(k214, p, r.UdlodningKIudenSkatUltimo);
        f.Laeg(k247, p, r.UdlodningKIUltimo);
        // Only the value 1 selects field 501; any other value, 0 included, selects 505.
        f.Laeg(r.IndberettetTilSKAT == 1 ? k501 : k505, p, r.UdlodningAIUltimo);
        f.Laeg(kD, p, r.UdlodningAIudenSkatPrimo);
        f.Laeg(k502, p, r.UdlodningAIudenSkatUltimo);
        f.Laeg(k532, p, r.UdlodningMIndeholdtSkatUltimo);
    }
    for (const TDekOblRec& r : o.AktRecNQ) {
        const int p = nq::PersonAf(r);
        f.Laeg(kA, p, r.SkatPlKursAvancePrimo);
        f.Laeg(k214, p, r.SkatPlKursAvanceUltimo);
        // The two interest amounts are rounded separately before they meet in field 233: 10.60 and
        // 10.60 give 20. Adding them first would give 21.
        f.Laeg(k233, p, r.RenteIndtaegtUltimo);
        f.Laeg(k233, p, r.HandelsRenterUltimo);
    }
    for (const TDekInvRec& r : o.InvRecNQ) {
        const int p = nq::PersonAf(r);
        // This pass leaves out SkatPlKursAvanceKIUltimo. It belongs to field 239, whose terms are
        // added in a fixed order below.
        f.Laeg(kA, p, r.SkatPlKursAvanceKIPrimo);
        f.Laeg(k233, p, r.UdlodningKIudenSkatUltimo);
        f.Laeg(k247, p, r.UdlodningKIUltimo);
    }
    // Field 239 keeps the order of its terms: the certificates' gains, the mark-to-market
    // total of the shares (not rounded), the bonds' gains. Once the unrounded total is in,
    // the order of the additions shows in the last bit.
    for (const TDekInvRec& r : o.InvRecNQ) {
        f.Laeg(k239, nq::PersonAf(r), r.SkatPlKursAvanceKIUltimo);
    }
    // Goes past Laeg straight into the sum, so field 239 can end with decimals: 1000, 250.75 and
    // 300 give 1550.75.
    for (int p = 0; p < 2; ++p) f.v[k239][p] += Buffer(a, kIndkomstAar, p, kBufLagerModifDansk);
    for (const TDekOblRec& r : o.AktRecNQ) f.Laeg(k239, nq::PersonAf(r), r.AvanceKIUltimo);
    Skriv(ud.FeltA, f.v[kA]);
    Skriv(ud.Felt214, f.v[k214]);
    Skriv(ud.Felt233, f.v[k233]);
    Skriv(ud.Felt239, f.v[k239]);
    Skriv(ud.Felt247, f.v[k247]);
    Skriv(ud.FeltB, f.v[kB]);
    Skriv(ud.Felt312, f.v[k312]);
    Skriv(ud.FeltC, f.v[kC]);
    Skriv(ud.Felt501, f.v[k501]);
    Skriv(ud.FeltD, f.v[kD]);
    Skriv(ud.Felt502, f.v[k502]);
    Skriv(ud.Felt505, f.v[k505]);
    Skriv(ud.Felt532, f.v[k532]);
    Skriv(ud.Felt828, f.v[k828]);
}

// Takes each figure from the share engine's buffer for kIndkomstAar and none from the NQ lists.
// Felt502Udskrift is therefore not the same sum as Felt502 in FyldGenerelSkat, which also adds
// kBufAIUnotTil2005Dansk and amounts from the lists.
void FyldAktieAvanceUdskrift(const TAktieAll& a, TDekAktieAvanceUdskrift& ud) {
    double f502[2], f504[2], f312[2], f314[2], f828[2], uA[2], uB[2];
    for (int p = 0; p < 2; ++p) {
        f502[p] = AfrundNed(Buffer(a, kIndkomstAar, p, kBufAINotDansk));
        f504[p] = AfrundNed(Buffer(a, kIndkomstAar, p, kBufAINotUdl));
        f312[p] = AfrundNed(Buffer(a, kIndkomstAar, p, kBufAIUnotEfter2005Dansk));
        f314[p] = AfrundNed(Buffer(a, kIndkomstAar, p, kBufAIUnotEfter2005Udl));
        // Each part is rounded before the addition: 99.90 and 1.20 give 100, where rounding the
        // sum would give 101.
        f828[p] = AfrundNed(Buffer(a, kIndkomstAar, p, kBufKortEjetDansk)) +
                  AfrundNed(Buffer(a, kIndkomstAar, p, kBufKortEjetUdl));
        // These two stay unrounded; uA is the same total that FyldGenerelSkat adds unrounded to
        // field 239.
        uA[p] = Buffer(a, kIndkomstAar, p, kBufLagerModifDansk);
        uB[p] = Buffer(a, kIndkomstAar, p, kBufLagerModifUdl);
    }
    Skriv(ud.Felt502Udskrift, f502);
    Skriv(ud.Felt504Udskrift, f504);
    Skriv(ud.Felt312Udskrift, f312);
    Skriv(ud.Felt314Udskrift, f314);
    Skriv(ud.Felt828Udskrift, f828);
    Skriv(ud.UdskriftA, uA);
    Skriv(ud.UdskriftB, uB);
}

// Sums the bonds' two NQ lists, rounding each amount first. The arrays must start at 0 because
// several records can belong to one person. Field 239 here lacks the shares' mark-to-market total
// that FyldGenerelSkat includes.
void FyldObligationAvanceUdskrift(const TObligationAll& o, TDekObligationAvanceUdskrift& ud) {
    double f214[2] = {0, 0}, f239[2] = {0, 0}, uC[2] = {0, 0};
    for (const TDekOblRec& r : o.AktRecNQ) {
        const int p = nq::PersonAf(r);
        f214[p] += AfrundNed(r.SkatPlKursAvanceUltimo);
        f239[p] += AfrundNed(r.AvanceKIUltimo);
        uC[p] += AfrundNed(r.AvancePIUltimo);
    }
    for (const TDekInvRec& r : o.InvRecNQ) {
        const int p = nq::PersonAf(r);
        f239[p] += AfrundNed(r.SkatPlKursAvanceKIUltimo);
        uC[p] += AfrundNed(r.AvancePIUltimo);
    }
    Skriv(ud.Felt214Udskrift, f214);
    Skriv(ud.Felt239Udskrift, f239);
    Skriv(ud.UdskriftC, uC);
}

}  // namespace lyro::calc

using namespace lyro;
using namespace lyro::calc;

namespace {

// Copies element n, counted from 0, as raw bytes over the caller's whole record. The index is
// checked while it is still signed, since the cast to size_t would turn a negative n into a huge
// one.
template <class Rec>
void KopierElement(Rec* ud, const CycleVector<Rec>& liste, std::int32_t n, const char* hvad) {
    Rec& maal = TjekPeger(ud, hvad);
    TjekIndeks(n, static_cast<std::int64_t>(liste.size()), hvad);
    std::memcpy(&maal, &liste[static_cast<std::size_t>(n)], sizeof(Rec));
}

}  // namespace

namespace lyro::calc {

// Runs no engine: the figures are those the buffer holds at the time of the call, and 0 where it
// has not been made. The record is cleared first, so bytes that the filling does not set do not
// keep the caller's old contents.
void Modtag_AktieAvanceSkatFelter(TDekAktieAvanceUdskrift* out) {
    TDekAktieAvanceUdskrift& ud = TjekPeger(out, "TDekAktieAvanceUdskrift");
    const TAktieAll& a = AktieBlok();
    std::memset(&ud, 0, sizeof ud);
    FyldAktieAvanceUdskrift(a, ud);
}

void Modtag_ObligationAvanceSkatFelter(TDekObligationAvanceUdskrift* out) {
    TDekObligationAvanceUdskrift& ud = TjekPeger(out, "TDekObligationAvanceUdskrift");
    TObligationAll& o = ObligationsBlok();
    std::memset(&ud, 0, sizeof ud);
    // Must come before the filling, which reads nothing but the two NQ lists of this block. The
    // share counterpart has no such step because it reads the buffer.
    OpbygNQListerObligation(o);
    FyldObligationAvanceUdskrift(o, ud);
}

// The count is the list's size at this moment, and valid n for Modtag_OverforselAktieRecNQ run
// from 0 to one less. Fetch it again if the list may have changed in between.
std::int32_t Count_OverforselAktieNQ() {
    return static_cast<std::int32_t>(AktieBlok().AktRecNQ.size());
}

std::int32_t Count_OverforselAktieInvNQ() {
    return static_cast<std::int32_t>(AktieBlok().InvRecNQ.size());
}

std::int32_t Count_OverforselOblNQ() {
    return static_cast<std::int32_t>(ObligationsBlok().AktRecNQ.size());
}

std::int32_t Count_OverforselOblInvNQ() {
    return static_cast<std::int32_t>(ObligationsBlok().InvRecNQ.size());
}

void Modtag_OverforselAktieRecNQ(TDekAktRec* out, std::int32_t n) {
    KopierElement(out, AktieBlok().AktRecNQ, n, "TDekAktRec");
}

void Modtag_OverforselAktieInvRecNQ(TDekInvRec* out, std::int32_t n) {
    KopierElement(out, AktieBlok().InvRecNQ, n, "TDekInvRec");
}

void Modtag_OverforselOblRecNQ(TDekOblRec* out, std::int32_t n) {
    KopierElement(out, ObligationsBlok().AktRecNQ, n, "TDekOblRec");
}

// Hands out the same record type as Modtag_OverforselAktieInvRecNQ but from the bonds' block, so n
// must be held against Count_OverforselOblInvNQ.
void Modtag_OverforselOblInvRecNQ(TDekInvRec* out, std::int32_t n) {
    KopierElement(out, ObligationsBlok().InvRecNQ, n, "TDekInvRec");
}

}  // namespace lyro::calc
