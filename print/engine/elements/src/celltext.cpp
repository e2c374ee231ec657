/*
 * Works out where a cell's text starts across the page, how many asterisks fit in a cell, and the
 * leader that fills a left-aligned cell. Text widths come from the caller's measure function and
 * must be in the unit of the cell's width and margins.
 */
#include "print/engine/elements/celltext.h"

#include <cmath>

namespace lyro {

double CellTextX(const TCellObj& cell, double x, const std::string& text,
                 const TextMeasure& measure) {
    const double width = cell.GetWidth();
    switch (cell.GetCellTyp()) {
        case CellTyp::CenterCell:
            // Centres between the margins, not the cell edges: width 10, margins 1 and 0.5 and a
            // text of 4 give x + 5.25 - 2, so x + 3.25.
            return x + (width + cell.GetLMargin() - cell.GetRMargin()) / 2 - measure(text) / 2;
        case CellTyp::RightCell: {
            const double free = width - cell.GetRMargin() - measure(text);
            // Text too wide for the cell starts at the cell's left edge instead of sticking out to
            // the left of it.
            return free < 0 ? x : x + free;
        }
        case CellTyp::DecimCell: {
            // The last separator is lined up at GetDecimPos() from the right edge. Text without
            // one is measured whole, so its end falls where the separator would be.
            const std::size_t sep = text.rfind(kCellDecimalSeparator);
            const double v =
                measure(sep == std::string::npos ? std::string_view(text)
                                                 : std::string_view(text).substr(0, sep));
            const double free = width - cell.GetDecimPos() - v;
            return free < 0 ? x : x + free;
        }
        default:
            return x + cell.GetLMargin();
    }
}

double WrappedLineX(const TCellObj& cell, double x, double lineWidth) {
    const double width = cell.GetWidth();
    switch (cell.GetCellTyp()) {
        case CellTyp::CenterCell:
            return x + (width + cell.GetLMargin() - cell.GetRMargin()) / 2 - lineWidth / 2;
        case CellTyp::RightCell:
        // Only the line's width is known here, so a decimal cell's wrapped line is set against the
        // right margin.
        case CellTyp::DecimCell: {
            const double free = width - cell.GetRMargin() - lineWidth;
            return free < 0 ? x : x + free;
        }
        default:
            return x + cell.GetLMargin();
    }
}

int AsteriskCount(int cellPixels, int width100Pixels) {
    if (width100Pixels <= 0) return 0;
    // The width is that of a hundred asterisks: 55 pixels with 700 per hundred gives 55 / 7, cut
    // to 7.
    return static_cast<int>(std::trunc(cellPixels / (width100Pixels / 100.0)));
}

std::optional<TCellLeader> CellLeader(const TCellObj& cell, double textStart, double drawnWidth,
                                      const TextMeasure& measure) {
    if (cell.GetCellTyp() != CellTyp::LeftCell || !cell.GetFillOn()) return std::nullopt;
    const std::string unit =
        std::string(1, cell.GetFillChar()) + std::string(cell.GetFillSpaces(), ' ');
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += unit;
    // Measuring fifty units and dividing evens out rounding in the width of a single one.
    const double unitWidth = measure(fifty) / 50;
    if (!(unitWidth > 0)) return std::nullopt;
    // Three units are held back as a gap: width 10, drawn text 4 and unit 0.5 give 12 - 3 = 9
    // units. With none left there is no leader.
    const double n = std::trunc((cell.GetWidth() - drawnWidth) / unitWidth) - 3;
    if (!(n > 0)) return std::nullopt;
    TCellLeader leader;
    for (int i = 0; i < static_cast<int>(n); ++i) leader.Text += unit;
    // The leader is placed from its end, so it stops at the right margin whatever remainder the
    // cut left.
    leader.X = textStart + cell.GetWidth() - cell.GetRMargin() - measure(leader.Text);
    return leader;
}

}  // namespace lyro
