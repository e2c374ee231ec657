// The user's page header and footer as sections of the report's section layer.
#include "print/engine/sections/headfootlayout.h"

#include <array>

#include "print/engine/headfoot/headfootfile.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/sections/hiprintnt.h"
#include "store/settings/appfolders.h"

namespace lyro::headfootlayout {
namespace {

// The pattern with its "%d" replaced by n.
std::string FormatNumbered(const std::string& pattern, int n) {
    // Only the first "%d" is replaced, and a pattern without one comes back unchanged.
    // "FPHeaderLine%d" with 2 gives "FPHeaderLine2".
    std::string out = pattern;
    const std::size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

// Builds the placeholder that THiPrintNT::WriteCellText takes apart again at "#C" and "#c":
// "HEADER" and 5 give "#CHEADER5#c", which is printed as a code named HEADER5. The marks here and
// there must stay the same, letter case included.
std::string CellCode(const char* kind, int n) {
    return std::string("#C") + kind + std::to_string(n) + "#c";
}

// The sections of the included lines of one page: three cell codes a line.
void AddLineSections(THiPrintNT& hp, TPrintDlg& dlg, int page, SectType sectType,
                     const char* namePattern, const char* codeKind) {
    // One read of the file for the page's three lines.
    const std::array<bool, 3> include = dlg.GetIncludeLines(page);
    for (int line = 1; line <= 3; ++line) {
        if (!include[line - 1]) continue;
        const int first = (line - 1) * 3 + 1;
        hp.AddSection(sectType, FormatNumbered(namePattern, line),
                      {CellCode(codeKind, first), CellCode(codeKind, first + 1),
                       CellCode(codeKind, first + 2)});
    }
}

// The definitions of the included lines of a header or footer file.
void DefineLines(THiPrintNT& hp, TPrintDlg& dlg) {
    TDynamicHiPrint dyn(&hp);
    // Both patterns are passed empty, so BuildHeaderFooterLines fills in its defaults. Those must
    // match the patterns SetupReportHeaderFooter gives to AddLineSections, or AddSection raises
    // for an unknown name.
    std::string first, rest;
    BuildHeaderFooterLines(dlg, dyn, first, rest);
    dyn.ApplyToHiPrint();
}

void PointAtFiles(TPrintDlg& dlg, const char* name) {
    dlg.FileName = UserFolder() + "/" + name;
    dlg.ProgramFileName = ProgramFolder() + name;
}

}  // namespace

// Takes ownership of the cell and returns a reference to it for further changes.
TCellDef& TLineDef::AddCell(std::unique_ptr<TCellDef> cell) {
    Cells.push_back(std::move(cell));
    return *Cells.back();
}

TCellDef& TLineDef::GetCell(int index) const {
    if (index < 0 || index >= CellCount())
        throw Exception("TLineDef.GetCell: Index out of bounds : " + std::to_string(index));
    return *Cells[static_cast<std::size_t>(index)];
}

// Turns the cells into the parallel lists of a section definition, one entry per cell in each.
// DoubleLineGaps is left alone, because a missing gap counts as 0.
void TLineDef::AddToHiPrint(THiPrintNT& hiPrint) const {
    auto def = std::make_unique<TSectionDef>();
    def->Name = Name;
    def->Height = Height;
    for (const auto& c : Cells) {
        def->Widths.push_back(c->Width);
        def->CellJusts.push_back(c->CellJust);
        def->AutoWidth.push_back(c->AutoWidth);
        def->TopLines.push_back(c->TopLine);
        def->BotLines.push_back(c->BotLine);
        def->LeftLines.push_back(c->LeftLine);
        def->RightLines.push_back(c->RightLine);
        def->Wraps.push_back(c->Wrap);
        def->Clips.push_back(c->Clip);
        def->Shades.push_back(c->Shade);
        def->LeftMargins.push_back(c->LeftMargin);
        def->RightMargins.push_back(c->RightMargin);
        def->Fonts.push_back(c->Font);
    }
    // A definition has one FillSpaces for the whole row, so the first cell's value stands for all
    // of them.
    if (!Cells.empty()) def->FillSpaces = Cells.front()->FillSpaces;
    // The count is kept apart from the lists and starts at 0. PrintRow loops up to CellCount(), so
    // without this call the row would print no cells.
    def->SetCellCount(CellCount());
    // No check is made for a name already in use. FindSectionDef returns the first match, so an
    // earlier definition of the same name is the one that prints.
    hiPrint.AppendSectionDef(std::move(def));
}

TLineDef& TDynamicHiPrint::AddLine(const std::string& name) {
    Lines.push_back(std::make_unique<TLineDef>(name));
    return *Lines.back();
}

void TDynamicHiPrint::ApplyToHiPrint() const {
    // Without a target nothing happens. The lines are kept afterwards, so a second call appends
    // the same definitions again.
    if (!HiPrint) return;
    for (const auto& l : Lines) l->AddToHiPrint(*HiPrint);
}

// Maps the stored adjustment to the CellJust values 0 left, 1 centre and 2 right. Codes 1 and 2
// change places: a stored 1 becomes 2 (right), a stored 2 becomes 1 (centre).
std::uint8_t GetCellJust(std::uint8_t adjustment) {
    switch (adjustment) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            throw Exception("GetCellJust: Unknown cellajustmenttype");
    }
}

// The margins and FillSpaces are not set here and keep the values def already has.
void CopyPrtCell(const TPrtCell& cell, TCellDef& def) {
    def.Width = cell.Width;
    def.CellJust = GetCellJust(cell.Adjustment);
    def.AutoWidth = cell.AutoWidth;
    def.Wrap = cell.Wrap;
    def.Clip = cell.Clip;
    def.Shade = cell.Shades;
    def.Font = cell.Font;
    // A side that is not shown gets rule width 0, whatever width is stored for it.
    const auto rule = [&](int side) {
        const TPrtFrame& f = cell.FrameArr[static_cast<std::size_t>(side)];
        return f.Shown ? f.Width : 0;
    };
    def.TopLine = rule(FrameSide::Top);
    def.BotLine = rule(FrameSide::Bottom);
    def.LeftLine = rule(FrameSide::Left);
    def.RightLine = rule(FrameSide::Right);
}

// Adds one line of three cells to dyn for each included line and returns how many were added.
// Empty name patterns are replaced in the caller's strings, so the caller can read the ones used.
std::int32_t BuildHeaderFooterLines(TPrintDlg& dlg, TDynamicHiPrint& dyn, std::string& firstName,
                                    std::string& restName) {
    const bool header = dynamic_cast<TPrintHeaderDlg*>(&dlg) != nullptr;
    if (firstName.empty()) firstName = header ? "FPHeaderLine%d" : "FPFooterLine%d";
    if (restName.empty()) restName = header ? "RPHeaderLine%d" : "RPFooterLine%d";
    std::int32_t count = 0;
    for (int page = 0; page <= 1; ++page) {
        // The page's cells and line flags from one read of the file.
        const TPrtCellList& cells = dlg.GetCells(page);
        const std::array<bool, 3> include = dlg.IncludeLines(page);
        for (int line = 1; line <= 3; ++line) {
            if (!include[line - 1]) continue;
            ++count;
            TLineDef& l = dyn.AddLine(FormatNumbered(page == 0 ? firstName : restName, line));
            for (int k = 0; k < 3; ++k) {
                auto def = std::make_unique<TCellDef>();
                CopyPrtCell(cells.Items((line - 1) * 3 + k), *def);
                l.AddCell(std::move(def));
            }
        }
    }
    return count;
}

void SetupReportHeaderFooter(THiPrintNT& hiPrint) {
    {
        TPrintHeaderDlg dlg;
        PointAtFiles(dlg, kPageHeaderFile);
        // The definitions must come before the sections, since AddSection looks each name up at
        // once and raises when it is missing.
        DefineLines(hiPrint, dlg);
        hiPrint.AddBlankSection(SectType::FormHeader, 0.1);
        hiPrint.AddBlankSection(SectType::PageHeader, 0.1);
        // Page 0 holds the first page's lines and goes to the form header; page 1 holds those of
        // the following pages and goes to the page header. The footer is split the same way.
        AddLineSections(hiPrint, dlg, 0, SectType::FormHeader, "FPHeaderLine%d", "HEADER");
        AddLineSections(hiPrint, dlg, 1, SectType::PageHeader, "RPHeaderLine%d", "HEADER");
        hiPrint.AddBlankSection(SectType::FormHeader, 0.35);
        hiPrint.AddBlankSection(SectType::PageHeader, 0.35);
    }
    TPrintFooterDlg dlg;
    PointAtFiles(dlg, kPageFooterFile);
    DefineLines(hiPrint, dlg);
    hiPrint.AddBlankSection(SectType::FormFooter, 0.1);
    hiPrint.AddBlankSection(SectType::PageFooter, 0.1);
    AddLineSections(hiPrint, dlg, 0, SectType::FormFooter, "FPFooterLine%d", "FOOTER");
    AddLineSections(hiPrint, dlg, 1, SectType::PageFooter, "RPFooterLine%d", "FOOTER");
}

}  // namespace lyro::headfootlayout
