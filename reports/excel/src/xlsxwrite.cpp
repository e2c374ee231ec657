// Writes an in-memory sheet as an .xlsx workbook with libxlsxwriter: one worksheet, texts with
// the format "@", numbers with the cell's format, dates with the Danish date formats.
#include <xlsxwriter.h>

#include <cerrno>
#include <string>

#include "reports/excel/msexcel.h"
#include "store/util/clocale.h"

namespace lyro {
namespace {

// Frees the workbook of a write that failed half way (workbook_close frees it otherwise).
struct WorkbookOwner {
    lxw_workbook* book = nullptr;
    ~WorkbookOwner() {
        if (book != nullptr) lxw_workbook_free(book);
    }
};

void Check(lxw_error err) {
    if (err == LXW_NO_ERROR) return;
    const int code = errno;
    throw Exception(XlsxFailureText(err, code));
}

}  // namespace

std::string XlsxFailureText(int lxwError, int err) {
    switch (lxwError) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return "Der er ikke hukommelse nok.";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return ExcelWriteErrorText(err);
        default:
            return "Regnearket kunne ikke dannes (fejl " + std::to_string(lxwError) + ").";
    }
}

void WriteXlsxFile(const std::string& path, const TSheetCells& cells) {
    // The writer formats the numbers of its XML (margins, cell values) with printf, which
    // follows the process's locale: a Danish locale would write "0,7" and spoil the file.
    const CNumericScope cNumbers;
    WorkbookOwner owner;
    owner.book = workbook_new(path.c_str());
    if (owner.book == nullptr) throw Exception("Regnearket kan ikke oprettes: " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(owner.book, TMSExcel::kSheetName);
    lxw_format* text = workbook_add_format(owner.book);
    lxw_format* date = workbook_add_format(owner.book);
    lxw_format* dateTime = workbook_add_format(owner.book);
    if (sheet == nullptr || text == nullptr || date == nullptr || dateTime == nullptr)
        throw Exception("Regnearket kan ikke oprettes: " + path);
    format_set_num_format(text, "@");
    format_set_num_format(date, "dd-mm-yyyy");
    format_set_num_format(dateTime, "dd-mm-yyyy hh:mm");
    for (const auto& [at, cell] : cells) {
        const lxw_row_t row = static_cast<lxw_row_t>(at.first - 1);
        const lxw_col_t col = static_cast<lxw_col_t>(at.second - 1);
        lxw_format* format = nullptr;
        switch (cell.Format) {
            case TCellFormat::Text:
                format = text;
                break;
            case TCellFormat::Date:
                format = date;
                break;
            case TCellFormat::DateTime:
                format = dateTime;
                break;
            case TCellFormat::General:
                break;
        }
        if (const auto* s = std::get_if<std::string>(&cell.Value)) {
            Check(s->empty() ? worksheet_write_blank(sheet, row, col, format)
                             : worksheet_write_string(sheet, row, col, s->c_str(), format));
        } else if (const auto* i = std::get_if<std::int32_t>(&cell.Value)) {
            Check(worksheet_write_number(sheet, row, col, *i, format));
        } else if (const auto* d = std::get_if<double>(&cell.Value)) {
            Check(worksheet_write_number(sheet, row, col, *d, format));
        } else if (const auto* t = std::get_if<TExportDate>(&cell.Value)) {
            Check(worksheet_write_number(sheet, row, col, t->Value, format));
        }
    }
    lxw_workbook* book = owner.book;
    owner.book = nullptr;
    Check(workbook_close(book));
}

}  // namespace lyro
