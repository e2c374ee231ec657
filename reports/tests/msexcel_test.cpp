// The spreadsheet component: bounds, connection results and cell formats, proven by reading
// the saved workbook back; the save question, the atomic save and the two exports of the main
// window.
#include "reports/excel/msexcel.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "reports/excel/excelrows.h"
#include "reports/tests/reports_test_support.h"
#include "reports/tests/xlsx_reader.h"
#include "store/testing/countingops.h"
#include "store/testing/locale.h"
#include "store/testing/numbers.h"
#include "store/testing/settings_fixture.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::CellRef;
using testing::ReadXlsx;

// The number a reader wrote, read in the file's notation whatever the locale.
double NumberOf(const std::string& text) {
    // from_chars leaves the value alone when it cannot read the text, so unreadable text gives
    // NaN, which equals nothing and fails the caller's comparison.
    double value = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An .xlsx sheet holds 1,048,576 rows and 16,384 columns; rows and columns past the old
// 65,536 x 256 are kept.
TEST(MSExcel, CellsOutsideTheSheetAreRefusedAndTheCornerIsWritten) {
    // The cases take the first value past each edge and the last one inside it. Where both are
    // wrong, as in row -3 and column 30000, the row is reported.
    struct Case {
        std::int32_t row, col;
        TMSExcelResultType result;
    } cases[] = {
        {1048577, 1, rt_MSExcel_RowOutOfBounds},
        {0, 1, rt_MSExcel_RowOutOfBounds},
        {-3, 30000, rt_MSExcel_RowOutOfBounds},
        {1, 16385, rt_MSExcel_ColumnOutOfBounds},
        {1, 0, rt_MSExcel_ColumnOutOfBounds},
        {1048576, 16384, rt_MSExcel_OK},
        {65537, 257, rt_MSExcel_OK},
        {1, 1, rt_MSExcel_OK},
    };
    testing::TempDir dir;
    TMSExcel excel;
    excel.Connect();
    for (const Case& c : cases) {
        // A refused cell sets LastResult but leaves the connection usable: the valid cells that
        // follow are accepted, and each call replaces the result of the one before.
        excel.SetCellValue(c.row, c.col, std::string("x"));
        EXPECT_EQ(excel.LastResult, c.result) << c.row << "," << c.col;
    }
    excel.SaveAs(dir / "a.xlsx");
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    const testing::XlsxSheet sheet = ReadXlsx(dir / "a.xlsx");
    EXPECT_EQ(sheet.Name, "Ark1");
    ASSERT_EQ(sheet.Cells.size(), 3u) << "only the cells inside the sheet";
    EXPECT_EQ(sheet.Cells.count("A1"), 1u);
    EXPECT_EQ(sheet.Cells.count(CellRef(65537, 257)), 1u);
    EXPECT_EQ(sheet.Cells.count(CellRef(1048576, 16384)), 1u);
    // Checks the helper the test relies on, by the column letters: 24 * 676 + 6 * 26 + 4 = 16384,
    // which is X, F, D.
    EXPECT_EQ(CellRef(1048576, 16384), "XFD1048576");
}

// The program runs under the user's locale (the Qt application sets it for the process); the
// workbook must read back cell for cell in a spreadsheet program all the same.
TEST(MSExcel, AWorkbookWrittenUnderADanishLocaleReadsBackCellForCell) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    // Without a decimal comma in force the test would pass even for a writer that formats numbers
    // by the locale, and so prove nothing.
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",") << "the test needs a decimal comma";
    testing::TempDir dir;
    TMSExcel excel;
    excel.Connect();
    // The text "0,7" stands beside the number 0.7: the one must come back as text and the other as
    // a number. The small, large and negative values try the writer's number notation.
    const std::vector<TExportValue> values = {std::string("DK0010244508"),
                                              std::string("Ærø Bank A/S"),
                                              std::string("0,7"),
                                              std::int32_t{2009},
                                              0.7,
                                              -183653.25,
                                              1234567.891,
                                              0.0004,
                                              1e-9,
                                              -0.0,
                                              1e20,
                                              TExportDate{EncodeOleDate(2009, 12, 31)},
                                              TExportDate{EncodeOleDate(2009, 3, 5, 14, 30)}};
    // Value i goes to row 1, column i + 1, and to column 1, row i + 2. The 13 values thus fill 26
    // cells without overlap, each value once along a row and once down a column.
    for (std::size_t i = 0; i < values.size(); ++i) {
        excel.SetCellValue(1, static_cast<std::int32_t>(i + 1), values[i]);
        excel.SetCellValue(static_cast<std::int32_t>(i + 2), 1, values[i]);
    }
    excel.SaveAs(dir / "dansk.xlsx");
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK) << excel.LastError;

    // The workbook is read by openpyxl, not by the code that wrote it, and compared with the cells
    // still held in the open connection.
    const auto read = testing::ReadXlsxWithOpenpyxl(dir / "dansk.xlsx");
    const TSheetCells& cells = *excel.ActiveSheet();
    // Equal sizes together with the lookup of each cell below mean that the file has no extra
    // cells either.
    ASSERT_EQ(read.size(), cells.size());
    for (const auto& [at, cell] : cells) {
        const std::string ref = CellRef(at.first, at.second);
        SCOPED_TRACE(ref);
        ASSERT_EQ(read.count(ref), 1u);
        const testing::OpenpyxlCell& got = read.at(ref);
        if (const auto* text = std::get_if<std::string>(&cell.Value)) {
            EXPECT_EQ(got.Kind, "str");
            EXPECT_EQ(got.Value, *text);
            EXPECT_EQ(got.Format, "@");
        } else if (const auto* number = std::get_if<double>(&cell.Value)) {
            EXPECT_EQ(NumberOf(got.Value), *number);
            // -0.0 and 0.0 compare equal, so the check above cannot see a stray minus. Here -0.0 <
            // 0 is false, and a text beginning with "-" fails.
            EXPECT_EQ(got.Value[0] == '-', *number < 0) << got.Value;
        } else if (const auto* whole = std::get_if<std::int32_t>(&cell.Value)) {
            EXPECT_EQ(got.Kind, "int");
            EXPECT_EQ(got.Value, std::to_string(*whole));
        } else if (const auto* date = std::get_if<TExportDate>(&cell.Value)) {
            EXPECT_EQ(got.Kind, "date");
            // The tolerance of 1e-6 day is just under a tenth of a second, enough for the rounding
            // of a time of day such as 14:30.
            EXPECT_NEAR(NumberOf(got.Value), date->Value, 1e-6);
        }
    }
    // A negated zero is written as 0, not "-0".
    EXPECT_EQ(ReadXlsx(dir / "dansk.xlsx").Cells.at(CellRef(1, 10)).Value, "0");
}

