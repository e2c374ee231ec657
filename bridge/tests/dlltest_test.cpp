// The developer diagnostics: the harness's lines with a stepping clock and a string sink
// (against the fake library, and against the real one), the record-size comparison, and the
// reading of the text log.
#include "bridge/dlltest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/edition.h"
#include "store/util/clock.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// A clock that moves on by a fixed step after every reading.
class SteppingClock : public Clock {
  public:
    // Clock values are in days, so the step is divided by 86400; 1.5 seconds becomes 1.5 / 86400.
    SteppingClock(double start, double stepSeconds) : now_(start), step_(stepSeconds / 86400.0) {}
    // Returns the time before the step, so two consecutive readings lie exactly one step apart and
    // every extra reading lengthens the measured time. The member is mutable because the method is
    // const.
    double Now() const override {
        const double t = now_;
        now_ += step_;
        return t;
    }
    void SetStepSeconds(double s) { step_ = s / 86400.0; }

  private:
    mutable double now_;
    double step_;
};

// Pads to the 77 characters of a section line. The head must not be longer than that, since the
// subtraction is unsigned.
std::string Dashes(const std::string& head) {
    return head + std::string(77 - head.size(), '-');
}

class DllTestRun : public CallDllTest {
  protected:
    // The sink appends each line to out, which a test clears between runs. The harness is given a
    // plain pointer to the customer, so a test that replaces kunde must call SetKunde again.
    DllTestRun() {
        ctx.FileName = "/data/kunder/12345.9D1";
        test.SetMemo([this](const std::string& e) { out.push_back(e); });
        test.SetKunde(kunde.get());
    }
    TDllTestSelection Only(std::initializer_list<TDllTestKind> kinds, bool all = true) {
        TDllTestSelection s;
        for (TDllTestKind k : kinds) s.Tests[k] = true;
        s.AllPapers = all;
        return s;
    }
    // The result lines only (those starting "OK" or "ERROR").
    std::vector<std::string> Results() const {
        std::vector<std::string> r;
        for (const auto& e : out)
            if (e.rfind("OK", 0) == 0 || e.rfind("ERROR", 0) == 0) r.push_back(e);
        return r;
    }

    // Declared before scopedClock, which holds its address, so that the clock is destroyed after
    // it.
    SteppingClock clock{EncodeOleDate(2009, 3, 5, 9, 7, 3), 1.5};
    ScopedClock scopedClock{&clock};
    TDllTest test;
    std::vector<std::string> out;
};

TEST_F(DllTestRun, HeaderResultSectionAndTotalLines) {
    ShareOf(*kunde, "DK0010274414").Navn("Aktie");
    fake.FailAt("_BeregnAarlAktie");

    test.Run(Only({dtNyeStykvaerdier, dtAarlAktie, dtOverfoerNQSkat}));

    // The header shows the file name without its directory and the clock's start time. The total
    // is the sum of the result lines, 1.5 + 3.0 + 1.5 = 6 seconds, and its 27 characters are set
    // flush right in a width of 77. An empty line closes the run.
    EXPECT_EQ(
        out,
        (std::vector<std::string>{
            "      Testfil: 12345.9D1, d. 5/3 2009 kl. 09:07:03\r\n"
            "      EXE version: LY:Duderuvavo 2009 1.20 17. DLL version: 1.20 build 17 (dll: 5.70)",
            Dashes("---AKTIE kald"),
            "OK    BeregnNyeStykvaerdier              , DK0010274414 (calctime: 00:01,500)",
            // The failing call's exception reads the clock once more when it is raised.
            "ERROR BeregnAarlAktie                    ,              (calctime: 00:03,000)",
            Dashes("---GENERELLE kald"),
            "OK    BeregnOverfoerNQSkat               ,              (calctime: 00:01,500)",
            std::string(77 - 27, ' ') + "(Total calctime: 00:06,000)", ""}));
}

