#pragma once
// The calculation service: what the domain asks of the calculation wrapper. The wrapper
// implements it and installs it at start-up (InstallPort<CalcService>). With nothing
// installed, Calc() answers with a stand-in that computes nothing, leaves every result as it
// was, returns 0 and notes a diagnostic.
#include <cstdint>
#include <string>

#include "calclib/ro2009_records.h"
#include "store/util/port.h"

namespace lyro {

class TKunde;
class TAktie;
class TObligation;

class CalcService {
  public:
    virtual ~CalcService() = default;
    // Binds the service to the customer for the following calculations (nullptr: none).
    virtual void SetKunde(TKunde* kunde) = 0;
    // The customer is being freed: a binding to it ends (the service is bound to none after
    // it); a binding to another customer stays.
    virtual void KundeFreed(const TKunde* kunde) { (void)kunde; }
    // The annual calculation of the paper with this ISIN, or of every paper for "".
    virtual void BeregnAarlAktie(const std::string& isin) = 0;
    virtual void BeregnAarlObligation(const std::string& isin) = 0;
    // New unit values of the share's movements after a split.
    virtual void BeregnNyeStykvaerdier(const std::string& isin) = 0;
    // Status and overview of one paper; the result is left as it was when the selected person
    // has no movement of the paper.
    virtual void BeregnStatusAktie(TAktie& aktie, TDekStatusAktieOutput& result) = 0;
    virtual void BeregnStatusObligation(TObligation& obligation, TDekStatusOblOutput& result) = 0;
    virtual void BeregnOvsOgNoteAktie(TAktie& aktie, TDekOvsKursOvsNomNoteOutput& result) = 0;
    virtual void BeregnOvsOgNoteObligation(TObligation& obligation,
                                           TDekOvsKursOvsNomNoteOutput& result) = 0;
    // The total overview and the accounting note of one paper for the selected person; the
    // result is left as it was when that person has no movement of the paper.
    virtual void BeregnTotalOvsAktie(TAktie& aktie, TDekTotalOvsOutput& result) = 0;
    virtual void BeregnTotalOvsObligation(TObligation& obligation, TDekTotalOvsOutput& result) = 0;
    virtual void BeregnNoteRegnskabAktie(TAktie& aktie, TDekRegnskabNoteROOutput& result) = 0;
    virtual void BeregnNoteRegnskabObligation(TObligation& obligation,
                                              TDekRegnskabNoteROOutput& result) = 0;
    // The gains of the bound customer; the flags choose the tax fields and the sale lines.
    virtual void BeregnAvanceAktie(bool skatFelter) = 0;
    virtual void BeregnAvanceObligation(bool salgsLinier, bool skatFelter) = 0;
    // The accrued interest of a bond trade (dates are date-time values).
    virtual double BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                                   double terminsdato, double valoerdato,
                                                   double nominel) = 0;
};

// The installed service, or the neutral stand-in.
CalcService& Calc();

}  // namespace lyro
