#pragma once
// Where the line output puts a text in a table cell: the alignment rules with their overflow,
// the asterisk run that replaces a number too wide for its cell, and the leader that fills
// the rest of a left-aligned cell. Lengths are centimetres unless named pixels; x is the
// cell's left edge (the document's left margin + the table's CoorX + the cell's XPos).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "print/engine/elements/cell.h"

namespace lyro {

// Width of a text in centimetres with the font in force.
using TextMeasure = std::function<double(std::string_view text)>;

// The decimal separator a DecimCell aligns on (amounts are written "1.234,56").
inline constexpr char kCellDecimalSeparator = ',';

// Start of a one-line text by the cell's CellTyp:
//   LeftCell   x + LMargin
//   CenterCell x + (Width + LMargin - RMargin) / 2 - w / 2
//   RightCell  x + Width - RMargin - w, or x when that overflows the cell
//   DecimCell  x + Width - DecimPos - v (v: the width up to the last decimal separator, the
//              whole text without one), or x when that overflows
double CellTextX(const TCellObj& cell, double x, const std::string& text,
                 const TextMeasure& measure);

// Start of one line of a wrapped cell text of the given width: left and centre as above,
// right and decimal both as RightCell.
double WrappedLineX(const TCellObj& cell, double x, double lineWidth);

// Number of asterisks that replace a number too wide for its cell: the whole part of
// cellPixels / (width100Pixels / 100), where width100Pixels is the width of 100 "*";
// 0 when that width is not above 0.
int AsteriskCount(int cellPixels, int width100Pixels);

// The leader that ends a LeftCell with FillOn: units of FillChar and FillSpaces blanks, as many
// as the whole part of (Width - drawnWidth) / unit width, less 3, placed so that they end at
// textStart + Width - RMargin. The unit width is that of 50 units divided by 50. Nothing for
// other cells, with FillOn off, or when no unit is left.
struct TCellLeader {
    std::string Text;
    double X = 0;  // where the leader starts
};
std::optional<TCellLeader> CellLeader(const TCellObj& cell, double textStart, double drawnWidth,
                                      const TextMeasure& measure);

}  // namespace lyro
