#pragma once
// The detail reports (kinds 7 shares, 18 bonds: every movement of the person in a period,
// grouped by paper) and the movement reports (kinds 3, 4, 5 shares, 19, 20, 21 bonds: one row
// per paper with its holding at the start and end of the period, additions and disposals, in
// nominal values or market values, and a sum row). Kinds 5 and 21 lay the title block only.
// Each writes to the section layer, or with a spreadsheet to its rows.

namespace lyro {

struct TReportRun;
class TZuvedoZoruz;

// True when the date's whole day lies between the whole days of from and to, both included.
bool DatoIPeriode(double date, double from, double to);
// The number of the paper's movements of either person whose day lies in the period.
int CountBevaegelserIPeriode(const TZuvedoZoruz& paper, double from, double to);

// The period is the run's From to To.
void ReportAktieDetail(TReportRun& run);
void ReportObligationDetail(TReportRun& run);
// The movement reports in nominal values (kinds 3, 19), in market values (4, 20) and on the cost
// basis (5, 21: the title block only).
void ReportAktieBevaegelseNominel(TReportRun& run);
void ReportAktieBevaegelseKursvaerdi(TReportRun& run);
void ReportAktieBevaegelseAnskSum(TReportRun& run);
void ReportObligationBevaegelseNominel(TReportRun& run);
void ReportObligationBevaegelseKursvaerdi(TReportRun& run);
void ReportObligationBevaegelseAnskSum(TReportRun& run);

}  // namespace lyro
