// The system texts the guard of a library call uses, and the message of the limit-transfer
// error.
#include "bridge/dllguard.h"

#include <exception>
#include <system_error>

#include "bridge/dllexceptions.h"
#include "store/settings/readsetting.h"

namespace lyro {

std::string SystemErrorText(int code) {
    return std::generic_category().message(code);
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Ukendt fejl";
    }
}

std::string GraenserKontraAktieGraenserMessage(const std::string& systemText) {
    const std::string phone = SupportTelephone();
    if (phone.empty())
        return "Der er opstået en utilsigtet fejl.\r\n\r\n"
               "Fejlen vedrøre nogle grænser der behandles som aktiegrænser." +
               systemText;
    return "Der er opstået en utilsigtet fejl.\r\n"
           "Evt. henvendelse til hotline/support kan ske på tlf. " +
           phone +
           ".\r\n\r\n"
           "Fejlen vedrøre nogle grænser der behandles som aktiegrænser, hvilket bedes oplyses "
           "ved henvendelse på ovenstående nummer." +
           systemText;
}

}  // namespace lyro