TEST(MSExcel, TextKeepsItsCharactersAndNumbersKeepTheCellsFormat) {
    testing::TempDir dir;
    TMSExcel excel;
    excel.Connect();
    // Texts that a spreadsheet program might take for a number or a date: "0012" must keep its
    // zeros and "1-2" must stay as typed.
    excel.SetCellValue(1, 1, std::string("0012"));
    excel.SetCellValue(1, 2, std::string("1-2"));
    excel.SetCellValue(2, 1, std::string("tekst"));
    excel.SetCellValue(2, 1, 2.5);  // a number where text was keeps "@"
    excel.SetCellValue(2, 2, 1234.5);
    excel.SetCellValue(2, 3, std::int32_t{42});
    // The time part picks the format: a whole day gets the date alone, one with a clock time gets
    // hours and minutes as well.
    excel.SetCellValue(3, 1, TExportDate{EncodeOleDate(2009, 12, 31)});
    excel.SetCellValue(3, 2, TExportDate{EncodeOleDate(2009, 3, 5, 14, 30)});
    // An empty text still makes a cell. It is expected in the file with the text format but
    // without a text value.
    excel.SetCellValue(3, 3, std::string(""));
    excel.SetCellValue(4, 1, std::string("æøå ÆØÅ"));
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.SaveAs(dir / "f.xlsx");
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    const auto cells = ReadXlsx(dir / "f.xlsx").Cells;

    // Dates are stored as day numbers: 31.12.2009 is 40178, and 14:30 adds 14.5 / 24 = 0.604166...
    // to the day 39877.
    struct Expect {
        const char* ref;
        bool text;
        const char* value;
        const char* format;
    } expected[] = {
        {"A1", true, "0012", "@"},
        {"B1", true, "1-2", "@"},
        {"A2", false, "2.5", "@"},
        {"B2", false, "1234.5", "General"},
        {"C2", false, "42", "General"},
        {"A3", false, "40178", "dd-mm-yyyy"},
        {"B3", false, "39877.604166666664", "dd-mm-yyyy hh:mm"},
        {"C3", false, "", "@"},
        {"A4", true, "æøå ÆØÅ", "@"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.ref);
        ASSERT_EQ(cells.count(e.ref), 1u);
        const testing::XlsxCell& c = cells.at(e.ref);
        EXPECT_EQ(c.IsText, e.text);
        // The fraction of 14:30 has no exact end, so the count of digits written may differ. B3 is
        // therefore compared as a number and the others as text.
        if (std::string(e.ref) == "B3")
            EXPECT_NEAR(lyro::testing::NumberFromText(c.Value), 39877.6041666, 1e-6);
        else
            EXPECT_EQ(c.Value, e.value);
        EXPECT_EQ(c.Format, e.format);
    }
}

