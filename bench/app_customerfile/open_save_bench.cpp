// Opening and saving a customer file through the customer-file operations, as the file
// commands do: the customer of 100,000 movements (500 shares of 200) opened by its number (lock,
// customer block, master data) and saved again (master data, customer block and transfer blocks
// in one rewrite, then its customer list entry). The settings, data folder and list live in a
// temporary folder; the list window is a stand-in that writes the entry as the real one does.
// The open is measured alone too, and so is the Gem of the open customer: into the file as the
// open left it, and after the file changed since (the program's own run-number comment written
// into it, its times touched), with the heap it takes beyond the open customer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/customerfileops.h"
#include "app/core/customerports.h"
#include "app/core/setup.h"
#include "bench/heapcount/heapcount.h"
#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "bridge/transferslot.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/testing/bulk_customer.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/settings/appfolders.h"
#include "store/util/strutil.h"

namespace {

using namespace lyro;
using namespace lyro::app;
namespace fs = std::filesystem;

// Writes the entry into the local list file as the list window's UpdateCustomer does.
class ListWriter : public CustomerListWindow {
  public:
    explicit ListWriter(std::string dataDir) : list_(AddBackSlash(dataDir) + "KUNDELST.LST") {}
    void AttachMainWindow() override {}
    void CentreOnMainForm() override {}
    void PrepareList(int, int, const std::string&, const std::string&) override {}
    void RebuildList() override {}
    void LoadList() override {}
    bool HasEntries() const override { return true; }
    void ShowModal(const CustomerListButtons&) override {}
    int GetResult(std::string&) override { return -1; }
    bool UpdateCustomer(TPrvdKundeBlockObj& entry) override {
        TPrvdKundeListObj list;
        const bool ok = list.WriteKunde(list_, !fs::exists(list_), true, entry);
        if (!ok) entry.ErrorText = list.ErrorText;
        return ok;
    }
    MessageOwner Owner() const override { return this; }

  private:
    std::string list_;
};

class ListWriters : public CustomerListWindows {
  public:
    std::unique_ptr<CustomerListWindow> Create(const CustomerListArgs& args) override {
        return std::make_unique<ListWriter>(args.DataDir);
    }
};

struct Environment {
    std::string root;
    Environment() {
        root = testing::BenchFolder("kundeaabn");
        for (const char* d : {"home", "config", "windows", "program/Indstillinger", "data/2009"})
            fs::create_directories(fs::path(root) / d);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("LYRO_WINDIR", (root + "/windows").c_str(), 1);
        SetProgramFolderForTesting(root + "/program");
        SetUserFolderForTesting(root + "/home/.tavlund");
        std::ofstream(root + "/program/Indstillinger/ly.ini")
            << "[PathSetting]\r\nKVSystem=" << root << "/sys\r\nDefaultDataSti=" << root
            << "/data\r\n";
    }
};

// The customer-file operations of operator ABC in the bench folder, with the customer of 100,000
// movements written under the number given (and its lock given back when release is set).
struct BenchCustomer {
    BenchCustomer(benchmark::State& state, const std::string& number, bool release)
        : env(Env()),
          useLists(&lists),
          setup(TAnSetupObj::Create({})),
          files(Initials(*setup)),
          path(env.root + "/data/2009/" + number + ".9D1") {
        auto kunde = testing::BuildCustomer(testing::SharesShape(200));
        if (!files.SaveCustomerFile(path, *kunde)) state.SkipWithError("customer file not written");
        if (release) files.ReleaseLockedFile();
    }
    static TAnSetupObj& Initials(TAnSetupObj& s) {
        s.CurrentInitials = "ABC";
        return s;
    }
    double FileKb() const { return static_cast<double>(fs::file_size(path)) / 1024; }

    // One settings and data folder for every benchmark, made at the first one's start.
    static Environment& Env() {
        static Environment made;
        return made;
    }

