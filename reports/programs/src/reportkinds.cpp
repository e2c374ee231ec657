// The table of report kinds.
#include "reports/programs/reportkinds.h"

#include <cstdio>

namespace lyro {
namespace {

constexpr const char* kAktier = "Aktier: %s";
constexpr const char* kBegge = "Aktier og obligationer: %s";
constexpr const char* kObligationer = "Obligationer: %s";

constexpr TReportKindInfo kKinds[kReportKindCount] = {
    {kAktier, "Stamoplysninger", false},                     // 1
    {kAktier, "Statusoversigt", true},                       // 2
    {kAktier, "Bevægelsesoversigt Nominel", false},          // 3
    {kAktier, "Bevægelsesoversigt Kursværdi", false},        // 4
    {kAktier, "Bevægelsesoversigt Ansk. sum", false},        // 5
    {kAktier, "Totaloversigt", true},                        // 6
    {kAktier, "Detailoversigt", true},                       // 7
    {kAktier, "Regnskabsnote", false},                       // 8
    {kAktier, "Anlægsnote", true},                           // 9
    {kAktier, "Avanceberegning", false},                     // 10
    {kAktier, "Avanceberegning Detaljeret", true},           // 11
    {kAktier, "Noter", false},                               // 12
    {kBegge, "Totaloversigt", true},                         // 13
    {kBegge, "Regnskabsnote", false},                        // 14
    {kBegge, "Anlægsnote", true},                            // 15
    {kObligationer, "Stamoplysninger", false},               // 16
    {kObligationer, "Statusoversigt", true},                 // 17
    {kObligationer, "Detailoversigt", true},                 // 18
    {kObligationer, "Bevægelsesoversigt Nominel", false},    // 19
    {kObligationer, "Bevægelsesoversigt Kursværdi", false},  // 20
    {kObligationer, "Bevægelsesoversigt Ansk. sum", false},  // 21
    {kObligationer, "Totaloversigt", true},                  // 22
    {kObligationer, "Regnskabsnote", false},                 // 23
    {kObligationer, "Anlægsnote", true},                     // 24
    {kObligationer, "Avanceberegning", false},               // 25
    {kObligationer, "Avanceberegning Detaljeret", true},     // 26
    {kObligationer, "Noter", false},                         // 27
};

}  // namespace

const TReportKindInfo* ReportKindInfo(int kind) {
    if (kind < 1 || kind > kReportKindCount) return nullptr;
    return &kKinds[kind - 1];
}

bool ReportLandscape(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    return info != nullptr && info->Landscape;
}

std::string GetPrintTitle(int kind) {
    const TReportKindInfo* info = ReportKindInfo(kind);
    if (info == nullptr) return "";
    char text[128];
    std::snprintf(text, sizeof text, info->TitleFormat, info->Name);
    return text;
}

}  // namespace lyro
