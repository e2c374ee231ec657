#pragma once
// How a failed calculation is shown and recorded, and the limit check on behalf of any caller.
#include <exception>

namespace lyro {

class TCallDll;
class TKunde;

// Shows the fixed apology with the failure's message (cut at its first zero character) and
// the support telephone through the centred message dialog (error, OK, help context 0), and
// appends "<customer file>: <message>" to TErrLogger, followed by a zero character and the
// exception's fault text when it has one.
void ReportCalcError(const std::exception& error);

// The limit check for the customer: the library's count; a failure of the standard exception
// family is reported (ReportCalcError) and gives 0, anything else passes on.
int RunGranseKontrol(TCallDll& dll, TKunde& kunde);

}  // namespace lyro
