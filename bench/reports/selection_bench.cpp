// The report kinds as the report-selection dialog prints them: for each kind of the registry, the
// dialog's dispatcher runs the report program for the bench customer (500 shares with 200
// movements each and 100 bonds with 20, both persons) with the real calculation library, and
// the dialog's print component prints the result to the built-in "PDF-fil" printer, with a
// user footer "Side %Side% / %Sider ialt%" resolved on every page. Counters: the body rows the
// program laid, the pages printed, seconds per 100 pages, the shares built for the library per
// run (TCallDll::SharesBuilt). A second group prints the share master data and the movement
// overview for 125, 250 and 500 shares to show how the cost grows with the rows; a third the
// share status report ("Aktier: Statusoversigt") five times on one customer (the first run
// makes the share limits). Run it pinned to one core (taskset -c N); an instruction count of
// the timed prints alone: valgrind --tool=callgrind --toggle-collect=*PrintOnce*.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bridge/calldll.h"
#include "bridge/ro2009api.h"
#include "domain/testing/bulk_customer.h"
#include "domain/testing/fake_runcontext.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/printerbackend.h"
#include "print/qt/qtprinter.h"
#include "reports/programs/reportkinds.h"
#include "reports/ui/tfprint.h"
#include "store/settings/appfolders.h"

namespace {

using namespace lyro;
using namespace lyro::testing;

std::unique_ptr<TKunde> Customer(int shares, int movementsPerShare = 200, int bonds = 100) {
    CustomerShape shape = SharesShape(movementsPerShare);
    shape.Aktier = shares;
    shape.Obligationer = bonds;
    shape.BevagelserPrObligation = 20;
    shape.AarligPrPapir = 20;
    auto kunde = BuildCustomer(shape);
    kunde->StartDato = EncodeOleDate(2009, 1, 1);
    kunde->SlutDato = EncodeOleDate(2009, 12, 31);
    kunde->Beskatning = 1;
    kunde->BeregnFraDato = EncodeOleDate(2000, 1, 1);
    kunde->BeregnTilDato = EncodeOleDate(2009, 12, 31);
    return kunde;
}

// The folders, the footer file and the PDF printer, made once.
struct BenchWorld {
    std::string root = BenchFolder("lyro-reports-bench");
    std::shared_ptr<QtPrinterBackend> backend = std::make_shared<QtPrinterBackend>();
    std::unique_ptr<ScopedPrinterBackend> installed;
    FakeRunContext context;
    ScopedPort<RunContext> contextInstalled{&context};
    BenchWorld() {
        context.FileName = root + "/12345678.9D1";
        SetUserFolderForTesting(root + "/user");
        SetProgramFolderForTesting(root + "/program/");
        TPrintDlg footer;
        footer.FileName = UserFileForWrite("PrnFood.dat");
        footer.LoadFromFile();
        for (int page = 0; page <= 1; ++page) {
            footer.IncludeLines(page)[0] = true;
            footer.Cells(page).Items(1).Text = "Side %Side% / %Sider ialt%";
        }
        footer.SaveToFile();
        backend->listSystemPrinters = false;
        backend->pdfFolder = QString::fromStdString(root + "/pdf");
        std::filesystem::create_directories(root + "/pdf");
        installed = std::make_unique<ScopedPrinterBackend>(backend);
    }
};

BenchWorld& World() {
    static BenchWorld world;
    return world;
}

// One print of the kind as the dialog's PrintKind makes it: the report program, the
// orientation, the print, whose own seconds it returns. A function of its own for callgrind's
// --toggle-collect.
[[gnu::noinline]] double PrintOnce(TfPrint& dlg, int kind) {
    dlg.RunReport(kind, nullptr);
    dlg.ProgPrint.SetPrintOrient(ReportLandscape(kind) ? 1 : 0);
    const auto start = std::chrono::steady_clock::now();
    dlg.ProgPrint.Print();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintKinds(benchmark::State& state, std::unique_ptr<TKunde> kunde, int kind) {
    World();
    TCallDll dll(LinkedRO2009Api());
    ScopedCallDll calc(dll);
    TfPrint dlg(*kunde);
    dlg.A.cbPrincip->setCurrentIndex(0);
    dlg.O.cbPrincip->setCurrentIndex(0);
    TPrValgObj& entry = dlg.SelectionList.Add();
    entry.Kind = static_cast<std::uint8_t>(kind);
    const bool status = ReportKindInfo(kind)->Box == TReportBox::Status;
    entry.FraDato = status ? kunde->SlutDato : kunde->StartDato;
    entry.TilDato = kunde->SlutDato;
    int pages = 0;
    const auto userCode = dlg.ProgPrint.OnGetUserCode2;
    dlg.ProgPrint.OnGetUserCode2 = [&](TProgPrint& p, std::uint8_t mode, std::uint16_t page,
                                       std::uint16_t total, std::string& code) {
        pages = total;
        userCode(p, mode, page, total, code);
    };
    std::size_t rows = 0;
    const std::int64_t builtBefore = dll.SharesBuilt();
    double printSeconds = 0;
    for (auto _ : state) {
        printSeconds += PrintOnce(dlg, kind);
        rows = dlg.HiPrintNT.Body().size();
        state.PauseTiming();
        std::filesystem::remove_all(World().root + "/pdf");
        std::filesystem::create_directories(World().root + "/pdf");
        state.ResumeTiming();
    }
    state.SetLabel(GetPrintTitle(kind));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pages"] = pages;
    state.counters["shares_built_per_run"] = static_cast<double>(dll.SharesBuilt() - builtBefore) /
                                             static_cast<double>(state.iterations());
    state.counters["s_per_100_pages"] = benchmark::Counter(
        pages / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["print_ms"] = printSeconds / static_cast<double>(state.iterations()) * 1000;
}

void BM_ReportKind(benchmark::State& state) {
    PrintKinds(state, Customer(500), static_cast<int>(state.range(0)));
}

void BM_RowsGrowth(benchmark::State& state) {
    PrintKinds(state, Customer(static_cast<int>(state.range(1))), static_cast<int>(state.range(0)));
}

// "Aktier og obligationer: Totaloversigt" of a customer large enough for about 121 pages:
// 500 shares and 100 bonds with few movements each (121 pages), as a real customer's overview
// of many papers. The report program and the print are timed together; print_ms is the print.
constexpr int kTotalKind = 13;
void BM_TotaloversigtBegge(benchmark::State& state) {
    PrintKinds(state,
               Customer(static_cast<int>(state.range(0)), 8, static_cast<int>(state.range(1))),
               kTotalKind);
}

BENCHMARK(BM_ReportKind)
    ->DenseRange(1, static_cast<int>(ReportKinds().size()))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotaloversigtBegge)->Args({500, 100})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsGrowth)
    ->ArgsProduct({{1, 3}, {125, 250, 500}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The share status report, range(0) the kind.
BENCHMARK(BM_ReportKind)
    ->Name("BM_ShareStatus")
    ->Arg(2)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
