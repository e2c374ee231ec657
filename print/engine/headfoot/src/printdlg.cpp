/*
 * Holds a header or footer definition in memory and moves it to and from its file. Execute loads
 * the definition, hands it to the installed editor and saves it if the editor accepts.
 * LoadFromFile prefers the user's file and falls back to the program's copy, while SaveToFile
 * writes to FileName alone. GetCells and GetIncludeLines load again on each call, so what they
 * give comes from the file and unsaved cell edits are lost. The header and footer classes differ
 * in their defaults, and the form variants in their code lists.
 */
#include "print/engine/headfoot/printdlg.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "print/engine/headfoot/headfootfile.h"
#include "store/settings/atomicfile.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// Larger files are no definition: they are taken as damaged, unread.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// The existing file the path names (a name differing only in case counts), or "".
std::string ExistingFile(const std::string& path) {
    if (TrimBoth(path).empty()) return {};
    const std::string resolved = ResolvePath(path);
    // With an error code a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(resolved, ec) ? resolved : std::string();
}

// The file's bytes; nullopt when it is too large to be a definition.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is passed over here, so that opening the file reports the error.
    if (!ec && size > kMaxFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EInOutError("Cannot open " + path + ": " + std::strerror(errno), 5);
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw EInOutError("Cannot read " + path, 100);
    return s.str();
}

}  // namespace

TPrintDlg::TPrintDlg() : PrintCodeList(DefaultPrintCodes()) {}

// Gives false, with nothing saved, when no editor is installed or the editor declines. Edits made
// before declining stay in memory until the next load.
bool TPrintDlg::Execute() {
    if (TrimBoth(FileName).empty())
        throw Exception(std::string(ClassName()) + ".FileName skal være udfyldt");
    // The user is told the file and the cause of a failure in Danish (the input-output code
    // kept), never the system's own text.
    try {
        // Loading comes before the editor is looked up, so an unreadable file is reported even
        // when no editor is installed.
        LoadFromFile();
    } catch (const EInOutError& e) {
        throw EInOutError("Teksterne i filen " + ResolvePath(FileName) + " kan ikke læses, fordi " +
                              FileFailureCause(e) + ".",
                          e.ErrorCode());
    }
    THeadFootEditor* editor = InstalledPort<THeadFootEditor>();
    if (!editor || !editor->Edit(*this)) return false;
    try {
        SaveToFile();
    } catch (const EInOutError& e) {
        // SaveToFile has already worded its error; this one is built anew from the cause and keeps
        // the code.
        throw EInOutError("Teksterne kunne ikke gemmes i filen " + ResolvePath(FileName) +
                              ", fordi " + FileFailureCause(e) + ".",
                          e.ErrorCode());
    }
    return true;
}

void TPrintDlg::LoadFromFile() {
    // Resetting first means that each early return below, and a throw from ReadBytes, leaves new
    // cells rather than the old ones.
    PrtCellsPageOne.Reset();
    PrtCellsRemainPages.Reset();
    std::string path = ExistingFile(FileName);
    // The program's copy is tried when the user's file is missing, not when it is damaged.
    if (path.empty()) path = ExistingFile(ProgramFileName);
    if (path.empty()) return;
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return;
    THeadFootData data;
    data.IncludeLinePageOne = IncludeLinePageOne;
    data.IncludeLineRemainPages = IncludeLineRemainPages;
    data.Margin = Margin;
    // After a refused file the cells are new ones, but the line flags and the margin keep their
    // values from memory.
    if (!ReadHeadFootBytes(*bytes, data)) return;
    PrtCellsPageOne = data.PageOne;
    PrtCellsRemainPages = data.RemainPages;
    IncludeLinePageOne = data.IncludeLinePageOne;
    IncludeLineRemainPages = data.IncludeLineRemainPages;
    Margin = data.Margin;
}

