// The print document: inline codes, setters, placeholders, headers and table-head
// definitions.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "print/engine/document/analyse.h"
#include "print/engine/testing/docfixture.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

using testing::DocTest;

// Each inline code ends the run before it and starts a new one, even when that leaves an empty
// run: "#Bbold#b" gives "", bold on, "bold", bold off, "". Upper case turns a style on and lower
// case turns it off.
TEST_F(DocTest, InlineCodesGiveRunsAndStyleCodes) {
    Start();
    struct Case {
        const char* text;
        std::vector<std::string> codes;
    };
    // A doubled # gives one # in a run of its own, and a # at the very end stays in the text. #(
    // and #[ split the run and vanish. After an unknown letter both characters are kept, so "#t"
    // is printed as it stands although #T is a tab.
    const std::vector<Case> cases = {
        {"50##", {"\"50\"", "\"#\"", "\"\""}},
        {"abc#", {"\"abc#\""}},
        {"a#(b", {"\"a\"", "\"b\""}},
        {"a#[b", {"\"a\"", "\"b\""}},
        {"#Bbold#b", {"\"\"", "<BOLD:true>", "\"bold\"", "<BOLD:false>", "\"\""}},
        {"#t", {"\"\"", "\"#t\"", "\"\""}},
        {"#x", {"\"\"", "\"#x\"", "\"\""}},
        {"#Ix#Ty#o",
         {"\"\"", "<ITALIC:true>", "\"x\"", "<TAB>", "\"y\"", "<STRIKEOUT:false>", "\"\""}},
        {"#ø", {"\"\"", "\"#ø\"", "\"\""}},
    };
    for (const Case& k : cases) {
        TLineObj& line = *doc->CurrentLine;
        // The same line serves all the cases, as none of them ends it, so the codes of the case
        // before must go first.
        line.ClearCodes();
        doc->AddText(k.text);
        EXPECT_EQ(Codes(line), k.codes) << k.text;
    }
    // The value left by adding text; the font setters use it to tell a line that already has text
    // from one just begun.
    EXPECT_EQ(doc->LastAction, 2);
}

TEST_F(DocTest, FontSettersAlwaysAppendOtherSettersOnlyOnAChange) {
    Start();
    TLineObj& line = *doc->CurrentLine;
    line.ClearCodes();
    // All five calls restate the setting in force, yet the two font setters leave a code each and
    // the other three leave none.
    doc->SetBold(doc->Settings.Bold);
    doc->SetFontSize(doc->Settings.FontSize);
    doc->SetLineSpace(doc->Settings.LineSpace);
    doc->SetLMargin(doc->Settings.LMargin);
    doc->SetTableOn(false);
    EXPECT_EQ(Codes(line), (std::vector<std::string>{"<BOLD:false>", "<FONTSIZE:12>"}));
    // The same line space as above, which left no code then, is now the third code on the line.
    doc->Force = true;
    doc->SetLineSpace(doc->Settings.LineSpace);
    EXPECT_EQ(line.CodeCount(), 3) << "Force makes every setter act";
    doc->Force = false;

    // LINESPACE as the line's first code rescales its provisional baseline.
    line.ClearCodes();
    const double pos = line.PosFromTop;
    // Force is off again, so this acts because 2.0 differs from the space in force.
    doc->SetLineSpace(2.0);
    EXPECT_DOUBLE_EQ(line.PosFromTop, pos * 2.0);
    EXPECT_TRUE(line.HasLineSpaceCode);
}

// The first font setting of a line replaces the metrics; once the line has text, later ones can
// only raise them.
TEST_F(DocTest, FontSettingsFoldIntoTheLineMetrics) {
    Start();
    doc->SetFontSize(12);
    const double small = doc->LineMetrics.Ascent;
    // About 0.339 cm for size 12; size 24 gives twice that, which the checks below rely on.
    EXPECT_NEAR(small, 80 * 29.7 / 7016, 1e-9);
    doc->AddText("x");
    doc->SetFontSize(24);
    // Going back to 12 must not lower the ascent, since the line has to hold the 24 as well.
    doc->SetFontSize(12);
    EXPECT_NEAR(doc->LineMetrics.Ascent, 2 * small, 1e-9) << "the largest font of the line";
    doc->EndLine();
    doc->SetFontSize(12);
    EXPECT_NEAR(doc->LineMetrics.Ascent, small, 1e-9) << "a new line starts from its first font";
}

