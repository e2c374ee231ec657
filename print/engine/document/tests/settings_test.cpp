// Settings records, their codes, the settings marker and the engine's process-wide switches.
#include "print/engine/document/settings.h"

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "print/engine/document/containers.h"
#include "print/engine/testing/docfixture.h"
#include "store/util/notifier.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Checks how settings become codes and text, how a document carries them from line to line, and
// how the containers name and dump themselves. Codes are compared through their descriptions,
// which the helper below collects in order. The document tests change settings while building and
// then look at the lines, the table head and the printer. Several tests touch state shared by the
// whole process, such as the active component, the empty-page and padding switches and the pointer
// numbering, and set it back before they end.
std::vector<std::string> Descriptions(const CodeList& codes) {
    std::vector<std::string> out;
    for (const auto& c : codes) out.push_back(c->GetDescription());
    return out;
}

// SettingsCodes compares the record with a reference and gives a code for each field that differs;
// AllSettingsCodes needs no reference and gives unchanged fields too.
TEST(SettingsCodes, OneCodePerChangedFieldInRecordOrder) {
    TSettingsRec ref;
    TSettingsObj s;
    s.Rec.LMargin = 2;
    s.Rec.FontName = "Arial";
    s.Rec.Bold = true;
    s.Rec.Orientation = poPortrait;
    EXPECT_EQ(Descriptions(s.SettingsCodes(ref, false, false)),
              (std::vector<std::string>{"<LMARGIN:     2,000>", "<FONTNAME:Arial>", "<BOLD:true>",
                                        "<PORTRAIT:true>"}));
    // With the last argument true only font fields are left: margin and orientation differ from
    // the reference as well but give no code.
    EXPECT_EQ(Descriptions(s.SettingsCodes(ref, false, true)),
              (std::vector<std::string>{"<FONTNAME:Arial>", "<BOLD:true>"}));
    EXPECT_EQ(s.AllSettingsCodes(false).size(), 15u);
    // The font part of the full list is seven codes, of which only name and bold were changed
    // above.
    EXPECT_EQ(Descriptions(s.AllSettingsCodes(true)),
              (std::vector<std::string>{"<FONTNAME:Arial>", "<FONTSIZE:12>", "<BOLD:true>",
                                        "<ITALIC:false>", "<UNDERLINE:false>", "<STRIKEOUT:false>",
                                        "<FONTCOLOR:0>"}));
    std::ostringstream dump;
    DumpSettingsRec(dump, 0, s.Rec);
    // Looks for single lines in the dump, so other fields may be added without breaking the test.
    // Lengths are written with a decimal comma and three decimals.
    EXPECT_NE(dump.str().find("  OLMARGIN         2,000\n"), std::string::npos) << dump.str();
    EXPECT_NE(dump.str().find("  ORIENT           Portrait\n"), std::string::npos);
}

TEST(SettingsRec, DefaultsAndTheActiveComponent) {
    TSettingsRec r = InitSettingsRec();
    EXPECT_EQ(r.FontName, "Times New Roman");
    EXPECT_EQ(r.FontSize, 12);
    EXPECT_EQ(r.Orientation, poLandscape);
    testing::FakeComponent c;
    // An active component changes the defaults: the orientation becomes portrait where it was
    // landscape without one.
    RegisterActivePrintComponent(&c);
    r = InitSettingsRec();
    EXPECT_EQ(r.Orientation, poPortrait);
    // Both switches are turned on first, so that the checks below show the reset clearing them.
    SuppressEmptyPages = PadCellLines = true;
    // The reset also drops the pointer to c, a local object that must not stay registered after
    // the test.
    ResetPrintEngineForTesting();
    EXPECT_EQ(ActivePrintComponent(), nullptr);
    EXPECT_FALSE(SuppressEmptyPages);
    EXPECT_FALSE(PadCellLines);
}

using testing::DocTest;

TEST_F(DocTest, LinesCarryTheSettingsTheyBeganWithAndTheHeadRepeatsItsFont) {
    Start();
    doc->SetFontName("Arial");
    doc->AddText("a");
    doc->EndLine();
    ASSERT_EQ(doc->Pages[0]->Body->Settings.FontName, "Arial")
        << "the body takes the settings at its first line end";
    // EndLine has already opened this line, and it carries the settings marker before any text is
    // added.
    const TLineObj& second = *doc->CurrentLine;
    const int lead = FindSettingsLead(second);
    // A negative index means the line has no marker; GetSpecial and the cast below rely on one
    // having been found.
    ASSERT_GE(lead, 0);
    EXPECT_EQ(static_cast<const TSettingsLeadObj*>(second.GetSpecial(lead))->Rec().FontName,
              "Arial");

    doc->SetTableOn(true);
    // From here until EndTableHeadDef lines go to the head, and Courier applies to it alone.
    doc->BeginTableHeadDef();
    doc->SetFontName("Courier");
    doc->AddText("hoved");
    doc->EndLine();
    doc->EndTableHeadDef();
    const TLineObj& head = *doc->TableHead->Page->GetLine(0);
    std::vector<std::string> codes;
    for (const auto& c : head.Codes()) codes.push_back(c->GetDescription());
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], "<TBLHEAD>");
    // A part's first line is marked when it ends, with the font it was built in.
    EXPECT_EQ(codes[1], "<FONTNAME:Courier>");
    EXPECT_EQ(doc->Settings.FontName, "Arial") << "the settings before the head are back";
    doc->FinishDocument();
}

