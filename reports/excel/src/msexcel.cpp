// The spreadsheet component: connection state, the cell rules (bounds, text and number
// formats) and the atomic save of the in-memory sheet.
#include "reports/excel/msexcel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/util/fileops.h"
#include "store/util/tempfile.h"

namespace lyro {
namespace {

// Holds one worksheet in memory from Connect to Disconnect and puts it on disk only in SaveAs.
// Calls leave their outcome in LastResult; a refused cell is thrown as an exception inside and
// turned into a result code by ExceptionToResult. SaveAs writes the workbook to a temp file and
// renames it over the chosen name, so a failed write leaves an earlier file of that name as it
// was.
constexpr std::int32_t kKindInitFailed = 1;
constexpr std::int32_t kKindRowBounds = 5;
constexpr std::int32_t kKindColumnBounds = 6;

std::string BoundsMessage(const char* what, std::int32_t index, std::int32_t max) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s index out of bounds.\n\r%s index = %d.\n\rMinimum: %d, maximum: %d.", what,
                  what, index, 1, max);
    return text;
}

// The mode a file newly created by the program gets: read and write for all, less the umask.
mode_t NewFileMode() {
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644.
    return 0666 & ~mask;
}

// A date whose serial has a fraction carries a time of day.
TCellFormat DateFormatOf(double serial) {
    // 45000.0 is a Date and 45000.5 a DateTime; a time of exactly midnight has no fraction and
    // gives a Date.
    return serial != std::floor(serial) ? TCellFormat::DateTime : TCellFormat::Date;
}

}  // namespace

TMSExcelResultType ExceptionToResult(const std::exception& e) {
    // Any other exception, such as the one for a text that is too long, and any unlisted Kind end
    // as rt_MSExcel_Failed.
    if (const auto* own = dynamic_cast<const EMSExcelException*>(&e)) {
        switch (own->Kind) {
            case kKindInitFailed:
                return rt_MSExcel_InitFailed;
            case 2:
                return static_cast<TMSExcelResultType>(5);
            case 3:
                return static_cast<TMSExcelResultType>(6);
            case 4:
                return static_cast<TMSExcelResultType>(7);
            case kKindRowBounds:
                return rt_MSExcel_RowOutOfBounds;
            case kKindColumnBounds:
                return rt_MSExcel_ColumnOutOfBounds;
            default:
                break;
        }
    }
    return rt_MSExcel_Failed;
}

TMSExcel::~TMSExcel() {
    if (AutoDisconnect) Disconnect();
}

void TMSExcel::Connect() {
    LastResult = rt_MSExcel_OK;
    connected_ = true;
    // connected_ must be set by now, as AddWorkbook makes no sheet while CheckConnected says no.
    if (AddWorkbookOnConnect) AddWorkbook();
}

void TMSExcel::Disconnect() {
    LastResult = rt_MSExcel_OK;
    connected_ = false;
    // Cells not saved by now are gone.
    sheet_.reset();
}

bool TMSExcel::CheckConnected() {
    // The check overwrites LastResult either way, so a caller that needs an earlier outcome must
    // copy it first, as SaveExcelAs does.
    LastResult = connected_ ? rt_MSExcel_OK : rt_MSExcel_NotConnected;
    return connected_;
}

void TMSExcel::AddWorkbook() {
    if (!CheckConnected()) return;
    // A sheet that was already there is replaced and its cells are dropped.
    sheet_ = std::make_unique<TSheetCells>();
}

void TMSExcel::SetDisplayAlerts(bool value) {
    DisplayAlerts = value;
    CheckConnected();
}

void TMSExcel::SetCellValue(std::int32_t row, std::int32_t col, const TExportValue& value) {
    if (!CheckConnected()) return;
    // No exception derived from std::exception leaves this method, so an export goes on with its
    // next cell after a refused one.
    try {
        if (row < 1 || row > kMaxRow)
            throw EMSExcelException(BoundsMessage("Row", row, kMaxRow), kKindRowBounds);
        if (col < 1 || col > kMaxCol)
            throw EMSExcelException(BoundsMessage("Column", col, kMaxCol), kKindColumnBounds);
        WriteCell(row, col, value);
    } catch (const std::exception& e) {
        LastResult = ExceptionToResult(e);
    }
}