    Environment& env;
    ListWriters lists;
    ScopedPort<CustomerListWindows> useLists;
    // The transfer computation belongs to the calculation library; it is left out here.
    ScopedTransferComputation noTransfer{[](TKunde&, TAPData2NqObj&, TASData2SkObj&) {}};
    std::unique_ptr<TAnSetupObj> setup;
    CustomerFileOps files;
    std::string path;
};

void BM_OpenAndSaveThroughSetup(benchmark::State& state) {
    BenchCustomer c(state, "12345", false);
    CustomerFileOps& files = c.files;
    for (auto _ : state) {
        const OpenResult opened = files.OpenCustomerFile("12345.9D1", false);
        if (!opened) {
            state.SkipWithError("customer file not opened");
            break;
        }
        if (!files.SaveCustomerFile(files.GetCustomerFileName(), *opened.Kunde)) {
            state.SkipWithError("customer file not saved");
            break;
        }
    }
    state.counters["movements"] = 100000;
    state.counters["file_kB"] = c.FileKb();
    files.ReleaseLockedFile();
}

BENCHMARK(BM_OpenAndSaveThroughSetup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A line of the process's status in MB (VmRSS: resident now, VmHWM: the most resident).
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// What changed the open customer's file before its Gem.
enum class Change { kNone, kComment, kTouch };

// One Gem of the open customer (its own function, so an instruction count can be taken of it
// alone: valgrind --tool=callgrind --toggle-collect='*GemOpenCustomer*').
[[gnu::noinline]] bool GemOpenCustomer(CustomerFileOps& files, TKunde& kunde) {
    return files.SaveCustomerFile(files.GetCustomerFileName(), kunde).Saved;
}

// The Gem of the open customer of 100,000 movements, after the change given (made before each
// Gem, outside the time measured). peak_heap_MB: the most heap the Gem holds at once beyond the
// open customer; held_MB: what it still holds after it.
void GemAfter(benchmark::State& state, Change change) {
    BenchCustomer c(state, "54321", true);
    CustomerFileOps& files = c.files;
    const OpenResult opened = files.OpenCustomerFile("54321.9D1", false);
    if (!opened) {
        state.SkipWithError("customer file not opened");
        return;
    }
    long long peak = 0;
    long long held = 0;
    int run = 0;
    const double rssBefore = StatusMb("VmRSS");
    const double hwmBefore = StatusMb("VmHWM");
    for (auto _ : state) {
        state.PauseTiming();
        if (change == Change::kComment) {
            TPrvdLbnrKommentarObj comment;
            comment.SetKommentar("Koersel " + std::to_string(++run));
            if (!WriteLbnrKommentar(files.GetCustomerFileName(), comment))
                state.SkipWithError("comment not written");
        } else if (change == Change::kTouch) {
            ::utimensat(AT_FDCWD, files.GetCustomerFileName().c_str(), nullptr, 0);
        }
        const long long before = lyro::bench::heapNow.load();
        lyro::bench::heapPeak = before;
        state.ResumeTiming();
        if (!GemOpenCustomer(files, *opened.Kunde)) {
            state.SkipWithError("customer file not saved");
            break;
        }
        state.PauseTiming();
        peak = std::max(peak, lyro::bench::heapPeak.load() - before);
        held = lyro::bench::heapNow.load() - before;
        state.ResumeTiming();
    }
    state.counters["movements"] = 100000;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["held_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["file_kB"] = c.FileKb();
    // What the process keeps resident after the Gems, the customer still open, and how far its
    // most resident grew in them (run one benchmark alone per process for these).
    state.counters["rss_kept_MB"] = StatusMb("VmRSS") - rssBefore;
    state.counters["rss_peak_growth_MB"] = StatusMb("VmHWM") - hwmBefore;
    files.ReleaseLockedFile();
}

// A plain Gem into the existing file, as the open left it.
void BM_GemIntoExistingFile(benchmark::State& state) {
    GemAfter(state, Change::kNone);
}
// After the program wrote a run-number comment into the open customer's file.
void BM_GemAfterCommentWrite(benchmark::State& state) {
    GemAfter(state, Change::kComment);
}
// After a tool touched the file's times.
void BM_GemAfterTouch(benchmark::State& state) {
    GemAfter(state, Change::kTouch);
}
// One open of the customer by its number (its own function, so an instruction count can be
// taken of it alone: valgrind --tool=callgrind --toggle-collect='*OpenCustomerOnce*').
[[gnu::noinline]] bool OpenCustomerOnce(CustomerFileOps& files) {
    const OpenResult opened = files.OpenCustomerFile("67890.9D1", false);
    files.ReleaseLockedFile();
    return static_cast<bool>(opened);
}

// The open of the customer of 100,000 movements (lock, customer block, master data), its lock
// given back after each.
void BM_OpenCustomer(benchmark::State& state) {
    BenchCustomer c(state, "67890", true);
    CustomerFileOps& files = c.files;
    for (auto _ : state)
        if (!OpenCustomerOnce(files)) {
            state.SkipWithError("customer file not opened");
            break;
        }
    state.counters["movements"] = 100000;
    state.counters["file_kB"] = c.FileKb();
}

// A fixed count of Gems, so a run under callgrind divides the instructions by it.
BENCHMARK(BM_OpenCustomer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GemIntoExistingFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GemAfterCommentWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GemAfterTouch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CreatePrvdLoadList();
    RegisterCustomerFileLoaders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreePrvdLoadList();
    std::error_code ec;
    fs::remove_all(testing::BenchFolder("kundeaabn"), ec);
    return 0;
}
