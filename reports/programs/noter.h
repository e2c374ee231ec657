#pragma once
// The notes reports (kind 12 shares, kind 27 bonds; portrait): per paper the note figures of
// the income year under the accounting principle chosen for the report - the value at the
// start, additions, disposals, the value adjustment and the value at the end - with a sum row.
// The principle is put into the customer for the report's own calculation and the customer's
// stored principle comes back afterwards (also when the report fails); the calculation from
// date is set to 31 December of the income year and stays.
// Written to the section layer, or with a spreadsheet to its rows.

namespace lyro {

struct TReportRun;

// The run's principle 1 (market value) shows the adjustment column; 2 and 3 leave it out. In a
// spreadsheet the paper and sum rows are values, the amounts unrounded.
void ReportAktieNoter(TReportRun& run);
// Principle 1 or 2; seven columns and a one-line title that wraps. Text rows in a spreadsheet.
void ReportObligationNoter(TReportRun& run);

}  // namespace lyro
