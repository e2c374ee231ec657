#pragma once
// TMSExcel: the spreadsheet component the reports and the holding lists write into. It keeps
// one worksheet ("Ark1") in memory, cell by cell with each cell's number format, and SaveAs
// writes it as an .xlsx workbook. Its operations never raise: each leaves its outcome in
// LastResult (TMSExcelResultType).
//
// Cell values are the domain's export values: a string is stored as text and gives the cell
// the format "@"; a number keeps the cell's format (General on a new cell, "@" where text
// was); a date (an OLE date, which is the workbook's date serial) gets "dd-mm-yyyy", or
// "dd-mm-yyyy hh:mm" when it carries a time of day.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "domain/exportrow.h"
#include "reports/excel/sheetcells.h"
#include "store/util/exception.h"

namespace lyro {

// The result of the latest operation of a TMSExcel.
enum TMSExcelResultType : std::int32_t {
    rt_MSExcel_OK = 0,
    rt_MSExcel_ConnectFailed = 1,
    rt_MSExcel_NotConnected = 2,
    rt_MSExcel_InitFailed = 3,
    rt_MSExcel_Busy = 4,
    rt_MSExcel_RowOutOfBounds = 8,
    rt_MSExcel_ColumnOutOfBounds = 9,
    rt_MSExcel_Failed = 10,
};

// The component's own error; never leaves the component (ExceptionToResult turns it into a
// result). Kinds 1, 5 and 6 are raised.
class EMSExcelException : public Exception {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR EMSExcelException(std::string message, std::int32_t kind)
        : Exception(std::move(message)), Kind(kind) {}
    const char* ClassName() const noexcept override { return "EMSExcelException"; }
    std::int32_t Kind;
};

// The result an exception caught inside an operation stands for: an EMSExcelException by its
// kind (1 -> 3, 2 -> 5, 3 -> 6, 4 -> 7, 5 -> 8, 6 -> 9), anything else 10.
TMSExcelResultType ExceptionToResult(const std::exception& e);

class TMSExcel {
  public:
    // The size of an .xlsx worksheet.
    static constexpr std::int32_t kMaxRow = 1048576;
    static constexpr std::int32_t kMaxCol = 16384;
    // The longest text a cell holds.
    static constexpr std::size_t kMaxTextLength = 32767;
    static constexpr const char* kSheetName = "Ark1";

    TMSExcel() = default;
    // Disconnects first when AutoDisconnect is set.
    ~TMSExcel();
    TMSExcel(const TMSExcel&) = delete;
    TMSExcel& operator=(const TMSExcel&) = delete;

    // Component information, informational only.
    std::string Author = "LY";
    std::string Year = "2003";
    std::string Version = "1.01";
    std::string Description =
        "Komponent til at skrive udskrifter og lister i et regneark, som gemmes som en "
        "Excel-projektmappe.";

    bool AutoDisconnect = true;
    bool DisplayAlerts = true;
    bool SpawnNewInstanceOnConnect = false;
    bool AddWorkbookOnConnect = true;

    // Connected from here on; a new empty sheet when AddWorkbookOnConnect. LastResult 0.
    void Connect();
    // Drops the sheet and the connection. LastResult 0.
    void Disconnect();
    // A new empty sheet becomes the active one. 2 when not connected.
    void AddWorkbook();
    // Writes the active sheet (an untouched one too) as an .xlsx workbook named fileName,
    // through a temp sibling renamed over it: on failure (10) no half file is left and an
    // existing file keeps its bytes, and LastError says why in Danish. 2 when not connected,
    // also 2 without an active sheet.
    void SaveAs(const std::string& fileName);
    // 2 when not connected, 8/9 when row or column lie outside 1..kMaxRow / 1..kMaxCol
    // (nothing written), 10 for a text longer than kMaxTextLength or a number that is no
    // finite value. A negative zero is written as 0.
    void SetCellValue(std::int32_t row, std::int32_t col, const TExportValue& value);
    // Stores the property; LastResult 0, or 2 when not connected.
    void SetDisplayAlerts(bool value);

    bool Connected() const { return connected_; }
    TMSExcelResultType LastResult = rt_MSExcel_OK;
    // Why the latest SaveAs failed (Danish); empty after a save that succeeded.
    std::string LastError;
    // The active sheet's cells; nullptr when there is none.
    const TSheetCells* ActiveSheet() const { return sheet_.get(); }

  private:
    // LastResult 0 when connected, else 2; whether connected.
    bool CheckConnected();
    void WriteCell(std::int32_t row, std::int32_t col, const TExportValue& value);

    bool connected_ = false;
    std::unique_ptr<TSheetCells> sheet_;
};

// Writes the cells as a one-sheet .xlsx file at path (no temp file), with the numbers in the
// file's own notation whatever the process's locale. Raises Exception with the cause in Danish
// on failure (XlsxFailureText, or the library that cannot be loaded), never the writer's own
// text and never the path, which may be a temp file the user does not know.
void WriteXlsxFile(const std::string& path, const TSheetCells& cells);
// Loads the workbook writer from the file name (empty: the usual one) from now on.
void SetXlsxLibraryForTesting(const std::string& name);
// Why a file could not be written, in the user's words, for the errno value err ("Disken er
// fuld.").
std::string ExcelWriteErrorText(int err);
// Why the workbook writer failed with its error code lxwError, err being errno right after the
// failing call: the file's errors as ExcelWriteErrorText says, the others in Danish too.
std::string XlsxFailureText(int lxwError, int err);

}  // namespace lyro