// Cells written in any order are read back in row order, then column order, each once, as a
// map keyed by (row, column) would hold them: rows and cells before, between and after the
// ones already there, and a cell written twice keeping its latest value.
TEST(SheetCells, CellsWrittenInAnyOrderReadBackInRowThenColumnOrder) {
    // Fifteen writes make 13 cells, because (7,1) and (5,3) come twice. (7,1) must end with the
    // value 5 and (5,3) with 14, the indexes of their last writes.
    const std::vector<std::pair<std::int32_t, std::int32_t>> writes = {
        {5, 3}, {5, 4}, {7, 1},  {5, 1}, {2, 9}, {7, 1}, {6, 2}, {5, 2},
        {9, 9}, {1, 1}, {5, 10}, {2, 3}, {6, 1}, {9, 8}, {5, 3}};
    TSheetCells cells;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> expected;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // The index of the write is stored as the value, so a cell that kept an older write shows
        // which one it was.
        cells[writes[i]].Value = static_cast<std::int32_t>(i);
        expected[writes[i]] = static_cast<std::int32_t>(i);
    }
    ASSERT_EQ(cells.size(), expected.size());
    auto want = expected.begin();
    // Both containers are walked side by side. The end check comes first because want is
    // dereferenced right after it.
    for (const auto& [at, cell] : cells) {
        ASSERT_NE(want, expected.end());
        EXPECT_EQ(at, want->first);
        EXPECT_EQ(cell.Value, TExportValue(want->second)) << at.first << "," << at.second;
        EXPECT_EQ(cells.at(at).Value, cell.Value);
        EXPECT_EQ(cells.count(at), 1u);
        ++want;
    }
    EXPECT_EQ(want, expected.end());
    // The gaps looked up are of different kinds: inside a row between (5,4) and (5,10), in a row
    // without cells, after the last row, before the first cell, and past the last cell of the last
    // row.
    for (const auto& missing : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {5, 5}, {3, 1}, {10, 1}, {0, 0}, {9, 10}}) {
        // count and at must not create the cell they look for, as operator[] does.
        EXPECT_EQ(cells.count(missing), 0u) << missing.first << "," << missing.second;
        EXPECT_THROW(cells.at(missing), std::out_of_range);
    }
    EXPECT_TRUE(TSheetCells().empty());
    // Two different temporaries are compared, so the iterators of empty sheets must be equal
    // whichever sheet they come from.
    EXPECT_EQ(TSheetCells().begin(), TSheetCells().end());
}

