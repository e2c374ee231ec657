/*
 * Stands in for the calculation service in tests: the methods turn their name, and often some
 * arguments, into one line of text and hand it to Record, which keeps it beside the customer.
 * Nothing is calculated; results are copied from figures the test sets beforehand, either one
 * figure shared by the papers or one looked up by FondsKode. FailAt makes a chosen call throw, and
 * because recording comes before the result is written, a failed call leaves its output untouched.
 */
#include "domain/testing/recording_calc.h"

#include <stdexcept>

#include "domain/aktie.h"
#include "domain/obligation.h"
#include "store/testing/numbers.h"

namespace lyro::testing {
namespace {

std::string Flag(bool b) {
    return b ? "1" : "0";
}

}  // namespace

// Calls and Kunder grow together, so the same index in both describes the same call. The line is
// stored before the throw, so a failing call is still found in Calls. FailAt must equal the whole
// line, arguments included: "BeregnAvanceAktie(1)" fails that call but not "BeregnAvanceAktie(0)".
void RecordingCalcService::Record(std::string line, const TKunde* kunde) {
    Calls.push_back(line);
    Kunder.push_back(kunde);
    if (!FailAt.empty() && line == FailAt) throw std::runtime_error("Dll" + line);
}

void RecordingCalcService::BeregnAarlAktie(TKunde& kunde, const std::string& isin) {
    Record("BeregnAarlAktie(" + isin + ")", &kunde);
}
void RecordingCalcService::BeregnAarlObligation(TKunde& kunde, const std::string& isin) {
    Record("BeregnAarlObligation(" + isin + ")", &kunde);
}
void RecordingCalcService::BeregnNyeStykvaerdier(TKunde& kunde, const std::string& isin) {
    Record("BeregnNyeStykvaerdier(" + isin + ")", &kunde);
}
void RecordingCalcService::BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) {
    Record("BeregnNyeStykvaerdierAktie(" + aktie.FondsKode + ")", &kunde);
}
// The share is left out of the line, so calls for two shares record the same text and both get the
// one StatusAktie.
void RecordingCalcService::BeregnStatusAktie(TKunde& kunde, TAktie&,
                                             TDekStatusAktieOutput& result) {
    Record("BeregnStatusAktie", &kunde);
    result = StatusAktie;
}
void RecordingCalcService::BeregnStatusObligation(TKunde& kunde, TObligation&,
                                                  TDekStatusOblOutput& result) {
    Record("BeregnStatusObligation", &kunde);
    result = StatusObligation;
}
void RecordingCalcService::BeregnOvsOgNoteAktie(TKunde& kunde, TAktie&,
                                                TDekOvsKursOvsNomNoteOutput& result) {
    Record("BeregnOvsOgNoteAktie", &kunde);
    result = OvsOgNote;
}
void RecordingCalcService::BeregnOvsOgNoteObligation(TKunde& kunde, TObligation&,
                                                     TDekOvsKursOvsNomNoteOutput& result) {
    Record("BeregnOvsOgNoteObligation", &kunde);
    result = OvsOgNote;
}
void RecordingCalcService::BeregnTotalOvsAktie(TKunde& kunde, TAktie& aktie,
                                               TDekTotalOvsOutput& result) {
    Record("BeregnTotalOvsAktie(" + aktie.FondsKode + ")", &kunde);
    // A code that is not in the map leaves result as the caller passed it; it is not reset to
    // zero.
    if (auto it = TotalOvs.find(aktie.FondsKode); it != TotalOvs.end()) result = it->second;
}
void RecordingCalcService::BeregnTotalOvsObligation(TKunde& kunde, TObligation& obligation,
                                                    TDekTotalOvsOutput& result) {
    Record("BeregnTotalOvsObligation(" + obligation.FondsKode + ")", &kunde);
    if (auto it = TotalOvs.find(obligation.FondsKode); it != TotalOvs.end()) result = it->second;
}
void RecordingCalcService::BeregnNoteRegnskabAktie(TKunde& kunde, TAktie& aktie,
                                                   TDekRegnskabNoteROOutput& result) {
    Record("BeregnNoteRegnskabAktie(" + aktie.FondsKode + ")", &kunde);
    if (auto it = NoteRegnskab.find(aktie.FondsKode); it != NoteRegnskab.end()) result = it->second;
}
void RecordingCalcService::BeregnNoteRegnskabObligation(TKunde& kunde, TObligation& obligation,
                                                        TDekRegnskabNoteROOutput& result) {
    Record("BeregnNoteRegnskabObligation(" + obligation.FondsKode + ")", &kunde);
    // The same map serves shares and bonds, so the code alone picks the figures.
    if (auto it = NoteRegnskab.find(obligation.FondsKode); it != NoteRegnskab.end())
        result = it->second;
}
void RecordingCalcService::BeregnAvanceAktie(TKunde& kunde, bool skatFelter) {
    Record("BeregnAvanceAktie(" + Flag(skatFelter) + ")", &kunde);
}
void RecordingCalcService::BeregnAvanceObligation(TKunde& kunde, bool salgsLinier,
                                                  bool skatFelter) {
    Record("BeregnAvanceObligation(" + Flag(salgsLinier) + "," + Flag(skatFelter) + ")", &kunde);
}
// The one calculation here that records no customer of its own and returns its figure directly,
// whatever the arguments are.
double RecordingCalcService::BeregnObligationBevHandelsrente(std::uint8_t tilskrivning,
                                                             double rentesats, double terminsdato,
                                                             double valoerdato, double nominel) {
    // The figures as std::to_string wrote them in the C locale, under every locale.
    Record("BeregnObligationBevHandelsrente(" + std::to_string(tilskrivning) + "," +
           FixedPointText(rentesats) + "," + FixedPointText(terminsdato) + "," +
           FixedPointText(valoerdato) + "," + FixedPointText(nominel) + ")");
    return Handelsrente;
}

}  // namespace lyro::testing
