#pragma once
// A grid without a window for the manager's tests: it keeps the view state the manager sets,
// counts redraw switches and layout pushes, and measures texts with fixed metrics: 6 pixels a
// character, 13 pixels a line, words wrapped at spaces. FakeGridTable is a manager on one, as
// the sheets' tests start from, with the texts its lines show.
#include <string>
#include <vector>

#include "holdings/core/gridview.h"
#include "holdings/core/tablemanager.h"

namespace lyro::testing {

class FixedMeasurer : public holdings::TextMeasurer {
  public:
    static constexpr int kCharWidth = 6;
    static constexpr int kLineHeight = 13;
    int TextHeight(const std::string& text, int width, const holdings::TFont&, int,
                   bool wrap) const override {
        if (!wrap) return lineHeight;
        const int perLine = std::max(width / kCharWidth, 1);
        int lines = 1, used = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t j = text.find(' ', i);
            if (j == std::string::npos) j = text.size();
            const int word = static_cast<int>(j - i);
            const int need = used == 0 ? word : used + 1 + word;
            if (need > perLine && used > 0) {
                ++lines;
                used = word;
            } else {
                used = need;
            }
            while (used > perLine) ++lines, used -= perLine;  // a word longer than the line
            i = j + 1;
        }
        return lines * lineHeight;
    }
    int lineHeight = kLineHeight;  // a test may change the measure
};

class FakeGrid : public holdings::GridView {
  public:
    holdings::GridHooks& Hooks() override { return hooks; }
    int ClientWidth() const override { return clientWidth; }
    bool AllowRedraw() const override { return redraw; }
    void SetAllowRedraw(bool on) override {
        redraw = on;
        ++redrawSwitches;
    }
    void LayoutChanged() override { ++layoutPushes; }
    int ActiveRow() const override { return activeRow; }
    int ActiveCol() const override { return activeCol; }
    void SetActiveCell(int row, int col) override { activeRow = row, activeCol = col; }
    int TopRow() const override { return topRow; }
    void SetTopRow(int row) override { topRow = row; }
    int LeftCol() const override { return leftCol; }
    void SetLeftCol(int col) override { leftCol = col; }
    void InvalidateCell(int row, int col) override { invalidated.push_back({row, col}); }
    void InvalidateAll() override { ++repaints; }
    bool RowHighlight() const override { return rowHighlight; }
    void SetHelpContext(int context) override { helpContext = context; }
    bool StopEditing(bool) override { return true; }
    const holdings::TextMeasurer* Measurer() const override { return &measurer; }

    holdings::GridHooks hooks;
    int clientWidth = 400;
    bool redraw = true;
    int redrawSwitches = 0, layoutPushes = 0, repaints = 0;
    int activeRow = 1, activeCol = 0, topRow = 1, leftCol = 0;
    std::vector<std::pair<int, int>> invalidated;
    bool rowHighlight = false;
    int helpContext = -1;
    FixedMeasurer measurer;
};

// The cell texts of a line of the manager, left to right.
inline std::vector<std::string> LineTexts(const holdings::TTableManager& m, int line) {
    std::vector<std::string> out;
    for (const auto& cell : m.Line(line).Cells) out.push_back(m.GetCellText(*cell));
    return out;
}

// A manager on a grid without a window.
struct FakeGridTable {
    using Rows = std::vector<std::vector<std::string>>;
    FakeGrid grid;
    holdings::TTableManager m;
    FakeGridTable() { m.SetOvcTable(&grid); }
    // The cell texts of one line; of every line, top to bottom.
    std::vector<std::string> Texts(int line) const { return LineTexts(m, line); }
    Rows Lines() const {
        Rows out;
        for (int r = 0; r < m.LineCount(); ++r) out.push_back(Texts(r));
        return out;
    }
};

}  // namespace lyro::testing