TEST(MSExcel, EveryOperationOutsideAConnectionAnswersNotConnected) {
    testing::TempDir dir;
    TMSExcel excel;
    // This first part runs before any connection has been made; the calls after Disconnect repeat
    // the check for one that has ended.
    excel.SetCellValue(1, 1, 1.0);
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    excel.SaveAs(dir / "x.xlsx");
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    excel.SetDisplayAlerts(false);
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    EXPECT_FALSE(excel.DisplayAlerts) << "the property is stored all the same";
    excel.Connect();
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.SetCellValue(1, 1, 1.0);
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.Disconnect();
    // Disconnect itself answers OK. The next operation is the one that reports the lost
    // connection.
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.SetCellValue(1, 1, 1.0);
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    excel.AddWorkbook();
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    // The sheet goes with the connection, so a caller must copy what it needs from ActiveSheet
    // before disconnecting.
    EXPECT_EQ(excel.ActiveSheet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xlsx"));
}

TEST(MSExcel, ValuesNoCellCanHoldFailWithoutTouchingTheCell) {
    TMSExcel excel;
    excel.Connect();
    excel.SetCellValue(1, 1, std::string("før"));
    // One character over the limit, infinity and NaN are each refused with Failed, and the earlier
    // text must survive all three attempts.
    for (const TExportValue& v :
         {TExportValue(std::string(TMSExcel::kMaxTextLength + 1, 'x')),
          TExportValue(std::numeric_limits<double>::infinity()), TExportValue(std::nan(""))}) {
        excel.SetCellValue(1, 1, v);
        EXPECT_EQ(excel.LastResult, rt_MSExcel_Failed);
    }
    EXPECT_EQ(std::get<std::string>(excel.ActiveSheet()->at({1, 1}).Value), "før");
    // A text of exactly kMaxTextLength is accepted, so the limit is inclusive, and the failures
    // before it have not spoiled the connection.
    excel.SetCellValue(1, 2, std::string(TMSExcel::kMaxTextLength, 'x'));
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
}

TEST(MSExcel, ExceptionsBecomeResultsByKind) {
    // Kind 1 gives 3, and kinds 2 to 6 give the kind plus 3, so no kind listed here gives 4. Kinds
    // 0 and 7, on either side of the range, both give 10.
    struct Case {
        std::int32_t kind;
        std::int32_t result;
    } cases[] = {{1, 3}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {0, 10}, {7, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionToResult(EMSExcelException("m", c.kind)), c.result) << c.kind;
    // Exceptions that carry no kind, from the standard library or the program's own base type, all
    // end as Failed.
    EXPECT_EQ(ExceptionToResult(std::runtime_error("x")), rt_MSExcel_Failed);
    EXPECT_EQ(ExceptionToResult(Exception("x")), rt_MSExcel_Failed);
}

TEST(SaveExcelAs, TheChosenNameIsWrittenEvenUntouchedACancelWritesNothing) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    // The port holds a pointer to the chooser, so the chooser is declared first and outlives it.
    // The other save tests keep the same order.
    ScopedPort<SaveFileChooser> port(&chooser);

    auto untouched = CreateExcelConnection();
    EXPECT_TRUE(untouched->SpawnNewInstanceOnConnect);
    EXPECT_TRUE(untouched->Connected());
    chooser.Answer = dir / "tom.xlsx";
    // SaveExcelAs ends the connection and turns the alerts off, but LastResult still tells how the
    // save went, not how the disconnect did.
    SaveExcelAs(*untouched);
    EXPECT_EQ(untouched->LastResult, rt_MSExcel_OK);
    EXPECT_FALSE(untouched->Connected());
    EXPECT_FALSE(untouched->DisplayAlerts);
    EXPECT_TRUE(ReadXlsx(dir / "tom.xlsx").Cells.empty());
    ASSERT_EQ(chooser.Questions.size(), 1u);
    EXPECT_EQ(chooser.Questions[0], "Microsoft Excel Workbook (*.xlsx)|.xlsx");

    auto cancelled = CreateExcelConnection();
    cancelled->SetCellValue(1, 1, 1.0);
    // An empty answer is how the scripted chooser plays a cancel. The connection must be closed
    // then too, although nothing is saved.
    chooser.Answer.reset();
    SaveExcelAs(*cancelled);
    EXPECT_FALSE(cancelled->Connected());
    EXPECT_EQ(dir.entries(), 1u) << "only the first workbook";
}

TEST(SaveExcelAs, AFailedSaveLeavesNoFileAndAnExistingOneIntact) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    // A folder that does not exist.
    auto excel = CreateExcelConnection();
    excel->SetCellValue(1, 1, std::string("a"));
    // The folder "mangler" is not made on the way: the directory must still be empty after the
    // failure.
    chooser.Answer = dir / "mangler/a.xlsx";
    SaveExcelAs(*excel);
    EXPECT_EQ(excel->LastResult, rt_MSExcel_Failed);
    EXPECT_EQ(dir.entries(), 0u);

    // A write that fails at its last step: the old workbook keeps its bytes, no temp is left.
    const std::string existing = dir.Write("gammel.xlsx", "gamle bytes");
    testing::CountingOps ops;
    // Only the rename fails, so the new workbook has already been written in full beside the old
    // one when the save breaks off.
    ops.failRename = true;
    {
        // The failing operations apply inside this block alone, so that the save after it works on
        // the real file system.
        ScopedFileOps scoped(ops);
        excel = CreateExcelConnection();
        excel->SetCellValue(1, 1, std::string("ny"));
        // SaveAs is called directly here: it neither asks for a name nor closes the connection, so
        // the same connection with its cell can save again below.
        excel->SaveAs(existing);
        EXPECT_EQ(excel->LastResult, rt_MSExcel_Failed);
    }
    EXPECT_EQ(Slurp(existing), "gamle bytes");
    // A single entry means the old workbook and no temp file beside it.
    EXPECT_EQ(dir.entries(), 1u);
    // And a save that succeeds replaces it.
    excel->SaveAs(existing);
    EXPECT_EQ(excel->LastResult, rt_MSExcel_OK);
    EXPECT_EQ(ReadXlsx(existing).Cells.at("A1").Value, "ny");
    EXPECT_EQ(dir.entries(), 1u);
}

