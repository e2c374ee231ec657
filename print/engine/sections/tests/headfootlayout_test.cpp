// The user's page header and footer laid onto the section layer: the lists and definitions
// made from a header file, the cells' rules, justifications and shades, and a header printed
// through a document with its codes resolved.
#include "print/engine/sections/headfootlayout.h"

#include "print/engine/headfoot/printdlg.h"
#include "print/engine/testing/sectionfixture.h"
#include "store/settings/appfolders.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

namespace hf = headfootlayout;
using testing::SectionTest;
using testing::TempDir;

// Describes a list as "blank <height>" and "<definition>: <texts>" entries.
std::vector<std::string> Describe(const TSectionList& list) {
    // The height is rounded to two decimals, so 0.1 reads "blank 0.10". A section of some other
    // class adds no entry, so it would show up only as a missing one.
    std::vector<std::string> out;
    for (const auto& s : list) {
        if (const auto* b = dynamic_cast<const TBlankSection*>(s.get())) {
            char h[32];
            std::snprintf(h, sizeof h, "blank %.2f", b->Height);
            out.push_back(h);
        } else if (const auto* r = dynamic_cast<const TSection*>(s.get())) {
            std::string t = r->DefName + ":";
            for (const auto& x : r->Texts) t += " " + x;
            out.push_back(t);
        }
    }
    return out;
}

// Points the user folder and the program folder at two separate temporary directories, so that a
// test decides by where it saves a file which of the two supplies it.
class HeadFootLayoutTest : public SectionTest {
  protected:
    void SetUp() override {
        SectionTest::SetUp();
        SetUserFolderForTesting(user.Path());
        SetProgramFolderForTesting(program.Path() + "/");
    }
    void TearDown() override {
        // Both overrides are emptied before the base class tears down, so no later test sees the
        // paths of this test's directories.
        SetUserFolderForTesting("");
        SetProgramFolderForTesting("");
        SectionTest::TearDown();
    }
    // Writes a header file whose first page includes only line 2: cell 4 has a top frame of
    // width 3, cell 5 is justified right, cell 6 is shaded 30 %.
    void WriteHeaderWithLineTwo() {
        TPrintHeaderDlg dlg;
        dlg.FileName = user.Path() + "/PrnHead.dat";
        dlg.IncludeLinePageOne = {false, true, false};
        TPrtCell& c4 = dlg.PrtCellsPageOne.Items(3);
        c4.FrameArr[FrameSide::Top] = {true, 3};
        // A width of 5 on a frame that is switched off: the test expects a left rule of 0, so the
        // width must count only together with the flag.
        c4.FrameArr[FrameSide::Left] = {false, 5};
        c4.Width = 4.5;
        c4.Font.Name = "Arial";
        c4.Font.SetSize(12);
        dlg.PrtCellsPageOne.Items(4).Adjustment = CellAdjustment::Right;
        // Shaded 30 % with a colour of its own: the colour is what prints.
        dlg.PrtCellsPageOne.Items(5).ShadesPct = 30;
        dlg.PrtCellsPageOne.Items(5).Shades = 0x00336699;
        dlg.SaveToFile();
    }

    TempDir user, program;
};

