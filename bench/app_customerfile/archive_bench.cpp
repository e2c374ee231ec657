// The customer list's archive and fetch of a customer whose file is as large as the checked copy
// bench's (15.5 MB), through the list commands on real folders: an archive back over the
// operator's own archive copy (the customer fetched before, question 100 answered Yes) and the
// fetch that takes it out again. Each iteration runs both, so the folders are as they were; each
// benchmark times one of them. ArchiveOnce and FetchOnce are functions of their own, so that
// callgrind counts one command alone (valgrind --tool=callgrind --toggle-collect='*ArchiveOnce*').
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
    ArchiveFolders() {
        const fs::path base = fs::path(testing::BenchFolder("kundeaabn")) / "arkivbench";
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

}  // namespace