void TPrintDlg::SaveToFile() {
    THeadFootData data;
    data.PageOne = PrtCellsPageOne;
    data.RemainPages = PrtCellsRemainPages;
    data.IncludeLinePageOne = IncludeLinePageOne;
    data.IncludeLineRemainPages = IncludeLineRemainPages;
    data.Margin = Margin;
    const std::string path = ResolvePath(FileName);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A folder that cannot be created is not reported here; the write below then fails and names
    // the cause.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    try {
        // The definition is turned into bytes before ReplaceWholeFile is entered, so a failure
        // there leaves the file untouched.
        ReplaceWholeFile(path, HeadFootBytes(data));
    } catch (const std::exception& e) {
        // The file and the cause in Danish for the box the caller shows; the store's own text
        // is its internal English.
        const auto* io = dynamic_cast<const EInOutError*>(&e);
        // An input-output error keeps its code; other exceptions are given code 0.
        throw EInOutError(
            "Teksterne kunne ikke gemmes i filen " + path + ", fordi " + FileFailureCause(e) + ".",
            io != nullptr ? io->ErrorCode() : 0);
    }
}

// Loading replaces the cell objects, so a reference to a cell taken from an earlier result must
// not be used after another call.
const TPrtCellList& TPrintDlg::GetCells(int page) {
    LoadFromFile();
    return Cells(page);
}

std::array<bool, 3> TPrintDlg::GetIncludeLines(int page) {
    LoadFromFile();
    return IncludeLines(page);
}

TPrintHeaderDlg::TPrintHeaderDlg() {
    FileName = "Header.dat";
    DialogCaption = "Definition af toptekster";
    Text_PageOne = "Forside - toptekster";
    Text_RemainingPage = "Rest. sider - toptekster";
    HelpContext = 4500;
    ShowHeaderInMargin = true;
}

TPrintFooterDlg::TPrintFooterDlg() {
    FileName = "Footer.dat";
    DialogCaption = "Definition af bundtekster";
    Text_PageOne = "Forside - bundtekster";
    Text_RemainingPage = "Rest. sider - bundtekster";
    HelpContext = 4550;
    ShowHeaderInMargin = false;
}

// The names stand without the percent signs that surround them in a text: "Dato" here is %Dato% in
// a cell.
TPrintCodeList DefaultPrintCodes() {
    TPrintCodeList list;
    for (const char* code : {"Cpr-numre",
                             "Cpr-nummer person 1",
                             "Cpr-nummer person 2",
                             "Dato",
                             "Firmaemail",
                             "Firmafax",
                             "Firmanavn",
                             "Firmatelefon",
                             "Firmaadresse 1",
                             "Firmaadresse 2",
                             "Klokken",
                             "Kundenavne",
                             "Kundenavn 1",
                             "Kundenavn 2",
                             "Kundenummer",
                             "Løbenummer",
                             "Løbenummer tekst",
                             "Programnavn",
                             "Sektionsnavn",
                             "Side",
                             "Sider ialt"})
        list.push_back({code, true});
    return list;
}

// The same 21 codes as the default list, in another order: 13 enabled ones first, then 8 that are
// listed but disabled.
TPrintCodeList FormPrintCodes() {
    TPrintCodeList list;
    for (const char* code : {"Cpr-nummer person 1", "Cpr-nummer person 2", "Cpr-numre", "Dato",
                             "Klokken", "Kundenavn 1", "Kundenavn 2", "Kundenavne", "Kundenummer",
                             "Løbenummer", "Programnavn", "Side", "Sider ialt"})
        list.push_back({code, true});
    for (const char* code :
         {"Firmaemail", "Firmafax", "Firmanavn", "Firmatelefon", "Firmaadresse 1", "Firmaadresse 2",
          "Løbenummer tekst", "Sektionsnavn"})
        list.push_back({code, false});
    return list;
}

std::unique_ptr<TPrintHeaderDlg> CreateFormPrintHeaderDlg() {
    auto dlg = std::make_unique<TPrintHeaderDlg>();
    // Replaces the list the base constructor filled, in which all codes are enabled.
    dlg->PrintCodeList = FormPrintCodes();
    return dlg;
}

std::unique_ptr<TPrintFooterDlg> CreateFormPrintFooterDlg() {
    auto dlg = std::make_unique<TPrintFooterDlg>();
    dlg->PrintCodeList = FormPrintCodes();
    return dlg;
}

}  // namespace lyro
