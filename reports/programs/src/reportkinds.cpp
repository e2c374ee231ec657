// The registry of report kinds: one row per kind, with the program the dispatcher runs.
#include "reports/programs/reportkinds.h"

#include <iterator>

#include "reports/programs/avance.h"
#include "reports/programs/detailbev.h"
#include "reports/programs/noter.h"
#include "reports/programs/regnskabsnote.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/stamstatus.h"
#include "reports/programs/totaloversigt.h"

namespace lyro {
namespace {

using P = TReportPapers;
using B = TReportBox;

// kind, papers, name, box, landscape, year-end prices, program
constexpr TReportKindInfo kKinds[] = {
    {1, P::Aktier, "Stamoplysninger", B::StamOpl, false, false, ReportAktieStamoplysninger},
    {2, P::Aktier, "Statusoversigt", B::Status, true, true, ReportAktieStatus},
    {3, P::Aktier, "Bevægelsesoversigt Nominel", B::BevaegNom, false, false,
     ReportAktieBevaegelseNominel},
    {4, P::Aktier, "Bevægelsesoversigt Kursværdi", B::BevaegKurs, false, true,
     ReportAktieBevaegelseKursvaerdi},
    {5, P::Aktier, "Bevægelsesoversigt Ansk. sum", B::None, false, false,
     ReportAktieBevaegelseAnskSum},
    {6, P::Aktier, "Totaloversigt", B::BevaegTotal, true, false, ReportTotaloversigt},
    {7, P::Aktier, "Detailoversigt", B::Detail, true, false, ReportAktieDetail},
    {8, P::Aktier, "Regnskabsnote", B::Regnskabsnote, false, false, ReportRegnskabsnote},
    {9, P::Aktier, "Anlægsnote", B::Anlaegsnote, true, false, ReportAnlaegsnote},
    {10, P::Aktier, "Avanceberegning", B::Avance, false, false, ReportAktieAvance},
    {11, P::Aktier, "Avanceberegning Detaljeret", B::AvanceDetail, true, false,
     ReportAktieAvanceDetaljeret},
    {12, P::Aktier, "Noter", B::Noter, false, true, ReportAktieNoter},
    {13, P::Begge, "Totaloversigt", B::BevaegTotal, true, false, ReportTotaloversigt},
    {14, P::Begge, "Regnskabsnote", B::Regnskabsnote, false, false, ReportRegnskabsnote},
    {15, P::Begge, "Anlægsnote", B::Anlaegsnote, true, false, ReportAnlaegsnote},
    {16, P::Obligationer, "Stamoplysninger", B::StamOpl, false, false,
     ReportObligationStamoplysninger},
    {17, P::Obligationer, "Statusoversigt", B::Status, true, true, ReportObligationStatus},
    {18, P::Obligationer, "Detailoversigt", B::Detail, true, false, ReportObligationDetail},
    {19, P::Obligationer, "Bevægelsesoversigt Nominel", B::BevaegNom, false, false,
     ReportObligationBevaegelseNominel},
    {20, P::Obligationer, "Bevægelsesoversigt Kursværdi", B::BevaegKurs, false, true,
     ReportObligationBevaegelseKursvaerdi},
    {21, P::Obligationer, "Bevægelsesoversigt Ansk. sum", B::None, false, false,
     ReportObligationBevaegelseAnskSum},
    {22, P::Obligationer, "Totaloversigt", B::BevaegTotal, true, false, ReportTotaloversigt},
    {23, P::Obligationer, "Regnskabsnote", B::Regnskabsnote, false, false, ReportRegnskabsnote},
    {24, P::Obligationer, "Anlægsnote", B::Anlaegsnote, true, false, ReportAnlaegsnote},
    {25, P::Obligationer, "Avanceberegning", B::Avance, false, false, ReportObligationAvance},
    {26, P::Obligationer, "Avanceberegning Detaljeret", B::AvanceDetail, true, false,
     ReportObligationAvanceDetaljeret},
    {27, P::Obligationer, "Noter", B::Noter, false, true, ReportObligationNoter},
};
// Taken from the table, so the bounds check in ReportKindInfo follows when a row is added.
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// Each row stands at its kind's place.
constexpr bool RowsInKindOrder() {
    // Kinds count from 1 and indexes from 0: index 0 must hold kind 1 and index 26 kind 27. A gap,
    // a duplicate or a swapped row gives false.
    for (int i = 0; i < kKindCount; ++i)
        if (kKinds[i].Kind != i + 1) return false;
    return true;
}
// ReportKindInfo finds a row by position without comparing its kind. A row in the wrong place
// would run another report's program, so the build stops instead.
static_assert(RowsInKindOrder(), "the registry's rows stand in the order of their kinds");

// The switch has no default, which lets a compiler warn when a new enumerator is not handled; the
// return after it covers a value outside the enumeration.
const char* PapersWord(TReportPapers papers) {
    switch (papers) {
        case P::Aktier:
            return "Aktier";
        case P::Begge:
            return "Aktier og obligationer";
        case P::Obligationer:
            return "Obligationer";
    }
    return "";
}

}  // namespace

// A view of the static table, not a copy, so it stays valid for the whole run of the program. The
// rows come in the order of their kinds.
std::span<const TReportKindInfo> ReportKinds() {
    return kKinds;
}

// Kind 13 gives index 12, the "Totaloversigt" of both paper groups. Numbers outside 1 to 27, such
// as the 0 from ReportKindOf, give null, which callers have to test for.
const TReportKindInfo* ReportKindInfo(int kind) {
    if (kind < 1 || kind > kKindCount) return nullptr;
    return &kKinds[kind - 1];
}

// Shares with B::Avance give kind 10; both papers with B::Avance give 0, since no such row exists.
// Kinds 5 and 21 have no box and are never returned, because B::None is ruled out; otherwise a
// search for "no box" would land on one of them. The first match wins, so a pair of papers and box
// should stand in one row only.
int ReportKindOf(TReportPapers papers, TReportBox box) {
    for (const TReportKindInfo& row : kKinds)
        if (row.Papers == papers && row.Box == box && box != B::None) return row.Kind;
    return 0;
}

// An unknown kind counts as not landscape.
bool ReportLandscape(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    return info != nullptr && info->Landscape;
}

// An unknown kind gives an empty title; a known one is handed to PrintTitle.
std::string GetPrintTitle(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    return info == nullptr ? std::string() : PrintTitle(*info);
}

// Kind 14 becomes "Aktier og obligationer: Regnskabsnote". The papers' word is needed because the
// names repeat: kinds 8, 14 and 23 are all "Regnskabsnote".
std::string PrintTitle(const TReportKindInfo& row) {
    return std::string(PapersWord(row.Papers)) + ": " + row.Name;
}

}  // namespace lyro
