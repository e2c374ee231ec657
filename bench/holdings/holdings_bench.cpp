// The table grid with a large sheet, offscreen: filling it as every table does (redraw off,
// lines, collapse all, fit, redraw on), expanding every line, and scrolling from the top to
// the bottom page by page with each page painted. 1,000 and 10,000 lines of 12 columns in
// three levels show how the time grows with the sheet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "holdings/core/stdcells.h"
#include "holdings/core/tablemanager.h"
#include "holdings/ui/tableex.h"

namespace {

using namespace lyro::holdings;

constexpr int kCols = 12;

struct Record {
    std::string name;
    // One number for each column after the first, which holds the name.
    double values[kCols - 1];
};

// The form is the grid's Qt parent and deletes it, so grid is a plain pointer. form must stay
// declared before grid, whose initialiser uses it.
struct BigSheet {
    QWidget form;
    TOvcTableEx* grid = new TOvcTableEx(&form);
    TTableManager m;
    std::vector<Record> records;
    std::vector<int> levels;

    explicit BigSheet(int lines) {
        form.resize(1000, 700);
        grid->resize(1000, 700);
        SetTableLook(grid, true);
        grid->Bind(m);
        m.AutoIndentContent = true;
        m.SetColCount(kCols);
        m.SetColWidths({1, 80});
        for (int c = 1; c < kCols; ++c) m.SetColFixed(c);
        RegisterStdCells(m, &form);
        RegisterCellSet(m, &form);
        m.AddLineDef("HEAD", -1, {"STD_CELL_A"});
        m.AddLineDef("L0", -1, {"STD_CELL_D", "CELL_Q"});
        m.AddLineDef("L1", -1, {"STD_CELL_E", "STD_CELL_F"});
        m.AddLineDef("L2", -1, {"CELL_D", "STD_CELL_K"});
        // Levels repeat every six lines: one line of level 0, two of level 1 and three of level 2.
        // With 1,000 lines that gives 167, 333 and 500.
        const int pattern[] = {0, 1, 2, 2, 1, 2};
        records.resize(lines);
        for (int i = 0; i < lines; ++i) {
            records[i].name = "Værdipapir nummer " + std::to_string(i);
            for (int c = 0; c < kCols - 1; ++c) records[i].values[c] = 1000.25 * (i + 1) + c;
            levels.push_back(pattern[i % 6]);
        }
        form.show();
    }

    // Can be run again on the same sheet, as it clears the old lines first. Redraw stays off until
    // the columns are fitted.
    void Fill() {
        static const char* defs[] = {"L0", "L1", "L2"};
        m.SetAllowRedraw(false);
        m.ClearLines();
        m.AddLine("HEAD",
                  {"Papir", "Kurs", "Antal", "Værdi", "Købt", "Solgt", "Avance", "Tab", "Udbytte",
                   "Skat", "Rest", "Andel"},
                  0, {0});
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::vector<TLineValue> values{records[i].name};
            // Passes the address of the number, not the number itself. records gets its full size
            // in the constructor and must not be resized while lines refer to it.
            for (int c = 0; c < kCols - 1; ++c)
                values.emplace_back(TCellPtr(&records[i].values[c]));
            m.AddLine(defs[levels[i]], values, levels[i], {0});
        }
        m.CollapseAll();
        m.FitColumns();
        m.SetAllowRedraw(true);
        // Handles the events waiting after redraw is turned on, so that their cost falls within
        // the measured call.
        QApplication::processEvents();
    }

    void ExpandAll() {
        m.SetAllowRedraw(false);
        for (int r = 1; r < m.LineCount(); ++r)
            if (m.Line(r).Level() == 0) m.ExpandLine(r, true);
        m.SetAllowRedraw(true);
        QApplication::processEvents();
    }

    // Returns the number of pages painted. The page is painted before the end is tested, so the
    // last one counts and a sheet without scrolling gives 1. With a maximum of 100 and a page step
    // of 40 the bar stands at 0, 40, 80 and 100: four pages.
    int ScrollByPages() {
        QScrollBar* bar = grid->verticalScrollBar();
        bar->setValue(0);
        int pages = 0;
        while (true) {
            // repaint() paints at once, whereas update() would let several pages merge into one
            // later paint.
            grid->viewport()->repaint();
            ++pages;
            if (bar->value() >= bar->maximum()) break;
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
        return pages;
    }
};

void BM_Fill(benchmark::State& state) {
    BigSheet sheet(static_cast<int>(state.range(0)));
    for (auto _ : state) sheet.Fill();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Fill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ExpandAll(benchmark::State& state) {
    BigSheet sheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Expanding needs a collapsed sheet, so each iteration fills it anew with the clock
        // stopped.
        sheet.Fill();
        state.ResumeTiming();
        sheet.ExpandAll();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExpandAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ScrollByPages(benchmark::State& state) {
    BigSheet sheet(static_cast<int>(state.range(0)));
    // Filled and expanded once, since scrolling leaves the lines as they are and starts again from
    // the top.
    sheet.Fill();
    sheet.ExpandAll();
    int pages = 0;
    for (auto _ : state) pages = sheet.ScrollByPages();
    state.counters["pages"] = pages;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrollByPages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which is when Qt picks its platform; this lets
    // the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
