// The price-database binding against a test library loaded by path: one load and one unload
// per call, the error texts, and the price fills of annual records and share limits.
#include "bridge/pricedb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "domain/testing/customer_builder.h"
#include "domain/testing/fake_runcontext.h"
#include "store/util/port.h"

namespace lyro {
namespace {

using namespace testing;

// Gives each test its own folder and call log, and points the binding at the test library. Test
// and library talk through environment variables: one names the log file, the other the ISIN whose
// calls must throw. Both variables and the library path belong to the whole process, so SetUp puts
// them in a known state and TearDown undoes them before the next test.
class PriceDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time from writing to
        // one log.
        dir_ = std::filesystem::temp_directory_path() /
               ("lyro_pricedb_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The name must be in the environment before the first lookup, as the library writes its
        // "load" line while it is being loaded.
        log_ = (dir_ / "calls.log").string();
        ::setenv("LYRO_PRICEDB_TEST_LOG", log_.c_str(), 1);
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
        // The test library only writes this path to the log and never opens it, so no such file is
        // needed.
        ctx.PriceDbPath = "/data/kurser09.db";
        SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB);
    }
    void TearDown() override {
        ::unsetenv("LYRO_PRICEDB_TEST_LOG");
        ::unsetenv("LYRO_PRICEDB_TEST_FAIL");
        SetPriceDbLibraryPath("");
        std::filesystem::remove_all(dir_);
    }
    // Reads the file anew on each call. Before the first load there is no file, and the result is
    // an empty list.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Compares whole lines, so counting "load" doesn't also count "unload".
    int CountOf(const std::string& line) const {
        int n = 0;
        for (const auto& l : Log()) n += l == line;
        return n;
    }

    FakeRunContext ctx;
    // Holds the address of ctx, so ctx must be declared before it: members are built in this order
    // and destroyed in reverse.
    ScopedPort<RunContext> ctxPort{&ctx};
    std::filesystem::path dir_;
    std::string log_;
};

TEST_F(PriceDbTest, EachLookupLoadsCallsAndUnloadsOnce) {
    std::string name;
    GetAktieNavn("DK0010274414", name);
    EXPECT_EQ(name, "Aktie Æ DK0010274414");  // Windows-1252 from the library

    std::string bondName;
    double term = 0, rate = 0;
    std::int32_t kind = 0;
    EXPECT_TRUE(GetObligationNavn("DK0009922320", bondName, term, kind, rate));
    EXPECT_EQ(bondName, "Obligation DK0009922320");
    EXPECT_EQ(term, 40000);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(rate, 5.5);
    // For this code the library returns 0 before it writes any output.
    EXPECT_FALSE(GetObligationNavn("UKENDT", bondName, term, kind, rate));

    // The library answers year + 0.25 and date / 100, so each result also proves that the argument
    // arrived intact.
    EXPECT_EQ(Get3112Kurs("DK0010274414", 2008), 2008.25);
    EXPECT_EQ(GetKurs("DK0010274414", 39000), 390);
    // The first argument isn't logged, so the 7 goes unchecked.
    ShowDownload(7, "/data/kurser09.db", "lyro09.chm", 1058);

    // Compares the complete log, order included: six calls of three lines each. A library kept
    // open between calls would leave out "load" and "unload" lines, and the unsuccessful bond
    // lookup must unload as well.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "load", "GetAktieNavn /data/kurser09.db DK0010274414", "unload", "load",
                         "GetObligationNavn /data/kurser09.db DK0009922320", "unload", "load",
                         "GetObligationNavn /data/kurser09.db UKENDT", "unload", "load",
                         "Get3112Kurs /data/kurser09.db DK0010274414 2008", "unload", "load",
                         "GetKurs /data/kurser09.db DK0010274414 39000", "unload", "load",
                         "ShowDownload /data/kurser09.db lyro09.chm 1058", "unload"}));
}