// A save that fails is told, naming the file and the cause; a written one and a cancel say
// nothing. Every caller (the report dialog, its report list, the main window's exports) saves
// through SaveExcelAs.
TEST(SaveExcelAs, AFailedSaveIsToldWithTheFileAndTheCause) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    // The cause is told by the step that breaks: a missing folder is met for real, a failed create
    // is reported as a full disk and a failed rename as missing write access.
    struct Case {
        const char* what;
        std::string file;
        bool failCreate, failRename;
        const char* cause;
    } cases[] = {
        {"a folder that does not exist", dir / "mangler/a.xlsx", false, false,
         "Mappen findes ikke."},
        {"a full disk", dir / "fuld.xlsx", true, false, "Disken er fuld."},
        {"a folder without write access", dir / "laast.xlsx", false, true,
         "Der er ikke adgang til at skrive i mappen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The notices are kept from round to round, so they are emptied before each save;
        // otherwise the count of one notice below would fail from the second case on.
        notices.texts.clear();
        notices.kinds.clear();
        testing::CountingOps ops;
        ops.failCreate = c.failCreate;
        ops.failRename = c.failRename;
        // Declared after ops, so it is undone before ops is destroyed at the end of the round.
        ScopedFileOps scoped(ops);
        auto excel = CreateExcelConnection();
        excel->SetCellValue(1, 1, std::string("a"));
        chooser.Answer = c.file;
        EXPECT_FALSE(SaveExcelAs(*excel));
        EXPECT_EQ(excel->LastResult, rt_MSExcel_Failed);
        // ASSERT stops the test here if no notice came, since the lines below read the first
        // element.
        ASSERT_EQ(notices.texts.size(), 1u);
        EXPECT_EQ(notices.kinds[0], NoticeKind::Error);
        EXPECT_EQ(notices.texts[0],
                  "Regnearket kunne ikke gemmes i filen " + c.file + ".\n" + c.cause);
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
    notices.texts.clear();
    auto written = CreateExcelConnection();
    chooser.Answer = dir / "ok.xlsx";
    EXPECT_TRUE(SaveExcelAs(*written));
    auto cancelled = CreateExcelConnection();
    chooser.Answer.reset();
    // A cancel returns false just as a failure does. A caller tells them apart by the notice,
    // which comes with the failure only.
    EXPECT_FALSE(SaveExcelAs(*cancelled));
    // The streamed text is evaluated only when the check fails, and then there is a first element
    // to show.
    EXPECT_TRUE(notices.texts.empty()) << notices.texts[0];
}

// Without the spreadsheet library the message names the workbook the user chose, never the
// hidden temp file the workbook is written as, and says that the library cannot be loaded;
// nothing is left in the folder, and once the library is there again the save succeeds.
TEST(SaveExcelAs, WithoutTheLibraryTheChosenWorkbookIsNamed) {
    testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    // The destructor puts the library back however the test ends, so that later tests in the same
    // process can still write workbooks.
    struct Library {
        Library() { SetXlsxLibraryForTesting("libxlsxwriter-mangler.so.0"); }
        ~Library() { SetXlsxLibraryForTesting(""); }
    } missing;
    const std::string file = dir / "Udskrift.xlsx";
    chooser.Answer = file;
    auto excel = CreateExcelConnection();
    excel->SetCellValue(1, 1, std::string("a"));
    EXPECT_FALSE(SaveExcelAs(*excel));
    // The whole list is compared, so a second notice, or one naming the temp file, fails as well.
    EXPECT_EQ(notices.texts,
              std::vector<std::string>{"Regnearket kunne ikke gemmes i filen " + file +
                                       ".\nRegnearksbiblioteket libxlsxwriter-mangler.so.0 kan "
                                       "ikke indlæses."});
    EXPECT_EQ(dir.entries(), 0u);

    SetXlsxLibraryForTesting("");
    // A new connection is needed, because SaveExcelAs closed the first one even though the save
    // failed. The chooser still answers with the same file.
    auto again = CreateExcelConnection();
    EXPECT_TRUE(SaveExcelAs(*again));
    EXPECT_EQ(dir.entries(), 1u);
}

// The workbook writer's own failures are told in Danish, never in the writer's English: a disk
// that fills up while the workbook is zipped (/dev/full refuses every write with ENOSPC) and
// the writer's other codes.
TEST(SaveExcelAs, TheWritersOwnFailureIsToldInDanish) {
    // The system error decides the text where it is a known one: ENOSPC and EDQUOT both mean a
    // full disk. With error 0 there is no number to give, while EIO falls back to the general text
    // with its number, 5.
    struct Case {
        int lxwError, err;
        const char* text;
    } cases[] = {
        {LXW_ERROR_ZIP_FILE_OPERATION, ENOSPC, "Disken er fuld."},
        {LXW_ERROR_ZIP_CLOSE, EDQUOT, "Disken er fuld."},
        {LXW_ERROR_CREATING_XLSX_FILE, EACCES, "Der er ikke adgang til at skrive i mappen."},
        {LXW_ERROR_CREATING_TMPFILE, ENOENT, "Mappen findes ikke."},
        {LXW_ERROR_ZIP_FILE_ADD, 0, "Filen kunne ikke skrives."},
        {LXW_ERROR_ZIP_FILE_OPERATION, EIO, "Filen kunne ikke skrives (fejl 5)."},
        {LXW_ERROR_MEMORY_MALLOC_FAILED, ENOMEM, "Der er ikke hukommelse nok."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XlsxFailureText(c.lxwError, c.err), c.text) << c.lxwError << " " << c.err;
    // A code that concerns the content and not the file gets another sentence, with the writer's
    // own number in it.
    EXPECT_EQ(XlsxFailureText(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, 0),
              "Regnearket kunne ikke dannes (fejl " +
                  std::to_string(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) + ").");

    // The device is looked for after the table, so the texts are checked also on a system without
    // it.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TSheetCells cells;
    for (int r = 1; r <= 50; ++r)
        cells[{r, 1}] = TSheetCell{std::string(1000, 'x'), TCellFormat::Text};
    try {
        // WriteXlsxFile is given the device directly. A save through SaveAs goes by a temp file
        // and would not write to /dev/full itself.
        WriteXlsxFile("/dev/full", cells);
        // Reached only when nothing was thrown, so a write that fails silently is caught too.
        ADD_FAILURE() << "a full disk took the workbook";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Disken er fuld.");
    }
}

TEST(SerialExcel, RowsAndColumnsAdvanceAsTheCellsCome) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    chooser.Answer = dir / "s.xlsx";
    ScopedPort<SaveFileChooser> port(&chooser);
    TSerialExcel serial;
    // Row 0 lies outside the sheet, so NewRow has to be called before the first AddCell.
    EXPECT_EQ(serial.Row, 0);
    serial.NewRow();
    serial.AddCell(std::string("a"));
    // The static form takes the object as its first argument and continues in the same row: the
    // 2.0 lands in B1 after the "a" in A1.
    TSerialExcel::AddCellProc(&serial, 2.0);
    serial.NewRow();
    serial.AddCell(std::string("b"));
    EXPECT_EQ(serial.Row, 2);
    // NewRow starts the columns over: Col was 2 after the first row and is 1 after the single cell
    // of the second.
    EXPECT_EQ(serial.Col, 1);
    serial.SaveAndClose();
    const auto cells = ReadXlsx(dir / "s.xlsx").Cells;
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.at("A1").Value, "a");
    EXPECT_EQ(cells.at("B1").Value, "2");
    EXPECT_EQ(cells.at("A2").Value, "b");
}

