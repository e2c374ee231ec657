// Header and footer definitions: the file written from scratch, older versions, damaged
// files, atomic saves, the program folder's copy, Execute with a scripted editor, code lists.
#include "print/engine/headfoot/printdlg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "layout.h"
#include "print/engine/headfoot/headfootfile.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/testing/tempdir.h"
#include "store/util/iocode.h"

namespace lyro {
namespace {

using namespace lyro::headfoot_test;
using lyro::testing::TempDir;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a size or content check fails instead of the helper.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own folder and a set of new cells built by the test-side layout code, not by
// TPrtCell.
class PrintDlgTest : public ::testing::Test {
  protected:
    TempDir dir;
    NewCells fresh;
};

TEST_F(PrintDlgTest, NewHeaderFileIsExactlyTheLayout) {
    TPrintHeaderDlg dlg;
    dlg.FileName = dir / "user/PrnHead.dat";  // the folder is created
    dlg.LoadFromFile();                       // no file: new cells
    dlg.SaveToFile();
    const std::string bytes = ReadFile(dlg.FileName);
    // The version takes 8 bytes, each page 4 + 9 * 813 = 7321 and the flags 7, so 8 + 14642 + 7 =
    // 14657.
    ASSERT_EQ(bytes.size(), 14657u);
    // The expected bytes come from a separate builder, so a mistake shared by the production
    // reader and writer still shows.
    EXPECT_EQ(bytes, DefinitionFile(1.02, fresh.cells, fresh.cells));
    // Landmarks of the layout.
    EXPECT_EQ(bytes.substr(0, 8), f64(1.02));
    EXPECT_EQ(bytes.substr(8, 4), le32(9));
    // The second page's count follows the first page: 8 + 4 + 9 * 813 = 7329.
    EXPECT_EQ(bytes.substr(7329, 4), le32(9));
    // The length byte 0x0d is 13, the number of characters in the font name.
    EXPECT_EQ(bytes.substr(12, 14), "\x0dMS Sans Serif");
    // The first cell starts at 12 and its font name fills 256 bytes, so the size is at 268. The
    // style byte at 272 puts the width at 273.
    EXPECT_EQ(bytes.substr(268, 4), le32(8));
    EXPECT_EQ(bytes.substr(273, 8), f64(5.0));
    EXPECT_EQ(bytes[281], 1);
    EXPECT_EQ(bytes.substr(284, 4), le32(0x00FFFFFF));
    // The literal is split because "\x09C" would be read as one longer hex escape. The offset is
    // the text field's start, 293, plus its 256 bytes.
    EXPECT_EQ(bytes.substr(549, 10),
              "\x09"
              "Cellno. 1");
    for (int cell = 0; cell < 18; ++cell) {
        // Cells start at 12 and 7333, and AutoWidth lies 271 bytes into a record: 256 for the font
        // name, then 4 + 1 + 8 + 1 + 1.
        const std::size_t at = (cell < 9 ? 12 : 7333) + (cell % 9) * 813 + 271;
        // Nine is divisible by three, so the running number picks the same columns on both pages.
        EXPECT_EQ(bytes[at], cell % 3 == 1 ? 1 : 0) << "AutoWidth of cell " << cell % 9 + 1;
    }
    // Cell 2 of the first page again, as a plain number: 12 + 813 + 271 = 1096.
    EXPECT_EQ(bytes[1096], 1);
    // The three line flags of each page and the margin flag end the file, all off by default.
    EXPECT_EQ(bytes.substr(14650), std::string(7, '\0'));
}

// The program runs under the user's locale; the definition file is the same bytes under a
// Danish locale (decimal comma).
TEST_F(PrintDlgTest, TheFileIsTheSameUnderADanishLocale) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    TPrintHeaderDlg dlg;
    dlg.FileName = dir / "PrnHead.dat";
    dlg.LoadFromFile();
    dlg.SaveToFile();
    // Compared with the same expected bytes as in the test above, which does not set a locale.
    EXPECT_EQ(ReadFile(dlg.FileName), DefinitionFile(1.02, fresh.cells, fresh.cells));
}

TEST_F(PrintDlgTest, EveryFieldRoundTrips) {
    TPrintFooterDlg dlg;
    dlg.FileName = dir / "PrnFood.dat";
    // A reference into the dialog's own cell. It stays good through the test because dlg is saved
    // but not loaded again.
    TPrtCell& c = dlg.PrtCellsRemainPages.Items(4);
    c.Font.Name = "  Times New Roman ";
    c.Font.SetSize(11);
    // Two separate bits, so a style cut down to one flag would show.
    c.Font.Style = 1 | 4;
    c.Width = 3.75;
    c.Wrap = false;
    c.Clip = true;
    c.AutoWidth = false;
    c.SetShadePercent(50);
    c.Adjustment = CellAdjustment::Centre;
    // The dash takes three bytes in UTF-8 and one in the file, so this also tests the conversion
    // both ways.
    c.Text = "Kunde: %Kundenavn 1% – side %Side%";  // "–" is a Windows-1252 character
    c.Desc = "midten";
    c.FrameArr[FrameSide::Top] = {true, 3};
    dlg.IncludeLineRemainPages = {false, true, true};
    dlg.Margin = true;
    dlg.SaveToFile();

    TPrintFooterDlg back;
    back.FileName = dlg.FileName;
    back.LoadFromFile();
    const TPrtCell& b = back.PrtCellsRemainPages.Items(4);
    EXPECT_EQ(b.Font.Name, "Times New Roman");  // written trimmed
    // Brought in line with the trimmed name, so that SameCell can compare all the other fields at
    // once.
    c.Font.Name = "Times New Roman";
    EXPECT_TRUE(SameCell(b, c));
    // 50 percent gives 50 * 255 / 100 = 127, or 0x7F, in each of the three colour bytes.
    EXPECT_EQ(b.Shades, 0x007F7F7F);
    EXPECT_EQ(back.IncludeLineRemainPages, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(back.IncludeLinePageOne, (std::array<bool, 3>{}));
    EXPECT_TRUE(back.Margin);
    // The other page was not edited, so a cell written to the wrong page would show here.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(SameCell(back.PrtCellsPageOne.Items(i), TPrtCell(i + 1)));
    // Texts longer than 255 characters are cut.
    c.Text = std::string(300, 'x');
    dlg.SaveToFile();
    back.LoadFromFile();
    // The cell is fetched again because loading replaced the objects, and b refers to one that is
    // gone.
    EXPECT_EQ(back.PrtCellsRemainPages.Items(4).Text, std::string(255, 'x'));
}

TEST_F(PrintDlgTest, OlderVersionsLoadAndSaveAs102) {
    for (double version : {1.01, 1.00}) {
        NewCells cells;
        cells.cells[0].text = "%Dato%";
        cells.cells[0].desc = "ignored";  // not in these versions' records
        // The last cell shows that the reader kept in step. In 1.00 the name takes 4 + 5 bytes
        // here against 4 + 13 in the cells before it.
        cells.cells[8].font = "Arial";
        // The length 7 is given because the string holds zero bytes. The flags are on, off, on for
        // page one, then off, off, on for the rest, and the margin on.
        const std::string file =
            DefinitionFile(version, cells.cells, fresh.cells, std::string("\1\0\1\0\0\1\1", 7));
        if (version == 1.01) {
            // Without the description a record is 813 - 256 = 557 bytes, so the file is 8 + 2 * (4
            // + 9 * 557) + 7. In 1.00 the size depends on the font names.
            ASSERT_EQ(file.size(), 10049u);
        }
        const std::string path = dir.Write("old.dat", file);
        TPrintHeaderDlg dlg;
        dlg.FileName = path;
        dlg.LoadFromFile();
        EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Text, "%Dato%") << version;
        // The description comes from the cell's constructor, since the file holds none.
        EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Desc, "Cellno. 1") << version;
        EXPECT_EQ(dlg.PrtCellsPageOne.Items(8).Font.Name, "Arial") << version;
        EXPECT_EQ(dlg.IncludeLinePageOne, (std::array<bool, 3>{true, false, true})) << version;
        EXPECT_TRUE(dlg.Margin) << version;
        dlg.SaveToFile();
        const std::string saved = ReadFile(path);
        // Saving over the old file brings it to the current size, whichever version it had.
        EXPECT_EQ(saved.size(), 14657u) << version;
        EXPECT_EQ(saved.substr(0, 8), f64(1.02)) << version;
    }
}

