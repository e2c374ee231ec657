// The print component: properties in and out of a job, events, the build calls' flushing of
// the table definition, the preview result and a job interrupted by a raising handler.
#include <cstdio>

#include "print/engine/components/busycursor.h"
#include "print/engine/document/component.h"
#include "print/engine/testing/compfixture.h"
#include "print/engine/transobj.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

using testing::ComponentTest;

// A viewer that runs a scripted body in place of the window.
class ScriptedViewer : public TViewPrint0 {
  public:
    // ShowPreview runs this and passes its result on, so a test can do inside the preview what the
    // window would do. Left empty, the viewer answers 1.
    std::function<std::uint8_t()> show;
    std::uint8_t ShowPreview() override { return show ? show() : 1; }
    Canvas* PreviewCanvas() override { return nullptr; }
    void PreviewBounds(int& top, int& left, int& width, int& height) override {
        top = left = width = height = 0;
    }
};

// One property is followed through three states. Idle, the setter changes only the component's
// stored value. During the build, getter and setter work on the document's settings. Afterwards
// the handler's 3.5 has replaced the stored 2.0.
TEST_F(ComponentTest, MarginsAreStoredIdleAndTheDocumentsDuringABuild) {
    print.SetLeftMargin(2.0);
    EXPECT_EQ(print.LeftMargin(), 2.0);
    EXPECT_EQ(print.Document().Settings.LMargin, 0.0) << "idle: only the stored value";

    // No margin in the test is -1, so a handler that never ran would fail the check on readInside.
    double readInside = -1;
    print.OnCreatePrint = [&](TProgPrint& p) {
        readInside = p.LeftMargin();
        p.SetLeftMargin(3.5);
        EXPECT_EQ(p.Document().Settings.LMargin, 3.5);
    };
    print.BuildForPreview();
    EXPECT_EQ(readInside, 2.0) << "the job starts with the stored margin";
    EXPECT_FALSE(print.Active());
    EXPECT_EQ(print.LeftMargin(), 3.5) << "the document's final margin is stored after the build";
}

TEST_F(ComponentTest, LineSpaceAtItsValueWritesNothingFontSetterAlwaysFlushes) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        TLineObj& line = *p.Document().CurrentLine;
        table.Cell(0)->SetWidth(3.0);
        // A failing ASSERT inside the handler returns from the handler only; the build around it
        // carries on.
        ASSERT_TRUE(p.TableChanged);
        // Setting the width only marked the table, so this count does not include a definition for
        // it yet.
        const int before = line.CodeCount();
        p.SetLineSpace(p.LineSpace());
        EXPECT_EQ(line.CodeCount(), before) << "same line spacing: no code, no flush";
        EXPECT_TRUE(p.TableChanged);
        // The value is unchanged here as well, yet the setter writes: one code for the table
        // definition it flushes and one for bold, which makes before + 2.
        p.SetFontBold(p.FontBold());
        EXPECT_FALSE(p.TableChanged);
        ASSERT_EQ(TablesOf(line).size(), 1u) << "the changed table went in first";
        EXPECT_EQ(line.CodeCount(), before + 2) << "then the bold code";
    };
    print.BuildForPreview();
}

TEST_F(ComponentTest, DebugFileNamesAreCutTo80Characters) {
    print.SetPrtDebugFile(std::string(100, 'a'));
    EXPECT_EQ(print.PrtDebugFile(), std::string(80, 'a'));
    std::string danish;
    // In UTF-8 this letter takes two bytes, so the name is 180 bytes long. Cut to 80 characters it
    // keeps 160 bytes; a cut by bytes would leave 80.
    for (int i = 0; i < 90; ++i) danish += "ø";
    print.SetPrtDebugFile(danish);
    EXPECT_EQ(print.PrtDebugFile().size(), 160u) << "80 characters, not 80 bytes";
}

