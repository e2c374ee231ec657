// The spreadsheet component: bounds, connection results and cell formats, proven by reading
// the saved workbook back; the save question, the atomic save and the two exports of the main
// window.
#include "reports/excel/msexcel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "reports/excel/excelrows.h"
#include "reports/tests/reports_test_support.h"
#include "reports/tests/xlsx_reader.h"
#include "store/testing/countingops.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using testing::CellRef;
using testing::ReadXlsx;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MSExcel, CellsOutsideTheSheetAreRefusedAndTheCornerIsWritten) {
    struct Case {
        std::int32_t row, col;
        TMSExcelResultType result;
    } cases[] = {
        {65537, 1, rt_MSExcel_RowOutOfBounds},
        {0, 1, rt_MSExcel_RowOutOfBounds},
        {-3, 300, rt_MSExcel_RowOutOfBounds},
        {1, 257, rt_MSExcel_ColumnOutOfBounds},
        {1, 0, rt_MSExcel_ColumnOutOfBounds},
        {65536, 256, rt_MSExcel_OK},
        {1, 1, rt_MSExcel_OK},
    };
    testing::TempDir dir;
    TMSExcel excel;
    excel.Connect();
    for (const Case& c : cases) {
        excel.SetCellValue(c.row, c.col, std::string("x"));
        EXPECT_EQ(excel.LastResult, c.result) << c.row << "," << c.col;
    }
    excel.SaveAs(dir / "a.xlsx");
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    const testing::XlsxSheet sheet = ReadXlsx(dir / "a.xlsx");
    EXPECT_EQ(sheet.Name, "Ark1");
    ASSERT_EQ(sheet.Cells.size(), 2u) << "only the cells inside the sheet";
    EXPECT_EQ(sheet.Cells.count("A1"), 1u);
    EXPECT_EQ(sheet.Cells.count(CellRef(65536, 256)), 1u);
    EXPECT_EQ(CellRef(65536, 256), "IV65536");
}

TEST(MSExcel, TextKeepsItsCharactersAndNumbersKeepTheCellsFormat) {
    testing::TempDir dir;
    TMSExcel excel;
    excel.Connect();
    excel.SetCellValue(1, 1, std::string("0012"));
    excel.SetCellValue(1, 2, std::string("1-2"));
    excel.SetCellValue(2, 1, std::string("tekst"));
    excel.SetCellValue(2, 1, 2.5);  // a number where text was keeps "@"
    excel.SetCellValue(2, 2, 1234.5);
    excel.SetCellValue(2, 3, std::int32_t{42});
    excel.SetCellValue(3, 1, TExportDate{EncodeOleDate(2009, 12, 31)});
    excel.SetCellValue(3, 2, TExportDate{EncodeOleDate(2009, 3, 5, 14, 30)});
    excel.SetCellValue(3, 3, std::string(""));
    excel.SetCellValue(4, 1, std::string("æøå ÆØÅ"));
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.SaveAs(dir / "f.xlsx");
    ASSERT_EQ(excel.LastResult, rt_MSExcel_OK);
    const auto cells = ReadXlsx(dir / "f.xlsx").Cells;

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
        if (std::string(e.ref) == "B3")
            EXPECT_NEAR(std::stod(c.Value), 39877.6041666, 1e-6);
        else
            EXPECT_EQ(c.Value, e.value);
        EXPECT_EQ(c.Format, e.format);
    }
}