TEST_F(PrintDlgTest, StoredValuesOutsideTheirRangesAreClamped) {
    NewCells cells;
    cells.cells[0].shadesPct = 150;
    // A colour that does not match the percentage, to show that loading does not work it out again
    // from ShadesPct.
    cells.cells[0].shades = 0x00123456;
    cells.cells[1].shadesPct = -5;
    // Above the highest adjustment, so it is brought down to Centre rather than refused.
    cells.cells[2].adjustment = 7;
    TPrintHeaderDlg dlg;
    dlg.FileName = dir.Write("PrnHead.dat", DefinitionFile(1.02, cells.cells, fresh.cells));
    dlg.LoadFromFile();
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).ShadesPct, 100);
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Shades, 0x00123456);  // the colour as stored
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(1).ShadesPct, 0);
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(2).Adjustment, CellAdjustment::Centre);
}

TEST_F(PrintDlgTest, ShortOrDamagedFilesGiveTheDefaults) {
    NewCells cells;
    cells.cells[0].text = "stored";
    // All seven flags are on, so a flag taken over from a refused file would differ from the
    // values set in memory.
    const std::string good = DefinitionFile(1.02, cells.cells, cells.cells, std::string(7, '\1'));
    // Version 1.00 is used because its font name has an int32 length, which can be out of range;
    // in later versions the length is a single byte.
    std::string badName = DefinitionFile(1.00, cells.cells, cells.cells);
    std::string negName = badName;
    // Offset 12 is the first cell's name length, after the version and the page count. The largest
    // length accepted is 255, so 256 is the first one refused.
    badName.replace(12, 4, le32(256));
    negName.replace(12, 4, le32(-1));
    // The cuts fall in different places: 500 is inside the first record, which ends at 825, 10000
    // is past the second page's count at 7329, and 14656 lacks one byte.
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"version only", good.substr(0, 8)},
        {"first cell cut", good.substr(0, 500)},
        {"second page cut", good.substr(0, 10000)},
        {"last flag missing", good.substr(0, 14656)},
        {"font name length 256", badName},
        {"font name length -1", negName},
    };
    for (const auto& c : cases) {
        TPrintHeaderDlg dlg;
        dlg.FileName = dir.Write("PrnHead.dat", c.bytes);
        dlg.IncludeLinePageOne = {false, true, false};
        // Must be gone after the load, since the cells are reset even when the file is refused.
        dlg.PrtCellsPageOne.Items(0).Text = "in memory";
        dlg.LoadFromFile();
        for (int i = 0; i < 9; ++i) {
            EXPECT_TRUE(SameCell(dlg.PrtCellsPageOne.Items(i), TPrtCell(i + 1))) << c.why << i;
            EXPECT_TRUE(SameCell(dlg.PrtCellsRemainPages.Items(i), TPrtCell(i + 1))) << c.why << i;
        }
        // The flags are not reset. The file with its last flag missing has six readable ones, and
        // none of them may be taken over.
        EXPECT_EQ(dlg.IncludeLinePageOne, (std::array<bool, 3>{false, true, false})) << c.why;
    }
    // Bytes after the layout are ignored.
    TPrintHeaderDlg dlg;
    dlg.FileName = dir.Write("PrnHead.dat", good + "extra");
    dlg.LoadFromFile();
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Text, "stored");
}

