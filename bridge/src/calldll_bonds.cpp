// The bond operations of TCallDll, the accrued interest of a bond trade and the transfer data
// for the sibling programs. Built with the bond side of the bridge; until then each raises
// EAbstractError and computes nothing.
#include "bridge/calldll.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

[[noreturn]] void NotYet(const char* operation) {
    throw EAbstractError(std::string("TCallDll.") + operation + ": ikke tilgængelig");
}

}  // namespace

void TCallDll::BeregnAarlObligation(const std::string&) { NotYet("BeregnAarlObligation"); }
void TCallDll::BeregnAvanceObligation(bool, bool) { NotYet("BeregnAvanceObligation"); }
void TCallDll::BeregnStatusObligation(TObligation&, TDekStatusOblOutput&) {
    NotYet("BeregnStatusObligation");
}
void TCallDll::BeregnOvsOgNoteObligation(TObligation&, TDekOvsKursOvsNomNoteOutput&) {
    NotYet("BeregnOvsOgNoteObligation");
}
void TCallDll::BeregnNoteRegnskabObligation(TObligation&, TDekRegnskabNoteROOutput&) {
    NotYet("BeregnNoteRegnskabObligation");
}
void TCallDll::BeregnTotalOvsObligation(TObligation&, TDekTotalOvsOutput&) {
    NotYet("BeregnTotalOvsObligation");
}
double TCallDll::BeregnObligationBevHandelsrente(std::uint8_t, double, double, double, double) {
    NotYet("BeregnObligationBevHandelsrente");
}

}  // namespace lyro
