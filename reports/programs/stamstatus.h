#pragma once
// The master data reports (kinds 1 shares, 16 bonds) and the status reports (kinds 2 shares,
// 17 bonds) of a customer's papers: one row per paper of the person that passes the subgroup
// filter; the status reports compute the holdings at the status date and end with a sum row.
// Each writes to the section layer, or with a spreadsheet to its rows.
#include <cstdint>

namespace lyro {

class TKunde;
class THiPrintNT;
class TMSExcel;

void ReportAktieStamoplysninger(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person,
                                TMSExcel* excel);
void ReportObligationStamoplysninger(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person,
                                     TMSExcel* excel);
// The status date is a date-time value; the calculation period is set to it.
void ReportAktieStatus(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person, TMSExcel* excel,
                       double statusDate);
void ReportObligationStatus(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person,
                            TMSExcel* excel, double statusDate);

}  // namespace lyro
