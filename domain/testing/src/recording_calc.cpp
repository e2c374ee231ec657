#include "domain/testing/recording_calc.h"

#include <stdexcept>

#include "domain/aktie.h"
#include "domain/obligation.h"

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
TKunde* RecordingCalcService::GetKunde() const {
    return BoundKunde;
}
void RecordingCalcService::KundeFreed(const TKunde* kunde) {
    if (BoundKunde == kunde) BoundKunde = nullptr;
    if (AktieKunde == kunde) AktieKunde = nullptr;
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
void RecordingCalcService::BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) {
    AktieKunde = &kunde;
    Record("BeregnNyeStykvaerdierAktie(" + aktie.FondsKode + ")");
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
void RecordingCalcService::BeregnTotalOvsAktie(TAktie& aktie, TDekTotalOvsOutput& result) {
    Record("BeregnTotalOvsAktie(" + aktie.FondsKode + ")");
    if (auto it = TotalOvs.find(aktie.FondsKode); it != TotalOvs.end()) result = it->second;
}
void RecordingCalcService::BeregnTotalOvsObligation(TObligation& obligation,
                                                    TDekTotalOvsOutput& result) {
    Record("BeregnTotalOvsObligation(" + obligation.FondsKode + ")");
    if (auto it = TotalOvs.find(obligation.FondsKode); it != TotalOvs.end()) result = it->second;
}
void RecordingCalcService::BeregnNoteRegnskabAktie(TAktie& aktie,
                                                   TDekRegnskabNoteROOutput& result) {
    Record("BeregnNoteRegnskabAktie(" + aktie.FondsKode + ")");
    if (auto it = NoteRegnskab.find(aktie.FondsKode); it != NoteRegnskab.end()) result = it->second;
}
void RecordingCalcService::BeregnNoteRegnskabObligation(TObligation& obligation,
                                                        TDekRegnskabNoteROOutput& result) {
    Record("BeregnNoteRegnskabObligation(" + obligation.FondsKode + ")");
    if (auto it = NoteRegnskab.find(obligation.FondsKode); it != NoteRegnskab.end())
        result = it->second;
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
