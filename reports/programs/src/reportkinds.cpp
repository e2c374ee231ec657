// The registry of report kinds: one row per kind, with the program the dispatcher runs.
#include "reports/programs/reportkinds.h"

#include <array>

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

// The programs as the run gives them their arguments.
void AktieStamopl(TReportRun& r) {
    ReportAktieStamoplysninger(r.Kunde, r.HiPrint, r.Person, r.Excel);
}
void ObligationStamopl(TReportRun& r) {
    ReportObligationStamoplysninger(r.Kunde, r.HiPrint, r.Person, r.Excel);
}
void AktieStatus(TReportRun& r) {
    ReportAktieStatus(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From);
}
void ObligationStatus(TReportRun& r) {
    ReportObligationStatus(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From);
}
void AktieBevaegelse(TReportRun& r) {
    ReportAktieBevaegelse(r.Kunde, r.HiPrint, r.Kind, r.Person, r.From, r.To, r.Excel);
}
void ObligationBevaegelse(TReportRun& r) {
    ReportObligationBevaegelse(r.Kunde, r.HiPrint, r.Kind, r.Person, r.From, r.To, r.Excel);
}
void Totaloversigt(TReportRun& r) {
    ReportTotaloversigt(r.Kunde, r.HiPrint, r.Person, r.Kind, r.Excel);
}
void Regnskabsnote(TReportRun& r) {
    ReportRegnskabsnote(r.Kunde, r.HiPrint, r.Person, r.Kind, r.Excel);
}
void Anlaegsnote(TReportRun& r) {
    ReportAnlaegsnote(r.Kunde, r.HiPrint, r.Person, r.Kind, r.Excel);
}
void AktieDetail(TReportRun& r) {
    ReportAktieDetail(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void ObligationDetail(TReportRun& r) {
    ReportObligationDetail(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void AktieAvance(TReportRun& r) {
    ReportAktieAvance(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void AktieAvanceDetaljeret(TReportRun& r) {
    ReportAktieAvanceDetaljeret(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void ObligationAvance(TReportRun& r) {
    ReportObligationAvance(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void ObligationAvanceDetaljeret(TReportRun& r) {
    ReportObligationAvanceDetaljeret(r.Kunde, r.HiPrint, r.Person, r.Excel, r.From, r.To);
}
void AktieNoter(TReportRun& r) {
    ReportAktieNoter(r.Kunde, r.HiPrint, r.Person, r.Principle, r.Excel);
}
void ObligationNoter(TReportRun& r) {
    ReportObligationNoter(r.Kunde, r.HiPrint, r.Person, r.Principle, r.Excel);
}

// kind, papers, name, box, landscape, year-end prices, program
constexpr std::array<TReportKindInfo, kReportKindCount> kKinds = {{
    {1, P::Aktier, "Stamoplysninger", B::StamOpl, false, false, AktieStamopl},
    {2, P::Aktier, "Statusoversigt", B::Status, true, true, AktieStatus},
    {3, P::Aktier, "Bevægelsesoversigt Nominel", B::BevaegNom, false, false, AktieBevaegelse},
    {4, P::Aktier, "Bevægelsesoversigt Kursværdi", B::BevaegKurs, false, true, AktieBevaegelse},
    {5, P::Aktier, "Bevægelsesoversigt Ansk. sum", B::None, false, false, AktieBevaegelse},
    {6, P::Aktier, "Totaloversigt", B::BevaegTotal, true, false, Totaloversigt},
    {7, P::Aktier, "Detailoversigt", B::Detail, true, false, AktieDetail},
    {8, P::Aktier, "Regnskabsnote", B::Regnskabsnote, false, false, Regnskabsnote},
    {9, P::Aktier, "Anlægsnote", B::Anlaegsnote, true, false, Anlaegsnote},
    {10, P::Aktier, "Avanceberegning", B::Avance, false, false, AktieAvance},
    {11, P::Aktier, "Avanceberegning Detaljeret", B::AvanceDetail, true, false,
     AktieAvanceDetaljeret},
    {12, P::Aktier, "Noter", B::Noter, false, true, AktieNoter},
    {13, P::Begge, "Totaloversigt", B::BevaegTotal, true, false, Totaloversigt},
    {14, P::Begge, "Regnskabsnote", B::Regnskabsnote, false, false, Regnskabsnote},
    {15, P::Begge, "Anlægsnote", B::Anlaegsnote, true, false, Anlaegsnote},
    {16, P::Obligationer, "Stamoplysninger", B::StamOpl, false, false, ObligationStamopl},
    {17, P::Obligationer, "Statusoversigt", B::Status, true, true, ObligationStatus},
    {18, P::Obligationer, "Detailoversigt", B::Detail, true, false, ObligationDetail},
    {19, P::Obligationer, "Bevægelsesoversigt Nominel", B::BevaegNom, false, false,
     ObligationBevaegelse},
    {20, P::Obligationer, "Bevægelsesoversigt Kursværdi", B::BevaegKurs, false, true,
     ObligationBevaegelse},
    {21, P::Obligationer, "Bevægelsesoversigt Ansk. sum", B::None, false, false,
     ObligationBevaegelse},
    {22, P::Obligationer, "Totaloversigt", B::BevaegTotal, true, false, Totaloversigt},
    {23, P::Obligationer, "Regnskabsnote", B::Regnskabsnote, false, false, Regnskabsnote},
    {24, P::Obligationer, "Anlægsnote", B::Anlaegsnote, true, false, Anlaegsnote},
    {25, P::Obligationer, "Avanceberegning", B::Avance, false, false, ObligationAvance},
    {26, P::Obligationer, "Avanceberegning Detaljeret", B::AvanceDetail, true, false,
     ObligationAvanceDetaljeret},
    {27, P::Obligationer, "Noter", B::Noter, false, true, ObligationNoter},
}};

// Each row stands at its kind's place.
constexpr bool RowsInKindOrder() {
    for (int i = 0; i < kReportKindCount; ++i)
        if (kKinds[static_cast<std::size_t>(i)].Kind != i + 1) return false;
    return true;
}
static_assert(RowsInKindOrder(), "the registry's rows stand in the order of their kinds");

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

std::span<const TReportKindInfo> ReportKinds() {
    return kKinds;
}

const TReportKindInfo* ReportKindInfo(int kind) {
    if (kind < 1 || kind > kReportKindCount) return nullptr;
    return &kKinds[static_cast<std::size_t>(kind - 1)];
}

int ReportKindOf(TReportPapers papers, TReportBox box) {
    for (const TReportKindInfo& row : kKinds)
        if (row.Papers == papers && row.Box == box && box != B::None) return row.Kind;
    return 0;
}

bool ReportLandscape(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    return info != nullptr && info->Landscape;
}

std::string GetPrintTitle(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    if (info == nullptr) return "";
    return std::string(PapersWord(info->Papers)) + ": " + info->Name;
}

}  // namespace lyro