TEST_F(DocTest, DiscardingWithAnOpenHeadDefinitionWarns) {
    // Keeps the notice texts in order and ignores their kind.
    struct Notices : Notifier {
        void Notify(NoticeKind, const std::string& text) override { seen.push_back(text); }
        std::vector<std::string> seen;
    } notices;
    // Declared after notices and so destroyed before it: the notifier in force never points to a
    // dead object.
    ScopedNotifier scoped(&notices);
    Start();
    doc->BeginTableHeadDef();
    doc->DiscardDocument();
    // The number in the text is the count of head definitions still open, here the one begun above
    // without an end.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"DestroyProc: OTblHeadCount=1"}));
    EXPECT_FALSE(doc->ListsAlive);
    doc->StartDocument(trans.get());  // a discarded document starts afresh
    EXPECT_EQ(doc->PageCount(), 1);
    // The count must be back at 0, or the new document would begin as if inside a head definition.
    EXPECT_EQ(doc->OpenHeadDefs, 0);
    doc->FinishDocument();
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

using OrientationTest = testing::DocTest;

TEST_F(OrientationTest, WhileThePrinterIsBusyTheDocumentKeepsBuilding) {
    Start();
    // Makes the printer busy without starting a print job.
    Printer().BeginWithoutJob();
    // Empties the line so that the count of 1 below can only be the code added by SetOrientation.
    doc->CurrentLine->ClearCodes();
    EXPECT_NO_THROW(doc->SetOrientation(poPortrait));
    EXPECT_EQ(doc->CurrentLine->CodeCount(), 1) << "the PORTRAIT code is kept";
    EXPECT_EQ(doc->Settings.Orientation, poPortrait);
    Printer().EndWithoutJob();
    // A change made while the printer is free reaches the printer too, not only the settings and
    // the line.
    doc->SetOrientation(poLandscape);
    EXPECT_EQ(Printer().PaperOrientation(), TPrinterOrientation::poLandscape)
        << "the printer follows when free";
    doc->FinishDocument();
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

TEST(ContainerDumps, FramesAroundSettingsTabsAndLines) {
    // Replaces real addresses in the dumps by numbers, which makes the text after
    // "****TTblHeadObj****:" predictable. It is switched off again at the end of the test.
    SetPtrToHexNumbering(true);
    struct Case {
        std::function<void(std::ostream&)> dump;
        std::vector<std::string> starts;
    };
    const std::vector<Case> cases = {
        {[](std::ostream& f) { THeaderObj().DumpToText(f, 0); },
         {"**** HEADER ****", "     LINESPACE"}},
        {[](std::ostream& f) { TFooterObj().DumpToText(f, 0); }, {"**** FOOTER ****"}},
        {[](std::ostream& f) { TSingDocuObj().DumpToText(f, 0); },
         {"****TSingDocuObj****", "**** BEGIN BODY **** -----------------------"}},
        {[](std::ostream& f) { TTblHeadObj().DumpToText(f, 0); }, {"****TTblHeadObj****:0000000"}},
        {[](std::ostream& f) { TTblFootObj().DumpToText(f, 0); }, {"****TTblFootObj****:0000000"}},
    };
    for (const Case& k : cases) {
        std::ostringstream out;
        k.dump(out);
        std::istringstream in(out.str());
        std::string line;
        // The expected starts are matched against the dump's lines in order from the first. Only
        // the start of a line is compared, so what follows on it is free.
        for (const std::string& start : k.starts) {
            ASSERT_TRUE(std::getline(in, line)) << out.str();
            EXPECT_EQ(line.substr(0, start.size()), start) << out.str();
        }
    }
    std::ostringstream body;
    TSingDocuObj().DumpToText(body, 0);
    EXPECT_NE(body.str().find("**** END BODY **** -------------------------\n"), std::string::npos);
    SetPtrToHexNumbering(false);
}

}  // namespace
}  // namespace lyro

// Every container answers its own name and id, also the two that are known by name only.
TEST(ContainerIds, NamesAndIds) {
    using namespace lyro;
    // Built by a function called on the spot, because a vector of unique_ptr cannot be filled from
    // an initializer list, which would have to copy them.
    const std::vector<std::pair<std::unique_ptr<TObjStrmBase>, std::pair<const char*, int>>> rows =
        [] {
            std::vector<std::pair<std::unique_ptr<TObjStrmBase>, std::pair<const char*, int>>> r;
            r.emplace_back(std::make_unique<TEmbedPageObj>(), std::pair{"TEmbedPageObj", 2160});
            r.emplace_back(std::make_unique<TTblHeadObj>(), std::pair{"TTblHeadObj", 2170});
            r.emplace_back(std::make_unique<TTblFootObj>(), std::pair{"TTblFootObj", 2180});
            r.emplace_back(std::make_unique<TSingDocuObj>(), std::pair{"TSingDocuObj", 2190});
            r.emplace_back(std::make_unique<THeaderObj>(), std::pair{"THeaderObj", 2200});
            r.emplace_back(std::make_unique<TFooterObj>(), std::pair{"TFooterObj", 2210});
            r.emplace_back(std::make_unique<TDocuPageObj>(), std::pair{"TDocuPageObj", 2220});
            r.emplace_back(std::make_unique<THorzPageObj>(), std::pair{"THorzPageObj", 2270});
            r.emplace_back(std::make_unique<THorzLineObj>(), std::pair{"THorzLineObj", 2280});
            return r;
        }();
    for (const auto& [obj, expected] : rows) {
        EXPECT_STREQ(obj->ClassName(), expected.first);
        EXPECT_EQ(obj->GetId(), expected.second) << expected.first;
        // Cloning through the base pointer must give an object of the same class, which a
        // container without its own Clone would fail.
        EXPECT_STREQ(obj->Clone()->ClassName(), expected.first);
    }
}
