// The program's start up to its main window on the screen (offscreen, the splash window's wait
// set to 0 ms): setup object, installation check, the services of the run and the main window
// with its menu, tool bar and tree. Each run is a whole ProgramMain in a fresh installation
// folder; the time stops when the main window is shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/programmain.h"
#include "app/ui/treeanc.h"
#include "app/ui/treemain.h"
#include "store/settings/appfolders.h"
#include "store/util/edition.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// An installation that passes the start's check, under a fresh temporary folder.
fs::path MakeInstallation() {
    std::string pattern = (fs::temp_directory_path() / "lyro_start_XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    for (const char* d : {"home", "config", "windows", "run", "data/2009", "arkiv/2009"})
        fs::create_directories(root / d);
    fs::permissions(root / "run", fs::perms::owner_all);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("LYRO_WINDIR", (root / "windows").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    WriteFile(root / "program" / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (root / "sys").string() +
                  "\r\nDefaultDataSti=" + (root / "data").string() +
                  "\r\nDefaultArkivSti=" + (root / "arkiv").string() + "\r\n");
    WriteFile(root / "sys" / "pbk2007.xml", "<postnumre/>");
    WriteFile(root / "program" / lyro::kCalcLibraryFile, "x");
    WriteFile(root / "program" / "help" / "index.html", "<html></html>");
    lyro::SetProgramFolderForTesting((root / "program").string());
    return root;
}

void BM_StartToMainWindow(benchmark::State& state) {
    const fs::path root = MakeInstallation();
    char program[] = "LyRo09";
    // The initials given: the start does not wait for the operator question.
    char initials[] = "/O=ABC";
    char* argv[] = {program, initials, nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        lyro::app::ProgramOptions options;
        options.SplashMs = 0;
        options.OnMainWindow = [&](lyro::app::TfTreeMain& window) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            window.Core().CloseWithoutQuery = true;
            window.close();
        };
        lyro::app::ProgramMain(2, argv, options);
        state.SetIterationTime(seconds);
    }
    lyro::SetProgramFolderForTesting("");
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    lyro::app::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
