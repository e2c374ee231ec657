#pragma once
// The row templates and rows of the section layer. A section definition is a named row
// template: per-cell widths, justifications, fonts, rules, shades and margins, one entry per
// cell in each list. A section is a row of a definition carrying one text per cell; a blank
// section is vertical space. Both may carry block marks, emitted before their row, a page end
// after it, and may belong to the table head. They are never stored: each keeps its values in
// one struct, copied and compared whole.
#include <cstdint>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/valued.h"
#include "store/objstream/values.h"  // TFontData

namespace lyro {

inline constexpr std::int32_t kSectionWhite = 0x00FFFFFF;

// The values a new cell of a definition receives.
struct SectionCellDefaults {
    static constexpr double Width = 1.0;
    static constexpr std::uint8_t CellJust = 0;
    static constexpr bool AutoWidth = true;
    static constexpr std::int32_t Line = 1;
    static constexpr bool Wrap = false;
    static constexpr bool Clip = true;
    static constexpr std::int32_t Shade = kSectionWhite;
    static constexpr double Margin = 0.1;
    static constexpr double DoubleLineGap = 0.0;
};

// The values of a row template: one entry per cell in each list.
struct TSectionDefValues {
    std::string Name;
    // A value below 0.001 in magnitude: the row height follows the content.
    double Height = 20.0;
    std::vector<double> Widths;
    std::vector<std::uint8_t> CellJusts;  // 0 left, 1 centre, 2 right; others leave the cell's
    std::vector<bool> AutoWidth;
    std::vector<std::int32_t> TopLines, BotLines, LeftLines, RightLines;
    std::vector<bool> Wraps, Clips;
    std::vector<std::int32_t> Shades;
    std::vector<double> LeftMargins, RightMargins;
    std::vector<double> DoubleLineGaps;  // may be shorter than the cells: the missing ones are 0
    std::vector<TFontData> Fonts;
    // Spacing of the leader fill (which stays off) given to every cell of a printed row.
    std::uint8_t FillSpaces = 0;

    std::int32_t CellCount() const { return cellCount_; }
    // Appends cells with the new-cell values or removes cells from the end; DoubleLineGaps is
    // only shortened (a missing gap is 0).
    void SetCellCount(std::int32_t n);

    bool operator==(const TSectionDefValues&) const = default;

  private:
    std::int32_t cellCount_ = 0;
};

// Never stored: copied and compared whole (store/objstream/valued.h).
class TSectionDef : public TValued<TSectionDef, TSectionDefValues, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TSectionDef, 3010)
    TSectionDef() = default;
    // A definition with cellCount new cells.
    TSectionDef(std::string name, int cellCount);
};

// One cell of a section definition by name, starting from the new-cell values; the layout
// below gathers the cells of one definition for THiPrintNT::DefineSection.
struct TSectionCell {
    double Width = SectionCellDefaults::Width;              // cm
    std::uint8_t CellJust = SectionCellDefaults::CellJust;  // 0 left, 1 centre, 2 right
    bool AutoWidth = SectionCellDefaults::AutoWidth;
    TFontData Font;
    std::int32_t TopLine = SectionCellDefaults::Line;  // rule widths, 0 none
    std::int32_t BotLine = SectionCellDefaults::Line;
    std::int32_t LeftLine = SectionCellDefaults::Line;
    std::int32_t RightLine = SectionCellDefaults::Line;
    bool Wrap = SectionCellDefaults::Wrap;
    bool Clip = SectionCellDefaults::Clip;
    std::int32_t Shade = SectionCellDefaults::Shade;
    double LeftMargin = SectionCellDefaults::Margin;  // cm
    double RightMargin = SectionCellDefaults::Margin;
    double DoubleLineGap = SectionCellDefaults::DoubleLineGap;  // above 0.0001: a second rule

    bool operator==(const TSectionCell&) const = default;
};

// A section definition written cell by cell instead of in parallel lists:
//
//   TSectionCell amount{.CellJust = 2, .AutoWidth = false, .Font = arial, .TopLine = 0};
//   hp.DefineSection(TSectionLayout("Linie", 0.6)
//                        .Cell({.Width = 8.0, .Font = arial})
//                        .CellsOfWidths({3.0, 3.0}, amount));
struct TSectionLayout {
    TSectionLayout(std::string name, double height) : Name(std::move(name)), Height(height) {}
    // Appends one cell.
    TSectionLayout& Cell(const TSectionCell& cell);
    // Appends one cell a width, each like the given cell but for its width.
    TSectionLayout& CellsOfWidths(const std::vector<double>& widths, const TSectionCell& like);

    std::string Name;
    double Height;  // cm; below 0.001 in magnitude: the row height follows the content
    std::vector<TSectionCell> Cells;
};

// Block marks of a section.
struct BlockMark {
    enum : std::uint8_t { Stop = 0, Start = 1 };
};

struct TSectionBaseValues {
    bool PageEnd = false;                  // a page end follows the row
    std::vector<std::uint8_t> BlockMarks;  // emitted before the row
    bool HeadRow = false;                  // the row belongs to the table head
    bool operator==(const TSectionBaseValues&) const = default;
};

class TSectionBase : public TValued<TSectionBase, TSectionBaseValues, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TSectionBase, 3020)
};

struct TSectionValues {
    std::string DefName;             // as the caller gave it
    std::vector<std::string> Texts;  // one per cell of the definition
    bool operator==(const TSectionValues&) const = default;
};

class TSection : public TValued<TSection, TSectionValues, TSectionBase> {
  public:
    LYRO_STORED_CLASS(TSection, 3030)
};

struct TBlankSectionValues {
    double Height = 0;  // cm
    bool operator==(const TBlankSectionValues&) const = default;
};

class TBlankSection : public TValued<TBlankSection, TBlankSectionValues, TSectionBase> {
  public:
    LYRO_STORED_CLASS(TBlankSection, 3040)
};

}  // namespace lyro
