// Writes an in-memory sheet as an .xlsx workbook with libxlsxwriter: one worksheet, texts with
// the format "@", numbers with the cell's format, dates with the Danish date formats. The
// library (and the libraries it loads in turn) is loaded the first time a workbook is written,
// so the program starts without it.
#include <dlfcn.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <optional>
#include <string>
#include <type_traits>

#include "reports/excel/msexcel.h"
#include "store/util/clocale.h"

namespace lyro {
namespace {

constexpr const char* kXlsxLibrary = "libxlsxwriter.so." LXW_SOVERSION;

// The library's functions this writer calls, found in the library once it is loaded.
struct XlsxApi {
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::lxw_workbook_free) lxw_workbook_free;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
};

// The library's file name, and its functions once it is loaded.
std::string& LibraryName() {
    static std::string name = kXlsxLibrary;
    return name;
}
std::optional<XlsxApi>& LoadedApi() {
    static std::optional<XlsxApi> api;
    return api;
}

// Loads the library at the first call; when it cannot be loaded or lacks a function, raises
// Exception with the cause (the workbook is named by the caller, which knows the file the user
// chose rather than the temp file written here), and tries again at the next call.
const XlsxApi& Xlsx() {
    if (LoadedApi()) return *LoadedApi();
    const auto fail = [] {
        throw Exception("Regnearksbiblioteket " + LibraryName() + " kan ikke indlæses.");
    };
    void* library = ::dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) fail();
    const auto Bind = [&](const char* name, auto& function) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        if (function == nullptr) fail();
    };
    XlsxApi a{};
    Bind("workbook_new", a.workbook_new);
    Bind("workbook_add_worksheet", a.workbook_add_worksheet);
    Bind("workbook_add_format", a.workbook_add_format);
    Bind("workbook_close", a.workbook_close);
    Bind("lxw_workbook_free", a.lxw_workbook_free);
    Bind("format_set_num_format", a.format_set_num_format);
    Bind("worksheet_write_string", a.worksheet_write_string);
    Bind("worksheet_write_number", a.worksheet_write_number);
    Bind("worksheet_write_blank", a.worksheet_write_blank);
    return LoadedApi().emplace(a);
}

// Frees the workbook of a write that failed half way (workbook_close frees it otherwise).
struct WorkbookOwner {
    const XlsxApi& x;
    lxw_workbook* book = nullptr;
    ~WorkbookOwner() {
        if (book != nullptr) x.lxw_workbook_free(book);
    }
};

void Check(lxw_error err) {
    if (err == LXW_NO_ERROR) return;
    const int code = errno;
    throw Exception(XlsxFailureText(err, code));
}

}  // namespace

void SetXlsxLibraryForTesting(const std::string& name) {
    LibraryName() = name.empty() ? std::string(kXlsxLibrary) : name;
    LoadedApi().reset();
}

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
    const XlsxApi& x = Xlsx();
    WorkbookOwner owner{x};
    owner.book = x.workbook_new(path.c_str());
    if (owner.book == nullptr) throw Exception("Regnearket kunne ikke dannes.");
    lxw_worksheet* sheet = x.workbook_add_worksheet(owner.book, TMSExcel::kSheetName);
    lxw_format* text = x.workbook_add_format(owner.book);
    lxw_format* date = x.workbook_add_format(owner.book);
    lxw_format* dateTime = x.workbook_add_format(owner.book);
    if (sheet == nullptr || text == nullptr || date == nullptr || dateTime == nullptr)
        throw Exception("Regnearket kunne ikke dannes.");
    x.format_set_num_format(text, "@");
    x.format_set_num_format(date, "dd-mm-yyyy");
    x.format_set_num_format(dateTime, "dd-mm-yyyy hh:mm");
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
            Check(s->empty() ? x.worksheet_write_blank(sheet, row, col, format)
                             : x.worksheet_write_string(sheet, row, col, s->c_str(), format));
        } else if (const auto* i = std::get_if<std::int32_t>(&cell.Value)) {
            Check(x.worksheet_write_number(sheet, row, col, *i, format));
        } else if (const auto* d = std::get_if<double>(&cell.Value)) {
            Check(x.worksheet_write_number(sheet, row, col, *d, format));
        } else if (const auto* t = std::get_if<TExportDate>(&cell.Value)) {
            Check(x.worksheet_write_number(sheet, row, col, t->Value, format));
        }
    }
    lxw_workbook* book = owner.book;
    owner.book = nullptr;
    Check(x.workbook_close(book));
}

}  // namespace lyro