// Two shares, the first with two movements, the second with one, and annual records.
struct TwoShares {
    // Built by the member initialiser, so the customer is there before the constructor body adds
    // the shares.
    std::unique_ptr<TKunde> kunde = testing::CustomerBuilder().Build();
    TwoShares() {
        using testing::Day;
        testing::ShareOf(*kunde, "DK0010244508")
            .Noteret(nsNoteret)
            .Bev(0, Day(2008, 2, 1), 10)
            .Nominel(1000)
            .Kurs(150)
            .Bev(1, Day(2009, 3, 5), 4)
            .Nominel(400)
            .Kurs(150);
        TAktie& b = testing::ShareOf(*kunde, "DK0060036564")
                        .Noteret(nsNoteret)
                        .Bev(0, Day(2009, 6, 1), 7)
                        .Nominel(700)
                        .Kurs(150);
        // The record is filled before it is handed over, since the move leaves r without it. The
        // first share gets none, which the export of annual records relies on below.
        auto r = b.NewAarligOplAktie();
        r->Aar = 2009;
        r->UdbytteKI = 12.5;
        b.AddAarligOpl(std::move(r));
    }
};

TEST(ExcelExports, MovementsAndAnnualRecordsOfTwoShares) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    TwoShares f;

    chooser.Answer = dir / "bev.xlsx";
    ExportBevaegelserToExcel(*f.kunde->AktieList);
    auto cells = ReadXlsx(dir / "bev.xlsx").Cells;
    EXPECT_EQ(cells.at("A1").Value, "Fonds-/ISINkode");
    EXPECT_EQ(cells.at("B1").Value, "Navn");
    // The paper's ten columns, then the movement's.
    EXPECT_EQ(cells.at(CellRef(1, 15)).Value, "Ejer");
    EXPECT_EQ(cells.at(CellRef(1, 17)).Value, "Dato/kl.");
    for (int row : {2, 3}) EXPECT_EQ(cells.at(CellRef(row, 1)).Value, "DK0010244508");
    EXPECT_EQ(cells.at("A4").Value, "DK0060036564");
    EXPECT_EQ(cells.count("A5"), 0u) << "a row per movement";
    EXPECT_EQ(cells.at(CellRef(2, 17)).Format, "dd-mm-yyyy");
    // The day number of 1 February 2008: 1 January is 39448, and 31 days more give 39479.
    EXPECT_EQ(cells.at(CellRef(2, 17)).Value, "39479");

    chooser.Answer = dir / "aar.xlsx";
    ExportAarligOplToExcel(*f.kunde->AktieList);
    cells = ReadXlsx(dir / "aar.xlsx").Cells;
    EXPECT_EQ(cells.at("A1").Value, "Fonds-/ISINkode");
    EXPECT_EQ(cells.at("C1").Value, "År");
    EXPECT_EQ(cells.at("A2").Value, "DK0060036564") << "captions from the first paper that has one";
    EXPECT_EQ(cells.at("C2").Value, "2009");
    // The year is exported as text, as its format shows, and not as a number.
    EXPECT_EQ(cells.at("C2").Format, "@");
    EXPECT_EQ(cells.count("A3"), 0u);
    // One question for each of the two exports.
    EXPECT_EQ(chooser.Questions.size(), 2u);
}

