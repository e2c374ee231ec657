// The guard around a library call and the error log.
#include "bridge/dllguard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

#include "bridge/dllexceptions.h"
#include "bridge/errlogger.h"
#include "store/util/constants.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

// The library reports a failure by what it throws; errno then holds whatever an earlier system
// call left (2 after a file looked for and not found), and no message carries its text.
struct LibraryError : std::exception {
    explicit LibraryError(const char* text) : text_(text) {}
    const char* what() const noexcept override { return text_; }
    const char* text_;
};

TEST(GuardedStep, RaisesTheStepsClassWithPrefixAndTheCauseAndLogsWhat) {
    const std::size_t before = TErrLogger::Count();
    errno = 2;
    try {
        GuardedStep<Overfoer_TAarligOplObligationRecDllException>(
            []() -> int { throw LibraryError("Ugyldigt år: årlig oplysning 1899"); });
        FAIL() << "no exception";
    } catch (const Overfoer_TAarligOplObligationRecDllException& e) {
        EXPECT_STREQ(e.what(),
                     "DllOverfoer_TAarligOplObligationRec:Ugyldigt år: årlig oplysning 1899");
        EXPECT_STREQ(e.ClassName(), "Overfoer_TAarligOplObligationRecDllException");
    }
    ASSERT_EQ(TErrLogger::Count(), before + 1);
    EXPECT_EQ(TErrLogger::Lines().back(),
              "DllOverfoer_TAarligOplObligationRec:Ugyldigt år: årlig oplysning 1899");
}

// What the standard library or anything else throws is shown in Danish whatever errno holds;
// its own text goes to the error log only. The system's own exceptions keep their message.
TEST(GuardedStep, EveryOtherCauseIsDanishAndNoSystemText) {
    EXPECT_EQ(GuardedStep<Count_SalgsLinierDllException>([] { return 42; }), 42);
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* shown;
    } cases[] = {
        {"an index fault", [] { throw std::out_of_range("vector::_M_range_check"); },
         "DllBeregnAarlAktie:Beregningen stødte på en intern fejl."},
        {"a system error", [] { throw std::system_error(EIO, std::generic_category()); },
         "DllBeregnAarlAktie:Beregningen stødte på en intern fejl."},
        {"memory", [] { throw std::bad_alloc(); },
         "DllBeregnAarlAktie:Der er ikke hukommelse nok til beregningen."},
        {"no exception object", [] { throw 17; },
         "DllBeregnAarlAktie:Beregningen stødte på en ukendt fejl."},
        {"the system's own", [] { throw EInOutError("Filen kan ikke skrives.", 101); },
         "DllBeregnAarlAktie:Filen kan ikke skrives."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int code : {0, 2, 5}) {
            errno = code;
            try {
                GuardedStep<BeregnAarlAktieDllException>(c.raise);
                ADD_FAILURE() << "no exception";
            } catch (const BeregnAarlAktieDllException& e) {
                EXPECT_EQ(e.Message(), c.shown);
            }
        }
    }
    // The second prefix of the share-record class.
    try {
        GuardedStep<Overfoer_TAktieRecDllException>(kModifKursStepPrefix,
                                                    [] { throw LibraryError("x"); });
        FAIL();
    } catch (const Overfoer_TAktieRecDllException& e) {
        EXPECT_STREQ(e.what(), "DllOverFoer_TModificeretLagerprincipKurser:x");
    }
}

// Without a support number set up, the message names none and asks for no call.
TEST(GraenserKontraAktieGraenserExeException, MessageNamesNoMadeUpNumber) {
    EXPECT_EQ(GraenserKontraAktieGraenserMessage(""),
              std::string("Der er opstået en utilsigtet fejl.\r\n\r\n"
                          "Fejlen vedrøre nogle grænser der behandles som aktiegrænser."));
}

}  // namespace
}  // namespace lyro
