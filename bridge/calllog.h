#pragma once
// What a call log sees of a calculation cycle. TCallDll calls these hooks at the points where
// the logs write; every hook does nothing by default, and with no observer installed
// (TCallDll::SetLog(nullptr), the default) no hook is called at all.
//
// Categories are those of the operations (1 new unit values, 2 annual share rows, 3 limit
// check, 4 share gains, 5 simulation, 6..9 the four per-share figures, 10..15 the bond twins,
// 28 transfer data, 29 version); category 0 marks a record sent into the library, which is
// logged only when everything is logged.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "calclib/ro2009_records.h"

namespace lyro {

// The record a library call sent or received (for the count of a paper's annual rows: the
// paper's name); monostate when it has none.
using LoggedRecord =
    std::variant<std::monostate, const TDato*, const TDekAktieRec*, const TDekBevagelseAktieRec*,
                 const TDekAarligOplAktieRec*, const TDekModificeretKurs*, const TDekObligationRec*,
                 const TDekBevagelseOblRec*, const TDekAarligOplOblRec*, const TDekGraenseRec*,
                 const TDekGranseVardiRec*, const TDekCountSalgsLinier*,
                 const TDekModtagSalgsLinier*, const TDekSalgLinie*, const TDekSimAvanceOutput*,
                 const TDekStatusAktieOutput*, const TDekStatusOblOutput*,
                 const TDekOvsKursOvsNomNoteOutput*, const TDekRegnskabNoteROOutput*,
                 const TDekTotalOvsOutput*, const TDekAktieAvanceUdskrift*,
                 const TDekObligationAvanceUdskrift*, const TDekGenerelSkat*, const TDekAktRec*,
                 const TDekInvRec*, const TDekOblRec*, const std::string*>;

inline constexpr int kLogTransfer = 0;

// The categories of the operations, named after the operation's log element.
inline constexpr int kLogBeregnNyeStykvaerdier = 1;
inline constexpr int kLogBeregnAarlAktie = 2;
inline constexpr int kLogBeregnGranseKontrol = 3;
inline constexpr int kLogBeregnAvanceAktie = 4;
inline constexpr int kLogBeregnSimAvance = 5;
inline constexpr int kLogBeregnStatusAktie = 6;
inline constexpr int kLogBeregnOvsOgNoteAktie = 7;
inline constexpr int kLogBeregnNoteRegnskabAktie = 8;
inline constexpr int kLogBeregnTotalOvsAktie = 9;
inline constexpr int kLogBeregnAarlObligation = 10;
inline constexpr int kLogBeregnAvanceObligation = 11;
inline constexpr int kLogBeregnStatusObligation = 12;
inline constexpr int kLogBeregnOvsOgNoteObligation = 13;
inline constexpr int kLogBeregnNoteRegnskabObligation = 14;
inline constexpr int kLogBeregnTotalOvsObligation = 15;
inline constexpr int kLogBeregnOverfoerNQSkat = 28;
inline constexpr int kLogVersionsNummer = 29;

class CallLogObserver {
  public:
    virtual ~CallLogObserver() = default;
    // Whether the element of an operation of this category is written.
    virtual bool CategoryOn(int /*category*/) const { return false; }
    // Opens the element of an operation (called only when CategoryOn) and makes it current;
    // the matching EndOperation makes the element current again that was current before, so
    // a limit check run inside another operation writes into its own element.
    virtual void BeginOperation(int /*category*/, const std::string& /*element*/) {}
    virtual void EndOperation() {}
    // An attribute of the current operation's element.
    virtual void Attribute(const std::string& /*name*/, const std::string& /*value*/) {}
    // After each successful library call, with the call's text-log line. Called inside the
    // call's guard, so a throw here is reported as that step's failure; after the create and
    // free calls, which have no guard, a throw propagates as it is. "FreeGlobals" is followed
    // by an empty line.
    virtual void TextLine(const std::string& /*line*/) {}
    // A library call under a category (kLogTransfer for a record sent in): the export's name,
    // its plain arguments in order, and the record sent or received.
    virtual void Call(int /*category*/, const char* /*exportName*/,
                      const std::vector<std::int64_t>& /*args*/, LoggedRecord /*record*/) {}
    // A value of the operation's result (a new unit value, a count, the version number).
    virtual void Result(int /*category*/, const std::string& /*name*/, double /*value*/) {}
};

}  // namespace lyro
