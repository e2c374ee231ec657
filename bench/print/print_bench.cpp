// Report figures: a table report laid out through the section layer - a repeated head row, a
// protected block every 10 rows, 8 cells a row - built, paginated and written to PDF-fil
// (5,000 rows, 84 pages), and built and paginated alone on the recording printer at 500, 5,000
// and 50,000 rows. The first print of a fresh process is timed in a child process: the
// benchmark runs its own program again, which prints the document three times and tells the
// time of each (the first, and the repeated ones beside it). Run it pinned to one core
// (taskset -c N); the child keeps the pinning.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bench/heapcount/heapcount.h"
#include "print/engine/components/progprint.h"
#include "print/engine/components/tableprint.h"
#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/engine/testing/sectionjob.h"
#include "print/qt/qtprinter.h"

namespace {

using namespace lyro;

constexpr int kCells = 8;

// A print component, its table component and a section layer holding the report.
struct Report : lyro::testing::SectionJob {
    explicit Report(int rows) {
        print.SetLeftMargin(1.0);
        print.SetRightMargin(1.0);
        TFontData font;
        font.Name = "Arial";
        font.SetSize(9);
        TFontData bold = font;
        bold.Style = TFontData::fsBold;
        // The paper's name on the left, the amounts on the right; the head ruled above and
        // below.
        const auto row = [](const std::string& name, const TFontData& f, std::int32_t rule) {
            const TSectionCell amount{.Width = 2.3,
                                      .CellJust = 2,
                                      .AutoWidth = false,
                                      .Font = f,
                                      .TopLine = rule,
                                      .BotLine = rule,
                                      .LeftLine = 0,
                                      .RightLine = 0};
            TSectionCell paper = amount;
            paper.CellJust = 0;
            return TSectionLayout(name, 0).Cell(paper).CellsOfWidths(
                std::vector<double>(kCells - 1, 2.3), amount);
        };
        hp.DefineSection(row("Hoved", bold, 1));
        hp.DefineSection(row("Linie", font, 0));
        hp.DefineSection(TSectionLayout("Fod", 0).Cell({.Width = 18.0,
                                                        .CellJust = 1,
                                                        .AutoWidth = false,
                                                        .Font = font,
                                                        .TopLine = 0,
                                                        .BotLine = 0,
                                                        .LeftLine = 0,
                                                        .RightLine = 0}));
        std::vector<std::string> head;
        for (int c = 0; c < kCells; ++c) head.push_back("Kolonne " + std::to_string(c + 1));
        hp.AddSection(SectType::BodyHeadRow, "Hoved", head);
        hp.AddSection(SectType::Body, "Hoved", head);
        std::vector<std::string> texts(kCells);
        for (int r = 0; r < rows; ++r) {
            if (r % 10 == 0) hp.StartBlockProtect();
            texts[0] = "Papir " + std::to_string(r + 1);
            for (int c = 1; c < kCells; ++c) texts[c] = std::to_string((r + 1) * (c + 7)) + ",00";
            hp.AddSection(SectType::Body, "Linie", texts);
            if (r % 10 == 9 || r == rows - 1) hp.StopBlockProtect();
        }
        hp.AddSection(SectType::PageFooter, "Fod", {"Side #CSIDE#c"});
        hp.AddSection(SectType::FormFooter, "Fod", {"Side #CSIDE#c"});
    }
};

void BM_TableReportToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    std::optional<ScopedPrinterBackend> installedBackend(std::in_place, backend);
    Report report(static_cast<int>(state.range(0)));
    int pages = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        report.print.Print();
        state.PauseTiming();
        for (const QString& f : QDir(folder.path()).entryList({"*.pdf"}, QDir::Files)) {
            pdfBytes = QFileInfo(QDir(folder.path()).filePath(f)).size();
            // With LYRO_PRINT_SHOTS naming a folder, the file is kept there to compare.
            if (const QString keep = qEnvironmentVariable("LYRO_PRINT_SHOTS"); !keep.isEmpty()) {
                QDir().mkpath(keep);
                QFile::remove(QDir(keep).filePath("table-report.pdf"));
                QFile::copy(QDir(folder.path()).filePath(f),
                            QDir(keep).filePath("table-report.pdf"));
            }
            QFile::remove(QDir(folder.path()).filePath(f));
        }
        state.ResumeTiming();
    }
    state.counters["pdf_kb"] = static_cast<double>(pdfBytes) / 1024;
    // The page count of the same document, built once more without output.
    report.print.BuildForPreview();
    pages = report.print.PageCount();
    report.print.Preview();
    state.counters["pages"] = pages;
    state.counters["s_per_100_pages"] = benchmark::Counter(
        pages / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rows"] = static_cast<double>(state.range(0));
    installedBackend.reset();
    ResetPrintEngineForTesting();
}
BENCHMARK(BM_TableReportToPdf)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableReportBuildAndPaginate(benchmark::State& state) {
    std::optional<ScopedPrinterBackend> installedBackend(
        std::in_place, std::make_shared<ScriptedPrinterBackend>());
    Report report(static_cast<int>(state.range(0)));
    int pages = 0;
    long long heldPerRow = 0;
    for (auto _ : state) {
        const long long before = lyro::bench::heapNow.load();
        lyro::bench::heapPeak = before;
        report.print.BuildForPreview();
        pages = report.print.PageCount();
        state.PauseTiming();
        heldPerRow = (lyro::bench::heapPeak.load() - before) / state.range(0);
        report.print.Preview();  // no viewer: the built document goes
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["heap_bytes_per_row"] = static_cast<double>(heldPerRow);
    installedBackend.reset();
    ResetPrintEngineForTesting();
}
BENCHMARK(BM_TableReportBuildAndPaginate)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// The child's argument: the rows of the document; the child prints it three times.
constexpr std::string_view kFreshProcessFlag = "--print-in-fresh-process=";

// The child: prints the document three times to PDF-fil and writes the microseconds of each
// print on a line of its own (a whole number: the locale gives no decimal point to disagree on).
int PrintInFreshProcess(int rows) {
    // The program shows its main window before anything is printed: the window's own font is
    // in use already.
    (void)QFontMetricsF(QApplication::font()).height();
    QTemporaryDir folder;
    auto backend = std::make_shared<QtPrinterBackend>();
    backend->listSystemPrinters = false;
    backend->pdfFolder = folder.path();
    {
        ScopedPrinterBackend installedBackend(backend);
        Report report(rows);
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            report.print.Print();
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
            std::printf("%lld\n", static_cast<long long>(took.count()));
            for (const QString& f : QDir(folder.path()).entryList({"*.pdf"}, QDir::Files))
                QFile::remove(QDir(folder.path()).filePath(f));
        }
    }
    ResetPrintEngineForTesting();
    return 0;
}

void BM_FirstPrintToPdf(benchmark::State& state) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("the program's own path is unknown");
        return;
    }
    self[n] = '\0';
    const std::string command = "'" + std::string(self) + "' " + std::string(kFreshProcessFlag) +
                                std::to_string(state.range(0));
    double first = 0, repeated = 0;
    for (auto _ : state) {
        FILE* child = ::popen(command.c_str(), "r");
        long long us[3] = {0, 0, 0};
        const int read = child ? std::fscanf(child, "%lld %lld %lld", &us[0], &us[1], &us[2]) : 0;
        if (child) ::pclose(child);
        if (read != 3) {
            state.SkipWithError("the child process printed nothing");
            return;
        }
        const double t[3] = {us[0] / 1e6, us[1] / 1e6, us[2] / 1e6};
        state.SetIterationTime(t[0]);
        first += t[0];
        repeated += (t[1] + t[2]) / 2;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["repeated_ms"] = repeated / runs * 1000;
    state.counters["first_over_repeated"] = repeated > 0 ? first / repeated : 0;
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FirstPrintToPdf)
    ->Arg(5000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::string_view(argv[1]).starts_with(kFreshProcessFlag))
        return PrintInFreshProcess(std::atoi(argv[1] + kFreshProcessFlag.size()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