TEST_F(DllTestRun, SectionsFollowThePapersTheCustomerHas) {
    // No papers: only the general section.
    test.Run(Only({dtNyeStykvaerdier, dtAarlObligation}));
    // The four lines are the header, the general section, the total and the closing empty line;
    // the ticked paper tests leave no trace without a paper.
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], Dashes("---GENERELLE kald"));

    // Bonds only: the bond section with its ticked tests, no share section.
    out.clear();
    BondOf(BondOf(*kunde, "DK0009922320").Navn("Obligation"))
        .Bev(0, Day(2008, 1, 1), 1000)
        .Kurs(100);
    test.Run(Only({dtNyeStykvaerdier, dtAarlObligation}));
    // Two more lines than without papers: the bond section and its one result. The ticked share
    // test is dropped without a line.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1], Dashes("---OBLIGATION kald"));
    EXPECT_EQ(out[2].substr(0, 26), "OK    BeregnAarlObligation");
    EXPECT_EQ(out[3], Dashes("---GENERELLE kald"));
}

TEST_F(DllTestRun, PerPaperTestsCoverAllPapersOrTheFirstAndBothPersons) {
    kunde = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    // Build has replaced the customer the fixture registered, so the harness must be given the new
    // one before it runs.
    test.SetKunde(kunde.get());
    ShareOf(*kunde, "DK0010274414").Navn("Aktie");
    ShareOf(*kunde, "DK0060534915").Navn("Aktie");
    // A run that covers both persons must leave person 1 selected again; the loop below checks
    // this after every case.
    kunde->SetPersonValgt(1);

    // With two shares, a test per paper gives 2 lines, or 1 for the first paper only. The status
    // test also runs per person: 2 x 2 = 4, or 1 x 2 = 2. The total test gives one line per
    // person, and the yearly test a single line.
    struct Case {
        TDllTestKind kind;
        bool all;
        std::size_t lines;
    } cases[] = {
        {dtNyeStykvaerdier, true, 2}, {dtNyeStykvaerdier, false, 1}, {dtStatusAktie, true, 4},
        {dtStatusAktie, false, 2},    {dtTotalOvsAktie, false, 2},   {dtAarlAktie, false, 1},
    };
    for (const Case& c : cases) {
        out.clear();
        test.Run(Only({c.kind}, c.all));
        EXPECT_EQ(Results().size(), c.lines) << kDllTestCaptions[c.kind] << " all=" << c.all;
        EXPECT_EQ(kunde->PersonValgt, 1) << kDllTestCaptions[c.kind];
    }
    // Both persons: the selected person's loop first, then the other's.
    out.clear();
    test.Run(Only({dtStatusAktie}, true));
    const auto r = Results();
    EXPECT_NE(r[0].find("DK0010274414"), std::string::npos);
    EXPECT_NE(r[1].find("DK0060534915"), std::string::npos);
    // The first share coming back as the third line shows that persons are the outer loop and
    // papers the inner one.
    EXPECT_NE(r[2].find("DK0010274414"), std::string::npos);
    // The tests' own settings stay on the customer: status runs on 1 January 2009.
    EXPECT_EQ(kunde->BeregnFraDato, Day(2009, 1, 1));
    EXPECT_EQ(kunde->BeregnTilDato, Day(2009, 1, 1));
}

TEST_F(DllTestRun, SimulationInputsAndGainPeriodAreSetOnTheCustomer) {
    TAktie& a = ShareOf(*kunde, "DK0010274414").Navn("Aktie");
    ShareOf(a).Bev(0, Day(2005, 3, 1), 10).Kurs(100);
    ShareOf(a).Bev(0, Day(2008, 3, 1), 5).Kurs(100);
    test.Run(Only({dtSimAvance, dtAvanceAktie}));
    // Packed record: copy the fields before comparing.
    const double kursSalg = a.Simulation.KursSalg, nominelInterval = a.Simulation.NominelInterval;
    EXPECT_EQ(kursSalg, 15000);
    EXPECT_EQ(nominelInterval, 100);
    // The entries lie in 2005 and 2008; the gain test leaves a period on the customer that starts
    // on 1 January of the earliest entry's year.
    EXPECT_EQ(kunde->BeregnFraDato, Day(2005, 1, 1));
    EXPECT_EQ(kunde->BeregnTilDato, Day(2008, 12, 31));
    for (const auto& line : Results()) EXPECT_EQ(line.substr(0, 6), "OK    ") << line;
}

