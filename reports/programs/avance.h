#pragma once
// The gain reports of the person's papers for the years of a period. The overviews (kind 10
// shares, kind 25 bonds) give one row per summary gain line with a sum row; the detailed
// reports (kind 11 shares, kind 26 bonds) give every gain line, the summary lines shaded, then
// the gains by tax class with the customer's tax-form fields and, for a customer taxed as a
// person, the fixed remarks. Also the sorting of a gain line's amount into the income sums of
// its tax class. Each writes to the section layer, or with a spreadsheet to its rows.
#include <cstdint>

namespace lyro {

struct TReportRun;

// Adds the gain to the income sum of the share tax class (its highest bit ignored): listed
// and unlisted shares to share income, listed capital shares to capital income, business
// shares to personal income, tax-free and company classes to theirs; other classes to none.
void AddToFeltSum(std::int32_t beskatning, double& selskab, double& aktieIndkomst,
                  double& skattefri, double& personlig, double& kapital, double avance);
// The same for the bond tax classes.
void AddToFeltSumObligation(std::int32_t beskatning, double& selskab, double& kapital,
                            double& skattefri, double& personlig, double avance);

// The run's From and To are 1 January of the from year and 31 December of the to year.
void ReportAktieAvance(TReportRun& run);
// Fails with the converter's error when the customer has no accounting principle.
void ReportObligationAvance(TReportRun& run);
// Fails with the class converter's error for a gain line whose class has no text.
void ReportAktieAvanceDetaljeret(TReportRun& run);
void ReportObligationAvanceDetaljeret(TReportRun& run);

// The remarks below a detailed gain report: the two remark sections are defined in the run's
// font whatever the taxation; a customer taxed as a person (bPerson) then gets the remark rows.
void ReportAvanceBemaerkninger(TReportRun& run);
void ReportObligationAvanceBemaerkninger(TReportRun& run);

}  // namespace lyro
