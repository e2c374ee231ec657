// The customer's calculations: Calculate by kind and the annual, unit-value and interest runs
// over its papers, all through the calculation service. A failure of the service is shown
// through ReportCalcError and ends the run that met it (BeregnObligationRenter lets the
// failure of its last step through to its caller).
#include <exception>
#include <functional>
#include <memory>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/userinteraction.h"

namespace lyro {
namespace {

// The kinds of Calculate the customer answers; a paper's own kinds are its gains.
constexpr std::int32_t kKindAlle = 0;
constexpr std::int32_t kKindAktier = 1;
constexpr std::int32_t kKindObligationer = 2;
constexpr std::int32_t kKindAvance = 5;
constexpr std::int32_t kKindAktierMedSkat = 10;
constexpr std::int32_t kKindObligationerMedSkat = 11;

// Runs the step; a failure goes to ReportCalcError.
void Reported(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
    }
}

TZuvedoZoruz* Paper(const TBusinessObjList& list, int index) {
    return static_cast<TZuvedoZoruz*>(list.GetItem(index));
}

// The annual run of the marked papers of the list through run(isin); "" is every paper.
void BeregnMarkerede(TBusinessObjList& list, const std::function<void(const std::string&)>& run) {
    int marked = 0;
    for (int i = 0; i < list.Count(); ++i) marked += Paper(list, i)->Genberegnes != 0 ? 1 : 0;
    Reported([&] {
        if (marked == list.Count()) {
            run("");
            for (int i = 0; i < list.Count(); ++i) Paper(list, i)->Genberegnes = 0;
            return;
        }
        for (int i = 0; i < list.Count(); ++i) {
            TZuvedoZoruz* p = Paper(list, i);
            if (p->Genberegnes == 0) continue;
            run(p->FondsKode);
            p->Genberegnes = 0;
        }
    });
}

// The list with the kind, then, unless suppressed, the first paper with the gains kind.
void CalculateList(TKunde& kunde, TBusinessObjList& list, std::int32_t suppress, std::int32_t kind,
                   std::int32_t avanceKind) {
    double value = 0;
    list.Calculate(&kunde, true, suppress, kind, value);
    if (list.Count() > 0 && suppress == 0)
        Paper(list, 0)->Calculate(&kunde, true, suppress, avanceKind, value);
}

}  // namespace

void TKunde::Calculate(TBusinessObj*, bool deep, std::int32_t suppress, std::int32_t kind,
                       double&) {
    if (!deep) return;
    Reported([&] { CalculateKind(suppress, kind); });
}

bool TKunde::KindCalculatesShares(std::int32_t kind) {
    return kind == kKindAlle || kind == kKindAktier || kind == kKindAktierMedSkat;
}

void TKunde::CalculateKind(std::int32_t suppress, std::int32_t kind) {
    // The run changes no share between its cycles (each writes only its results), so each
    // share is built for the library once.
    const std::unique_ptr<CalcScope> kept = Calc().KeepTransfers();
    switch (kind) {
        case kKindAlle:
            CalculateList(*this, *AktieList, suppress, kKindAlle, kKindAvance);
            CalculateList(*this, *ObligationList, suppress, kKindAlle, kKindAvance);
            break;
        case kKindAktier:
            CalculateList(*this, *AktieList, suppress, kKindAktier, kKindAvance);
            break;
        case kKindAktierMedSkat:
            CalculateList(*this, *AktieList, suppress, kKindAktier, kKindAktierMedSkat);
            break;
        case kKindObligationer:
            CalculateList(*this, *ObligationList, suppress, kKindObligationer, kKindAvance);
            break;
        case kKindObligationerMedSkat:
            CalculateList(*this, *ObligationList, suppress, kKindObligationer,
                          kKindObligationerMedSkat);
            break;
        default:
            break;
    }
}

void TKunde::BeregnAarlAktieMarkerede() {
    BeregnMarkerede(*AktieList,
                    [this](const std::string& isin) { Calc().BeregnAarlAktie(*this, isin); });
}

void TKunde::BeregnAarlObligationMarkerede() {
    BeregnMarkerede(*ObligationList,
                    [this](const std::string& isin) { Calc().BeregnAarlObligation(*this, isin); });
}

void TKunde::BeregnAarlAktieAlle() {
    Reported([this] { Calc().BeregnAarlAktie(*this, ""); });
}

void TKunde::BeregnAarlObligationAlle() {
    Reported([this] { Calc().BeregnAarlObligation(*this, ""); });
}

void TKunde::BeregnNyeStykvaerdierAlle() {
    Reported([&] {
        for (int i = 0; i < AktieCount(); ++i)
            Calc().BeregnNyeStykvaerdier(*this, GetAktie(i)->FondsKode);
    });
}

void TKunde::BeregnObligationRenter() {
    bool done = false;
    Reported([&] {
        for (int i = 0; i < ObligationCount(2); ++i) GetObligation(i)->OpdaterHandelsrenter();
        done = true;
    });
    if (done) Calc().BeregnAarlObligation(*this, "");
}

}  // namespace lyro
