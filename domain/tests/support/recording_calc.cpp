/*
 * Stands in for the calculation service in tests: each call appends its name, in places with its
 * arguments, to Calls in call order, and nothing is calculated. Methods that yield a result hand
 * back a preset member, so a test fills those before the call and compares Calls afterwards.
 */
#include "domain/tests/support/recording_calc.h"

namespace lyro::testing_support {
namespace {

std::string Flag(bool b) { return b ? "1" : "0"; }

}  // namespace

// Null is accepted: it replaces BoundKunde like any other pointer, and Calls shows it by the
// "(nil)" ending.
void RecordingCalcService::SetKunde(TKunde* kunde) {
    BoundKunde = kunde;
    Calls.push_back(kunde != nullptr ? "SetKunde" : "SetKunde(nil)");
}
void RecordingCalcService::BeregnAarlAktie(const std::string& isin) {
    Calls.push_back("BeregnAarlAktie(" + isin + ")");
}
void RecordingCalcService::BeregnAarlObligation(const std::string& isin) {
    Calls.push_back("BeregnAarlObligation(" + isin + ")");
}
void RecordingCalcService::BeregnNyeStykvaerdier(const std::string& isin) {
    Calls.push_back("BeregnNyeStykvaerdier(" + isin + ")");
}
// The paper is not read, so every share gets the same StatusAktie until a test changes it.
void RecordingCalcService::BeregnStatusAktie(TAktie&, TDekStatusAktieOutput& result) {
    Calls.push_back("BeregnStatusAktie");
    result = StatusAktie;
}
void RecordingCalcService::BeregnStatusObligation(TObligation&, TDekStatusOblOutput& result) {
    Calls.push_back("BeregnStatusObligation");
    result = StatusObligation;
}
void RecordingCalcService::BeregnOvsOgNoteAktie(TAktie&, TDekOvsKursOvsNomNoteOutput& result) {
    Calls.push_back("BeregnOvsOgNoteAktie");
    result = OvsOgNote;
}
void RecordingCalcService::BeregnOvsOgNoteObligation(TObligation&,
                                                     TDekOvsKursOvsNomNoteOutput& result) {
    Calls.push_back("BeregnOvsOgNoteObligation");
    // The share method returns this same member, so one preset serves both kinds.
    result = OvsOgNote;
}
void RecordingCalcService::BeregnAvanceAktie(bool skatFelter) {
    Calls.push_back("BeregnAvanceAktie(" + Flag(skatFelter) + ")");
}
void RecordingCalcService::BeregnAvanceObligation(bool salgsLinier, bool skatFelter) {
    Calls.push_back("BeregnAvanceObligation(" + Flag(salgsLinier) + "," + Flag(skatFelter) + ")");
}
double RecordingCalcService::BeregnObligationBevHandelsrente(std::uint8_t tilskrivning,
                                                             double rentesats, double terminsdato,
                                                             double valoerdato, double nominel) {
    // The uint8_t is promoted to int and prints as a number; each double gets six decimals, so 5.0
    // is recorded as "5.000000".
    Calls.push_back("BeregnObligationBevHandelsrente(" + std::to_string(tilskrivning) + "," +
                    std::to_string(rentesats) + "," + std::to_string(terminsdato) + "," +
                    std::to_string(valoerdato) + "," + std::to_string(nominel) + ")");
    return Handelsrente;
}

}  // namespace lyro::testing_support
