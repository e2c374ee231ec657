// The printer object over the scripted printing system: selection, settings, handle states,
// jobs and every refusal with its message.
#include <gtest/gtest.h>

#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"

namespace lyro {
namespace {

// Three printers with the default in the middle, so index 1 cannot be mistaken for a fallback to
// the first or the last entry.
class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_shared<ScriptedPrinterBackend>(
            std::vector<std::string>{"Laser", "Farve", "Kontor"}, "Farve");
        installedBackend.emplace(backend);
    }
    void TearDown() override {
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    std::shared_ptr<ScriptedPrinterBackend> backend;
    std::optional<ScopedPrinterBackend> installedBackend;
};

// Gives the message of the EPrinter that f raises, or "(intet)" when f returns normally, so a
// refusal that fails to come shows up as a text mismatch. Exceptions of other types pass through
// to the test framework.
template <class F>
std::string PrinterMessageOf(F f) {
    try {
        f();
    } catch (const EPrinter& e) {
        return e.Message();
    }
    return "(intet)";
}

TEST_F(PrinterTest, TheDefaultPrinterIsSelectedOnFirstUse) {
    TKVPrinter& p = Printer();
    // Fetching the printer object has not yet made the backend create anything; the questions
    // below set that off.
    EXPECT_TRUE(backend->created.empty());
    EXPECT_EQ(p.PrinterList(), (std::vector<std::string>{"Laser", "Farve", "Kontor"}));
    EXPECT_EQ(p.CurrentIndex(), 1);
    std::string device, driver, port;
    const TDeviceMode* mode = nullptr;
    p.SelectIndex(2);
    p.GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, "Kontor");
    ASSERT_NE(mode, nullptr) << "the driver's settings are read on selection";
    EXPECT_TRUE(p.HasCapability(TPrinterCapability::pcOrientation));

    p.SelectIndex(-1);  // selects the default, then stores -1
    ResetPrinterForTesting();
    EXPECT_EQ(Printer().CurrentIndex(), 1);
}

// Changing the default between the two steps is what makes the stored -1 visible. The first lookup
// finds "Kontor" at index 2; had that index been kept, the last line would read 2 and not 0, the
// place of "Laser".
TEST_F(PrinterTest, SelectIndexMinusOneStoresMinusOneSoTheNextUseSelectsTheDefaultAgain) {
    TKVPrinter& p = Printer();
    p.SelectIndex(0);
    backend->defaultName = "Kontor";
    p.SelectIndex(-1);
    backend->defaultName = "Laser";
    EXPECT_EQ(p.CurrentIndex(), 0) << "the default is looked up again";
}

TEST_F(PrinterTest, EveryRefusalRaisesItsMessage) {
    TKVPrinter& p = Printer();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // No job is open here. The two index cases lie just outside the allowed range: the three
    // printers are 0 to 2, and -1 asks for the default.
    const std::vector<Case> idle = {
        {"NextPage", [&] { p.NextPage(); }, kPrnNotPrinting},
        {"EndDoc", [&] { p.EndDoc(); }, kPrnNotPrinting},
        {"EndWithoutJob", [&] { p.EndWithoutJob(); }, kPrnNotPrinting},
        {"Abort", [&] { p.Abort(); }, kPrnNotPrinting},
        {"drawing", [&] { p.GetCanvas().TextOut(0, 0, "x"); }, kPrnNotPrinting},
        {"index 3", [&] { p.SelectIndex(3); }, kPrnIndexError},
        {"index -2", [&] { p.SelectIndex(-2); }, kPrnIndexError},
    };
    for (const auto& c : idle) EXPECT_EQ(PrinterMessageOf(c.call), c.message) << c.what;
    // The table compares with the constants, so this line pins down the wording itself.
    EXPECT_EQ(std::string(kPrnNotPrinting), "Printer udskriver ikke for øjeblikket");

    p.BeginDocument();
    // With a job open, starting another one, changing the printer and changing the orientation are
    // all refused, so the selection stays fixed while pages are written.
    const std::vector<Case> busy = {
        {"BeginDocument", [&] { p.BeginDocument(); }, kPrnPrinting},
        {"BeginWithoutJob", [&] { p.BeginWithoutJob(); }, kPrnPrinting},
        {"SelectIndex", [&] { p.SelectIndex(0); }, kPrnPrinting},
        {"SetPrinter", [&] { p.SetPrinter("Laser", "", "", nullptr); }, kPrnPrinting},
        {"orientation", [&] { p.SetPaperOrientation(TPrinterOrientation::poLandscape); },
         kPrnPrinting},
    };
    for (const auto& c : busy) EXPECT_EQ(PrinterMessageOf(c.call), c.message) << c.what;
    // The job has to end before the next step, because SetPrinter is refused while printing.
    p.EndDoc();

    // A printer without driver settings can still be selected; reading and writing the orientation
    // are what it refuses.
    backend->withoutSettings.insert("Kontor");
    p.SetPrinter("Kontor", "", "", nullptr);
    EXPECT_EQ(PrinterMessageOf([&] { p.PaperOrientation(); }),
              "Operation ikke understøttet på valgte printer");
    EXPECT_EQ(PrinterMessageOf([&] { p.SetPaperOrientation(TPrinterOrientation::poPortrait); }),
              kPrnNotSupported);

    backend->defaultName = "";
    p.SelectIndex(0);
    EXPECT_EQ(PrinterMessageOf([&] { p.SelectIndex(-1); }), "Der er ikke valgt en default printer");
    // An unknown default name is refused and not added to the list, unlike a name given to
    // SetPrinter.
    backend->defaultName = "Ukendt";
    EXPECT_EQ(PrinterMessageOf([&] { p.SelectIndex(-1); }), kPrnNoDefault);
}

