// Customer list of 20,000 entries and a customer data file of 200 blocks: reading and writing;
// a writer of a list beside readers. The list load reports its peak heap and page faults.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/heapcount/heapcount.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

namespace {

using namespace lyro;

// The count runs from the start of the process and covers all its threads, so a caller needs the
// difference of two calls.
long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The folder is made on the first call and its name kept for the rest of the process. Without a
// folder no benchmark here has a place for its files, so a failure ends the program.
std::string TempDir() {
    static std::string dir = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lyro-prvd-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        return tmpl;
    }();
    return dir;
}

constexpr int kEntries = 20000;
// Counts the master data block too: FillStore adds that one and then 199 comment blocks.
constexpr int kBlocks = 200;

// Entry i gets the id K followed by 100000 + i, so the ids run from K100000 to K119999, all of one
// length and without duplicates. The benchmarks below pick their customers by this rule. The dates
// stay within 16 bits: the highest RetDato is 39500 + 999 = 40499.
void FillList(TPrvdKundeListObj& list) {
    for (int i = 0; i < kEntries; ++i) {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "K" + std::to_string(100000 + i);
        e->LoebeNr = static_cast<std::uint16_t>(1 + i % 9);
        e->Navn = "Kunde nummer " + std::to_string(i) + " S\xC3\xB8rensen";
        e->OprOpr = "ABC";
        e->OprDato = static_cast<std::uint16_t>(39000 + i % 1000);
        e->RetOpr = "DEF";
        e->RetDato = static_cast<std::uint16_t>(39500 + i % 1000);
        e->OptDato = 40000.5 + i;
        e->Year = 2009;
        list.Add(std::move(e));
    }
}

// Written on the first call and then shared by the load, write and read benchmarks. They call it
// ahead of their timed loops, so building the file is not part of their figures.
std::string ListFile() {
    static std::string file = [] {
        std::string f = TempDir() + "/KUNDELST.LST";
        TPrvdKundeListObj list;
        FillList(list);
        list.SaveAllToFile(f, true);
        return f;
    }();
    return file;
}

void BM_KundeListSave20000(benchmark::State& state) {
    TPrvdKundeListObj list;
    FillList(list);
    // A file of its own, so that the saves leave the shared one from ListFile alone.
    const std::string f = TempDir() + "/SAVE.LST";
    for (auto _ : state) benchmark::DoNotOptimize(list.SaveAllToFile(f, true));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_KundeListSave20000)->Unit(benchmark::kMillisecond);

// peak_heap_KB: the most heap a load holds at once, the loaded list included (held_KB);
// heap_growth_KB: how far the program break rises above where it stood before the load (the
// most of the last iteration); faults_per_load: the minor page faults of a load and of freeing
// its list.
void BM_KundeListLoad20000(benchmark::State& state) {
    const std::string f = ListFile();
    long long peak = 0;
    long long held = 0;
    long long growth = 0;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        const long long before = lyro::bench::heapNow.load();
        // The peak is brought down to the present heap before each load; otherwise a higher mark
        // from earlier work, such as building the list file, would be counted as this load's.
        lyro::bench::heapPeak = before;
        // sbrk(0) moves nothing and returns the present program break, the base from which the
        // growth is reckoned.
        const auto breakBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
        lyro::bench::breakPeak = breakBefore;
        {
            TPrvdKundeListObj list;
            list.LoadFromFile(f, [](const TPrvdKundeBlockObj&) { return true; });
            if (list.Count() != kEntries) state.SkipWithError("wrong count");
            // Must be read while the list is still alive: the end of this scope frees it, and the
            // difference would no longer show what a loaded list holds.
            held = lyro::bench::heapNow.load() - before;
        }
        peak = std::max(peak, lyro::bench::heapPeak.load() - before);
        growth = static_cast<long long>(lyro::bench::breakPeak.load() - breakBefore);
    }
    const long faults = MinorFaults() - faultsBefore;
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["peak_heap_KB"] = static_cast<double>(peak) / 1024.0;
    state.counters["held_KB"] = static_cast<double>(held) / 1024.0;
    state.counters["heap_growth_KB"] = static_cast<double>(growth) / 1024.0;
    state.counters["faults_per_load"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KundeListLoad20000)->Unit(benchmark::kMillisecond);