void TMSExcel::WriteCell(std::int32_t row, std::int32_t col, const TExportValue& value) {
    if (!sheet_) return;
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (text->size() > kMaxTextLength) throw Exception("Teksten er for lang til en celle.");
    } else if (const auto* number = std::get_if<double>(&value)) {
        if (!std::isfinite(*number)) throw Exception("Tallet kan ikke skrives i en celle.");

    } else if (const auto* date = std::get_if<TExportDate>(&value)) {
        if (!std::isfinite(date->Value)) throw Exception("Datoen kan ikke skrives i en celle.");
    }
    // The indexing creates the cell, so it comes after the checks: a refused value leaves neither
    // a new empty cell nor a changed old one. Numbers set no format, so a new cell stays General
    // and an overwritten one keeps the format it had.
    TSheetCell& cell = (*sheet_)[{row, col}];
    if (std::holds_alternative<std::string>(value))
        cell.Format = TCellFormat::Text;
    else if (const auto* date = std::get_if<TExportDate>(&value))
        cell.Format = DateFormatOf(date->Value);
    cell.Value = value;
    // A negated zero amount (-0) would read back as "-0" from the sheet; a zero is 0.
    if (auto* number = std::get_if<double>(&cell.Value); number != nullptr && *number == 0.0)
        *number = 0.0;
}

void TMSExcel::SaveAs(const std::string& fileName) {
    // SaveExcelAs shows LastError before any other cause, so a text from an earlier save must not
    // linger.
    LastError.clear();
    if (!CheckConnected()) return;
    if (!sheet_) {
        // A connection without a workbook is reported like no connection at all.
        LastResult = rt_MSExcel_NotConnected;
        return;
    }
    TempSibling temp;
    if (const int err = CreateTempSibling(fileName, temp); err != 0) {
        LastResult = rt_MSExcel_Failed;
        LastError = ExcelWriteErrorText(err);
        return;
    }
    bool ok = false;
    try {
        // The workbook is written under the temp's name into the same file, which stays marked
        // live through the descriptor until it is renamed.
        WriteXlsxFile(temp.path, *sheet_);
        // The order matters: the contents are flushed before the rename, so the chosen name does
        // not come to stand for data that is not yet on disk. The first step that fails stops the
        // chain.
        ok = ::fchmod(temp.fd, NewFileMode()) == 0 && Fs().Fsync(temp.fd) == 0 &&
             Fs().Rename(temp.path.c_str(), fileName.c_str()) == 0;
        // errno is read here because the close and unlink below may change it.
        if (!ok) LastError = ExcelWriteErrorText(errno);
    } catch (const std::exception& e) {
        ok = false;
        LastError = e.what();
    }
    ::close(temp.fd);
    // The temp file is removed whichever step failed, the rename included.
    if (!ok) {
        ::unlink(temp.path.c_str());
        LastResult = rt_MSExcel_Failed;
        return;
    }
    // The rename itself made durable.
    const auto slash = fileName.rfind('/');
    // "liste.xlsx" gives ".", "/liste.xlsx" gives "/" and "/tmp/a/liste.xlsx" gives "/tmp/a".
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : fileName.substr(0, slash);
    // The file already has its name, so a directory that cannot be opened or flushed does not turn
    // the save into a failure; LastResult stays OK from CheckConnected.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        Fs().Fsync(dirFd);
        ::close(dirFd);
    }
}

std::string ExcelWriteErrorText(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return "Mappen findes ikke.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Der er ikke adgang til at skrive i mappen.";
        case ENOSPC:
        case EDQUOT:
            return "Disken er fuld.";
        case EISDIR:
            return "Navnet er en mappe.";
        // XlsxFailureText passes on whatever errno holds, which may be 0 when no system call
        // failed; the text then leaves out the number.
        case 0:
            return "Filen kunne ikke skrives.";
        default:
            return "Filen kunne ikke skrives (fejl " + std::to_string(err) + ").";
    }
}

}  // namespace lyro