TEST_F(ComponentTest, EventsReachTheComponentThatStartedTheDocument) {
    std::vector<std::string> seen;
    print.OnGetHeader = [&](TProgPrint& p, bool form) {
        seen.push_back(form ? "header form" : "header page");
        p.AddText("H");
        // The code's text is not settled here. OnGetUserCode2 is asked for it after the body has
        // been created, with the name SIDE in s and the page number and total beside it.
        p.AddUserCode(false, "SIDE");
        p.EndLine();
    };
    print.OnGetFooter = [&](TProgPrint&, bool form) {
        seen.push_back(form ? "footer form" : "footer page");
    };
    print.OnGetUserCode2 = [&](TProgPrint&, std::uint8_t mode, std::uint16_t page,
                               std::uint16_t total, std::string& s) {
        seen.push_back("code2 " + s + " " + std::to_string(mode) + " " + std::to_string(page) +
                       "/" + std::to_string(total));
        s = std::to_string(page);
    };
    print.OnCreatePrint = [&](TProgPrint& p) {
        seen.push_back("create");
        p.AddText("body");
        p.EndLine();
    };
    // Creating a second component must not take the events away from the one that runs the build.
    TProgPrint other;  // its events never fire for this document
    other.OnCreatePrint = [&](TProgPrint&) { seen.push_back("other"); };
    print.BuildForPreview();
    // The list fixes the order too: headers and footers are asked for before the body, and the
    // user code comes last, as page 1 of 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"header form", "header page", "footer form",
                                              "footer page", "create", "code2 SIDE 0 1/1"}));
    // The target stays registered after the build, so a question put to the finished document
    // still finds its component.
    EXPECT_EQ(ShellEventTarget(), &print);
}

TEST_F(ComponentTest, NumberTestIsTheHandlersOrTheDefault) {
    bool isNumber = false;
    // The build makes print the event target, which the direct calls on the document below depend
    // on.
    print.BuildForPreview();
    print.Document().IsStringANumber("12,5", isNumber);
    EXPECT_TRUE(isNumber) << "no handler: the document's own test";
    // This handler accepts only "x". Since isNumber is true before "12" is asked about, the false
    // that follows must have been written by the handler.
    print.OnIsStringANumber = [](TProgPrint&, const std::string& s, bool& n) { n = s == "x"; };
    print.Document().IsStringANumber("x", isNumber);
    EXPECT_TRUE(isNumber);
    print.Document().IsStringANumber("12", isNumber);
    EXPECT_FALSE(isNumber);
}

TEST_F(ComponentTest, PreviewResults) {
    EXPECT_EQ(print.Preview(), PreviewResult::NoViewer);

    ScriptedViewer viewer;
    print.SetViewer(&viewer);
    EXPECT_EQ(viewer.ProgPrint, &print);
    int pagesSeen = 0;
    viewer.show = [&]() -> std::uint8_t {
        // The script builds the document itself, and the page count is copied while the preview is
        // still running, because after Preview() returns the document is no longer built and the
        // count is 0.
        print.BuildForPreview();
        pagesSeen = print.PageCount();
        return PreviewResult::Print;
    };
    EXPECT_EQ(print.Preview(), PreviewResult::Print);
    EXPECT_EQ(pagesSeen, 1) << "an unassigned OnCreatePrint leaves one page";
    EXPECT_FALSE(print.Built());
    EXPECT_EQ(print.PageCount(), 0);
    viewer.show = [] { return PreviewResult::Closed; };
    EXPECT_EQ(print.Preview(), PreviewResult::Closed);
    // The component holds a plain pointer to this local viewer, so the link is cut before the
    // viewer is destroyed.
    print.SetViewer(nullptr);  // the viewer goes before the component
}

TEST_F(ComponentTest, HandlerRaisingInABuildLeavesNothingRegisteredAndTheNextBuildWorks) {
    // It records each switch of the busy cursor. A build that raises must still give true and then
    // false, or the cursor would stay busy.
    struct RecordingCursor : BusyCursor {
        void Show(bool busy) override { shown.push_back(busy); }
        std::vector<bool> shown;
    } recording;
    ScopedPort<BusyCursor> installCursor(&recording);
    const std::vector<bool>& cursor = recording.shown;
    print.OnCreatePrint = [&](TProgPrint& p) {
        table.Cell(0)->SetWidth(2.0);
        // The line is never ended, so the exception leaves a half-built line and a table
        // definition behind for the next build to start without.
        p.AddText("half");
        throw Exception("stop");
    };
    EXPECT_THROW(print.BuildForPreview(), Exception);
    EXPECT_EQ(cursor, (std::vector<bool>{true, false})) << "the cursor comes back";
    EXPECT_FALSE(print.Active());
    EXPECT_FALSE(print.Built());
    EXPECT_FALSE(Printer().IsPrinting()) << "the job-less pair ended";
    EXPECT_EQ(ActivePrintComponent(), nullptr);
    EXPECT_FALSE(IsotropicPreview);

    // The result must hold "whole" alone; any trace of "half" would mean that the interrupted
    // build had leaked into this one.
    print.OnCreatePrint = [](TProgPrint& p) {
        p.AddText("whole");
        p.EndLine();
    };
    print.BuildForPreview();
    EXPECT_EQ(BodyTexts(), (std::vector<std::vector<std::string>>{{"whole"}}));
}

