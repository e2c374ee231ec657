#pragma once
// The report kinds 1 to 27: the format and name from which a kind's title is made, and the
// page orientation it is printed in. Kind 0 stands for no report.
#include <cstdint>
#include <string>

namespace lyro {

struct TReportKindInfo {
    const char* TitleFormat;  // with one "%s" for the name
    const char* Name;
    bool Landscape;
};

inline constexpr int kReportKindCount = 27;

// The kind's entry; nullptr for 0 and any number outside 1..27.
const TReportKindInfo* ReportKindInfo(int kind);
// False for kinds outside 1..27.
bool ReportLandscape(int kind);
// The kind's title for lists ("Aktier: Statusoversigt"); empty outside 1..27.
std::string GetPrintTitle(int kind);

}  // namespace lyro
