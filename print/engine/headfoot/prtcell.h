#pragma once
// The cells of the user's page header and footer definitions: each definition is a grid of
// 3 columns by 3 lines, kept for the first page and for the remaining pages. Cell n (1 to 9)
// is line (n - 1) div 3 + 1, column (n - 1) mod 3 + 1.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/values.h"  // TFontData

namespace lyro {

inline constexpr int kHeadFootCells = 9;
inline constexpr std::int32_t kWhite = 0x00FFFFFF;

// Justification of a cell (Adjustment).
struct CellAdjustment {
    enum : std::uint8_t { Left = 0, Right = 1, Centre = 2 };
};

// One frame line of a cell.
struct TPrtFrame {
    bool Shown = false;
    std::int32_t Width = 1;  // 1 to 10 in the editor
    bool operator==(const TPrtFrame&) const = default;
};

// Sides of FrameArr.
struct FrameSide {
    enum : int { Left, Right, Top, Bottom };
};

struct TPrtCell {
    // A new cell n: "MS Sans Serif" 8 pt, 5 cm, wrapped, white, automatic width in the middle
    // column, described "Cellno. n".
    explicit TPrtCell(int cellNo = 1);

    TFontData Font;
    double Width = 5.0;  // cm
    bool Wrap = true;
    bool Clip = false;
    bool AutoWidth = false;
    std::int32_t Shades = kWhite;  // 0x00BBGGRR; the printing path uses this
    std::int32_t ShadesPct = 0;    // 0 to 100 % of black
    std::uint8_t Adjustment = CellAdjustment::Left;
    std::string Text;  // with print codes, at most 255 characters
    std::string Desc;  // stored, not shown
    std::array<TPrtFrame, 4> FrameArr{};

    // ShadesPct := pct and Shades := grey RGB(g, g, g), g = (100 - pct) * 255 div 100.
    void SetShadePercent(std::int32_t pct);
};

bool SameCell(const TPrtCell& a, const TPrtCell& b);

// The nine cells of one page, cell n at index n - 1. Cells are shared: the editor's copy of
// the first page puts the same cells in both pages.
class TPrtCellList {
  public:
    TPrtCellList();  // nine new cells
    int Count() const { return static_cast<int>(cells_.size()); }
    // The cell at index (0 to 8); another index raises EListError "List index out of bounds".
    TPrtCell& Items(int index) const;
    std::shared_ptr<TPrtCell> Shared(int index) const;
    void Put(int index, std::shared_ptr<TPrtCell> cell);
    // Nine new cells again.
    void Reset();

  private:
    void Check(int index) const;
    std::vector<std::shared_ptr<TPrtCell>> cells_;
};

}  // namespace lyro