TEST_F(PrinterTest, SetPrinterAppendsAPrinterThatIsNotInTheList) {
    TKVPrinter& p = Printer();
    // The port becomes part of the list entry, and the new entry follows the three known printers,
    // hence index 3.
    p.SetPrinter("Ny", "", "LPT1:", nullptr);
    EXPECT_EQ(p.PrinterList().back(), "Ny på LPT1:");
    EXPECT_EQ(p.CurrentIndex(), 3);
    p.SetPrinter("Ny", "", "LPT1:", nullptr);
    EXPECT_EQ(p.PrinterList().size(), 4u) << "found again, not appended twice";
    p.SetPrinter("Laser", "", "LPT2:", nullptr);
    EXPECT_EQ(p.CurrentIndex(), 0) << "an entry without a port matches any port";
    auto mode = std::make_unique<TDeviceMode>();
    mode->orientation = DMORIENT_LANDSCAPE;
    // fields says which settings count. Just the orientation is marked, so the landscape value is
    // taken over while the copies capability is reported as absent.
    mode->fields = dmOrientation;
    p.SetPrinter("Farve", "", "", std::move(mode));
    EXPECT_EQ(p.PaperOrientation(), TPrinterOrientation::poLandscape);
    EXPECT_FALSE(p.HasCapability(TPrinterCapability::pcCopies));
    // The long side of A4 at 600 dpi, which shows that the orientation reached the device and not
    // just the settings.
    EXPECT_EQ(p.PrintableWidth(), 7016);
}

