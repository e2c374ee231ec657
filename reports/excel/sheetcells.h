#pragma once
// TSheetCells: the cells of one worksheet by (row, column), read in row order and, within a
// row, in column order, like a map keyed by the pair. The sheet keeps its rows in order, each
// with its cells in a vector, so a sheet written row by row, left to right (as every export
// writes it) grows at its end without a search and without an allocation per cell; a cell
// written before an existing one is put in its place.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "domain/exportrow.h"

namespace lyro {

// The number formats a cell can have.
enum class TCellFormat : std::uint8_t { General, Text, Date, DateTime };

struct TSheetCell {
    TExportValue Value;
    TCellFormat Format = TCellFormat::General;
};

class TSheetCells {
  public:
    // (row, column), both from 1.
    using key_type = std::pair<std::int32_t, std::int32_t>;
    using value_type = std::pair<key_type, TSheetCell>;

  private:
    // A row the sheet holds has at least one cell.
    struct Row {
        std::int32_t Number = 0;
        std::vector<value_type> Cells;
    };

  public:
    // Walks the cells in (row, column) order.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TSheetCells::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return (*rows_)[row_].Cells[cell_]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++cell_ == (*rows_)[row_].Cells.size()) {
                cell_ = 0;
                ++row_;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const {
            return row_ == other.row_ && cell_ == other.cell_;
        }

      private:
        friend class TSheetCells;
        const_iterator(const std::vector<Row>* rows, std::size_t row) : rows_(rows), row_(row) {}
        const std::vector<Row>* rows_ = nullptr;
        std::size_t row_ = 0;
        std::size_t cell_ = 0;
    };

    const_iterator begin() const { return const_iterator(&rows_, 0); }
    const_iterator end() const { return const_iterator(&rows_, rows_.size()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The cell at key; raises std::out_of_range when the sheet has none there.
    const TSheetCell& at(const key_type& key) const;
    // 1 when the sheet has a cell at key, else 0.
    std::size_t count(const key_type& key) const { return Find(key) != nullptr ? 1 : 0; }
    // The cell at key, a new General cell with an empty text when there was none.
    TSheetCell& operator[](const key_type& key);
    // The cell at key, or nullptr.
    const TSheetCell* Find(const key_type& key) const;

  private:
    // The row numbered row, made in its place when there was none.
    Row& RowAt(std::int32_t row);

    std::vector<Row> rows_;
    std::size_t size_ = 0;
};

}  // namespace lyro