TEST(MSExcel, EveryOperationOutsideAConnectionAnswersNotConnected) {
    testing::TempDir dir;
    TMSExcel excel;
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
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
    excel.SetCellValue(1, 1, 1.0);
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    excel.AddWorkbook();
    EXPECT_EQ(excel.LastResult, rt_MSExcel_NotConnected);
    EXPECT_EQ(excel.ActiveSheet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xlsx"));
}

TEST(MSExcel, ValuesNoCellCanHoldFailWithoutTouchingTheCell) {
    TMSExcel excel;
    excel.Connect();
    excel.SetCellValue(1, 1, std::string("før"));
    for (const TExportValue& v :
         {TExportValue(std::string(TMSExcel::kMaxTextLength + 1, 'x')),
          TExportValue(std::numeric_limits<double>::infinity()), TExportValue(std::nan(""))}) {
        excel.SetCellValue(1, 1, v);
        EXPECT_EQ(excel.LastResult, rt_MSExcel_Failed);
    }
    EXPECT_EQ(std::get<std::string>(excel.ActiveSheet()->at({1, 1}).Value), "før");
    excel.SetCellValue(1, 2, std::string(TMSExcel::kMaxTextLength, 'x'));
    EXPECT_EQ(excel.LastResult, rt_MSExcel_OK);
}

TEST(MSExcel, ExceptionsBecomeResultsByKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t result;
    } cases[] = {{1, 3}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {0, 10}, {7, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionToResult(EMSExcelException("m", c.kind)), c.result) << c.kind;
    EXPECT_EQ(ExceptionToResult(std::runtime_error("x")), rt_MSExcel_Failed);
    EXPECT_EQ(ExceptionToResult(Exception("x")), rt_MSExcel_Failed);
}

TEST(SaveExcelAs, TheChosenNameIsWrittenEvenUntouchedACancelWritesNothing) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);

    auto untouched = CreateExcelConnection();
    EXPECT_TRUE(untouched->SpawnNewInstanceOnConnect);
    EXPECT_TRUE(untouched->Connected());
    chooser.Answer = dir / "tom.xlsx";
    SaveExcelAs(*untouched);
    EXPECT_EQ(untouched->LastResult, rt_MSExcel_OK);
    EXPECT_FALSE(untouched->Connected());
    EXPECT_FALSE(untouched->DisplayAlerts);
    EXPECT_TRUE(ReadXlsx(dir / "tom.xlsx").Cells.empty());
    ASSERT_EQ(chooser.Questions.size(), 1u);
    EXPECT_EQ(chooser.Questions[0], "Microsoft Excel Workbook (*.xlsx)|.xlsx");

    auto cancelled = CreateExcelConnection();
    cancelled->SetCellValue(1, 1, 1.0);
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
    chooser.Answer = dir / "mangler/a.xlsx";
    SaveExcelAs(*excel);
    EXPECT_EQ(excel->LastResult, rt_MSExcel_Failed);
    EXPECT_EQ(dir.entries(), 0u);

    // A write that fails at its last step: the old workbook keeps its bytes, no temp is left.
    const std::string existing = dir.Write("gammel.xlsx", "gamle bytes");
    testing::CountingOps ops;
    ops.failRename = true;
    {
        ScopedFileOps scoped(ops);
        excel = CreateExcelConnection();
        excel->SetCellValue(1, 1, std::string("ny"));
        excel->SaveAs(existing);
        EXPECT_EQ(excel->LastResult, rt_MSExcel_Failed);
    }
    EXPECT_EQ(Slurp(existing), "gamle bytes");
    EXPECT_EQ(dir.entries(), 1u);
    // And a save that succeeds replaces it.
    excel->SaveAs(existing);
    EXPECT_EQ(excel->LastResult, rt_MSExcel_OK);
    EXPECT_EQ(ReadXlsx(existing).Cells.at("A1").Value, "ny");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(SerialExcel, RowsAndColumnsAdvanceAsTheCellsCome) {
    testing::TempDir dir;
    testing::ScriptedSaveChooser chooser;
    chooser.Answer = dir / "s.xlsx";
    ScopedPort<SaveFileChooser> port(&chooser);
    TSerialExcel serial;
    EXPECT_EQ(serial.Row, 0);
    serial.NewRow();
    serial.AddCell(std::string("a"));
    TSerialExcel::AddCellProc(&serial, 2.0);
    serial.NewRow();
    serial.AddCell(std::string("b"));
    EXPECT_EQ(serial.Row, 2);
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
    EXPECT_EQ(cells.at(CellRef(2, 17)).Value, "39479");

    chooser.Answer = dir / "aar.xlsx";
    ExportAarligOplToExcel(*f.kunde->AktieList);
    cells = ReadXlsx(dir / "aar.xlsx").Cells;
    EXPECT_EQ(cells.at("A1").Value, "Fonds-/ISINkode");
    EXPECT_EQ(cells.at("C1").Value, "År");
    EXPECT_EQ(cells.at("A2").Value, "DK0060036564") << "captions from the first paper that has one";
    EXPECT_EQ(cells.at("C2").Value, "2009");
    EXPECT_EQ(cells.at("C2").Format, "@");
    EXPECT_EQ(cells.count("A3"), 0u);
    EXPECT_EQ(chooser.Questions.size(), 2u);
}

TEST(ExcelExports, AListWithoutMovementsAsksNothing) {
    testing::ScriptedSaveChooser chooser;
    ScopedPort<SaveFileChooser> port(&chooser);
    auto kunde = testing::CustomerBuilder().Build();
    ExportBevaegelserToExcel(*kunde->AktieList);
    ExportAarligOplToExcel(*kunde->AktieList);
    testing::ShareOf(*kunde, "DK0010244508").Noteret(nsNoteret);
    ExportBevaegelserToExcel(*kunde->AktieList);
    ExportAarligOplToExcel(*kunde->AktieList);
    EXPECT_TRUE(chooser.Questions.empty());
}

}  // namespace
}  // namespace lyro
