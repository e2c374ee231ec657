#pragma once
// The one dispatcher from a report kind to its report program: the section layer is reset,
// then the program of the kind's row in the registry (reports/programs/reportkinds.h) runs
// with the run made from the dispatch: the person, the output, the dates of the selection
// entry of that kind, the kind's row, the principle of its papers and the switches.
#include <cstdint>
#include <functional>

#include "reports/programs/reportframe.h"

namespace lyro {

class TKunde;
class THiPrintNT;
class TMSExcel;
class TPrValgListObj;
struct TReportKindInfo;

// What runs a row's program once the run is made; tests record the runs instead.
using TReportRunner = std::function<void(const TReportKindInfo& row, TReportRun& run)>;

// What a run is given besides the kind and the output.
struct TReportDispatch {
    TKunde& Kunde;
    THiPrintNT& HiPrint;
    std::uint8_t Person;                    // 0 person 1, 1 person 2
    const TPrValgListObj& Valg;             // the entry of the kind gives the dates
    int AktiePrincip = -1;                  // item index of the share principle list
    int ObligationPrincip = -1;             // item index of the bond principle list
    const TReportRunner* Runner = nullptr;  // nullptr: the row's own program
    TReportSwitches Switches{};             // zero suppression, graphics, decimals, the font
};

// Resets the section layer, then runs the program of the kind's row in the registry
// (ReportKindInfo, looked up once by the caller, which reads the row's other facts too); nullptr
// (a kind without a row) runs nothing after the reset. A program's exception passes on; a failed
// calculation as EReportCalcFailed whose message names the kind's title.
void RunReport(const TReportDispatch& d, const TReportKindInfo* row, TMSExcel* excel);

}  // namespace lyro
