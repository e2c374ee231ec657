#pragma once
// The calculation service: what the domain asks of the calculation wrapper. The wrapper
// implements it and installs it at start-up (InstallPort<CalcService>). With nothing
// installed, Calc() answers with a stand-in that computes nothing, leaves every result as it
// was, returns 0 and notes a diagnostic.
//
// The service is bound to one customer, the one the main window shows: only the main window
// binds it for good. Work on another customer (a customer being read or saved) binds that one
// for the while with ScopedCalcKunde.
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
    // The customer the service is bound to; nullptr when none.
    virtual TKunde* GetKunde() const = 0;
    // The customer is being freed: a binding to it ends (the service is bound to none after
    // it); a binding to another customer stays.
    virtual void KundeFreed(const TKunde* kunde) { (void)kunde; }
    // The annual calculation of the paper with this ISIN, or of every paper for "".
    virtual void BeregnAarlAktie(const std::string& isin) = 0;
    virtual void BeregnAarlObligation(const std::string& isin) = 0;
    // New unit values of the movements of the bound customer's share with this ISIN after a
    // split; "" sends every share and reads nothing back.
    virtual void BeregnNyeStykvaerdier(const std::string& isin) = 0;
    // New unit values of the movements of kunde's share after a split, computed for kunde
    // whatever the service is bound to (the binding is the same afterwards). A failure leaves
    // the share as it was before the call.
    virtual void BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) = 0;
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

// Binds the service to kunde until the end of the scope, then again to the customer it was
// bound to before; that customer must not be freed meanwhile unless through ~TKunde, which
// makes the guard bind none. Guards nest in scope order.
class ScopedCalcKunde {
  public:
    explicit ScopedCalcKunde(TKunde* kunde, CalcService& service = Calc());
    ~ScopedCalcKunde();
    ScopedCalcKunde(const ScopedCalcKunde&) = delete;
    ScopedCalcKunde& operator=(const ScopedCalcKunde&) = delete;

    // The customer is being freed: no open guard binds it again.
    static void Forget(const TKunde* kunde);

  private:
    CalcService& service_;
    TKunde* bound_;
    TKunde* previous_;
    ScopedCalcKunde* outer_;
};

}  // namespace lyro