// A setter restating the font in force keeps its code and leaves the canvas font and the
// line's metrics as a fresh setting gives them, whatever changed them in between.
TEST_F(DocTest, RestatedFontSettingsMendWhatChangedSinceTheLastSetting) {
    struct Case {
        const char* what;
        std::function<void(TDocuObj&, Canvas&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TDocuObj&, Canvas&) {}},
        {"the canvas font's height", [](TDocuObj&, Canvas& c) { c.SetFontHeight(-7); }},
        {"the canvas font's name", [](TDocuObj&, Canvas& c) { c.SetFontName("Courier New"); }},
        {"the canvas font's style", [](TDocuObj&, Canvas& c) { c.SetFontStyle(0); }},
        {"the line's metrics, folding",
         [](TDocuObj& d, Canvas&) {
             // Emptied metrics in a line that already has text: restating the font has to fold its
             // full size in again, although the font itself is unchanged.
             d.LineMetrics = {};
             d.LastAction = 2;
         }},
        {"the line's metrics, at a line start",
         [](TDocuObj& d, Canvas&) {
             // At a line start the setting replaces the metrics, so halved values must not survive
             // it.
             d.LineMetrics.Ascent /= 2;
             d.LineMetrics.Descent /= 2;
             d.LastAction = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<testing::ScriptedDocument>();
        Start();
        TLineObj& line = *doc->CurrentLine;
        line.ClearCodes();
        doc->SetFontSize(24);
        doc->SetBold(true);
        Canvas& canvas = trans->GetCanvas();
        // Font and metrics are copied before the change, so that they can be compared with what
        // the restated setters bring back.
        const CanvasFont font = canvas.Font();
        const TLineMetrics metrics = doc->LineMetrics;
        EXPECT_NEAR(metrics.Ascent, 2 * 80 * 29.7 / 7016, 1e-9);
        c.change(*doc, canvas);
        // Restated in the opposite order, so the result may not depend on which setter comes last.
        doc->SetBold(true);
        doc->SetFontSize(24);
        EXPECT_EQ(canvas.Font(), font);
        EXPECT_DOUBLE_EQ(doc->LineMetrics.Ascent, metrics.Ascent);
        EXPECT_DOUBLE_EQ(doc->LineMetrics.Descent, metrics.Descent);
        EXPECT_EQ(Codes(line), (std::vector<std::string>{"<FONTSIZE:24>", "<BOLD:true>",
                                                         "<BOLD:true>", "<FONTSIZE:24>"}));
    }
}

// The callback's result goes through the same inline codes as AddText, so one placeholder becomes
// three runs and two style codes.
TEST_F(DocTest, UserCode2WithInlineCodesBecomesRunsAndStyleCodes) {
    doc->onUserCode2 = [](std::uint8_t, std::uint16_t, std::uint16_t, const std::string&) {
        return std::string("Side #B2#b af 5");
    };
    Start();
    doc->AddText("A");
    doc->AddUserCode(false, "SIDE");
    doc->AddText("Z");
    doc->EndLine();
    doc->FinishDocument();
    // "Side " joins the "A" before it and " af 5" the "Z" after it; the bold codes keep "2" by
    // itself.
    const TLineObj& line = *doc->Pages[0]->Body->Page->GetLine(0);
    std::vector<std::string> codes = Codes(line);
    // Neighbouring runs are merged when the document is finished.
    EXPECT_EQ(codes, (std::vector<std::string>{"\"ASide \"", "<BOLD:true>", "\"2\"", "<BOLD:false>",
                                               "\" af 5Z\""}));
}

// U1 and T1 stay as codes when the document is finished, while U2 and T2 are replaced by the
// callback's text and can then merge with their neighbours. So "b" + "U2:1" becomes one run, and
// "T2:1" + "c" + "d" another.
TEST_F(DocTest, FinishingListsThePlaceholdersInOrderAndMergesOnlyNeighbouringRuns) {
    doc->onUserCode2 = [](std::uint8_t, std::uint16_t page, std::uint16_t, const std::string& n) {
        return n + ":" + std::to_string(page);
    };
    Start();
    doc->AddText("a");
    doc->SetFontName("Arial");
    doc->AddUserCode(true, "U1");
    doc->AddText("b");
    doc->AddUserCode(false, "U2");
    doc->AddTableUserCode(true, "T1");
    doc->AddTableUserCode(false, "T2");
    doc->AddText("c");
    doc->AddText("d");
    doc->EndLine();
    doc->FinishDocument();
    EXPECT_EQ(component.userCodes, (std::vector<std::string>{"U1", "U2", "T1", "T2"}))
        << "every kind of placeholder, in document order, and no font name";
    EXPECT_EQ(Codes(*doc->Pages[0]->Body->Page->GetLine(0)),
              (std::vector<std::string>{"\"a\"", "<FONTNAME:Arial>", "<USERCODE1:U1>", "\"bU2:1\"",
                                        "<TBLUSERCODE1:T1>", "\"T2:1cd\""}));
}

// Unlike the other kind of placeholder, the #B in this result is not read as a code for bold but
// printed.
TEST_F(DocTest, UserCode1ResultIsPrintedAsItIs) {
    doc->onHeader = [](TDocuObj& d, bool form) {
        if (!form) return;
        d.AddUserCode(true, "FIRMA");
        d.EndLine();
    };
    doc->onUserCode1 = [](std::uint8_t mode, const std::string& name) {
        return name + "#B" + std::to_string(mode);
    };
    Start();
    doc->FinishDocument();
    EXPECT_EQ(Texts(*doc->Pages[0]->Header->Page), (std::vector<std::string>{"FIRMA#B0"}));
}

TEST_F(DocTest, AHeaderCountsItsLastLineOnlyWhenItHoldsText) {
    struct Case {
        const char* what;
        std::function<void(TDocuObj&)> last;
        bool counted;
    };
    const std::vector<Case> cases = {
        {"font change only", [](TDocuObj& d) { d.SetBold(true); }, false},
        {"placeholder", [](TDocuObj& d) { d.AddUserCode(false, "SIDE"); }, true},
        {"text", [](TDocuObj& d) { d.AddText("Side"); }, true},
    };
    for (const Case& k : cases) {
        doc = std::make_unique<testing::ScriptedDocument>();
        doc->onHeader = [&](TDocuObj& d, bool form) {
            if (!form) return;
            d.AddText("Firma");
            d.EndLine();
            // No EndLine follows, so this is an unfinished last line, and what it holds decides
            // whether it adds to the header's height.
            k.last(d);
        };
        Start();
        const double line = 0.762;
        // A line is 0.762 cm, so the header measures 1.524 cm when the last line counts and 0.762
        // cm when it does not.
        EXPECT_NEAR(doc->FormHeaderDef->Height, k.counted ? 2 * line : line, 0.001) << k.what;
        EXPECT_NEAR(doc->PageFooterDef->Height, line, 0.001) << "an empty footer measures one line";
        doc->FinishDocument();
    }
}

TEST_F(DocTest, TableHeadDefinitionMisuseWarns) {
    struct Notices : Notifier {
        void Notify(NoticeKind, const std::string& text) override { seen.push_back(text); }
        std::vector<std::string> seen;
    } notices;
    ScopedNotifier scoped(&notices);
    Start();
    doc->EndTableHeadDef();
    doc->BeginTableHeadDef();
    TPageObj* headPage = doc->CurrentPage;
    doc->BeginTableHeadDef();
    EXPECT_EQ(doc->CurrentPage, headPage) << "the second begin changes nothing";
    EXPECT_EQ(doc->TableDefState, 1);
    // One end is enough after two begins, as the second begin was refused and not counted.
    doc->EndTableHeadDef();
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"EndTableHeadDef: OTblHeadCount=0",
                                                      "BeginTableHeadDef: OTblHeadCount=1"}));
    EXPECT_EQ(doc->TableDefState, 0);
    // Ending the definition leads back to the body page that was current before it.
    EXPECT_EQ(doc->CurrentPage, doc->Pages[0]->Body->Page.get());
}

