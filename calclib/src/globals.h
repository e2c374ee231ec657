#pragma once
// The module state of the library: three blocks that live between _CreateGlobals and
// _FreeGlobals. Reach them through PeriodeBlok(), AktieBlok() and ObligationsBlok(), which
// throw EBeregningsFejl when the current cycle did not create the block; the ...Hvis()
// variants answer nullptr instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "calclib/ro2009_records.h"
#include "calclib/src/cycle_memory.h"
#include "calclib/src/errors.h"
#include "calclib/src/papers.h"

namespace lyro::calc {

// Common block: the accounting period and the number of decimals of overview amounts.
struct TPeriodeRec {
    TDato StartDato = {};
    TDato SlutDato = {};
    std::int32_t AntalDec = 0;
};

// The period split into numbers (month 1-12, four-digit year) and kept as texts.
struct TPeriodeTal {
    std::int32_t StartDag = 0, StartMaaned = 0, StartAar = 0;
    std::int32_t SlutDag = 0, SlutMaaned = 0, SlutAar = 0;
    TDato StartDato = {};
    TDato SlutDato = {};
    void Saet(const TDato& start, const TDato& slut);
};

// Share block (kinds 1 and 3).
struct TAktieAll {
    std::int32_t NumberOfAktier = 0;
    CycleVector<TAktieRec> Aktier;  // NumberOfAktier + 1; the last is the engine's scratch share

    // Work pools of the gain engine, per person.
    CycleVector<TBevagelseAktieRec> Arbejdspulje[2];

    // Limit heads per person (count = size()).
    CycleVector<TGraenseRec> Graenser[2];

    // Sales per person.
    TPersonSalg Salg[2];

    std::int32_t Beskatning = 0;

    // ---- Work fields of the share engines ----
    double PuljeFondsaktier = 0;
    double PuljeTegningsretter = 0;
    double PuljeIalt = 0;
    double PuljeAktier = 0;
    TDato OverskridelsesDato = {};
    CycleVector<double> KurserVedOverskridelse;
    CycleVector<double> KurserVedOverskridelseKopi;
    CycleVector<std::int32_t> NoteretPosition;  // position of each listed share
    CycleVector<TDato> GraenseDatoer;           // the gain engine's limit-date list
    CycleVector<TDato> LinieAnskDato;           // acquisition date per line of the current sale
    CycleVector<double> LinieEkstra;            // extra amount per line (subscription rights)
    double EkstraSum = 0;
    std::int32_t AktuelSalgRec[2] = {0, 0};  // current TSalgRec index per person
    std::int32_t LinieAntal = 0;             // line count of the current sale
    std::int32_t Kurs1993Valgt = 0;

    std::int32_t GiftHeleAaret = 0;
    TPeriodeTal Periode;
    std::int32_t TilAar = 0;
    std::int32_t FraAar = 0;
    std::int32_t AarForskydning[2] = {0, 0};
    std::int32_t FoersteAar[2] = {0, 0};
    std::int32_t AarligOplKoblet[2] = {0, 0};

    // 3168 bytes: income years 2002-2010, per year person 1 then person 2, 22 doubles each.
    CycleVector<double> Arbejdsbuffer;

    // Records for the NQ transfer.
    CycleVector<TDekAktRec> AktRecNQ;
    CycleVector<TDekInvRec> InvRecNQ;

    // Share i, 0 <= i < NumberOfAktier (checked).
    TAktieRec& Aktie(std::int64_t i) {
        TjekIndeks(i, NumberOfAktier, "aktie");
        return Aktier[static_cast<std::size_t>(i)];
    }
    // The scratch share (the last entry).
    TAktieRec& Scratch();
};

inline constexpr int kArbejdsbufferDoubles = 396;
inline constexpr int kArbejdsbufferFoersteAar = 2002;
inline constexpr int kArbejdsbufferSidsteAar = 2010;
inline constexpr int kArbejdsbufferPrPerson = 22;  // doubles of one person in one year
inline constexpr int kArbejdsbufferPrAar = 2 * kArbejdsbufferPrPerson;

// Indexes of the share engine's doubles within a person's 22 of one year of Arbejdsbuffer.
inline constexpr int kBufKIDansk = 0;
inline constexpr int kBufKIUdl = 1;
inline constexpr int kBufAINotDansk = 4;
inline constexpr int kBufAINotUdl = 5;
inline constexpr int kBufLagerModifDansk = 6;
inline constexpr int kBufLagerModifUdl = 7;
inline constexpr int kBufAIUnotTil2005Dansk = 8;
inline constexpr int kBufAIUnotTil2005Udl = 9;
inline constexpr int kBufAIUnotEfter2005Dansk = 16;
inline constexpr int kBufAIUnotEfter2005Udl = 17;
inline constexpr int kBufKortEjetDansk = 20;
inline constexpr int kBufKortEjetUdl = 21;

// Zeroes Arbejdsbuffer at its full size.
void NulstilArbejdsbuffer(TAktieAll& a);
// Double `felt` (0-21) of person p in income year aar (2002-2010); checked.
double& ArbejdsbufferFelt(TAktieAll& a, int aar, int person, int felt);

// Bond block (kinds 2 and 3).
struct TObligationAll {
    std::int32_t NumberOfObl = 0;
    CycleVector<TObligationRec> Obligationer;  // exactly NumberOfObl
    std::int32_t Beskatning = 0;
    TPersonSalg Salg[2];
    TPeriodeTal Periode;
    std::int32_t TilAar = 0;
    std::int32_t FraAar = 0;
    std::int32_t AarForskydning[2] = {0, 0};
    std::int32_t FoersteAar[2] = {0, 0};
    std::int32_t AarligOplKoblet[2] = {0, 0};
    std::int32_t AarligOplStart = 0;  // first year of the bond annual pass
    CycleVector<TDekOblRec> AktRecNQ;
    CycleVector<TDekInvRec> InvRecNQ;

    // Bond i, 0 <= i < NumberOfObl (checked).
    TObligationRec& Obligation(std::int64_t i);
};

struct Globals {
    std::unique_ptr<TPeriodeRec> Periode;
    std::unique_ptr<TAktieAll> Aktier;
    std::unique_ptr<TObligationAll> Obligationer;
};

// The one module state.
inline Globals& G() {
    static Globals g;
    return g;
}

// The failure of AktieBlok, out of line.
[[noreturn]] void AktieBlokMangler();

TPeriodeRec& PeriodeBlok();
inline TAktieAll& AktieBlok() {
    TAktieAll* a = G().Aktier.get();
    if (a == nullptr) [[unlikely]]
        AktieBlokMangler();
    return *a;
}
TObligationAll& ObligationsBlok();
TPeriodeRec* PeriodeBlokHvis();
TAktieAll* AktieBlokHvis();
TObligationAll* ObligationsBlokHvis();

// Releases all three blocks.
void FrigivAlt();

}  // namespace lyro::calc
