#pragma once
// A calculation service for tests: records every call as one line ("BeregnAarlAktie(DK...)")
// and answers the accrued-interest call with a value the test sets, the per-paper overviews
// and notes with the record the test set for the paper's code (else the result is left). A call
// whose line equals FailAt is recorded and then fails with std::runtime_error("Dll" + line), as the
// wrapper's calls do.
#include <map>
#include <string>
#include <vector>

#include "domain/calcservice.h"

namespace lyro::testing {

class RecordingCalcService : public CalcService {
  public:
    void SetKunde(TKunde* kunde) override;
    TKunde* GetKunde() const override;
    // Clears BoundKunde and AktieKunde when they are this customer; records nothing.
    void KundeFreed(const TKunde* kunde) override;
    void BeregnAarlAktie(const std::string& isin) override;
    void BeregnAarlObligation(const std::string& isin) override;
    void BeregnNyeStykvaerdier(const std::string& isin) override;
    // Records "BeregnNyeStykvaerdierAktie(ISIN)" and the customer it was for in AktieKunde.
    void BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) override;
    void BeregnStatusAktie(TAktie& aktie, TDekStatusAktieOutput& result) override;
    void BeregnStatusObligation(TObligation& obligation, TDekStatusOblOutput& result) override;
    void BeregnOvsOgNoteAktie(TAktie& aktie, TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnOvsOgNoteObligation(TObligation& obligation,
                                   TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnTotalOvsAktie(TAktie& aktie, TDekTotalOvsOutput& result) override;
    void BeregnTotalOvsObligation(TObligation& obligation, TDekTotalOvsOutput& result) override;
    void BeregnNoteRegnskabAktie(TAktie& aktie, TDekRegnskabNoteROOutput& result) override;
    void BeregnNoteRegnskabObligation(TObligation& obligation,
                                      TDekRegnskabNoteROOutput& result) override;
    void BeregnAvanceAktie(bool skatFelter) override;
    void BeregnAvanceObligation(bool salgsLinier, bool skatFelter) override;
    double BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                           double terminsdato, double valoerdato,
                                           double nominel) override;

    std::vector<std::string> Calls;
    TKunde* BoundKunde = nullptr;
    // The customer of the last BeregnNyeStykvaerdierAktie; nullptr before one.
    TKunde* AktieKunde = nullptr;
    // What the status and overview calls put into their result.
    TDekStatusAktieOutput StatusAktie{};
    TDekStatusOblOutput StatusObligation{};
    TDekOvsKursOvsNomNoteOutput OvsOgNote{};
    // The per-paper answers by the paper's code (FondsKode).
    std::map<std::string, TDekTotalOvsOutput> TotalOvs;
    std::map<std::string, TDekRegnskabNoteROOutput> NoteRegnskab;
    double Handelsrente = 0;
    std::string FailAt;

  private:
    void Record(std::string line);
};

}  // namespace lyro::testing
