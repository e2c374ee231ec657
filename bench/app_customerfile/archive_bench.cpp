// The customer list's archive and fetch of a customer whose file is as large as the checked copy
// bench's (15.5 MB), through the list commands on real folders: an archive back over the
// operator's own archive copy (the customer fetched before, question 100 answered Yes) and the
// fetch that takes it out again. Each iteration runs both, so the folders are as they were; each
// benchmark times one of them. Then a fetch over a local copy edited since the customer was
// released (question 140 answered Yes, the local copy kept beside). ArchiveOnce, FetchOnce and
// FetchOverEditedOnce are functions of their own, so that callgrind counts one command alone
// (valgrind --tool=callgrind --toggle-collect='*ArchiveOnce*').
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/customerlist.h"
#include "app/core/messages.h"
#include "domain/testing/bulk_customer.h"
#include "domain/userinteraction.h"
#include "store/prvd/kundelist.h"
#include "store/util/port.h"

namespace {

using namespace lyro;
using namespace lyro::app;
namespace fs = std::filesystem;

constexpr std::size_t kArchivedBytes = 15500000;

// Every question answered Yes; a message that is no question counts as a failure.
class AnswerYes : public MessageService {
  public:
    int ShowMessageDlgCentered(const std::string& text, TMsgDlgType, TMsgDlgButtons buttons,
                               MessageOwner, int) override {
        if ((buttons & mbYes) == 0) Failure = text;
        return mrYes;
    }
    int MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons, int) override {
        Failure = text;
        return mrOk;
    }
    AktieSplitAnswer ShowAktieSplit(TAktie&, std::uint8_t, int) override { return {}; }
    void ReportCalcError(const std::exception& error) override { Failure = error.what(); }
    std::string Failure;
};

// A data folder and an archive under the bench folder; customer 12345 fetched by ABC, its
// file in the data folder, an older copy in the archive.
struct ArchiveFolders {
    explicit ArchiveFolders(const char* name = "arkivbench") {
        const fs::path base = fs::path(testing::BenchFolder("kundeaabn")) / name;
        fs::remove_all(base);
        data = base / "data";
        archive = base / "arkiv";
        fs::create_directories(data / "2009");
        fs::create_directories(archive / "2009");
        WriteFile(data / "2009" / "12345.9D1", 1);
        WriteFile(archive / "2009" / "12345.9D1", 2);
        WriteEntry(data / "KUNDELST.LST", "ABC");
        WriteEntry(archive / "ARKIVLST.LST", "ABC");
    }
    static void WriteFile(const fs::path& path, unsigned seed) {
        std::string bytes(kArchivedBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(((i + seed) * 2654435761u) >> 13);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void WriteEntry(const fs::path& list, const std::string& optOpr) {
        ::unlink(list.c_str());
        TPrvdKundeListObj l;
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "12345";
        e->LoebeNr = 1;
        e->Navn = "Hansen";
        e->OptOpr = optOpr;
        e->OptDato = 39873.5;
        e->Year = 2009;
        l.Add(std::move(e));
        l.SaveAllToFile(list.string(), true);
    }
    std::unique_ptr<TKundeValgCore> Core(int mode) const {
        CustomerListArgs a;
        a.Operator = "ABC";
        a.ProgramTitle = "LY:Duderuvavo 2009";
        a.YearText = "2009";
        a.DataDir = data.string();
        a.DataYearDir = (data / "2009").string();
        a.ArchiveDir = archive.string();
        a.ArchiveYearDir = (archive / "2009").string();
        auto core = std::make_unique<TKundeValgCore>(a);
        core->PrepareList(mode, 2009, "9");
        return core;
    }
    bool Local() const { return fs::exists(data / "2009" / "12345.9D1"); }
    fs::path data, archive;
};

[[gnu::noinline]] void ArchiveOnce(TKundeValgCore& core) {
    core.ArchiveCustomer("12345");
}

[[gnu::noinline]] void FetchOnce(TKundeValgCore& core) {
    core.FetchCustomer("12345");
}

// timed: 0 the archive, 1 the fetch.
void ArchiveAndFetch(benchmark::State& state, int timed) {
    ArchiveFolders f;
    AnswerYes answers;
    ScopedPort<MessageService> useAnswers(&answers);
    const auto local = f.Core(kLocalList);
    const auto archive = f.Core(kArchiveList);
    for (auto _ : state) {
        if (timed != 0) state.PauseTiming();
        ArchiveOnce(*local);
        if (timed != 0) state.ResumeTiming();
        if (f.Local()) state.SkipWithError("the archive left the local file");
        if (timed != 1) state.PauseTiming();
        FetchOnce(*archive);
        if (timed != 1) state.ResumeTiming();
        if (!f.Local()) state.SkipWithError("the fetch brought no local file");
        if (!answers.Failure.empty()) {
            state.SkipWithError(answers.Failure.c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArchivedBytes));
}

void BM_ArchiveBackOverOwnCopy(benchmark::State& state) {
    ArchiveAndFetch(state, 0);
}
BENCHMARK(BM_ArchiveBackOverOwnCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FetchCustomer(benchmark::State& state) {
    ArchiveAndFetch(state, 1);
}
BENCHMARK(BM_FetchCustomer)->Unit(benchmark::kMillisecond)->Iterations(5);

// Its own code (not folded into FetchOnce's), so that callgrind finds it by its name.
[[gnu::noinline]] void FetchOverEditedOnce(TKundeValgCore& core, const std::string& kundeId) {
    core.FetchCustomer(kundeId);
}

// The copies of the local file the fetches kept beside it.
std::vector<fs::path> KeptCopies(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind(".12345.9D1.", 0) == 0) kept.push_back(f.path());
    return kept;
}

// The customer released after its fetch, its local copy edited since (other bytes of the same
// size each time) and fetched again over it: the copy from the archive and the local copy kept.
void BM_FetchOverEditedCopy(benchmark::State& state) {
    ArchiveFolders f("hentbench");
    AnswerYes answers;
    ScopedPort<MessageService> useAnswers(&answers);
    const auto archive = f.Core(kArchiveList);
    const fs::path year = f.data / "2009";
    unsigned edit = 100;
    for (auto _ : state) {
        state.PauseTiming();
        for (const fs::path& kept : KeptCopies(year)) fs::remove(kept);
        ArchiveFolders::WriteFile(year / "12345.9D1", ++edit);
        ArchiveFolders::WriteEntry(f.archive / "ARKIVLST.LST", "");
        state.ResumeTiming();
        FetchOverEditedOnce(*archive, "12345");
        state.PauseTiming();
        if (KeptCopies(year).size() != 1) state.SkipWithError("the edited copy was not kept");
        if (!answers.Failure.empty()) {
            state.SkipWithError(answers.Failure.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArchivedBytes));
}
BENCHMARK(BM_FetchOverEditedCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