TEST_F(PrintDlgTest, APageCountOfZeroOrLessKeepsNewCells) {
    NewCells cells;
    for (auto& c : cells.cells) c.text = "stored";
    TPrintHeaderDlg dlg;
    // Both pages still carry nine records behind counts of 0 and -3, so the test fails if the
    // reader skips them.
    dlg.FileName = dir.Write(
        "PrnHead.dat", DefinitionFile(1.02, cells.cells, cells.cells, std::string(7, '\1'), 0, -3));
    dlg.LoadFromFile();
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Text, "");
    EXPECT_EQ(dlg.PrtCellsRemainPages.Items(8).Text, "");
    EXPECT_TRUE(dlg.Margin);  // read past the records
    // The same dialog loads a file with one unusable count, to show that the pages are judged
    // separately.
    dlg.FileName = dir.Write(
        "PrnHead.dat", DefinitionFile(1.02, cells.cells, cells.cells, std::string(7, '\0'), -1, 9));
    dlg.LoadFromFile();
    EXPECT_EQ(dlg.PrtCellsPageOne.Items(0).Text, "");
    EXPECT_EQ(dlg.PrtCellsRemainPages.Items(0).Text, "stored");
}

// A write that fails midway (the file size limit stops it) leaves the old file as it was.
TEST_F(PrintDlgTest, AFailedSaveLeavesTheOldFile) {
    TPrintHeaderDlg dlg;
    dlg.FileName = dir / "PrnHead.dat";
    dlg.PrtCellsPageOne.Items(0).Text = "old";
    dlg.SaveToFile();
    const std::string before = ReadFile(dlg.FileName);
    // Changed in memory, so that a save that went through would alter the file's bytes.
    dlg.PrtCellsPageOne.Items(0).Text = "new";

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Less than the 14657 bytes of a definition, so the write stops partway. Lowering just the
    // soft limit allows it to be raised again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(dlg.SaveToFile(), EInOutError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler belong to the whole process, so both are put back before the
    // checks and the tests that follow.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile(dlg.FileName), before);
    int files = 0;
    // A temporary file left beside the definition would make the count 2.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temp file is left behind";
}

