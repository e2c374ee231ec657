#pragma once
// The head every transfer record shares, and the person a record belongs to.
#include <cstring>
#include <vector>

#include "calclib/ro2009_records.h"
#include "calclib/src/cycle_memory.h"

namespace lyro::calc::nq {

// AktieType of a share's transfer record.
inline constexpr int kNQAktieDanskDepot = 1;       // listed, in a Danish depot
inline constexpr int kNQAktieUnoteret = 2;         // unlisted
inline constexpr int kNQAktieUdenlandskDepot = 3;  // listed, in a foreign depot
// InvType of an investment-certificate record.
inline constexpr int kNQInvAktie = 1;
inline constexpr int kNQInvObligation = 2;

// Tekst = the paper's name, AndelPerson1 100 for person 1 and 0 for person 2, SeNrRegNr and
// KontoNrDepotNr two blanks, FondsKode the paper's code.
template <class Rec, std::size_t N, std::size_t K>
void FyldHoved(Rec& rec, const char (&navn)[N], const char (&kode)[K], int person) {
    char tekst[sizeof rec.Tekst] = {};
    for (std::size_t k = 0; k + 1 < N && k + 1 < sizeof tekst && navn[k] != '\0'; ++k)
        tekst[k] = navn[k];
    std::memcpy(rec.Tekst, tekst, sizeof tekst);
    rec.AndelPerson1 = person == 0 ? 100.0 : 0.0;
    char blanke[sizeof rec.SeNrRegNr] = {' ', ' '};
    std::memcpy(rec.SeNrRegNr, blanke, sizeof blanke);
    char blanke2[sizeof rec.KontoNrDepotNr] = {' ', ' '};
    std::memcpy(rec.KontoNrDepotNr, blanke2, sizeof blanke2);
    char fonds[sizeof rec.FondsKode] = {};
    for (std::size_t k = 0; k + 1 < K && k + 1 < sizeof fonds && kode[k] != '\0'; ++k)
        fonds[k] = kode[k];
    std::memcpy(rec.FondsKode, fonds, sizeof fonds);
}

// Rebuilds a block's two lists: for every paper i < antal that `medtag` admits, one record
// per person with movements in it (`harBev`), an investment certificate's in `inv` (made by
// `lavInv`), any other paper's in `papirer` (made by `lavRec`).
template <class Rec, class InvRec, class Papir, class Medtag, class HarBev, class LavRec,
          class LavInv>
void OpbygLister(CycleVector<Rec>& papirer, CycleVector<InvRec>& inv, int antal, Papir papir,
                 Medtag medtag, HarBev harBev, LavRec lavRec, LavInv lavInv) {
    papirer.clear();
    inv.clear();
    for (int i = 0; i < antal; ++i) {
        auto& x = papir(i);
        if (!medtag(x)) continue;
        for (int p = 0; p < 2; ++p) {
            if (harBev(x, p) == 0) continue;
            if (x.InvBevis == 1) {
                inv.push_back(lavInv(x, p));
            } else {
                papirer.push_back(lavRec(x, p));
            }
        }
    }
}

// Person index of a record: 0 when AndelPerson1 is 100, else 1.
template <class Rec>
int PersonAf(const Rec& rec) {
    return rec.AndelPerson1 == 100.0 ? 0 : 1;
}

}  // namespace lyro::calc::nq
