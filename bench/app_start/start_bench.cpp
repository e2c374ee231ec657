// The program's start up to its main window on the screen (offscreen unless QT_QPA_PLATFORM
// says otherwise). BM_StartToMainWindow: in this process, the splash window's wait set to 0 ms:
// setup object, installation check, the services of the run and the main window with its menu,
// tool bar and tree; each run is a whole ProgramMain in a fresh installation folder and the
// time stops when the main window is shown. BM_ExecToMainWindow: the program LyRo09 of this
// build, copied with its calculation library, help pages and postcode register into an
// installation folder of its own, started as a process of its own until it says its main
// window is up (the ready file, LYRO_READY_FILE, a pipe here); the splash window's 1.5 s wait
// is taken off the time. Run it pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

#if defined(LYRO_PROGRAM_FILE)
// The splash window's wait of a stand-alone start.
constexpr double kSplashSeconds = 1.5;

// The program, its library and the files its installation check asks for, in root/program.
void InstallProgram(const fs::path& root) {
    const fs::path program = root / "program";
    fs::create_directories(program);
    const auto copy = fs::copy_options::overwrite_existing | fs::copy_options::recursive;
    fs::copy(LYRO_PROGRAM_FILE, program / "LyRo09", copy);
    fs::copy(LYRO_CALCLIB_FILE, program / lyro::kCalcLibraryFile, copy);
    fs::copy(LYRO_SOURCE_DIR "/app/help", program / "help", copy);
    fs::copy(LYRO_SOURCE_DIR "/app/data/pbk2007.xml", root / "sys" / "pbk2007.xml", copy);
}

extern "C" char** environ;

// Seconds from the spawn of the program to its ready file, the splash wait taken off.
double ExecOnce(const fs::path& root) {
    const fs::path ready = root / "ready";
    fs::remove(ready);
    if (::mkfifo(ready.c_str(), 0600) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LYRO_READY_FILE=", 0) != 0) env.emplace_back(*e);
    env.push_back("LYRO_READY_FILE=" + ready.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string exe = (root / "program" / "LyRo09").string();
    std::string initials = "/O=ABC";
    char* argv[] = {const_cast<char*>(exe.c_str()), initials.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    // Opening the pipe waits for the program to open it; its line then ends with the close.
    double seconds = -1;
    if (const int fd = ::open(ready.c_str(), O_RDONLY); fd >= 0) {
        char buffer[64];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(fd);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds - kSplashSeconds;
}

void BM_ExecToMainWindow(benchmark::State& state) {
    const fs::path root = MakeInstallation();
    lyro::SetProgramFolderForTesting("");
    InstallProgram(root);
    // Once untimed: the first start copies the help pages into the user's folder.
    if (ExecOnce(root) < 0) state.SkipWithError("the program did not start");
    for (auto _ : state) {
        const double seconds = ExecOnce(root);
        if (seconds < 0) {
            state.SkipWithError("the program did not show its main window");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_ExecToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    lyro::app::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