// A save the system refuses (the file read-only or immutable, the folder read-only, the disk
// full) names the file and the cause in Danish for the box, and leaves the old file.
TEST_F(PrintDlgTest, ARefusedSaveNamesTheFileAndTheCause) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    TPrintFooterDlg dlg;
    dlg.FileName = dir / "PrnFood.dat";
    dlg.PrtCellsPageOne.Items(0).Text = "old";
    dlg.SaveToFile();
    const std::string before = ReadFile(dlg.FileName);
    dlg.PrtCellsPageOne.Items(0).Text = "new";
    const std::string denied =
        "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden rettigheder)";
    // One of the two codes is set in each case: the refusal comes either when the existing file is
    // opened or when a new one is created.
    const struct {
        int openErrno, createErrno;
        std::string cause;
    } cases[] = {
        {EACCES, 0, denied},
        {EPERM, 0, denied},
        {0, EACCES, denied},
        {0, ENOSPC, "disken er fuld eller ikke kan skrives"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        testing::CountingOps ops;
        if (c.openErrno != 0) {
            ops.failOpenOf = dlg.FileName;
            ops.openErrno = c.openErrno;
        } else {
            ops.failCreate = true;
            ops.createErrno = c.createErrno;
        }
        // Lives for one round of the loop, so the next case starts with its own file operations.
        ScopedFileOps refusing(ops);
        try {
            dlg.SaveToFile();
            // Reached when nothing was thrown; without it a save that succeeded would pass
            // unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "Teksterne kunne ikke gemmes i filen " + dlg.FileName +
                                       ", fordi " + c.cause + ".");
        }
        // Checked after each case, because every refusal must leave the bytes of the first save.
        EXPECT_EQ(ReadFile(dlg.FileName), before);
    }
}

