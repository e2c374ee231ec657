#pragma once
// What the report programs and the main window use of the spreadsheet component: a new
// connection, the save question, rows of texts or values, and TSerialExcel, a row and column
// cursor through which the domain's export operations write their columns. The two exports
// of the main window write every movement, or every annual record, of a list of papers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/exportrow.h"
#include "reports/excel/msexcel.h"
#include "store/util/port.h"

namespace lyro {

class TBusinessObjList;

// Asks the operator for the name of the workbook to save. The Qt part installs the save
// dialog; with nothing installed the answer is a cancel (no name).
class SaveFileChooser {
  public:
    virtual ~SaveFileChooser() = default;
    // The chosen path, with the suffix added when the operator typed none; nullopt on cancel.
    virtual std::optional<std::string> ChooseSaveFile(const std::string& filter,
                                                      const std::string& suffix) = 0;
};

inline constexpr const char* kExcelFileFilter = "Microsoft Excel Workbook (*.xlsx)";
inline constexpr const char* kExcelFileSuffix = ".xlsx";

// A new component asked for a new instance, connected (with its sheet).
std::unique_ptr<TMSExcel> CreateExcelConnection();
// Asks for a file name; on a name the sheet is saved there, and a save that fails is told to
// the user (an error notice naming the file and the cause). In every case then DisplayAlerts
// is switched off and the component disconnected. True when a workbook was written.
bool SaveExcelAs(TMSExcel& excel);
// The notice of a failed save.
std::string ExcelSaveFailedText(const std::string& fileName, const std::string& cause);
// Cell i + 1 of the row takes values[i], as text or as the value it is.
void ExcelWriteStringRow(std::int32_t row, TMSExcel& excel, const std::vector<std::string>& values);
void ExcelWriteVariantRow(std::int32_t row, TMSExcel& excel,
                          const std::vector<TExportValue>& values);

class TSerialExcel {
  public:
    // Over a new connection; Row and Col 0.
    TSerialExcel();
    void NewRow();
    // The value into the next column of the current row.
    void AddCell(const TExportValue& value);
    // The save question, then the connection closed.
    void SaveAndClose();
    // The export callback: userData is the TSerialExcel.
    static void AddCellProc(void* userData, const TExportValue& value);

    TMSExcel& Excel() { return *excel_; }
    std::int32_t Row = 0;
    std::int32_t Col = 0;

  private:
    std::unique_ptr<TMSExcel> excel_;
};

// The movements of every paper of the list (TZuvedoZoruz items), a caption row first, then
// the save question. A list without movements writes nothing and asks nothing, and says so
// (an information notice); so does a list with more rows than a worksheet holds.
void ExportBevaegelserToExcel(const TBusinessObjList& papers);
// The same with the annual records.
void ExportAarligOplToExcel(const TBusinessObjList& papers);

inline constexpr const char* kIngenBevaegelserAtEksportere =
    "Der er ingen bevægelser at eksportere.";
inline constexpr const char* kIngenAarligeOplAtEksportere =
    "Der er ingen årlige oplysninger at eksportere.";
// The notice of a list with more rows (the caption row included) than a worksheet holds.
std::string ExcelTooManyRowsText(long long rows);

}  // namespace lyro
