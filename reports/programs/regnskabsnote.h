#pragma once
// The accounting notes (kind 8 shares, 14 shares and bonds, 23 bonds; portrait): one column of
// totals over the papers in four blocks - acquisition sums, write-ups, write-downs, accounting
// values - and the fixed-asset registers (kinds 9, 15, 24; landscape): two tables with a row
// per paper, the acquisition sums, then on a new page the write-ups, write-downs and the
// accounting value. The figures come from one calculation per paper. Written to the section
// layer, or with a spreadsheet as text rows.

#include "calclib/ro2009_records.h"

namespace lyro {

struct TReportRun;

// Adds the record's 16 amounts, unrounded, to the same fields of sums (AnskDato is left).
void AddNoteRegnskabSums(TDekRegnskabNoteROOutput& sums, const TDekRegnskabNoteROOutput& record);
// The run's kind 8, 14 or 23. The amounts are shown even when zero. A failing calculation is
// reported and ends the list of its paper; the report goes on with the other list.
void ReportRegnskabsnote(TReportRun& run);
// The run's kind 9, 15 or 24. Each paper's record is kept in the paper (RegnskabNote) from the
// first table to the second, which makes no calculation and lists every paper of the filters with
// the record it last received.
void ReportAnlaegsnote(TReportRun& run);

}  // namespace lyro
