// Section definitions and sections.
#include "print/engine/sections/sectiondef.h"

namespace lyro {
namespace {

// Resizes a list to n, new entries taking value.
template <class T, class V>
void Fit(std::vector<T>& list, std::size_t n, const V& value) {
    list.resize(n, static_cast<T>(value));
}

}  // namespace

TSectionDef::TSectionDef(std::string name, int cellCount) {
    Name = std::move(name);
    SetCellCount(cellCount);
    // SetCellCount can shorten this list but does not lengthen it, so the constructor fills it
    // itself, one gap per cell.
    DoubleLineGaps.assign(static_cast<std::size_t>(CellCount()),
                          SectionCellDefaults::DoubleLineGap);
}

void TSectionDefValues::SetCellCount(std::int32_t n) {
    // Clamped before the cast to size_t, where a negative count would turn into a huge size.
    if (n < 0) n = 0;
    const auto size = static_cast<std::size_t>(n);
    using D = SectionCellDefaults;
    Fit(Widths, size, D::Width);
    Fit(CellJusts, size, D::CellJust);
    Fit(AutoWidth, size, D::AutoWidth);
    Fit(TopLines, size, D::Line);
    Fit(BotLines, size, D::Line);
    Fit(LeftLines, size, D::Line);
    Fit(RightLines, size, D::Line);
    Fit(Wraps, size, D::Wrap);
    Fit(Clips, size, D::Clip);
    Fit(Shades, size, D::Shade);
    Fit(LeftMargins, size, D::Margin);
    Fit(RightMargins, size, D::Margin);
    Fonts.resize(size);
    // This list may hold fewer entries than there are cells: going from 2 cells to 1 and back to 2
    // leaves one gap, and an empty list stays empty.
    if (DoubleLineGaps.size() > size) DoubleLineGaps.resize(size);
    cellCount_ = n;
}

TSectionLayout& TSectionLayout::Cell(const TSectionCell& cell) {
    Cells.push_back(cell);
    return *this;
}

TSectionLayout& TSectionLayout::CellsOfWidths(const std::vector<double>& widths,
                                              const TSectionCell& like) {
    for (double w : widths) {
        // The whole pattern cell is copied first and its width overwritten afterwards, so the
        // Width held by like has no effect.
        Cells.push_back(like);
        Cells.back().Width = w;
    }
    return *this;
}

}  // namespace lyro