TEST_F(PrintDlgTest, TheProgramFoldersCopyIsReadWhileTheUserHasNone) {
    NewCells cells;
    cells.cells[3].text = "shipped";
    TPrintHeaderDlg dlg;
    dlg.FileName = dir / "home/.tavlund/PrnHead.dat";
    dlg.ProgramFileName =
        dir.Write("program/PrnHead.dat", DefinitionFile(1.02, cells.cells, fresh.cells));
    // The user's folder does not exist yet, so the load falls back to the program's copy.
    EXPECT_EQ(dlg.GetCells(0).Items(3).Text, "shipped");
    dlg.PrtCellsPageOne.Items(3).Text = "mine";
    dlg.SaveToFile();  // into the user folder, created
    // The user's file now exists and comes first, although the program's copy is still there.
    EXPECT_EQ(dlg.GetCells(0).Items(3).Text, "mine");
    // The cells were loaded from this copy, yet the save must not go back to it.
    EXPECT_EQ(ReadFile(dlg.ProgramFileName), DefinitionFile(1.02, cells.cells, fresh.cells));
    // A name differing in case only is found.
    TPrintHeaderDlg other;
    other.FileName = dir / "home/.tavlund/PRNHEAD.dat";
    EXPECT_EQ(other.GetCells(0).Items(3).Text, "mine");
}

TEST_F(PrintDlgTest, GetCellsAndLinesReadTheFileAgain) {
    TPrintFooterDlg writer, reader;
    // Two dialogs share a file but no memory, so what the reader sees has passed through the file.
    writer.FileName = reader.FileName = dir / "PrnFood.dat";
    writer.IncludeLinePageOne = {true, false, false};
    writer.SaveToFile();
    EXPECT_EQ(reader.GetIncludeLines(0), (std::array<bool, 3>{true, false, false}));
    // Lost at the next GetCells, which loads the file before it returns the cells.
    reader.PrtCellsRemainPages.Items(0).Text = "held in memory only";
    writer.PrtCellsRemainPages.Items(0).Text = "rewritten";
    writer.IncludeLinePageOne = {false, false, true};
    writer.SaveToFile();
    EXPECT_EQ(reader.GetCells(1).Items(0).Text, "rewritten");
    EXPECT_EQ(reader.GetIncludeLines(0), (std::array<bool, 3>{false, false, true}));
    // GetCells itself succeeds; it is Items that refuses index 9, one past the last cell.
    EXPECT_THROW(reader.GetCells(1).Items(9), EListError);
}

// Stands in for the real editor: it makes one edit, notes the caption it saw and answers as told.
class ScriptedEditor : public THeadFootEditor {
  public:
    explicit ScriptedEditor(bool ok) : ok_(ok) {}
    bool Edit(TPrintDlg& dlg) override {
        ++calls;
        caption = dlg.DialogCaption;
        // Edited even when the answer is no, so the cancel case shows that a changed definition is
        // not saved.
        dlg.PrtCellsPageOne.Items(0).Text = "edited";
        return ok_;
    }
    int calls = 0;
    std::string caption;

  private:
    bool ok_;
};

TEST_F(PrintDlgTest, Execute) {
    TPrintHeaderDlg dlg;
    // Blanks count as an empty name, because Execute trims before it tests.
    dlg.FileName = "   ";
    try {
        dlg.Execute();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The message starts with the class name of the object, so the derived class shows and not
        // the base.
        EXPECT_EQ(e.Message(), "TPrintHeaderDlg.FileName skal være udfyldt");
    }
    TPrintFooterDlg footer;
    footer.FileName = "";
    EXPECT_THROW(footer.Execute(), Exception);

    dlg.FileName = dir / "PrnHead.dat";
    EXPECT_FALSE(dlg.Execute()) << "no editor installed";
    // Loading a missing file does not create it, and without an editor Execute stops before the
    // save.
    EXPECT_FALSE(std::filesystem::exists(dlg.FileName));

    ScriptedEditor cancel(false);
    // Held in an optional so that the editor can be exchanged: emplace removes the first
    // registration before it makes the second.
    std::optional<ScopedPort<THeadFootEditor>> installed(std::in_place, &cancel);
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(cancel.calls, 1);
    EXPECT_EQ(cancel.caption, "Definition af toptekster");
    EXPECT_FALSE(std::filesystem::exists(dlg.FileName));

    ScriptedEditor ok(true);
    installed.emplace(&ok);
    EXPECT_TRUE(dlg.Execute());
    // A second dialog reads the result, since dlg would hold the edit in memory even without a
    // save.
    TPrintHeaderDlg reader;
    reader.FileName = dlg.FileName;
    EXPECT_EQ(reader.GetCells(0).Items(0).Text, "edited");
}