void BM_KundeListSort20000(benchmark::State& state) {
    TPrvdKundeListObj list;
    FillList(list);
    // The list is filled once, so from the second iteration on SortBy starts from the order the
    // previous one left.
    for (auto _ : state) list.SortBy(2, false);
}
BENCHMARK(BM_KundeListSort20000)->Unit(benchmark::kMillisecond);

void BM_WriteKundeIn20000(benchmark::State& state) {
    const std::string f = ListFile();
    TPrvdKundeListObj list;
    TPrvdKundeBlockObj e;
    // The entry FillList makes for i = 10000, halfway through the list.
    e.KundeId = "K110000";
    e.Navn = "Opdateret";
    for (auto _ : state) {
        if (!list.WriteKunde(f, false, true, e)) state.SkipWithError(list.ErrorText.c_str());
    }
}
BENCHMARK(BM_WriteKundeIn20000)->Unit(benchmark::kMillisecond);

void BM_ReadKundeIn20000(benchmark::State& state) {
    const std::string f = ListFile();
    TPrvdKundeListObj list;
    // K119999 is the last entry FillList adds, i = 19999.
    for (auto _ : state) benchmark::DoNotOptimize(list.ReadKunde(f, "K119999"));
}
BENCHMARK(BM_ReadKundeIn20000)->Unit(benchmark::kMillisecond);

// A writer of one entry of a 1,000-entry list beside four readers (and alone) that load the whole
// list without pause, each in its own thread with its own opens, as users on other machines would:
// the writes a second and the median write, and what the slowest reader still loads.
void BM_WriteKundeBesideReaders(benchmark::State& state) {
    constexpr int kListEntries = 1000;
    const int readerCount = static_cast<int>(state.range(0));
    const std::string f = TempDir() + "/READERS.LST";
    {
        // Entries are taken off the end until 1,000 are left, K100000 to K100999, so K100500,
        // which the writer uses below, is still among them.
        TPrvdKundeListObj list;
        FillList(list);
        while (list.Count() > kListEntries) list.Extract(list.Count() - 1);
        list.SaveAllToFile(f, true);
    }
    std::atomic<bool> stop{false};
    // Sized once here, since atomics can be neither copied nor moved and the vector could not grow
    // later. Each reader counts in its own slot; with no readers it is empty.
    std::vector<std::atomic<long>> loads(static_cast<std::size_t>(readerCount));
    std::atomic<long> readFailures{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < readerCount; ++r)
        readers.emplace_back([&, r] {
            TPrvdKundeListObj list;
            while (!stop.load()) {
                try {
                    list.LoadFromFile(f, nullptr);
                    loads[static_cast<std::size_t>(r)].fetch_add(1);
                } catch (const std::exception&) {
                    // An exception that left the thread function would end the whole program, so a
                    // failed load is counted and the reader goes on.
                    readFailures.fetch_add(1);
                }
            }
        });
    TPrvdKundeListObj list;
    TPrvdKundeBlockObj e;
    e.KundeId = "K100500";
    e.Navn = "Opdateret";
    std::vector<double> ms;
    // The readers are already loading by now. Their counts so far are noted, to be subtracted
    // later, so that loads finished before the clock starts don't raise the rate.
    std::vector<long> loadsBefore(static_cast<std::size_t>(readerCount));
    for (int r = 0; r < readerCount; ++r)
        loadsBefore[static_cast<std::size_t>(r)] = loads[static_cast<std::size_t>(r)].load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!list.WriteKunde(f, false, true, e)) state.SkipWithError(list.ErrorText.c_str());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // -1 stands for no reader seen yet: with 12, 9 and 15 loads the value goes from -1 to 12, then
    // 9, and stays. Without readers the loop is skipped and 0 is reported.
    long slowest = readerCount > 0 ? -1 : 0;
    for (int r = 0; r < readerCount; ++r) {
        const long n =
            loads[static_cast<std::size_t>(r)].load() - loadsBefore[static_cast<std::size_t>(r)];
        if (slowest < 0 || n < slowest) slowest = n;
    }
    // Set after the clock and the load counts have been read, so the readers press on the writer
    // for the whole timed stretch. The join must come before the function returns, as the threads
    // use its local variables by reference.
    stop = true;
    for (std::thread& t : readers) t.join();
    std::sort(ms.begin(), ms.end());
    state.counters["writes_per_s"] = static_cast<double>(ms.size()) / seconds;
    // With an even number of writes this is the upper of the two middle ones: of 10 sorted times,
    // ms[5], the sixth.
    state.counters["median_write_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["slowest_reader_loads_per_s"] = static_cast<double>(slowest) / seconds;
    state.counters["reader_failures"] = static_cast<double>(readFailures.load());
}
// Real time is used because the default, the CPU time of the benchmark's own thread, would leave
// out the time a write spends waiting.
BENCHMARK(BM_WriteKundeBesideReaders)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void FillStore(TPrivDataObj& store) {
    auto sd = std::make_unique<TPrvdStamdataObj>();
    sd->SetKundeTekst("Bench");
    store.AddBlock(std::move(sd));
    // Starts at 1 because the master data block is already in the store. The names run from BLOK1
    // to BLOK199, and the letter of the 200-character comment cycles through the alphabet: i = 1
    // gives b, i = 26 gives a again.
    for (int i = 1; i < kBlocks; ++i) {
        auto k = std::make_unique<TPrvdLbnrKommentarObj>();
        k->SetBookMarkStr("BLOK" + std::to_string(i));
        k->SetKommentar(std::string(200, static_cast<char>('a' + i % 26)));
        store.AddBlock(std::move(k));
    }
}

