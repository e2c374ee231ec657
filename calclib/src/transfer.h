#pragma once
// Shared steps of the transfers of shares and bonds.
#include <cstdint>

#include "calclib/src/errors.h"
#include "calclib/src/papers.h"

namespace lyro::calc {

// The counts a paper's record announces, checked before anything is sized by them, and the
// years that the engines compute with. (The owners' first years under the mark-to-market
// principle are only compared with other years, so any number is harmless there.)
template <class Rec>
void TjekPapirAntal(const Rec& r) {
    TjekAntal(r.NBev, "NBev");
    TjekAntal(r.NAarl, "NAarl");
    TjekAntal(r.AntalModifKurser, "AntalModifKurser");
    TjekRecordAar(r.IndkAar, "IndkAar");
    TjekRecordAar(r.FraAar, "FraAar");
    TjekRecordAar(r.TilAar, "TilAar");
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

// The row of `papir` that an annual statement of owner `ejer` for year `aar` fills, after the
// statement has linked the owner's statements of block `blok`: nullptr while they are not
// linked, or when `find` (the paper kind's search for the first row of that owner and year)
// finds none; the statement is then dropped, so it never overwrites another owner's row.
template <class Blok, class Papir, class Find>
auto* AarligOplRaekke(Blok& blok, Papir& papir, int ejer, int aar, Find find) {
    using Raekke = typename decltype(papir.Aarl)::value_type;
    KoblAarligOpl(blok.AarligOplKoblet, blok.AarForskydning, blok.FoersteAar, ejer, aar);
    if (blok.AarligOplKoblet[ejer] != 1) return static_cast<Raekke*>(nullptr);
    const int k = find(papir, aar, ejer);
    if (k < 0) return static_cast<Raekke*>(nullptr);
    return &papir.Aarl[static_cast<std::size_t>(k)];
}

// After a paper's last movement: its post-processing, then the links of the annual statements
// start over for the next paper.
template <class Blok, class Efterbehandl>
void EfterSidsteBevaegelse(Blok& blok, Efterbehandl efterbehandl) {
    efterbehandl();
    for (int p = 0; p < 2; ++p) blok.AarForskydning[p] = blok.AarligOplKoblet[p] = 0;
}

// ---- Behind the exports of the same name with a leading underscore (calclib/ro2009.h).
void OverFoer_TObligationRec(std::int32_t i, const TDekObligationRec* rec);
void OverFoer_TBevagelseObligationRec(std::int32_t j, std::int32_t i,
                                      const TDekBevagelseOblRec* rec);
void OverFoer_TAarligOplObligationRec(std::int32_t /*k*/, std::int32_t i,
                                      const TDekAarligOplOblRec* rec);
void OverFoer_TOblModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                const TDekModificeretKurs* rec);
void OverFoer_TGraensePerson(std::int32_t p, std::int32_t count);
void OverFoer_TGraenseRec(std::int32_t p, std::int32_t n, const TDekGraenseRec* rec);
void OverFoer_TGranseVardiRec(std::int32_t p, std::int32_t v, std::int32_t n,
                              const TDekGranseVardiRec* rec);
std::int32_t Modtag_TGraensePerson(std::int32_t p);
void Modtag_TGraenseRec(TDekGraenseRec* out, std::int32_t p, std::int32_t n);
void Modtag_TGranseVardiRec(TDekGranseVardiRec* out, std::int32_t p, std::int32_t n,
                            std::int32_t v);
void OverFoer_TAktieRec(std::int32_t i, const TDekAktieRec* rec);
void OverFoer_TBevagelseAktRec(std::int32_t j, std::int32_t i, const TDekBevagelseAktieRec* rec);
void OverFoer_TAarligOplAktRec(std::int32_t /*k*/, std::int32_t i,
                               const TDekAarligOplAktieRec* rec);
void OverFoer_TAktieModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                  const TDekModificeretKurs* rec);

}  // namespace lyro::calc
