/*
 * Gives the engines access to the module state that G() owns through three unique_ptr members. An
 * unset block either throws or comes back as nullptr, and indexes are checked before a vector is
 * touched. References handed out here dangle once FrigivAlt() has run.
 */
#include "calclib/src/globals.h"

#include <string>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"

namespace lyro::calc {

void TPeriodeTal::Saet(const TDato& start, const TDato& slut) {
    StartDato = start;
    SlutDato = slut;
    StartDag = DagAf(start);
    // MaanedAf() counts from 0, hence the 1: "31122009" gives 31, 12 and 2009. An empty text gives
    // 0, 1 and 1900.
    StartMaaned = MaanedAf(start) + 1;
    StartAar = AarAf(start);
    SlutDag = DagAf(slut);
    SlutMaaned = MaanedAf(slut) + 1;
    SlutAar = AarAf(slut);
}

TAktieRec& TAktieAll::Scratch() {
    if (Aktier.empty()) Fejl("Aktieblokken er ikke forberedt");
    return Aktier.back();
}

TObligationRec& TObligationAll::Obligation(std::int64_t i) {
    TjekIndeks(i, NumberOfObl, "obligation");
    return Obligationer[static_cast<std::size_t>(i)];
}

void NulstilArbejdsbuffer(TAktieAll& a) {
    a.Arbejdsbuffer.assign(kArbejdsbufferDoubles, 0.0);
}

double& ArbejdsbufferFelt(TAktieAll& a, int aar, int person, int felt) {
    // A buffer of another size, such as the empty one of a new block, is replaced by 396 zeroes
    // first.
    if (a.Arbejdsbuffer.size() != kArbejdsbufferDoubles) NulstilArbejdsbuffer(a);
    TjekIndeks(aar - kArbejdsbufferFoersteAar,
               kArbejdsbufferSidsteAar - kArbejdsbufferFoersteAar + 1, "arbejdsbufferår");
    TjekPerson(person, "arbejdsbuffer");
    TjekIndeks(felt, kArbejdsbufferPrPerson, "arbejdsbufferfelt");
    // Year 2004, person 1, field 4 gives 2 * 44 + 22 + 4 = 114; the highest index is 395.
    const int k = (aar - kArbejdsbufferFoersteAar) * kArbejdsbufferPrAar +
                  person * kArbejdsbufferPrPerson + felt;
    return a.Arbejdsbuffer[static_cast<std::size_t>(k)];
}

TPeriodeRec* PeriodeBlokHvis() {
    return G().Periode.get();
}
TAktieAll* AktieBlokHvis() {
    return G().Aktier.get();
}
TObligationAll* ObligationsBlokHvis() {
    return G().Obligationer.get();
}

TPeriodeRec& PeriodeBlok() {
    if (!G().Periode) Fejl("Ingen beregningscyklus: fælles blok mangler");
    return *G().Periode;
}

void AktieBlokMangler() {
    Fejl("Aktieblokken er ikke oprettet");
}

TObligationAll& ObligationsBlok() {
    if (!G().Obligationer) Fejl("Obligationsblokken er ikke oprettet");
    return *G().Obligationer;
}

void FrigivAlt() {
    NySalgsVersion();
    G().Periode.reset();
    G().Aktier.reset();
    G().Obligationer.reset();
}

}  // namespace lyro::calc
