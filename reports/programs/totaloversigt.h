#pragma once
// The total overviews (kind 6 shares, 13 shares and bonds, 22 bonds; landscape): per paper a
// shaded name row and four rows of figures - nominal, market value, acquisition sum by the
// average method and first in first out - from one calculation per paper, then four sum rows.
// Papers whose nominal figures all round to 0 are left out. Each paper's block and the sum
// block are kept on one page. Written to the section layer, or with a spreadsheet as text rows.
#include <array>
#include <cstdint>
#include <string>

#include "calclib/ro2009_records.h"

namespace lyro {

struct TReportRun;

// The running sums of the four rows, by row and by cell 1 to 11 (index 0 is cell 1).
using TTotalOvsSums = std::array<std::array<double, 11>, 4>;

// True when the four nominal figures each round to 0, halves to the even neighbour.
bool IsTotalOvsNul(const TDekTotalOvsOutput& record);
// One paper's protected block: the name in a shaded row, then the rows "Nominel",
// "Kursværdi", "Anskaffelsessum, Gns." and "Anskaffelsessum, Fifo", each amount added to its
// sum.
void ReportTotalOvsPapir(TReportRun& run, TTotalOvsSums& sums, const std::string& name,
                         const TDekTotalOvsOutput& record);
// The run's kind 6, 13 or 22. A failing calculation is reported and ends the list of its paper; the
// report goes on with the other list.
void ReportTotaloversigt(TReportRun& run);

}  // namespace lyro
