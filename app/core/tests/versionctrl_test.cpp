// The version check without a network: the schedule against an injected today, the document
// read from a scripted fetcher (the Program element found, missing, incomplete), the ordinal
// compare, the stored run time after a failure, and the schedule choice with its INI fallback.
#include "app/core/versionctrl.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "app/core/startup.h"
#include "app/core/testing/fixture.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/clock.h"

namespace lyro::app::test {
namespace {

// Answers every fetch with one text, or raises one message; counts the fetches.
class ScriptedFetcher : public VersionDocumentFetcher {
  public:
    // The URL is recorded before the throw, so a fetch that fails is counted too and its address
    // can still be compared. An empty failure text means the body is returned.
    std::string Fetch(const std::string& url) override {
        urls.push_back(url);
        if (!failure.empty()) throw Exception(failure);
        return body;
    }
    std::string body;
    std::string failure;
    std::vector<std::string> urls;
};

// Puts the case's elements under one root, so a case lists just its Program elements and the
// result is still one well-formed document.
std::string Doc(const std::string& programs) {
    return "<?xml version=\"1.0\"?><Versioner>" + programs + "</Versioner>";
}

// Pins today to day 40000 and gives each test a version host. The clock stands at 40000.75, yet
// the tests expect 40000 as the stored run time: the time of day must not reach the registry, or
// the day arithmetic would shift.
class VersionCheckTest : public CoreTest {
  protected:
    static constexpr int kToday = 40000;  // 6-7-2009
    // The office has set up its version host.
    VersionCheckTest() : clock_(kToday + 0.75), scoped_(&clock_) {
        // This host becomes the server part of the URL that the document and failure tests
        // compare.
        WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", "localhost");
    }
    // A nullopt leaves that value unwritten rather than clearing it, so a value seeded earlier
    // stays in the registry.
    void Seed(std::optional<int> runtime, std::optional<int> schedule) {
        if (runtime) WriteIntToRegDB(0, VersionKontrolKey(), "Runtime", *runtime);
        if (schedule) WriteIntToRegDB(0, VersionKontrolKey(), "Schedule", *schedule);
    }
    // The default -1 tells a run time that was never stored from a real day number.
    int Runtime() { return ReadIntFromRegDB(0, VersionKontrolKey(), "Runtime", -1); }

