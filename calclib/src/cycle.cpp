// The cycle exports: create, prepare and free the module blocks; the size table and the
// version number.
#include "calclib/src/cycle.h"

#include <cstring>

#include "calclib/ro2009.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/readback.h"

using namespace lyro;
using namespace lyro::calc;

namespace {

void FyldPeriode(const TDato& start, const TDato& slut, std::int32_t antalDec) {
    TPeriodeRec& p = PeriodeBlok();
    KopierTekst(p.StartDato.Tekst, start.Tekst);
    KopierTekst(p.SlutDato.Tekst, slut.Tekst);
    p.AntalDec = antalDec;
}

TDato Kopi(const TDato& d) {
    TDato ud{};
    KopierTekst(ud.Tekst, d.Tekst);
    return ud;
}

}  // namespace

namespace lyro::calc {

void CreateGlobals(std::int32_t kind) {
    // Blocks left by an earlier create (a cycle that was never freed) are released first.
    FrigivAlt();
    if (kind <= 0) return;
    G().Periode = std::make_unique<TPeriodeRec>();
    if (kind == 1 || kind == 3) G().Aktier = std::make_unique<TAktieAll>();
    if (kind == 2 || kind == 3) G().Obligationer = std::make_unique<TObligationAll>();
}

void FreeGlobals(std::int32_t kind) {
    // No block kind: the caller is done with its customer, and the memory kept for the next
    // cycles' lists goes back to the system.
    if (kind <= 0) {
        GlemSalgsKoder();
        CycleMemoryRelease();
        return;
    }
    G().Periode.reset();
    if (kind == 1 || kind == 3) G().Aktier.reset();
    if (kind == 2 || kind == 3) G().Obligationer.reset();
}

void PrepareOverFoersel_TAktier(std::int32_t numberOfAktier, std::int32_t beskatning,
                                std::int32_t giftHeleAaret, const TDato* startDato,
                                const TDato* slutDato, std::int32_t antalDec) {
    const TDato start = Kopi(TjekPeger(startDato, "StartDato"));
    const TDato slut = Kopi(TjekPeger(slutDato, "SlutDato"));
    TjekAntal(numberOfAktier, "aktier");
    TAktieAll& a = AktieBlok();
    FyldPeriode(start, slut, antalDec);

    a = TAktieAll{};
    a.NumberOfAktier = numberOfAktier;
    a.Beskatning = beskatning;
    a.GiftHeleAaret = giftHeleAaret;
    a.Aktier.resize(static_cast<std::size_t>(numberOfAktier) + 1);
    NulstilArbejdsbuffer(a);
    a.Periode.Saet(start, slut);
}

void PrepareOverFoersel_TObligation(std::int32_t numberOfObl, std::int32_t beskatning,
                                    const TDato* startDato, const TDato* slutDato,
                                    std::int32_t antalDec) {
    const TDato start = Kopi(TjekPeger(startDato, "StartDato"));
    const TDato slut = Kopi(TjekPeger(slutDato, "SlutDato"));
    TjekAntal(numberOfObl, "obligationer");
    TObligationAll& o = ObligationsBlok();
    FyldPeriode(start, slut, antalDec);

    o = TObligationAll{};
    o.NumberOfObl = numberOfObl;
    o.Beskatning = beskatning;
    o.Obligationer.resize(static_cast<std::size_t>(numberOfObl));
    o.Periode.Saet(start, slut);
}

void RecordSize(TDekCheckSizeof* out) {
    TDekCheckSizeof& ud = TjekPeger(out, "TDekCheckSizeof");
    static_assert(sizeof kRecordSizes == sizeof ud);
    std::memcpy(&ud, kRecordSizes, sizeof ud);
}

double Modtag_VersionsNummer() {
    return 5.7;
}

}  // namespace lyro::calc