TEST_F(DllTestRun, LinesDropWholeHoursAndTheTotalCountsThem) {
    // One step is 1 hour, 2 minutes and 3.456 seconds. A result line shows only 02:03,456, while
    // the total of two steps, 7446.912 seconds, is given in minutes running past 60: 124:06,912.
    clock.SetStepSeconds(3600 + 2 * 60 + 3.456);
    test.StartTimer();
    test.LogResult(true, "BeregnAarlAktie", "");
    // The timer is started anew before each result; otherwise the second line would also measure
    // the first call.
    test.StartTimer();
    test.LogResult(false, "BeregnSimAvance", "DK0010274414");
    test.WriteTotal();
    EXPECT_EQ(out[0],
              "OK    BeregnAarlAktie                    ,              (calctime: 02:03,456)");
    EXPECT_EQ(out[1],
              "ERROR BeregnSimAvance                    , DK0010274414 (calctime: 02:03,456)");
    // The total is one character longer here, 28 instead of 27, because of the three-digit
    // minutes, and the padding shrinks to match.
    EXPECT_EQ(out[2], std::string(77 - 28, ' ') + "(Total calctime: 124:06,912)");
}

TEST(DllTestOutput, WithoutASinkLinesGoToStandardOutput) {
    TDllTest test;
    ::testing::internal::CaptureStdout();
    test.WriteSection("GENERELLE kald");
    // The line break is added only on the way to standard output; a sink receives the line without
    // it.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), Dashes("---GENERELLE kald") + "\n");
}

TEST(DllTestLastIndex, AllPapersOrOnlyTheFirst) {
    // The first argument is the last index, not a count, so 0 means that one paper is run.
    EXPECT_EQ(TDllTest::LastIndex(4, true), 4);
    EXPECT_EQ(TDllTest::LastIndex(4, false), 0);
    EXPECT_EQ(TDllTest::LastIndex(-1, true), -1);  // no paper: the loop runs not at all
}

// Runs the harness against the linked library instead of the fake, with a customer who has one
// share and one bond, both with entries and year-end prices.
TEST(DllTestWithTheLibrary, EveryTestOfAFixtureCustomerIsOk) {
    ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiPort(&ui);
    FakeRunContext ctx;
    ScopedPort<RunContext> ctxPort(&ctx);
    auto k = CustomerBuilder().Civilstand(2).GiftHeleAaret(0).Build();
    k->Regnskabsprincip = 1;
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    a.Noteret = 1;
    ShareOf(a).Bev(0, Day(2006, 3, 1), 100).Kurs(150);
    ShareOf(a).Bev(1, Day(2007, 4, 1), 50).Kurs(160);
    ShareOf(a).Bev(0, Day(2009, 5, 15), -40).Kurs(210);
    ShareOf(a).AarligUltimo(2008).AarligKurs(170);
    ShareOf(a).AarligUltimo(2009).AarligKurs(220);
    TObligation& o = BondOf(*k, "DK0009922320").Navn("Stat");
    o.RenteSats = 4;
    o.Tilskriv = 2;
    o.Terminsdato = Day(2009, 10, 1);
    o.BeregningsPrincipP1 = 1;
    BondOf(o).Bev(0, Day(2007, 2, 1), 10000).Kurs(99).LastBev().Valoerdato = Day(2007, 2, 4);
    BondOf(o).AarligUltimo(2008).AarligKurs(100);
    AddGraenser(*k, 2, {}, {});
    TCallDll dll(LinkedRO2009Api());
    // Kept in an optional so that it can be removed before the end of the scope; the checks of ui
    // at the end then also cover the removal.
    std::optional<ScopedCallDll> installed(std::in_place, dll);

    std::vector<std::string> out;
    TDllTest test;
    test.SetMemo([&](const std::string& e) { out.push_back(e); });
    test.SetKunde(k.get());
    TDllTestSelection all;
    // AllPapers is left at its default: with one share and one bond, the first paper is also the
    // last.
    all.Tests.fill(true);
    test.Run(all);
    installed.reset();

    int results = 0;
    for (const auto& line : out) {
        if (line.rfind("ERROR", 0) == 0) ADD_FAILURE() << line;
        // Adds 1 for a line that starts with OK. The sum is compared below with 24, so a test that
        // was silently skipped fails as well as one that reports an error.
        results += line.rfind("OK", 0) == 0;
    }
    // 1 + 1 + 1 + 1 + 1 + 4 x 2 share lines, 2 + 4 x 2 bond lines, 1 general.
    EXPECT_EQ(results, 5 + 8 + 2 + 8 + 1);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(ui.CalcErrors.empty());
}

