// The wrapper's operations for the customer given: each runs the operation with the wrapper
// bound to that customer and leaves the binding as it found it.
#include "bridge/calldll.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"

namespace lyro {

// The call inside the lambda has one argument fewer and so resolves to the overload that works on
// the bound customer. Dropping kunde from the signature or adding it to the inner call would make
// the method call itself.
void TCallDll::BeregnAarlAktie(TKunde& kunde, const std::string& isin) {
    For(kunde, [&] { BeregnAarlAktie(isin); });
}

void TCallDll::BeregnAarlObligation(TKunde& kunde, const std::string& isin) {
    For(kunde, [&] { BeregnAarlObligation(isin); });
}

void TCallDll::BeregnNyeStykvaerdier(TKunde& kunde, const std::string& isin) {
    For(kunde, [&] { BeregnNyeStykvaerdier(isin); });
}

// Goes to NyeStykvaerdier directly with the caller's share instead of looking it up by ISIN. The
// new values thus land in exactly this object.
void TCallDll::BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) {
    For(kunde, [&] { NyeStykvaerdier(aktie.FondsKode, &aktie); });
}

void TCallDll::BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) {
    For(kunde, [&] { BeregnStatusAktie(aktie, result); });
}

// The result stays untouched when the chosen person has no movements in the bond, as in the other
// per-bond figures.
void TCallDll::BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                      TDekStatusOblOutput& result) {
    For(kunde, [&] { BeregnStatusObligation(obligation, result); });
}

// The share must belong to the customer given: the person and accounting settings come from kunde,
// the security code from aktie.
void TCallDll::BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                                    TDekOvsKursOvsNomNoteOutput& result) {
    For(kunde, [&] { BeregnOvsOgNoteAktie(aktie, result); });
}

void TCallDll::BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                         TDekOvsKursOvsNomNoteOutput& result) {
    For(kunde, [&] { BeregnOvsOgNoteObligation(obligation, result); });
}

void TCallDll::BeregnTotalOvsAktie(TKunde& kunde, TAktie& aktie, TDekTotalOvsOutput& result) {
    For(kunde, [&] { BeregnTotalOvsAktie(aktie, result); });
}

void TCallDll::BeregnTotalOvsObligation(TKunde& kunde, TObligation& obligation,
                                        TDekTotalOvsOutput& result) {
    For(kunde, [&] { BeregnTotalOvsObligation(obligation, result); });
}

void TCallDll::BeregnNoteRegnskabAktie(TKunde& kunde, TAktie& aktie,
                                       TDekRegnskabNoteROOutput& result) {
    For(kunde, [&] { BeregnNoteRegnskabAktie(aktie, result); });
}

void TCallDll::BeregnNoteRegnskabObligation(TKunde& kunde, TObligation& obligation,
                                            TDekRegnskabNoteROOutput& result) {
    For(kunde, [&] { BeregnNoteRegnskabObligation(obligation, result); });
}

void TCallDll::BeregnAvanceAktie(TKunde& kunde, bool skatFelter) {
    For(kunde, [&] { BeregnAvanceAktie(skatFelter); });
}

// The flags pass through unchanged. Fetched tax fields are stored on kunde, not returned.
void TCallDll::BeregnAvanceObligation(TKunde& kunde, bool salgsLinier, bool skatFelter) {
    For(kunde, [&] { BeregnAvanceObligation(salgsLinier, skatFelter); });
}

// For hands back what the lambda returns, here the count from the limit check.
std::int32_t TCallDll::BeregnGranseKontrol(TKunde& kunde) {
    return For(kunde, [&] { return BeregnGranseKontrol(); });
}

// The simulated sale replaces the one stored on kunde, and shareIndex reaches the library as
// given.
void TCallDll::BeregnSimAvance(TKunde& kunde, std::int32_t shareIndex) {
    For(kunde, [&] { BeregnSimAvance(shareIndex); });
}

void TCallDll::TestOverfoersel(TKunde& kunde) {
    For(kunde, [&] { TestOverfoersel(); });
}

// skData and nqData are captured by reference and filled before For returns.
void TCallDll::BeregnOverfoerNQSkat(TKunde& kunde, TASData2SkObj& skData, TAPData2NqObj& nqData) {
    For(kunde, [&] { BeregnOverfoerNQSkat(skData, nqData); });
}

}  // namespace lyro
