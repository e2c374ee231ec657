#include "domain/testing/recording_calc.h"

#include <stdexcept>

namespace lyro::testing {
namespace {

std::string Flag(bool b) {
    return b ? "1" : "0";
}

}  // namespace

void RecordingCalcService::Record(std::string line) {
    Calls.push_back(line);
    if (!FailAt.empty() && line == FailAt) throw std::runtime_error("Dll" + line);
}

void RecordingCalcService::SetKunde(TKunde* kunde) {
    BoundKunde = kunde;
    Record(kunde != nullptr ? "SetKunde" : "SetKunde(nil)");
}
void RecordingCalcService::KundeFreed(const TKunde* kunde) {
    if (BoundKunde == kunde) BoundKunde = nullptr;
}
void RecordingCalcService::BeregnAarlAktie(const std::string& isin) {
    Record("BeregnAarlAktie(" + isin + ")");
}
void RecordingCalcService::BeregnAarlObligation(const std::string& isin) {
    Record("BeregnAarlObligation(" + isin + ")");
}
void RecordingCalcService::BeregnNyeStykvaerdier(const std::string& isin) {
    Record("BeregnNyeStykvaerdier(" + isin + ")");
}
void RecordingCalcService::BeregnStatusAktie(TAktie&, TDekStatusAktieOutput& result) {
    Record("BeregnStatusAktie");
    result = StatusAktie;
}
void RecordingCalcService::BeregnStatusObligation(TObligation&, TDekStatusOblOutput& result) {
    Record("BeregnStatusObligation");
    result = StatusObligation;
}
void RecordingCalcService::BeregnOvsOgNoteAktie(TAktie&, TDekOvsKursOvsNomNoteOutput& result) {
    Record("BeregnOvsOgNoteAktie");
    result = OvsOgNote;
}
void RecordingCalcService::BeregnOvsOgNoteObligation(TObligation&,
                                                     TDekOvsKursOvsNomNoteOutput& result) {
    Record("BeregnOvsOgNoteObligation");
    result = OvsOgNote;
}
void RecordingCalcService::BeregnAvanceAktie(bool skatFelter) {
    Record("BeregnAvanceAktie(" + Flag(skatFelter) + ")");
}
void RecordingCalcService::BeregnAvanceObligation(bool salgsLinier, bool skatFelter) {
    Record("BeregnAvanceObligation(" + Flag(salgsLinier) + "," + Flag(skatFelter) + ")");
}
double RecordingCalcService::BeregnObligationBevHandelsrente(std::uint8_t tilskrivning,
                                                             double rentesats, double terminsdato,
                                                             double valoerdato, double nominel) {
    Record("BeregnObligationBevHandelsrente(" + std::to_string(tilskrivning) + "," +
           std::to_string(rentesats) + "," + std::to_string(terminsdato) + "," +
           std::to_string(valoerdato) + "," + std::to_string(nominel) + ")");
    return Handelsrente;
}

}  // namespace lyro::testing
