// The texts the guard of a library call uses, and the message of the limit-transfer error.
#include "bridge/dllguard.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

#include "bridge/dllexceptions.h"
#include "store/settings/readsetting.h"

namespace lyro {

// Turns the exception being handled into text for the user, and builds the message for the
// limit-transfer error. The two exception functions rethrow in order to sort by type, so they must
// be called from inside a catch handler; with no exception in flight, the bare throw ends the
// program.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Ukendt fejl";
    }
}

// The order of the handlers matters. Memory, system and logic errors all derive from
// std::exception, so moving that handler up would show their technical what() text instead of the
// Danish messages.
std::string CalcFailureText() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return "Der er ikke hukommelse nok til beregningen.";
    } catch (const std::system_error&) {
        return "Beregningen stødte på en intern fejl.";
    } catch (const std::logic_error&) {
        return "Beregningen stødte på en intern fejl.";
    } catch (const std::exception& e) {
        return e.what();  // the library's own text
    } catch (...) {
        return "Beregningen stødte på en ukendt fejl.";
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