TEST_F(PrinterTest, AFailedDeviceLeavesAllAsItWas) {
    TKVPrinter& p = Printer();
    p.SelectIndex(0);
    // Landscape differs from the starting state, so the checks after the failure can tell kept
    // settings from freshly read ones: in portrait the width would be 4960.
    p.SetPaperOrientation(TPrinterOrientation::poLandscape);
    // Reading the width before the printer is made to fail also ensures that there is an
    // information context to keep.
    EXPECT_EQ(p.PrintableWidth(), 7016);
    backend->failing.insert("Laser");
    EXPECT_EQ(PrinterMessageOf([&] { p.BeginDocument(); }), "Valgte printer er ugyldig");
    EXPECT_FALSE(p.IsPrinting());
    EXPECT_EQ(p.PageNo(), 0);
    EXPECT_EQ(p.CurrentIndex(), 0);
    EXPECT_EQ(p.PaperOrientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(p.PrintableWidth(), 7016) << "the information context is still there";
    backend->failing.clear();
    // The same object starts a job once the device works again, with no new selection in between.
    p.BeginDocument();
    EXPECT_TRUE(p.IsPrinting());
    p.EndDoc();

    backend->listFails = true;
    // Drops the list fetched earlier, so the next request has to go to the backend and meet the
    // failure.
    ResetPrinterForTesting();
    EXPECT_THROW(Printer().PrinterList(), EPrinter);
    backend->listFails = false;
    // No reset comes before this call: the object that failed must ask again and not answer from a
    // partial list.
    EXPECT_EQ(Printer().PrinterList().size(), 3u) << "a failed listing keeps nothing half-built";
}

TEST_F(PrinterTest, JobsAndTheJoblessPair) {
    TKVPrinter& p = Printer();
    p.JobTitle = "Rapport";
    p.BeginDocument();
    EXPECT_EQ(p.PageNo(), 1);
    p.GetCanvas().TextOut(10, 20, "a");
    p.NextPage();
    EXPECT_EQ(p.PageNo(), 2);
    p.EndDoc();
    EXPECT_EQ(p.PageNo(), 0);
    EXPECT_FALSE(p.IsPrinting());
    const auto log = backend->Canvas().Log();
    // Entries 4 and 5, between the first ENDPAGE and ENDDOC, are held by this count alone.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "STARTDOC \"Rapport\"");
    EXPECT_EQ(log[1], "STARTPAGE");
    // The prefix leaves out the text and font that follow, which do not matter here.
    EXPECT_EQ(log[2].substr(0, 15), "TEXTOUT 10,20 \"");
    EXPECT_EQ(log[3], "ENDPAGE");
    EXPECT_EQ(log[6], "ENDDOC");

    backend->Canvas().ClearLog();
    // The jobless pair opens the canvas for measuring and drawing, which is refused when idle, but
    // sends no document to the printing system.
    p.BeginWithoutJob();
    EXPECT_TRUE(p.IsPrinting());
    p.GetCanvas().SetFontSize(12);
    EXPECT_EQ(p.GetCanvas().TextWidth("ab"), 100) << "12 pt at 600 dpi is 100 px high";
    p.GetCanvas().LineTo(5, 5);
    p.EndWithoutJob();
    EXPECT_EQ(backend->Canvas().CallsOf("STARTDOC").size(), 0u);
    EXPECT_EQ(backend->Canvas().CallsOf("ENDDOC").size(), 0u);

    backend->Canvas().ClearLog();
    p.BeginDocument();
    p.Abort();
    EXPECT_FALSE(p.IsPrinting());
    // An abort closes no page first: ABORTDOC follows STARTPAGE directly. The title set at the top
    // is still in force for this job.
    EXPECT_EQ(backend->Canvas().Log(),
              (std::vector<std::string>{"STARTDOC \"Rapport\"", "STARTPAGE", "ABORTDOC"}));
}

// The point size is what carries over, not the pixels: -16 at 96 dpi becomes -100 at 600 dpi, both
// 12 points. No job is needed, as measuring and setting a font are allowed when idle.
TEST_F(PrinterTest, ThePrinterCanvasKeepsItsFontInPoints) {
    Canvas& c = Printer().GetCanvas();
    CanvasFont f;
    f.name = "Courier";
    f.SetSize(12);  // at 96 dpi: -16
    c.SetFont(f);
    EXPECT_EQ(c.TextHeight("x"), 100) << "rescaled to 600 dpi before measuring";
    EXPECT_EQ(c.Font().pixelsPerInch, 600);
    EXPECT_EQ(c.Font().Size(), 12);
}

TEST_F(PrinterTest, TextOutOnThePrinterCanvasLeavesThePenWhereTheTextEnds) {
    // Needed because drawing outside a job is refused.
    Printer().BeginWithoutJob();
    Canvas& c = Printer().GetCanvas();
    CanvasFont f;
    f.SetSize(12);  // at 96 dpi; drawn at 600 dpi, 50 pixels a character
    c.SetFont(f);
    c.TextOut(100, 200, "Udskrift");
    // The pen must move by the rescaled width: 100 + 400 = 500. With the 16 px font as it was set,
    // the text would end at 100 + 8 x 8 = 164.
    EXPECT_EQ(c.PenPos(), (CanvasPoint{100 + 8 * 50, 200}));
    c.LineTo(500, 300);
    EXPECT_EQ(backend->Canvas().CallsOf("LINE").size(), 1u);
    // rfind with position 0 tests for a beginning, so the pen part of the entry is left out of the
    // comparison.
    EXPECT_EQ(backend->Canvas().Log().back().rfind("LINE 500,200-500,300", 0), 0u)
        << "the next line starts where the text ended";
    c.TextOut(0, 0, "");
    EXPECT_EQ(c.PenPos(), (CanvasPoint{0, 0})) << "an empty text leaves the pen at its start";
    Printer().EndWithoutJob();
}

// The lists differ in length, 1 for the outer backend, 2 for the inner and 0 for none, so each
// count tells which backend the printer object is answering from after a scope opens or closes.
TEST(PrinterBackendPort, AnInnerBackendGivesWayToTheOuterOneAndThePrinterFollows) {
    ScopedPrinterBackend outer(
        std::make_shared<ScriptedPrinterBackend>(std::vector<std::string>{"Laser"}, "Laser"));
    EXPECT_EQ(Printer().PrinterList().size(), 1u);
    {
        ScopedPrinterBackend inner(std::make_shared<ScriptedPrinterBackend>(
            std::vector<std::string>{"Farve", "Kontor"}, "Kontor"));
        EXPECT_EQ(Printer().PrinterList().size(), 2u);
    }
    EXPECT_EQ(Printer().PrinterList().size(), 1u);
    {
        ScopedPort<PrinterBackend> none(nullptr);
        EXPECT_TRUE(Printer().PrinterList().empty()) << "a plain install rebuilds the printer";
    }
    EXPECT_EQ(Printer().PrinterList().size(), 1u);
    ResetPrintEngineForTesting();
}

// Asking for the current index has to pick a default and so raises, while the list is simply
// empty.
TEST(PrinterWithoutBackend, HasNoDefaultPrinter) {
    ScopedPort<PrinterBackend> none(nullptr);
    EXPECT_EQ(PrinterMessageOf([] { Printer().CurrentIndex(); }), kPrnNoDefault);
    EXPECT_TRUE(Printer().PrinterList().empty());
    ResetPrintEngineForTesting();
}

}  // namespace
}  // namespace lyro