// Made on the first call and shared by the three benchmarks that start from an existing data file.
std::string DataFile() {
    static std::string file = [] {
        std::string f = TempDir() + "/1234.9D1";
        TPrivDataObj store;
        FillStore(store);
        store.WriteAllBlocks(f, true);
        return f;
    }();
    return file;
}

void BM_DataFileWriteAll200(benchmark::State& state) {
    TPrivDataObj store;
    FillStore(store);
    const std::string f = TempDir() + "/ALL.9D1";
    for (auto _ : state) benchmark::DoNotOptimize(store.WriteAllBlocks(f, true));
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_DataFileWriteAll200)->Unit(benchmark::kMillisecond);

void BM_DataFileReadAll200(benchmark::State& state) {
    const std::string f = DataFile();
    for (auto _ : state) {
        // A new store for each iteration, so the count checked below comes from this read alone;
        // freeing the blocks is timed as well.
        TPrivDataObj store;
        store.ReadAllBlocks(f);
        if (store.BlockCount() != kBlocks) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_DataFileReadAll200)->Unit(benchmark::kMillisecond);

void BM_DataFileReadStamdata200(benchmark::State& state) {
    const std::string f = DataFile();
    for (auto _ : state) benchmark::DoNotOptimize(ReadStamdata(f));
}
BENCHMARK(BM_DataFileReadStamdata200)->Unit(benchmark::kMillisecond);

void BM_DataFileWriteStamdata200(benchmark::State& state) {
    const std::string f = DataFile();
    // Read once outside the loop; the iterations then write this same block back to the file it
    // came from.
    auto sd = ReadStamdata(f);
    for (auto _ : state) benchmark::DoNotOptimize(WriteStamdata(f, *sd));
}
BENCHMARK(BM_DataFileWriteStamdata200)->Unit(benchmark::kMillisecond);

}  // namespace

// The shared files are made on first use, so a single benchmark picked with --benchmark_filter
// also finds its input.
BENCHMARK_MAIN();