TEST_F(DocTest, TextWidthUsesPrinterMetricsWhileBuildingAlsoInPreview) {
    RecordingCanvas screen;
    TTransObj preview(&screen);
    doc->StartDocument(&preview);
    EXPECT_NEAR(doc->TextWidth("abcd"), 4 * 50 * 21.0 / 4960, 1e-9);
    // The flag is global and is on from StartDocument until FinishDocument; left on, it would
    // carry over into later tests.
    EXPECT_TRUE(IsotropicPreview);
    doc->FinishDocument();
    EXPECT_FALSE(IsotropicPreview);
    EXPECT_EQ(screen.Mapping().mode, MapMode::Anisotropic);
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

using testing::DocTest;

// The text splits into "", "en", " to " and "tre", which gives the four StrObj, with bold turned
// on twice and off once between them.
TEST_F(DocTest, TheAnalysisCountsCodesByKindAndClass) {
    Start();
    doc->AddText("#Ben#b to #Btre");
    doc->AddUserCode(false, "SIDE");
    doc->EndLine();
    TAnalyseObj a;
    // Done before FinishDocument, which would replace the placeholder by text and merge
    // neighbouring runs, and so change the counts.
    a.Analyse(*doc);
    EXPECT_EQ(a.Count("BOLD on"), 2);
    EXPECT_EQ(a.Count("BOLD off"), 1);
    EXPECT_EQ(a.Count("StrObj"), 4);
    EXPECT_EQ(a.Count("TxtObj"), 1);
    std::ostringstream out;
    a.WriteTo(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // text begins with.
    EXPECT_EQ(text.rfind("****ANALYSE****:", 0), 0u);
    // Counts are right-aligned in ten columns, and the line for "on" comes directly before the one
    // for "off".
    EXPECT_NE(text.find("\n         2 : <BOLD on>\n         1 : <BOLD off>\n"), std::string::npos);
    EXPECT_NE(text.find("\n         0 : <>\n"), std::string::npos) << "kind 0 has no name";
    EXPECT_NE(text.find("\n         4 : <StrObj>\n"), std::string::npos);
    doc->FinishDocument();
}

}  // namespace
}  // namespace lyro