    // Must be declared before scoped_, which takes its address: members are built in this order
    // and destroyed in reverse, so the clock outlives its installation.
    FixedClock clock_;
    ScopedClock scoped_;
    TAnlaegVers vers_;
    ScriptedFetcher fetcher_;
};

// An interval schedule is due from the day when last run plus interval reaches today. Weekly with
// a run 6 days ago gives 39994 + 7 = 40001, not yet due; 7 days ago gives 39993 + 7 = 40000, due.
TEST_F(VersionCheckTest, ScheduleDecidesWhetherTheStartChecks) {
    struct Case {
        const char* what;
        std::optional<int> lastRunDaysAgo;  // nullopt: never checked
        int schedule;
        bool due;
    };
    const Case cases[] = {
        {"never checked, whatever the schedule", std::nullopt, kScheduleNever, true},
        {"every start", 0, kScheduleEveryStart, true},
        {"daily, today", 0, kScheduleDaily, false},
        {"daily, yesterday", 1, kScheduleDaily, true},
        {"weekly, 6 days ago", 6, kScheduleWeekly, false},
        {"weekly, 7 days ago", 7, kScheduleWeekly, true},
        {"fortnightly, 13 days ago", 13, kScheduleFortnightly, false},
        {"fortnightly, 14 days ago", 14, kScheduleFortnightly, true},
        {"monthly, 29 days ago", 29, kScheduleMonthly, false},
        {"monthly, 30 days ago", 30, kScheduleMonthly, true},
        {"never automatic, long ago", 400, kScheduleNever, false},
        {"unknown value: today", 0, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass stores a run time through Check, so the key is dropped to keep one case from
        // deciding the next. Without a last run nothing is seeded, which is the never-checked
        // state.
        DeleteRegDBKey(0, VersionKontrolKey());
        if (c.lastRunDaysAgo) Seed(kToday - *c.lastRunDaysAgo, c.schedule);
        fetcher_.urls.clear();
        fetcher_.body = Doc(R"(<Program Id="LYZuvedozoruz2009" Version="1.20"/>)");
        TVersionKontrol check(vers_, &fetcher_);
        // Has to be asked before Check, which stores today as the run time and so changes the
        // answer.
        EXPECT_EQ(check.IsDue(), c.due);
        // True has two sources here: the document's 1.20 equals the program's own version, or no
        // check was due. The fetch count on the next line tells them apart.
        EXPECT_TRUE(check.Check(false));
        EXPECT_EQ(fetcher_.urls.size(), c.due ? 1u : 0u);
        if (c.due) {
            EXPECT_EQ(Runtime(), kToday);
        }
        // A manual check runs whatever the schedule says.
        EXPECT_TRUE(check.Check(true));
        EXPECT_EQ(fetcher_.urls.size(), c.due ? 2u : 1u);
        EXPECT_EQ(Runtime(), kToday);
    }
    DeleteRegDBKey(0, VersionKontrolKey());
    Seed(kToday - 3, kScheduleNever);
    // Never has no next run, reported as 0. The fortnightly one below counts from the last run and
    // not from today: 39997 + 14 = 40011, which is kToday + 11.
    EXPECT_EQ(TVersionKontrol(vers_).NextRun(), 0);
    Seed(kToday - 3, kScheduleFortnightly);
    EXPECT_EQ(TVersionKontrol(vers_).NextRun(), kToday + 11);
}

// The program's own version is 1.20 and counts as current unless the document's is higher,
// compared as text. So 1.9 is newer, since '9' sorts after '2', while 1.2 is a prefix of 1.20 and
// sorts below it. Elements are taken in document order: the search ends at the first matching Id,
// and an element without Id met before it is an error.
TEST_F(VersionCheckTest, DocumentDecidesCurrentNewerOrFailure) {
    struct Case {
        const char* what;
        std::string programs;
        bool current;
        std::string remote;   // VersionInfo after the check
        // Empty means that no exception is expected.
        std::string failure;  // the VersionControlException's message
    };
    // A higher version under another Id, which must not influence the result.
    const std::string other = R"(<Program Id="LYAndet2009" Version="9.99"/>)";
    const Case cases[] = {
        {"same version", other + R"(<Program Id="LYZuvedozoruz2009" Version="1.20"/>)", true,
         "1.20", ""},
        {"newer", R"(<Gruppe><Program Id="LYZuvedozoruz2009" Version="1.21"/></Gruppe>)", false,
         "1.21", ""},
        {"ordinal: 1.9 is above 1.20", R"(<Program Id="LYZuvedozoruz2009" Version="1.9"/>)", false,
         "1.9", ""},
        {"a prefix of the own version", R"(<Program Id="LYZuvedozoruz2009" Version="1.2"/>)", true,
         "1.2", ""},
        {"first matching element wins",
         R"(<Program Id="LYZuvedozoruz2009" Version="1.19"/><Program Id="LYZuvedozoruz2009" Version="2.0"/>)",
         true, "1.19", ""},
        {"id is case-sensitive", R"(<Program Id="lyzuvedozoruz2009" Version="2.0"/>)", false, "",
         "Program Id 'LYZuvedozoruz2009' eksisterer ikke"},
        {"no element", other, false, "", "Program Id 'LYZuvedozoruz2009' eksisterer ikke"},
        {"element without Id met first",
         R"(<Program Version="1.0"/><Program Id="LYZuvedozoruz2009" Version="1.20"/>)", false, "",
         "Program-element uden attributten Id"},
        {"found element without Version", R"(<Program Id="LYZuvedozoruz2009"/>)", false, "",
         "Program-element uden attributten Version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fetcher_.body = Doc(c.programs);
        // A new object for each case, so VersionInfo cannot come from the case before.
        TVersionKontrol check(vers_, &fetcher_);
        if (c.failure.empty()) {
            EXPECT_EQ(check.Check(true), c.current);
            // Stops the test on null, because the next line dereferences the pointer.
            ASSERT_NE(check.VersionInfo(), nullptr);
            EXPECT_EQ(check.VersionInfo()->Version(), c.remote);
        } else {
            // Caught by hand because EXPECT_THROW checks the type but not the message.
            try {
                check.Check(true);
                ADD_FAILURE() << "no exception";
            } catch (const VersionControlException& e) {
                EXPECT_EQ(e.Message(), c.failure);
            }
        }
    }
    // A document that is no XML fails with the parser's message.
    fetcher_.body = "<Versioner><Program";
    TVersionKontrol check(vers_, &fetcher_);
    EXPECT_THROW(check.Check(true), VersionControlException);
    EXPECT_EQ(fetcher_.urls.back(),
              "http://localhost/ressourcer/opdateringskontrol/VersionXml.xml");
}

// A failed check stores today only when no run time exists yet. Once there is one, a failure
// leaves it alone, so the time of the last run is not moved forward by a check that got no
// document.
TEST_F(VersionCheckTest, FirstFailureStoresTheRunTimeALaterOneNot) {
    fetcher_.failure = "HTTP server returned error 404";
    {
        TVersionKontrol check(vers_, &fetcher_);
        // The precondition for the first half: with a run time already stored, the failure below
        // would take the other path.
        ASSERT_TRUE(check.NeverChecked());
        try {
            check.Check(false);
            ADD_FAILURE();
        } catch (const VersionControlException& e) {
            EXPECT_EQ(e.Message(), "HTTP server returned error 404");
        }
        EXPECT_EQ(Runtime(), kToday);
    }
    // Every start makes the automatic check due, so Check(false) really reaches the failing
    // fetcher; the older run time 39997 must survive it.
    Seed(kToday - 3, kScheduleEveryStart);
    TVersionKontrol check(vers_, &fetcher_);
    EXPECT_THROW(check.Check(false), VersionControlException);
    EXPECT_EQ(Runtime(), kToday - 3);
    // No fetcher at all: the URL cannot be opened.
    TVersionKontrol none(vers_);
    try {
        none.Check(true);
        ADD_FAILURE();
    } catch (const VersionControlException& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot open URL http://localhost/ressourcer/opdateringskontrol/VersionXml.xml");
    }
}

// The registry's schedule goes before the INI file's, which is read only while the registry has
// none. The INI file keeps 4 throughout, so reading 3 afterwards shows that the choice went to the
// registry.
TEST_F(VersionCheckTest, ScheduleChoiceIsStoredAndFallsBackToTheIniFile) {
    WriteIniInt(GetProgramIniName(), "VersionKontrol", "Schedule", 4);
    // Matches no schedule used here, so a dialog callback that never ran would show up in the
    // first comparison.
    int shown = -1;
    std::optional<int> answer = 3;
    // Captures by reference: changing answer further down changes what the same callback returns
    // at the next StoreSchedule.
    TAnlaegVers vers([&](int stored) {
        shown = stored;
        return answer;
    });
    TVersionKontrol check(vers);
    check.StoreSchedule();
    EXPECT_EQ(shown, 4);  // from the INI file, nothing in the registry yet
    EXPECT_EQ(check.ReadSchedule(), 3);
    // "Annuller" writes the stored value back.
    answer = std::nullopt;
    check.StoreSchedule();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(check.ReadSchedule(), 3);
    std::string text;
    // The Id and version that the document cases above are built around; if either changes, their
    // expected results change too.
    vers.GetId(text);
    EXPECT_EQ(text, "LYZuvedozoruz2009");
    vers.GetVersion(text);
    EXPECT_EQ(text, "1.20");
}

}  // namespace
}  // namespace lyro::app::test