TEST(RecordSizes, EqualSizesGiveThePlainCaptionAndBlankMarks) {
    TDekCheckSizeof exe{};
    FillExeRecordSizes(exe);
    EXPECT_EQ(exe.Size[0], 160);
    EXPECT_EQ(exe.Size[35], 61);
    // Comparing the record with itself shows the output without any mismatch.
    const TRecordSizeReport same = RecordSizeLines(exe, exe);
    EXPECT_EQ(same.Caption, "Test af kommunikation mellem EXE og DLL");
    // The first line is the heading and is followed by one line for each of 40 records, so Size[i]
    // is found in Lines[i + 1].
    ASSERT_EQ(same.Lines.size(), 41u);
    EXPECT_EQ(same.Lines[0], std::string(30, ' ') + " EXE" + std::string(5, ' ') + " DLL");
    for (std::size_t i = 1; i < 41; ++i) EXPECT_EQ(same.Lines[i].substr(0, 2), "  ") << i;
    // Mark and name are padded to 32 characters before the sizes: 17 + 15 here, and 15 + 17 for
    // TDekSalgLinie in the next test.
    EXPECT_EQ(same.Lines[1], "  TDekCheckSizeof" + std::string(15, ' ') + " 160      160");

    // The real library agrees with the program.
    EXPECT_EQ(RecordSizeTest(LinkedRO2009Api()).Mismatches, 0);
}

TEST(RecordSizes, AMismatchIsMarkedAndCounted) {
    TDekCheckSizeof exe{}, dll{};
    FillExeRecordSizes(exe);
    // Starting from a copy means that exactly one entry differs, so the count must be 1.
    dll = exe;
    dll.Size[35] = 62;  // TDekSalgLinie
    const TRecordSizeReport r = RecordSizeLines(exe, dll);
    // Size[35] is shown in Lines[36] because of the heading. A mismatch is marked at both ends of
    // the line.
    EXPECT_EQ(r.Lines[36], "* TDekSalgLinie" + std::string(17, ' ') + "  61       62 *");
    EXPECT_EQ(r.Mismatches, 1);
    EXPECT_EQ(r.Caption,
              "Test af kommunikation mellem EXE og DLL (ERRORS: 1 stk. - markeret med *)");
}

TEST(DllLogFile, MissingLogIsCreatedEmptyAndLinesAreRead) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("lyro_dlllog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto cwd = std::filesystem::current_path();
    // ReadDllLogFile takes no path and uses the working directory, so the test moves there. The
    // setting holds for the whole process and must be put back at the end.
    std::filesystem::current_path(dir);

    EXPECT_TRUE(ReadDllLogFile().empty());
    EXPECT_TRUE(std::filesystem::exists(dir / kTextCallLogFile));
    {
        // Binary mode puts both kinds of line ending on disk exactly as written here.
        std::ofstream f(dir / kTextCallLogFile, std::ios::binary);
        f << "CreateGlobals\r\nBeregnAarlAktie()\n\nFreeGlobals";
    }
    // Both \r\n and \n end a line, an empty line is kept as an empty string, and the last line
    // counts without a line ending.
    EXPECT_EQ(ReadDllLogFile(),
              (std::vector<std::string>{"CreateGlobals", "BeregnAarlAktie()", "", "FreeGlobals"}));

    // Leaves the directory before it is deleted, so that later tests do not run in one that is
    // gone.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lyro::testing