TEST_F(PriceDbTest, LoadAndLookupFailuresNameTheStepAndTheCode) {
    // A marker value: a lookup that fails to load must leave the caller's text alone, which is
    // checked after the four calls.
    std::string name = "uændret";
    double term = 0, rate = 0;
    std::int32_t kind = 0;

    SetPriceDbLibraryPath("");
    const std::string loadFail = "[LoadLibrary Fail] GetLastError reports: 2";
    // Catches only Exception; another type would escape and fail the test. ADD_FAILURE covers the
    // call that returns normally.
    auto expectMessage = [](auto&& call, const std::string& text) {
        try {
            call();
            ADD_FAILURE() << "no exception, expected " << text;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    };
    expectMessage([&] { GetAktieNavn("DK0010274414", name); }, loadFail);
    expectMessage([&] { GetObligationNavn("DK0010274414", name, term, kind, rate); }, loadFail);
    expectMessage([&] { Get3112Kurs("DK0010274414", 2008); }, loadFail);
    expectMessage([&] { GetKurs("DK0010274414", 39000); }, loadFail);
    EXPECT_EQ(name, "uændret");

    // A path to a file that doesn't exist must give the same text as the calls above.
    SetPriceDbLibraryPath((dir_ / "findes-ikke.so").string());
    expectMessage([&] { GetKurs("DK0010274414", 39000); }, loadFail);

    // A library without the export: the message names it, and the library is unloaded.
    SetPriceDbLibraryPath(LYRO_PRICEDB_TESTLIB_NO_GETKURS);
    try {
        GetKurs("DK0010274414", 39000);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        const std::string text = e.what();
        const std::string prefix = "[GetProcAddress Fail (GetKurs)] GetLastError reports: ";
        // Stops here on a mismatch, since the next two checks only make sense after this prefix.
        ASSERT_EQ(text.substr(0, prefix.size()), prefix);
        EXPECT_NE(text.size(), prefix.size());
        // The code itself isn't fixed, only that it is there and consists of digits up to the end
        // of the text.
        EXPECT_EQ(text.find_first_not_of("0123456789", prefix.size()), std::string::npos);
    }
    // The earlier failed loads wrote nothing, so this one pair belongs to the library without the
    // export.
    EXPECT_EQ(Log(), (std::vector<std::string>{"load", "unload"}));
}

TEST_F(PriceDbTest, ExportFailureReachesTheCallerWithItsTextAndTheLibraryIsUnloaded) {
    ::setenv("LYRO_PRICEDB_TEST_FAIL", "DK0010274414", 1);
    try {
        Get3112Kurs("DK0010274414", 2008);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        // The library's own text must come through unchanged, with no prefix from the binding.
        EXPECT_STREQ(e.what(), "Kursdatabasen kender ikke DK0010274414");
    }
    EXPECT_EQ(CountOf("load"), 1);
    // The unload must also happen when the export throws.
    EXPECT_EQ(CountOf("unload"), 1);
}

TEST_F(PriceDbTest, AvailableOnlyWithAnExistingLibraryAndTheDatabasePresent) {
    // Library file and database must both be there: each case after the first lacks one of them.
    struct Case {
        std::string path;
        bool dbPresent, expected;
    } cases[] = {
        {LYRO_PRICEDB_TESTLIB, true, true},
        {LYRO_PRICEDB_TESTLIB, false, false},
        {"", true, false},
        {"/findes/ikke/kurser.so", true, false},
        {"/", true, false},  // a folder is no library
    };
    for (const Case& c : cases) {
        SetPriceDbLibraryPath(c.path);
        ctx.PriceDbPresent = c.dbPresent;
        EXPECT_EQ(PriceDbAvailable(), c.expected) << c.path << " " << c.dbPresent;
    }
    EXPECT_TRUE(Log().empty());  // asking loads nothing
}

TEST_F(PriceDbTest, YearEndPricesForEveryAnnualRecordOfEveryOwner) {
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010274414").Navn("Aktie");
    TAktie& b = ShareOf(*k, "DK0060000001").Navn("Aktie");
    // Year and owner: the records are spread over both persons, so a fill that looked at one owner
    // only would leave a price unset.
    ShareOf(a).AarligUltimo(2007, 0);
    ShareOf(a).AarligUltimo(2008, 1);
    ShareOf(b).AarligUltimo(2009, 1);
    TObligation& o = BondOf(*k, "DK0009922320").Navn("Obligation");
    BondOf(o).AarligUltimo(2006, 1);
    BondOf(o).AarligUltimo(2008, 0);

    UpdateShareYearEndPrices(*k->AktieList);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 2007.25);
    EXPECT_EQ(a.GetAarligOpl(1)->Kurs, 2008.25);
    EXPECT_EQ(b.GetAarligOpl(0)->Kurs, 2009.25);
    EXPECT_EQ(o.GetAarligOpl(0)->Kurs, 0);  // bonds untouched by the share fill

    UpdateBondYearEndPrices(*k->ObligationList);
    EXPECT_EQ(o.GetAarligOpl(0)->Kurs, 2006.25);
    EXPECT_EQ(o.GetAarligOpl(1)->Kurs, 2008.25);
    // Three share records and two bond records, each with a load of its own.
    EXPECT_EQ(CountOf("load"), 5);
    EXPECT_EQ(CountOf("unload"), 5);
    // The year comes from the record itself, not from the income year.
    EXPECT_EQ(CountOf("Get3112Kurs /data/kurser09.db DK0060000001 2009"), 1);
}

