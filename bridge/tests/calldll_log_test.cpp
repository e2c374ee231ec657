// The call log's hooks: an operation's element opens only under its category and a limit check
// run first gets an element of its own; a failing text-log line is its step's failure.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/calllog.h"
#include "bridge/dllexceptions.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// Flattens the hooks into one sequence in Events: an opened element is "<" and its name, an
// attribute is name=value and a closed element is ">", so nesting shows in the order alone.
// Text-log lines go to Lines.
class RecordingLog : public CallLogObserver {
  public:
    // Category 4 is the one a test can switch off, through GainsOn; the others stay on.
    bool CategoryOn(int category) const override { return category != 4 || GainsOn; }
    void BeginOperation(int, const std::string& element) override {
        Events.push_back("<" + element);
    }
    void EndOperation() override { Events.push_back(">"); }
    void Attribute(const std::string& name, const std::string& value) override {
        Events.push_back(name + "=" + value);
    }
    void TextLine(const std::string& line) override {
        // The throw comes before the line is stored, so a refused line never shows up in Lines.
        if (line == FailOn) throw std::runtime_error("disk full");
        Lines.push_back(line);
    }
    bool GainsOn = true;
    // Matches none of the step names, so nothing fails until a test puts a step's name here.
    std::string FailOn = "-";
    std::vector<std::string> Events, Lines;
};

class Log : public CallDllTest {
  protected:
    Log() {
        TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
        ShareOf(a).Bev(0, Day(2009, 3, 1), 100).Kurs(150);
        dll.SetLog(&log);
    }
    RecordingLog log;
};

TEST_F(Log, TheLimitCheckRunFirstHasItsOwnElementInsideTheOperations) {
    dll.BeregnAvanceAktie(*kunde, false);
    // The limit check opens and closes before the operation gives its own attributes, so those
    // belong to the outer element.
    const std::vector<std::string> expected = {"<BeregnAvanceAktie",
                                               "<BeregnGranseKontrol",
                                               "ResultOverskredet=0",
                                               ">",
                                               "Civilstand=1",
                                               "PersonValgt=0",
                                               "FraAar=0",
                                               "TilAar=0",
                                               ">"};
    EXPECT_EQ(log.Events, expected);
    log.Events.clear();
    log.GainsOn = false;
    dll.BeregnAvanceAktie(*kunde, false);
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(Log, TextLinesFollowEachSuccessfulCallAndAFailingLineFailsItsStep) {
    AddGraenser(*kunde, 1, {}, {});
    dll.TestOverfoersel(*kunde);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{
                             "CreateGlobals", "PrepareOverfoersel_TAktier", "Overfoer_TAktieRec",
                             "OverFoer_TBevagelseAktRec", "FreeGlobals", ""}));
    log.FailOn = "OverFoer_TBevagelseAktRec";
    try {
        dll.TestOverfoersel(*kunde);
        FAIL();
    } catch (const OverFoer_TBevagelseAktRecDllException& e) {
        // rfind with position 0 tries the start of the text alone, so this asks whether the
        // message begins with the step's prefix.
        EXPECT_EQ(e.Message().rfind("DllOverFoer_TBevagelseAktRec:", 0), 0u);
    }
    // The cycle is closed even though a step inside it failed.
    EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(1)");
}

}  // namespace
}  // namespace lyro::testing
