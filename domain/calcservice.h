#pragma once
// The calculation service: what the domain asks of the calculation wrapper. The wrapper
// implements it and installs it at start-up (InstallPort<CalcService>). With nothing
// installed, Calc() answers with a stand-in that computes nothing, leaves every result as it
// was, returns 0 and notes a diagnostic.
//
// Every calculation is for the customer it is given: the service holds no customer between
// calls.
#include <cstdint>
#include <memory>
#include <string>

#include "calclib/ro2009_records.h"
#include "store/util/port.h"

namespace lyro {

class TKunde;
class TAktie;
class TObligation;

// What a service keeps for a run of calculations while the object lives (KeepTransfers).
class CalcScope {
  public:
    virtual ~CalcScope() = default;
};

class CalcService {
  public:
    virtual ~CalcService() = default;
    // For a run of calculations with nothing in between that changes the customer's shares:
    // while the returned object lives, the service may build each share for the library once
    // and send it as built in the run's later cycles. nullptr (the default): nothing is kept.
    virtual std::unique_ptr<CalcScope> KeepTransfers() { return nullptr; }
    // The annual calculation of kunde's paper with this ISIN, or of every paper for "".
    virtual void BeregnAarlAktie(TKunde& kunde, const std::string& isin) = 0;
    virtual void BeregnAarlObligation(TKunde& kunde, const std::string& isin) = 0;
    // New unit values of the movements of kunde's share with this ISIN after a split; ""
    // sends every share and reads nothing back.
    virtual void BeregnNyeStykvaerdier(TKunde& kunde, const std::string& isin) = 0;
    // New unit values of the movements of kunde's share after a split. A failure leaves the
    // share as it was before the call.
    virtual void BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) = 0;
    // Status and overview of one of kunde's papers; the result is left as it was when the
    // selected person has no movement of the paper.
    virtual void BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) = 0;
    virtual void BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                        TDekStatusOblOutput& result) = 0;
    virtual void BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                                      TDekOvsKursOvsNomNoteOutput& result) = 0;
    virtual void BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                           TDekOvsKursOvsNomNoteOutput& result) = 0;
    // The total overview and the accounting note of one of kunde's papers for the selected
    // person; the result is left as it was when that person has no movement of the paper.
    virtual void BeregnTotalOvsAktie(TKunde& kunde, TAktie& aktie, TDekTotalOvsOutput& result) = 0;
    virtual void BeregnTotalOvsObligation(TKunde& kunde, TObligation& obligation,
                                          TDekTotalOvsOutput& result) = 0;
    virtual void BeregnNoteRegnskabAktie(TKunde& kunde, TAktie& aktie,
                                         TDekRegnskabNoteROOutput& result) = 0;
    virtual void BeregnNoteRegnskabObligation(TKunde& kunde, TObligation& obligation,
                                              TDekRegnskabNoteROOutput& result) = 0;
    // kunde's gains; the flags choose the tax fields and the sale lines.
    virtual void BeregnAvanceAktie(TKunde& kunde, bool skatFelter) = 0;
    virtual void BeregnAvanceObligation(TKunde& kunde, bool salgsLinier, bool skatFelter) = 0;
    // The accrued interest of a bond trade (dates are date-time values).
    virtual double BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                                   double terminsdato, double valoerdato,
                                                   double nominel) = 0;
};

// The installed service, or the neutral stand-in.
CalcService& Calc();

}  // namespace lyro
