// The guard around a library call and the error log.
#include "bridge/dllguard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "bridge/dllexceptions.h"
#include "bridge/errlogger.h"
#include "store/util/constants.h"

namespace lyro {
namespace {

TEST(GuardedStep, RaisesTheStepsClassWithPrefixAndSystemTextAndLogsWhat) {
    const std::size_t before = TErrLogger::Count();
    try {
        GuardedStep<BeregnAarlAktieDllException>([]() -> int {
            errno = 2;
            throw std::out_of_range("aktie 7 findes ikke");
        });
        FAIL() << "no exception";
    } catch (const BeregnAarlAktieDllException& e) {
        EXPECT_STREQ(e.what(), "DllBeregnAarlAktie:No such file or directory");
        EXPECT_STREQ(e.ClassName(), "BeregnAarlAktieDllException");
    }
    ASSERT_EQ(TErrLogger::Count(), before + 1);
    EXPECT_EQ(TErrLogger::Lines().back(), "DllBeregnAarlAktie:aktie 7 findes ikke");
}

TEST(GuardedStep, AnyThrownObjectIsWrappedAndAValueIsPassedOn) {
    EXPECT_EQ(GuardedStep<Count_SalgsLinierDllException>([] { return 42; }), 42);
    errno = 5;
    try {
        GuardedStep<Modtag_SalgsLinierDllException>([] { throw 17; });
        FAIL();
    } catch (const Modtag_SalgsLinierDllException& e) {
        EXPECT_STREQ(e.what(), "DllModtag_SalgsLinier:Input/output error");
    }
    // The second prefix of the share-record class.
    errno = 2;
    try {
        GuardedStep<Overfoer_TAktieRecDllException>(kModifKursStepPrefix,
                                                    [] { throw std::runtime_error("x"); });
        FAIL();
    } catch (const Overfoer_TAktieRecDllException& e) {
        EXPECT_STREQ(e.what(),
                     "DllOverFoer_TModificeretLagerprincipKurser:No such file or directory");
    }
}

// Without a support number set up, the message names none and asks for no call.
TEST(GraenserKontraAktieGraenserExeException, MessageHasTheSystemTextAndNoMadeUpNumber) {
    const std::string m = GraenserKontraAktieGraenserMessage("No such file or directory");
    EXPECT_EQ(m, std::string("Der er opstået en utilsigtet fejl.\r\n\r\n"
                             "Fejlen vedrøre nogle grænser der behandles som aktiegrænser."
                             "No such file or directory"));
}

}  // namespace
}  // namespace lyro
