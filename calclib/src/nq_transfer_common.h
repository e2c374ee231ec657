#pragma once
// The head every transfer record shares, and the person a record belongs to.
#include <cstring>

#include "calclib/ro2009_records.h"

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

// Person index of a record: 0 when AndelPerson1 is 100, else 1.
template <class Rec>
int PersonAf(const Rec& rec) {
    return rec.AndelPerson1 == 100.0 ? 0 : 1;
}

}  // namespace lyro::calc::nq
