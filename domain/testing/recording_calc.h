#pragma once
// A calculation service for tests: records every call as one line ("BeregnAarlAktie(DK...)")
// and the customer it was for (Kunder, in step with Calls),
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
    void BeregnAarlAktie(TKunde& kunde, const std::string& isin) override;
    void BeregnAarlObligation(TKunde& kunde, const std::string& isin) override;
    void BeregnNyeStykvaerdier(TKunde& kunde, const std::string& isin) override;
    // Records "BeregnNyeStykvaerdierAktie(ISIN)".
    void BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) override;
    void BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) override;
    void BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                TDekStatusOblOutput& result) override;
    void BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                              TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                   TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnTotalOvsAktie(TKunde& kunde, TAktie& aktie, TDekTotalOvsOutput& result) override;
    void BeregnTotalOvsObligation(TKunde& kunde, TObligation& obligation,
                                  TDekTotalOvsOutput& result) override;
    void BeregnNoteRegnskabAktie(TKunde& kunde, TAktie& aktie,
                                 TDekRegnskabNoteROOutput& result) override;
    void BeregnNoteRegnskabObligation(TKunde& kunde, TObligation& obligation,
                                      TDekRegnskabNoteROOutput& result) override;
    void BeregnAvanceAktie(TKunde& kunde, bool skatFelter) override;
    void BeregnAvanceObligation(TKunde& kunde, bool salgsLinier, bool skatFelter) override;
    double BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                           double terminsdato, double valoerdato,
                                           double nominel) override;

    std::vector<std::string> Calls;
    // The customer of each call in Calls (nullptr for the accrued interest, which has none).
    std::vector<const TKunde*> Kunder;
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
    void Record(std::string line, const TKunde* kunde = nullptr);
};

}  // namespace lyro::testing
