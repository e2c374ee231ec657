#pragma once
// The master data reports (kinds 1 shares, 16 bonds) and the status reports (kinds 2 shares,
// 17 bonds) of a customer's papers: one row per paper of the person that passes the subgroup
// filter; the status reports compute the holdings at the status date and end with a sum row.
// Each writes to the section layer, or with a spreadsheet to its rows.

namespace lyro {

struct TReportRun;

void ReportAktieStamoplysninger(TReportRun& run);
void ReportObligationStamoplysninger(TReportRun& run);
// The status date is the run's From, a date-time value; the calculation period is set to it.
void ReportAktieStatus(TReportRun& run);
void ReportObligationStatus(TReportRun& run);

}  // namespace lyro