// An empty list, or papers without movements or annual records, asks nothing and says there
// is nothing to export.
TEST(ExcelExports, AListWithoutRowsAsksNothingAndSaysSo) {
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    auto kunde = testing::CustomerBuilder().Build();
    ExportBevaegelserToExcel(*kunde->AktieList);
    ExportAarligOplToExcel(*kunde->AktieList);
    // The second pair of calls has a share in the list, but one without movements or annual
    // records, and must give the same answers as the empty list.
    testing::ShareOf(*kunde, "DK0010244508").Noteret(nsNoteret);
    ExportBevaegelserToExcel(*kunde->AktieList);
    ExportAarligOplToExcel(*kunde->AktieList);
    EXPECT_TRUE(chooser.Questions.empty());
    const std::vector<std::string> said = {
        "Der er ingen bevægelser at eksportere.", "Der er ingen årlige oplysninger at eksportere.",
        "Der er ingen bevægelser at eksportere.", "Der er ingen årlige oplysninger at eksportere."};
    // Four calls give four notices in the order of the calls, so neither export stays silent or
    // speaks twice.
    EXPECT_EQ(notices.texts, said);
    for (NoticeKind k : notices.kinds) EXPECT_EQ(k, NoticeKind::Information);
}

// A large customer's movements (500 shares of 200 movements: 100,000 rows and the caption row)
// are written whole, past the 65,536 rows of the old sheet.
TEST(ExcelExports, AHundredThousandMovementsAreWrittenEveryOne) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    chooser.Answer = dir / "stor.xlsx";
    ScopedPort<SaveFileChooser> port(&chooser);
    testing::RecordingNotifier notices;
    ScopedNotifier notifier(&notices);
    auto kunde = testing::CustomerBuilder().Build();
    for (int s = 0; s < 500; ++s) {
        char isin[16];
        // Two letters and ten digits, from DK0000001000 to DK0000001499, so each share has its own
        // code. With the end mark that is 13 of the 16 characters.
        std::snprintf(isin, sizeof isin, "DK%010d", 1000 + s);
        auto share = testing::ShareOf(*kunde, isin).Noteret(nsNoteret);
        // The movements fall on 200 consecutive days from 1 January 2009, since adding 1 to a date
        // moves it one day.
        for (int m = 0; m < 200; ++m) share.Bev(0, testing::Day(2009, 1, 1) + m, 1).Nominel(100);
    }
    ExportBevaegelserToExcel(*kunde->AktieList);
    EXPECT_TRUE(notices.texts.empty()) << notices.texts[0];
    // The last row and the first row past it, read from the sheet's own XML: the last row
    // element's number. The XML is searched here rather than by grep, which spent longer over
    // the sheet's long XML line than the export took.
    const std::string command = "unzip -p '" + (dir / "stor.xlsx") + "' xl/worksheets/sheet1.xml";
    // pclose is the deleter, so the pipe is closed also when an ASSERT leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    std::string xml;
    char chunk[1 << 16];
    // Reads blocks of 64 KiB until fread returns 0. The last block is usually shorter, so only the
    // n characters read are appended.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        xml.append(chunk, n);
    const std::string rowTag = "<row r=\"";
    // Searching from the end finds the last row element, so one check covers both that the last
    // row is there and that none follows it.
    const std::size_t at = xml.rfind(rowTag);
    ASSERT_NE(at, std::string::npos);
    const std::size_t digits = at + rowTag.size();
    const std::size_t end = xml.find_first_not_of("0123456789", digits);
    ASSERT_NE(end, std::string::npos);
    // 500 * 200 movements and the caption row make 100,001. The closing quote is part of the
    // comparison, so a longer number with the same first digits does not match.
    EXPECT_EQ(xml.substr(at, end + 1 - at), "<row r=\"100001\"");
}

TEST(ExcelExports, AListLongerThanASheetIsRefusedBeforeWriting) {
    // The text is checked on its own, without building a list that long. Both numbers have Danish
    // thousands separators, and the limit is the last row that SetCellValue accepts.
    EXPECT_EQ(ExcelTooManyRowsText(1200001),
              "Listen har 1.200.001 rækker, men et regneark kan højst rumme 1.048.576. Der er "
              "intet eksporteret.");
}

}  // namespace
}  // namespace lyro
