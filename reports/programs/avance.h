#pragma once
// The gain overviews (kind 10 shares, kind 25 bonds): one row per summary gain line of the
// person's papers for the years of a period, with a sum row; and the sorting of a gain line's
// amount into the income sums of its tax class. Each writes to the section layer, or with a
// spreadsheet to its rows.
#include <cstdint>

namespace lyro {

class TKunde;
class THiPrintNT;
class TMSExcel;

// Adds the gain to the income sum of the share tax class (its highest bit ignored): listed
// and unlisted shares to share income, listed capital shares to capital income, business
// shares to personal income, tax-free and company classes to theirs; other classes to none.
void AddToFeltSum(std::int32_t beskatning, double& selskab, double& aktieIndkomst,
                  double& skattefri, double& personlig, double& kapital, double avance);
// The same for the bond tax classes.
void AddToFeltSumObligation(std::int32_t beskatning, double& selskab, double& kapital,
                            double& skattefri, double& personlig, double avance);

// The dates are 1 January of the from year and 31 December of the to year.
void ReportAktieAvance(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person, TMSExcel* excel,
                       double from, double to);
// Fails with the converter's error when the customer has no accounting principle.
void ReportObligationAvance(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person,
                            TMSExcel* excel, double from, double to);

}  // namespace lyro
