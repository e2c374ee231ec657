#pragma once
// The row templates and rows of the section layer. A section definition is a named row
// template: per-cell widths, justifications, fonts, rules, shades and margins, one entry per
// cell in each list. A section is a row of a definition carrying one text per cell; a blank
// section is vertical space. Both may carry block marks, emitted before their row, a page end
// after it, and may belong to the table head. They are never stored.
#include <cstdint>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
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

class TSectionDef : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TSectionDef, 3010)
    TSectionDef() = default;
    // A definition with cellCount new cells.
    TSectionDef(std::string name, int cellCount);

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

    void AssignTo(TObjBase& dest) const override;

  private:
    std::int32_t cellCount_ = 0;
};

// Block marks of a section.
struct BlockMark {
    enum : std::uint8_t { Stop = 0, Start = 1 };
};

class TSectionBase : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TSectionBase, 3020)
    bool PageEnd = false;                  // a page end follows the row
    std::vector<std::uint8_t> BlockMarks;  // emitted before the row
    bool HeadRow = false;                  // the row belongs to the table head
    void AssignTo(TObjBase& dest) const override;
};

class TSection : public TSectionBase {
  public:
    LYRO_STORED_CLASS(TSection, 3030)
    std::string DefName;             // as the caller gave it
    std::vector<std::string> Texts;  // one per cell of the definition
    void AssignTo(TObjBase& dest) const override;
};

class TBlankSection : public TSectionBase {
  public:
    LYRO_STORED_CLASS(TBlankSection, 3040)
    double Height = 0;  // cm
    void AssignTo(TObjBase& dest) const override;
};

}  // namespace lyro
