#pragma once
// The component that owns one page header or footer definition: it reads and writes the
// definition file and runs the editor on it. TPrintHeaderDlg and TPrintFooterDlg carry the
// defaults of the header ("PrnHead.dat") and the footer ("PrnFood.dat").
//
// The definition files live in the user folder: callers set FileName there and, in
// ProgramFileName, the copy shipped in the program folder, which LoadFromFile reads while the
// user has none. SaveToFile writes FileName atomically (creating its folder); a failed save
// leaves the old file as it was.
//
// The editor is a window (print/qt); it is reached through THeadFootEditor, which the window
// layer installs. Without one, Execute shows nothing and answers false.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/headfoot/prtcell.h"
#include "store/util/port.h"

namespace lyro {

// One print code offered by the editor's code picker: the name without percent signs.
struct TPrintCode {
    std::string Code;
    bool Enabled = true;
    bool operator==(const TPrintCode&) const = default;
};
using TPrintCodeList = std::vector<TPrintCode>;

// Where the editor window opens.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

class TPrintDlg;

// The editor window, a port the window layer installs (Port<THeadFootEditor>): true when
// closed with OK. Neutral answer: with none installed Execute edits nothing and returns false.
class THeadFootEditor {
  public:
    virtual ~THeadFootEditor() = default;
    virtual bool Edit(TPrintDlg& dlg) = 0;
};

class TPrintDlg {
  public:
    TPrintDlg();
    virtual ~TPrintDlg() = default;
    TPrintDlg(const TPrintDlg&) = delete;
    TPrintDlg& operator=(const TPrintDlg&) = delete;
    virtual const char* ClassName() const { return "TPrintDlg"; }

    // Raises Exception "<class>.FileName skal være udfyldt" when FileName is blank; else
    // loads the file and runs the editor; on OK saves and answers true, otherwise leaves the
    // file untouched and answers false. A file that cannot be read or written raises
    // EInOutError with its code and a Danish text naming the file and the cause.
    bool Execute();
    // Both pages to nine new cells, then the file's contents when FileName (or, while it is
    // missing, ProgramFileName) exists. A file that is short or damaged leaves the new cells
    // and the line flags as they were. Reading errors raise EInOutError.
    void LoadFromFile();
    // Writes FileName in version 1.02. Failures raise EInOutError.
    void SaveToFile();
    // Reload the file, then that page's cells or line flags (page 0 first, 1 remaining).
    const TPrtCellList& GetCells(int page);
    std::array<bool, 3> GetIncludeLines(int page);

    TPrtCellList& Cells(int page) { return page == 0 ? PrtCellsPageOne : PrtCellsRemainPages; }
    std::array<bool, 3>& IncludeLines(int page) {
        return page == 0 ? IncludeLinePageOne : IncludeLineRemainPages;
    }

    std::string FileName;
    std::string ProgramFileName;
    std::string DialogCaption;
    std::string Text_PageOne;
    std::string Text_RemainingPage;
    TPrintCodeList PrintCodeList;
    std::int32_t HelpContext = 0;
    TPosition Position = TPosition::poScreenCenter;
    TPrtCellList PrtCellsPageOne;
    TPrtCellList PrtCellsRemainPages;
    std::array<bool, 3> IncludeLinePageOne{};
    std::array<bool, 3> IncludeLineRemainPages{};
    bool Margin = false;
    bool ShowHeaderInMargin = false;
};

class TPrintHeaderDlg : public TPrintDlg {
  public:
    TPrintHeaderDlg();
    const char* ClassName() const override { return "TPrintHeaderDlg"; }
};

class TPrintFooterDlg : public TPrintDlg {
  public:
    TPrintFooterDlg();
    const char* ClassName() const override { return "TPrintFooterDlg"; }
};

// The 21 codes a new component offers, all enabled.
TPrintCodeList DefaultPrintCodes();
// The code list of the components on the main window and the report selection: 13 enabled,
// then 8 disabled.
TPrintCodeList FormPrintCodes();
// The components as they sit on those windows (their code list).
std::unique_ptr<TPrintHeaderDlg> CreateFormPrintHeaderDlg();
std::unique_ptr<TPrintFooterDlg> CreateFormPrintFooterDlg();

}  // namespace lyro