// The first argument gives the direction, true from the component to the document and false back.
// The second picks what is copied: true the orientation alone, false the four margins alone. All
// four combinations are run.
TEST_F(ComponentTest, ExchangePageSettingsBothWays) {
    print.SetTopMargin(1.0);
    print.SetBotMargin(2.0);
    print.SetLeftMargin(3.0);
    print.SetRightMargin(4.0);
    print.SetPrintOrient(poPortrait);
    print.ExchangePageSettings(true, true);
    EXPECT_EQ(print.Document().Settings.Orientation, poPortrait);
    EXPECT_EQ(print.Document().Settings.TMargin, 0.0) << "orientation only";
    print.ExchangePageSettings(true, false);
    const TSettingsRec& s = print.Document().Settings;
    EXPECT_EQ((std::vector<double>{s.TMargin, s.BMargin, s.LMargin, s.RMargin}),
              (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    // The document gets values that differ from the stored 3.0 and portrait, so each copy back
    // shows up and the part not asked for can be seen to stay.
    print.Document().Settings.LMargin = 7.0;
    print.Document().Settings.Orientation = poLandscape;
    print.ExchangePageSettings(false, false);
    EXPECT_EQ(print.LeftMargin(), 7.0);
    EXPECT_EQ(print.PrintOrient(), poPortrait) << "margins only";
    print.ExchangePageSettings(false, true);
    EXPECT_EQ(print.PrintOrient(), poLandscape);
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

using testing::ComponentTest;

// Keeps the calls that start, end or abort a job or start a page, in the order they were logged.
// Drawing calls are left out, so the expected lists do not depend on the layout of the text.
std::vector<std::string> JobCalls(RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const auto& call : c.Calls())
        if (call.op == "STARTDOC" || call.op == "ENDDOC" || call.op == "ABORTDOC" ||
            call.op == "STARTPAGE")
            out.push_back(call.op);
    return out;
}

TEST_F(ComponentTest, PrintAfterARaisingHandlerSucceeds) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.AddText("halv");
        throw Exception("stop");
    };
    // Print opens a job on the backend, so the exception has to pass through to the caller and the
    // job has to finish with ABORTDOC, not ENDDOC.
    EXPECT_THROW(print.Print(), Exception);
    EXPECT_EQ(JobCalls(backend->Canvas()),
              (std::vector<std::string>{"STARTDOC", "STARTPAGE", "ABORTDOC"}))
        << "the job ends without output";
    EXPECT_FALSE(Printer().IsPrinting());
    EXPECT_FALSE(print.Built());
    EXPECT_EQ(ActivePrintComponent(), nullptr);

    // Without this the failed job's calls would still be in the log, and the first STARTDOC found
    // below would be the old one.
    backend->Canvas().ClearLog();
    print.SetLeftMargin(1.0);
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.AddText("hel");
        p.EndLine();
        // Set after the last line, this margin moves no text, but it is the document's final value
        // and so replaces the stored 1.0.
        p.SetLeftMargin(2.5);
    };
    print.Print();
    const auto jobs = JobCalls(backend->Canvas());
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.front(), "STARTDOC");
    EXPECT_EQ(jobs.back(), "ENDDOC");
    bool printed = false;
    // One matching text call is enough, whatever else the page draws.
    for (const auto& call : backend->Canvas().CallsOf("TEXTOUT"))
        printed = printed || call.text == "hel";
    EXPECT_TRUE(printed);
    EXPECT_EQ(print.LeftMargin(), 2.5) << "the document's final margin is stored after a print";
    EXPECT_EQ(print.PageCount(), 0);
}

TEST_F(ComponentTest, PrintWritesTheDumpWhenAskedTo) {
    const testing::TempDir dir;
    const std::string file = dir / "dump.txt";
    std::remove(file.c_str());
    // The name alone must not produce a file; PrtDebugOn decides, as the second print shows.
    print.SetPrtDebugFile(file);
    print.Print();
    FILE* none = std::fopen(file.c_str(), "r");
    EXPECT_EQ(none, nullptr) << "off: no dump";
    // The handle exists only if the check above failed, and fclose must not be given a null
    // pointer.
    if (none) std::fclose(none);
    std::remove(file.c_str());
    print.PrtDebugOn = true;
    print.Print();
    FILE* f = std::fopen(file.c_str(), "r");
    // EXPECT lets the test go on after a failure, so the file is still removed.
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace lyro