// A definition that cannot be saved is told in Danish with the file and the cause (the
// input-output code kept), never the system's own English text; under the Danish locale.
TEST_F(PrintDlgTest, ExecuteTellsAFileThatCannotBeSavedWithItsCause) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    ScriptedEditor ok(true);
    ScopedPort<THeadFootEditor> installed(&ok);
    // A plain file where the path below needs a folder.
    std::ofstream(dir / "fil") << "x";
    TPrintFooterDlg dlg;
    // Loading sees no regular file at this path and goes on with new cells, so the failure comes
    // from the save and not from the load.
    dlg.FileName = dir / "fil/PrnFood.dat";  // a folder below a file: no user can write there
    try {
        dlg.Execute();
        ADD_FAILURE() << "the save reported success";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Teksterne kunne ikke gemmes i filen " + dlg.FileName + ", fordi " +
                                   IoCodeText(kIoFileNotFound) + ".");
        // The system's own code survives both times the error is thrown anew, in SaveToFile and in
        // Execute.
        EXPECT_EQ(e.ErrorCode(), ENOTDIR);
    }
    // The editor ran once, before the save failed, and is not asked again.
    EXPECT_EQ(ok.calls, 1);
}

TEST_F(PrintDlgTest, DefaultsAndCodeLists) {
    TPrintHeaderDlg h;
    TPrintFooterDlg f;
    EXPECT_EQ(h.FileName, "Header.dat");
    EXPECT_EQ(f.Text_RemainingPage, "Rest. sider - bundtekster");
    EXPECT_EQ(h.HelpContext, 4500);
    EXPECT_EQ(f.HelpContext, 4550);
    EXPECT_TRUE(h.ShowHeaderInMargin);
    EXPECT_FALSE(f.ShowHeaderInMargin);
    EXPECT_EQ(h.Position, TPosition::poScreenCenter);
    // Asserted and not just expected, since the next line indexes the list.
    ASSERT_EQ(h.PrintCodeList.size(), 21u);
    EXPECT_EQ(h.PrintCodeList[15].Code, "Løbenummer");
    for (const auto& c : h.PrintCodeList) EXPECT_TRUE(c.Enabled);
    auto form = CreateFormPrintFooterDlg();
    ASSERT_EQ(form->PrintCodeList.size(), 21u);
    int enabled = 0;
    for (const auto& c : form->PrintCodeList) enabled += c.Enabled;
    // The sum counts the enabled codes; the other 8 of the 21 are listed but disabled.
    EXPECT_EQ(enabled, 13);
    EXPECT_EQ(form->PrintCodeList[0].Code, "Cpr-nummer person 1");
    // Index 12 is the last enabled code and 13 the first disabled one, which fixes the border
    // between the two groups.
    EXPECT_EQ(form->PrintCodeList[12].Code, "Sider ialt");
    EXPECT_FALSE(form->PrintCodeList[13].Enabled);
    EXPECT_EQ(form->PrintCodeList[20].Code, "Sektionsnavn");
    EXPECT_EQ(CreateFormPrintHeaderDlg()->DialogCaption, "Definition af toptekster");

    // The division cuts off: 25 percent is 19125 / 100 = 191, or 0xBF, and 50 percent is 12750 /
    // 100 = 127, or 0x7F.
    const struct {
        int pct;
        std::int32_t shades;
    } shades[] = {{0, 0xFFFFFF}, {50, 0x7F7F7F}, {100, 0}, {25, 0xBFBFBF}};
    for (const auto& s : shades) {
        TPrtCell c;
        c.SetShadePercent(s.pct);
        EXPECT_EQ(c.Shades, s.shades) << s.pct;
    }
}

}  // namespace
}  // namespace lyro
