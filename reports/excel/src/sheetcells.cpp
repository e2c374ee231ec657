// The worksheet's cells: rows in order, each with its cells in column order.
#include "reports/excel/sheetcells.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lyro {

const TSheetCell* TSheetCells::Find(const key_type& key) const {
    const auto row = std::lower_bound(rows_.begin(), rows_.end(), key.first,
                                      [](const Row& r, std::int32_t n) { return r.Number < n; });
    if (row == rows_.end() || row->Number != key.first) return nullptr;
    const auto cell = std::lower_bound(
        row->Cells.begin(), row->Cells.end(), key.second,
        [](const value_type& c, std::int32_t col) { return c.first.second < col; });
    if (cell == row->Cells.end() || cell->first.second != key.second) return nullptr;
    return &cell->second;
}

const TSheetCell& TSheetCells::at(const key_type& key) const {
    if (const TSheetCell* cell = Find(key)) return *cell;
    throw std::out_of_range("TSheetCells::at: no cell at (" + std::to_string(key.first) + ", " +
                            std::to_string(key.second) + ")");
}

TSheetCells::Row& TSheetCells::RowAt(std::int32_t row) {
    // Rows come in order: a row after the last one joins at the end, with room for as many
    // cells as the last one has.
    if (rows_.empty() || rows_.back().Number < row) {
        const std::size_t width = rows_.empty() ? 0 : rows_.back().Cells.size();
        Row& added = rows_.emplace_back();
        added.Number = row;
        added.Cells.reserve(width);
        return added;
    }
    if (rows_.back().Number == row) return rows_.back();
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), row,
                                     [](const Row& r, std::int32_t n) { return r.Number < n; });
    if (at != rows_.end() && at->Number == row) return *at;
    auto added = rows_.insert(at, Row{});
    added->Number = row;
    return *added;
}

TSheetCell& TSheetCells::operator[](const key_type& key) {
    std::vector<value_type>& cells = RowAt(key.first).Cells;
    // Within a row the cells come left to right: a cell after the last one joins at the end.
    auto at = cells.end();
    if (!cells.empty() && cells.back().first.second >= key.second) {
        at = std::lower_bound(
            cells.begin(), cells.end(), key.second,
            [](const value_type& c, std::int32_t col) { return c.first.second < col; });
        if (at->first.second == key.second) return at->second;
    }
    ++size_;
    return cells.emplace(at, key, TSheetCell{})->second;
}

}  // namespace lyro
