#pragma once
// The one dispatcher from a report kind to its report program: the section layer is reset,
// then the kind's program runs with the arguments its row of the table gives (person, output,
// the dates of the selection entry of that kind, the kind itself or the principle).
//
// The programs are reached through a table of functions so a test can record the calls; the
// default table holds the real report programs.
#include <cstdint>
#include <functional>

namespace lyro {

class TKunde;
class THiPrintNT;
class TMSExcel;
class TPrValgListObj;

struct TReportPrograms {
    using Plain = std::function<void(TKunde&, THiPrintNT&, std::uint8_t person, TMSExcel*)>;
    using Dated = std::function<void(TKunde&, THiPrintNT&, std::uint8_t person, TMSExcel*,
                                     double from, double to)>;
    using Status =
        std::function<void(TKunde&, THiPrintNT&, std::uint8_t person, TMSExcel*, double date)>;
    using Bevaegelse = std::function<void(TKunde&, THiPrintNT&, int kind, std::uint8_t person,
                                          double from, double to, TMSExcel*)>;
    using OfKind =
        std::function<void(TKunde&, THiPrintNT&, std::uint8_t person, int kind, TMSExcel*)>;
    using Noter = std::function<void(TKunde&, THiPrintNT&, std::uint8_t person,
                                     std::uint8_t principle, TMSExcel*)>;

    Plain AktieStamopl, ObligationStamopl;
    Status AktieStatus, ObligationStatus;
    Bevaegelse AktieBevaegelse, ObligationBevaegelse;  // kinds 3-5, 19-21
    OfKind Totaloversigt, Regnskabsnote, Anlaegsnote;  // 6/13/22, 8/14/23, 9/15/24
    Dated AktieDetail, ObligationDetail;
    Dated AktieAvance, AktieAvanceDetaljeret, ObligationAvance, ObligationAvanceDetaljeret;
    Noter AktieNoter, ObligationNoter;
    // Before every program: the reset of the section layer.
    std::function<void(THiPrintNT&)> Reset;
};

// The real programs and the real reset.
const TReportPrograms& StandardReportPrograms();

// What a run is given besides the kind and the output.
struct TReportDispatch {
    TKunde& Kunde;
    THiPrintNT& HiPrint;
    std::uint8_t Person;                        // 0 person 1, 1 person 2
    const TPrValgListObj& Valg;                 // the entry of the kind gives the dates
    int AktiePrincip = -1;                      // item index of the share principle list
    int ObligationPrincip = -1;                 // item index of the bond principle list
    const TReportPrograms* Programs = nullptr;  // nullptr: the standard table
};

// Resets the section layer, then runs the kind's program; kinds outside 1..27 run nothing
// after the reset. A program's exception passes on.
void RunReport(const TReportDispatch& d, int kind, TMSExcel* excel);

}  // namespace lyro
