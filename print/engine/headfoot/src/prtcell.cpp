/*
 * Holds the nine cells of a page and gives new cells their defaults, with each access by index
 * checked against the list.
 */
#include "print/engine/headfoot/prtcell.h"

#include "store/util/exception.h"

namespace lyro {

// The middle cell of each row of three gets AutoWidth: 2, 5 and 8.
TPrtCell::TPrtCell(int cellNo)
    : AutoWidth((cellNo - 1) % 3 == 1), Desc("Cellno. " + std::to_string(cellNo)) {
    Font.SetSize(8);
}

void TPrtCell::SetShadePercent(std::int32_t pct) {
    ShadesPct = pct;
    // Multiplied before dividing to keep precision: 25 percent gives 75 * 255 / 100 = 191, or
    // 0xBFBFBF. The percentage must be within 0 to 100.
    const std::int32_t g = (100 - pct) * 255 / 100;
    Shades = g | (g << 8) | (g << 16);
}

bool SameCell(const TPrtCell& a, const TPrtCell& b) {
    return a.Font.Name == b.Font.Name && a.Font.Size() == b.Font.Size() &&
           a.Font.Style == b.Font.Style && a.Width == b.Width && a.Wrap == b.Wrap &&
           a.Clip == b.Clip && a.AutoWidth == b.AutoWidth && a.Shades == b.Shades &&
           a.ShadesPct == b.ShadesPct && a.Adjustment == b.Adjustment && a.Text == b.Text &&
           a.Desc == b.Desc && a.FrameArr == b.FrameArr;
}

TPrtCellList::TPrtCellList() {
    Reset();
}

void TPrtCellList::Reset() {
    // Makes new objects, so references from Items end here, while pointers from Shared keep the
    // old cells alive.
    cells_.clear();
    for (int n = 1; n <= kHeadFootCells; ++n) cells_.push_back(std::make_shared<TPrtCell>(n));
}

void TPrtCellList::Check(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TPrtCell& TPrtCellList::Items(int index) const {
    Check(index);
    return *cells_[static_cast<std::size_t>(index)];
}

std::shared_ptr<TPrtCell> TPrtCellList::Shared(int index) const {
    Check(index);
    return cells_[static_cast<std::size_t>(index)];
}

// The cell must not be null, since Items dereferences it.
void TPrtCellList::Put(int index, std::shared_ptr<TPrtCell> cell) {
    Check(index);
    cells_[static_cast<std::size_t>(index)] = std::move(cell);
}

}  // namespace lyro
