#pragma once
// What the total overviews, accounting notes and fixed-asset registers share: the papers a
// run's kind takes (shares, bonds or both, shares first, as its registry row says) with the word
// the title names them by, the per-paper calculations of the service, and the loop over the
// papers in which a failing calculation ends the report (EReportCalcFailed).
#include <cstring>
#include <exception>
#include <string>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"

namespace lyro::totalkind {

struct TTotalKind {
    const char* Text;  // "aktier", "aktier og obligationer", "obligationer"
    bool Aktier;
    bool Obligationer;
};

// The papers of the run's registry row; a run without a row takes both.
inline TTotalKind TotalKindOf(const TReportRun& run) {
    switch (run.Info != nullptr ? run.Info->Papers : TReportPapers::Begge) {
        case TReportPapers::Aktier:
            return {"aktier", true, false};
        case TReportPapers::Obligationer:
            return {"obligationer", false, true};
        case TReportPapers::Begge:
            break;
    }
    return {"aktier og obligationer", true, true};
}

// An amount of a result record. The records are packed, so their fields are read and written
// by their bytes, never through a reference that assumes the alignment of a double.
template <class R>
double AmountOf(const R& record, double R::*field) {
    double v;
    std::memcpy(&v, &(record.*field), sizeof v);
    return v;
}
template <class R>
void SetAmount(R& record, double R::*field, double value) {
    std::memcpy(&(record.*field), &value, sizeof value);
}

inline void BeregnTotalOvs(TKunde& k, TAktie& a, TDekTotalOvsOutput& r) {
    Calc().BeregnTotalOvsAktie(k, a, r);
}
inline void BeregnTotalOvs(TKunde& k, TObligation& o, TDekTotalOvsOutput& r) {
    Calc().BeregnTotalOvsObligation(k, o, r);
}
inline void BeregnNoteRegnskab(TKunde& k, TAktie& a, TDekRegnskabNoteROOutput& r) {
    Calc().BeregnNoteRegnskabAktie(k, a, r);
}
inline void BeregnNoteRegnskab(TKunde& k, TObligation& o, TDekRegnskabNoteROOutput& r) {
    Calc().BeregnNoteRegnskabObligation(k, o, r);
}

// For each paper of the list that passes the standard filters: calc(paper), then
// row(paper). A calculation that raises ends the report as ReportCalculation says; what row
// raises (the section layer, the spreadsheet) passes on.
template <class Paper, class CalcStep, class RowStep>
void GuardedList(TReportRun& run, Paper* (TKunde::*get)(int) const, int count, CalcStep calc,
                 RowStep row) {
    for (int i = 0; i < count; ++i) {
        Paper& p = *(run.Kunde.*get)(i);
        if (!ReportPaperPasses(p, run.Person)) continue;
        ReportCalculation([&] { calc(p); });
        row(p);
    }
}

// The shares, then the bonds, that the kind takes, each list guarded as GuardedList says.
// calc and row take a share or a bond.
template <class CalcStep, class RowStep>
void ForEachTotalPaper(TReportRun& run, const TTotalKind& kind, CalcStep calc, RowStep row) {
    if (kind.Aktier) GuardedList<TAktie>(run, &TKunde::GetAktie, run.Kunde.AktieCount(), calc, row);
    if (kind.Obligationer)
        GuardedList<TObligation>(run, &TKunde::GetObligation, run.Kunde.ObligationCount(2), calc,
                                 row);
}

// The same walk without calculations.
template <class RowStep>
void ForEachTotalPaper(TReportRun& run, const TTotalKind& kind, RowStep row) {
    ForEachTotalPaper(
        run, kind, [](auto&) {}, row);
}

}  // namespace lyro::totalkind
