#pragma once
// The registry of report kinds, numbered from 1: one row per kind with everything the system knows
// of it - the papers it covers, the name its title is made from, the box of the selection dialog
// that selects it, the page orientation, whether it needs the papers' year-end prices, and its
// program. The dispatcher runs the row's program, the selection finds a box's kind here, and the
// tests run kinds through the same rows. Kind 0 stands for no report.
//
// A new report kind is its program in a file of its own (header, source and its line in
// CMakeLists.txt), one row in reportkinds.cpp and a golden test. The program takes the run, whose
// Info is the kind's row: it reads the row's facts (its papers), never kind numbers. A kind that
// no box selects joins the registry test's list of them; the test that prints every kind to PDF
// takes the new row by itself.
#include <cstdint>
#include <span>
#include <string>

namespace lyro {

struct TReportRun;

// The papers a report covers; the title starts with their word.
enum class TReportPapers : std::uint8_t { Aktier, Begge, Obligationer };

// The box of a tab of the selection dialog that selects a kind; None for a kind no box
// selects. The "Alle værdipapirer" boxes select the rows of both papers.
enum class TReportBox : std::uint8_t {
    None,
    StamOpl,
    Status,
    Detail,
    Regnskabsnote,
    Anlaegsnote,
    BevaegNom,
    BevaegKurs,
    BevaegTotal,
    Avance,
    AvanceDetail,
    Noter
};

// A report program: lays the report for the run's customer and person on the run's section
// layer, or writes it into the run's workbook. A failure raises.
using TReportProgram = void (*)(TReportRun& run);

struct TReportKindInfo {
    int Kind;
    TReportPapers Papers;
    const char* Name;  // the title after the papers' word ("Statusoversigt")
    TReportBox Box;
    bool Landscape;
    bool NeedsYearPrices;  // the selection checks the papers' year-end prices first
    TReportProgram Program;
};

// The rows in the order of their kinds.
std::span<const TReportKindInfo> ReportKinds();
// The kind's row; nullptr for 0 and any number without a row.
const TReportKindInfo* ReportKindInfo(int kind);
// The kind the box selects for the papers; 0 when no row has both.
int ReportKindOf(TReportPapers papers, TReportBox box);
// False for kinds without a row.
bool ReportLandscape(int kind);
// The kind's title for lists ("Aktier: Statusoversigt"); empty for kinds without a row.
std::string GetPrintTitle(int kind);
// The title of the row's kind, for a caller that holds the row.
std::string PrintTitle(const TReportKindInfo& row);

}  // namespace lyro