TEST_F(PriceDbTest, FailingCallMidLoopKeepsThePricesAlreadySet) {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010274414").Navn("Aktie");
    TAktie& b = ShareOf(*k, "DK0060000001").Navn("Aktie");
    // The starting prices 1, 2 and 3 differ from what the library would return, so a kept price
    // can be told from a fetched one.
    ShareOf(a).AarligUltimo(2008).AarligKurs(1);
    ShareOf(b).AarligUltimo(2008).AarligKurs(2);
    ShareOf(b).AarligUltimo(2009).AarligKurs(3);
    ::setenv("LYRO_PRICEDB_TEST_FAIL", "DK0060000001", 1);

    EXPECT_THROW(UpdateShareYearEndPrices(*k->AktieList), Exception);
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 2008.25);
    EXPECT_EQ(b.GetAarligOpl(0)->Kurs, 2);
    EXPECT_EQ(b.GetAarligOpl(1)->Kurs, 3);
    // One load for the first share and one for the failing call. The loop ends there: the 2009
    // record is never asked for.
    EXPECT_EQ(CountOf("load"), 2);
    EXPECT_EQ(CountOf("unload"), 2);
}

TEST_F(PriceDbTest, LimitPricesFromTheSelectedPersonsFirstMovementOn) {
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010274414").Navn("Aktie");
    ShareOf(*k, "DK0060000001").Navn("Aktie");                 // moved by person 1 only
    ShareOf(a).Bev(1, Day(2003, 6, 1, 14, 30), 10).Kurs(100);  // person 2, afternoon
    ShareOf(a).Bev(0, Day(2001, 1, 1), 10).Kurs(100);          // person 1
    ShareOf(*k->FindAktie("DK0060000001")).Bev(0, Day(2002, 1, 1), 5).Kurs(100);
    // One date before, one on and one after the day of person 2's first movement in the first
    // share.
    const std::vector<double> dates{Day(2002, 12, 31), Day(2003, 6, 1), Day(2004, 12, 31)};
    // The limits start at 100, 101 and 102 by date for each share. No share exists for the third
    // ISIN.
    AddGraenser(*k, 1, {"DK0010274414", "DK0060000001", "DK0099999999"}, dates);
    // Selects person 2, as persons count from 0. Going by person 1's movement of 2001 instead
    // would fetch a price for the 2002 date as well.
    k->SetPersonValgt(1);
    TAktieGranserAll& limits = *k->GetGraenser().GetAktieGraenseAll(0);

    UpdateLimitPricesFromDb(limits);

    // Share a: person 2's first movement is 1 June 2003 in the afternoon; the limit date of
    // that morning counts (time of day dropped), the one before keeps its price.
    TGransePrAktieObj& la = *limits.GetAktieGranser(0);
    EXPECT_EQ(la.GetGranseObj(0)->GraenseKurs, 100);
    EXPECT_EQ(la.GetGranseObj(1)->GraenseKurs, Day(2003, 6, 1) / 100);
    EXPECT_EQ(la.GetGranseObj(2)->GraenseKurs, Day(2004, 12, 31) / 100);
    // Share b: no movement of person 2, so nothing is fetched.
    TGransePrAktieObj& lb = *limits.GetAktieGranser(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lb.GetGranseObj(i)->GraenseKurs, 100 + i);
    // A limit whose share is gone is skipped.
    EXPECT_EQ(limits.GetAktieGranser(2)->GetGranseObj(2)->GraenseKurs, 102);
    // Two fetches in all, for the last two dates of the first share.
    EXPECT_EQ(CountOf("load"), 2);
    EXPECT_EQ(CountOf("unload"), 2);
}

TEST_F(PriceDbTest, LimitFillStopsAtAFailureKeepingEarlierPrices) {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010274414").Navn("Aktie");
    TAktie& b = ShareOf(*k, "DK0060000001").Navn("Aktie");
    ShareOf(a).Bev(0, Day(2001, 1, 1), 10).Kurs(100);
    ShareOf(b).Bev(0, Day(2001, 1, 1), 10).Kurs(100);
    AddGraenser(*k, 1, {"DK0010274414", "DK0060000001"}, {Day(2002, 12, 31)});
    ::setenv("LYRO_PRICEDB_TEST_FAIL", "DK0060000001", 1);
    TAktieGranserAll& limits = *k->GetGraenser().GetAktieGraenseAll(0);

    EXPECT_THROW(UpdateLimitPricesFromDb(limits), Exception);
    // The price fetched before the failure stays in place; nothing is rolled back.
    EXPECT_EQ(limits.GetAktieGranser(0)->GetGranseObj(0)->GraenseKurs, Day(2002, 12, 31) / 100);
    EXPECT_EQ(limits.GetAktieGranser(1)->GetGranseObj(0)->GraenseKurs, 100);
}

TEST_F(PriceDbTest, EmptyLibraryPathChangesNoPrice) {
    SetPriceDbLibraryPath("");
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010274414").Navn("Aktie");
    ShareOf(a).AarligUltimo(2008).AarligKurs(7);
    try {
        UpdateShareYearEndPrices(*k->AktieList);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "[LoadLibrary Fail] GetLastError reports: 2");
    }
    // The very first load fails, so the old price must still be there.
    EXPECT_EQ(a.GetAarligOpl(0)->Kurs, 7);
}

}  // namespace
}  // namespace lyro