TEST_F(HeadFootLayoutTest, OnlyFirstPageHeaderLineTwo) {
    WriteHeaderWithLineTwo();
    // Reads the file just saved, so the dialog has to be written before this call.
    hf::SetupReportHeaderFooter(hp);
    EXPECT_EQ(
        Describe(hp.FormHeader()),
        (std::vector<std::string>{
            "blank 0.10", "FPHeaderLine2: #CHEADER4#c #CHEADER5#c #CHEADER6#c", "blank 0.35"}));
    // The file includes a line for the first page only, so the page header keeps just its two
    // blanks.
    EXPECT_EQ(Describe(hp.PageHeader()), (std::vector<std::string>{"blank 0.10", "blank 0.35"}));
    EXPECT_EQ(Describe(hp.FormFooter()), (std::vector<std::string>{"blank 0.10"}))
        << "no footer file";
    EXPECT_EQ(Describe(hp.PageFooter()), (std::vector<std::string>{"blank 0.10"}));
    // Lines that are not included get no definition: one included line gives one entry.
    ASSERT_EQ(hp.SectionDefs().size(), 1u);

    const TSectionDef& d = *hp.FindSectionDef("FPHeaderLine2");
    ASSERT_EQ(d.CellCount(), 3);
    EXPECT_EQ(d.Height, 0.6);
    // Top, bottom, left and right of cell 4: the switched-on top frame gives its width 3, and the
    // left one gives 0 in spite of its stored 5.
    EXPECT_EQ(
        (std::vector<std::int32_t>{d.TopLines[0], d.BotLines[0], d.LeftLines[0], d.RightLines[0]}),
        (std::vector<std::int32_t>{3, 0, 0, 0}));
    EXPECT_EQ(d.CellJusts, (std::vector<std::uint8_t>{0, 2, 0})) << "right (1) becomes right (2)";
    EXPECT_EQ(d.Shades[2], 0x00336699) << "the colour stored with 30 %";
    // Cell 4 was given no shade, so it keeps white.
    EXPECT_EQ(d.Shades[0], 0x00FFFFFF);
    EXPECT_EQ(d.Widths[0], 4.5);
    EXPECT_EQ(d.Fonts[0].Name, "Arial");
    EXPECT_EQ(d.Fonts[0].Size(), 12);
    EXPECT_EQ(d.AutoWidth, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(d.Wraps, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(d.LeftMargins, (std::vector<double>{0.1, 0.1, 0.1}));
    // The gap list is left empty although there are three cells, so code that reads it cannot
    // count on one entry per cell.
    EXPECT_TRUE(d.DoubleLineGaps.empty());
    EXPECT_EQ(d.FillSpaces, 1);
}

TEST_F(HeadFootLayoutTest, MissingFilesGiveOnlyTheBlankSections) {
    hf::SetupReportHeaderFooter(hp);
    EXPECT_EQ(Describe(hp.FormHeader()), (std::vector<std::string>{"blank 0.10", "blank 0.35"}));
    EXPECT_EQ(Describe(hp.PageHeader()), (std::vector<std::string>{"blank 0.10", "blank 0.35"}));
    EXPECT_EQ(Describe(hp.FormFooter()), (std::vector<std::string>{"blank 0.10"}));
    EXPECT_EQ(Describe(hp.PageFooter()), (std::vector<std::string>{"blank 0.10"}));
    EXPECT_TRUE(hp.SectionDefs().empty());
}

TEST_F(HeadFootLayoutTest, FooterLinesOfTheRemainingPagesFromTheProgramFolderCopy) {
    TPrintFooterDlg dlg;
    // The file is saved in the program folder alone and the user folder stays empty, so the footer
    // can only come from the program folder's copy.
    dlg.FileName = program.Path() + "/PrnFood.dat";
    dlg.IncludeLineRemainPages = {false, false, true};
    dlg.IncludeLinePageOne = {true, false, false};
    dlg.SaveToFile();
    hf::SetupReportHeaderFooter(hp);
    EXPECT_EQ(Describe(hp.FormFooter()),
              (std::vector<std::string>{"blank 0.10",
                                        "FPFooterLine1: #CFOOTER1#c #CFOOTER2#c #CFOOTER3#c"}));
    EXPECT_EQ(Describe(hp.PageFooter()),
              (std::vector<std::string>{"blank 0.10",
                                        "RPFooterLine3: #CFOOTER7#c #CFOOTER8#c #CFOOTER9#c"}));
}

TEST_F(HeadFootLayoutTest, TheHeaderPrintsWithItsCodesResolved) {
    WriteHeaderWithLineTwo();
    hf::SetupReportHeaderFooter(hp);
    Define("R", 1);
    hp.AddSection(SectType::Body, "R", {"krop"});
    print.BuildForPreview();
    const auto header = Texts(*print.Document().Pages[0]->Header->Page);
    EXPECT_NE(std::find(header.begin(), header.end(), "[HEADER4][HEADER5][HEADER6]"), header.end());
}

TEST(HeadFootLayout, BuilderPieces) {
    struct Case {
        std::uint8_t adjustment;
        int just;
    };
    // The stored adjustment and the section layer's justification number right and centre the
    // opposite way round: 1 becomes 2 and 2 becomes 1, while 0 stays 0.
    for (const Case& k : {Case{0, 0}, Case{1, 2}, Case{2, 1}})
        EXPECT_EQ(hf::GetCellJust(k.adjustment), k.just);
    try {
        hf::GetCellJust(7);
        // Reached only when the call does not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "GetCellJust: Unknown cellajustmenttype");
    }

    hf::TLineDef line("L");
    line.AddCell(std::make_unique<hf::TCellDef>());
    EXPECT_EQ(line.CellCount(), 1);
    try {
        // Indexes count from 0, so with one cell index 1 is the first one out of bounds.
        line.GetCell(1);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TLineDef.GetCell: Index out of bounds : 1");
    }

    THiPrintNT hp;
    hf::TDynamicHiPrint dyn(&hp);
    hf::TLineDef& a = dyn.AddLine("A");
    a.AddCell(std::make_unique<hf::TCellDef>());
    a.AddCell(std::make_unique<hf::TCellDef>());
    dyn.AddLine("A");  // no check for the same name
    dyn.ApplyToHiPrint();
    // Both lines named "A" arrive as definitions, in the order they were added. DefineSection
    // would refuse the second one, so this path must not be expected to catch a repeated name.
    ASSERT_EQ(hp.SectionDefs().size(), 2u);
    EXPECT_EQ(hp.SectionDefs()[0]->CellCount(), 2);
    EXPECT_EQ(hp.SectionDefs()[0]->Clips, (std::vector<bool>{false, false}));
    // A line without cells is still applied and becomes a definition with no cells.
    EXPECT_EQ(hp.SectionDefs()[1]->CellCount(), 0);
    hf::TDynamicHiPrint none(nullptr);
    none.AddLine("X");
    none.ApplyToHiPrint();  // nothing without a section layer
}

}  // namespace
}  // namespace lyro
