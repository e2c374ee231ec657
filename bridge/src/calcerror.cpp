// The error report of a failed calculation, the limit check for any caller and the
// installation of the one wrapper as the domain's calculation service.
#include "bridge/calcerror.h"

#include <string>

#include "bridge/calldll.h"
#include "bridge/errlogger.h"
#include "domain/grensekontrol.h"
#include "domain/runcontext.h"
#include "domain/userinteraction.h"
#include "store/settings/readsetting.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

// The message of the failure and, after a zero character, its fault text (when it has one).
std::string LoggedMessage(const std::exception& error) {
    const auto* e = dynamic_cast<const Exception*>(&error);
    if (!e) return error.what();
    const std::string fault = e->FaultText();
    return fault.empty() ? e->Message() : e->Message() + '\0' + fault;
}

}  // namespace

void ReportCalcError(const std::exception& error) {
    const std::string whole = LoggedMessage(error);
    const std::string cut = whole.substr(0, whole.find('\0'));
    const std::string phone = SupportTelephone();
    std::string text = "Der er opstået en utilsigtet fejl ved følgende beregningsrutine:\r\n" + cut;
    if (!phone.empty())
        text += "\r\n\r\nEvt. henvendelse til hotline/support kan ske på tlf. " + phone + ".";
    Ui().ShowMessageDlgCentered(text, mtError, mbOK, 0);
    TErrLogger::Add(Ctx().CustomerFileName() + ": " + whole);
}

int RunGranseKontrol(TCallDll& dll, TKunde& kunde) {
    try {
        return dll.BeregnGranseKontrol(kunde);
    } catch (const std::exception& e) {
        ReportCalcError(e);
        return 0;
    }
}

ScopedCallDll::ScopedCallDll(TCallDll& dll)
    : check_(dll), dll_(&dll), calc_(&dll), limits_(&check_) {}

int ScopedCallDll::LimitCheck::CheckLimits(TKunde& kunde) {
    return RunGranseKontrol(dll_, kunde);
}

int ScopedCallDll::LimitCheck::CheckLimitsUnreported(TKunde& kunde) {
    return dll_.BeregnGranseKontrol(kunde);
}

}  // namespace lyro
