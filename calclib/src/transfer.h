#pragma once
// Shared steps of the transfers of shares and bonds.
#include <cstdint>

#include "calclib/src/errors.h"
#include "calclib/src/papers.h"

namespace lyro::calc {

// The counts a paper's record announces, checked before anything is sized by them.
template <class Rec>
void TjekPapirAntal(const Rec& r) {
    TjekAntal(r.NBev, "NBev");
    TjekAntal(r.NAarl, "NAarl");
    TjekAntal(r.AntalModifKurser, "AntalModifKurser");
}

// The paper's principle block from its record: the principle of each person, the first
// years, the period of the call and room for the modified prices.
template <class Rec>
void FyldBeregningsprincip(TBeregningsprincip& bp, const Rec& r) {
    bp.PrincipPerson[0] = static_cast<std::uint8_t>(r.BeregningsPrincipP1 & 0xFF);
    bp.PrincipPerson[1] = static_cast<std::uint8_t>(r.BeregningsPrincipP2 & 0xFF);
    if (r.IndkomstAarP1 > 0) bp.SaetFoersteAar(0, r.IndkomstAarP1);
    if (r.IndkomstAarP2 > 0) bp.SaetFoersteAar(1, r.IndkomstAarP2);
    KopierTekst(bp.KaldFraDato.Tekst, r.FraDato.Tekst);
    KopierTekst(bp.KaldTilDato.Tekst, r.TilDato.Tekst);
    bp.SaetAntalKurser(r.AntalModifKurser);
}

// When the statement's year reaches the owner's first year and the owner's statements are not
// linked yet: link them and set the owner's year offset (at least 0).
void KoblAarligOpl(std::int32_t (&koblet)[2], std::int32_t (&forskydning)[2],
                   const std::int32_t (&foersteAar)[2], int ejer, int aar);

}  // namespace lyro::calc
