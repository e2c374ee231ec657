#pragma once
// Lays the user's page header and page footer definitions onto a report's section layer.
// Each included line of a definition becomes a section definition of three cells carrying
// the line's widths, fonts, rules, shades and justifications, and one section of it in the
// form header, page header, form footer or page footer list. The cells hold the codes
// "#CHEADER1#c" ... "#CFOOTER9#c", resolved when a page is finished, so codes such as the
// page number can be filled in.
//
// The line and cell definitions here are a small builder of section definitions of their
// own (the table manager has classes of the same names), hence the namespace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/values.h"

namespace lyro {
class THiPrintNT;
class TPrintDlg;
struct TPrtCell;
}  // namespace lyro

namespace lyro::headfootlayout {

// The values of one cell of a section definition to be built.
class TCellDef : public TObjBase {
  public:
    const char* ClassName() const override { return "TCellDef"; }
    double Width = 1.0;
    std::uint8_t CellJust = 0;
    bool AutoWidth = false;
    std::int32_t TopLine = 0, BotLine = 0, LeftLine = 0, RightLine = 0;
    bool Wrap = true;
    bool Clip = false;
    std::int32_t Shade = 0x00FFFFFF;
    double LeftMargin = 0.1, RightMargin = 0.1;
    bool FillOn = false;
    char FillChar = '.';
    std::uint8_t FillSpaces = 1;
    TFontData Font;
};

class TLineDef : public TObjBase {
  public:
    explicit TLineDef(std::string name) : Name(std::move(name)) {}
    const char* ClassName() const override { return "TLineDef"; }
    TCellDef& AddCell(std::unique_ptr<TCellDef> cell);
    int CellCount() const { return static_cast<int>(Cells.size()); }
    // Raises Exception "TLineDef.GetCell: Index out of bounds : <index>" outside the cells.
    TCellDef& GetCell(int index) const;
    // Appends the section definition of this line to the section layer (no name check).
    void AddToHiPrint(THiPrintNT& hiPrint) const;

    std::string Name;
    double Height = 0.6;  // cm
    std::vector<std::unique_ptr<TCellDef>> Cells;
};

class TDynamicHiPrint : public TObjBase {
  public:
    explicit TDynamicHiPrint(THiPrintNT* hiPrint) : HiPrint(hiPrint) {}
    ~TDynamicHiPrint() override { HiPrint = nullptr; }
    const char* ClassName() const override { return "TDynamicHiPrint"; }
    TLineDef& AddLine(const std::string& name);
    // Every line's section definition, in order (nothing without a section layer).
    void ApplyToHiPrint() const;

    THiPrintNT* HiPrint;
    std::vector<std::unique_ptr<TLineDef>> Lines;
};

// A header or footer cell's justification as a section cell's: 0 left -> 0, 1 right -> 2,
// 2 centre -> 1; any other value raises Exception "GetCellJust: Unknown cellajustmenttype".
std::uint8_t GetCellJust(std::uint8_t adjustment);
// Copies one header or footer cell into a cell definition (margins stay 0.1 cm).
void CopyPrtCell(const TPrtCell& cell, TCellDef& def);
// One line definition per included line, first page then remaining pages; answers how many.
// Empty names become "FPHeaderLine%d"/"RPHeaderLine%d" (footer: "FPFooterLine%d"/"RPFooterLine%d").
std::int32_t BuildHeaderFooterLines(TPrintDlg& dlg, TDynamicHiPrint& dyn, std::string& firstName,
                                    std::string& restName);
// Lays the user's header ("PrnHead.dat") and footer ("PrnFood.dat") onto the section layer.
// The files are read from the user folder, else from the program folder.
void SetupReportHeaderFooter(THiPrintNT& hiPrint);

}  // namespace lyro::headfootlayout
