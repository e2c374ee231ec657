#pragma once
// What the customer list's tests (the core's and the window's) write before they start: list
// entries and whole lists, customer files holding master data only, and the list's arguments
// over a data and an archive folder. Everything is written through the store's writers. And
// the list window the customer-file operations get in tests that want its real rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/customerlist.h"
#include "app/core/customerports.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/util/clock.h"
#include "store/util/worddate.h"

namespace lyro::testing {

// The day as the list and the master data keep it.
inline WordDate ListDay(int d, int m, int y) {
    return DateStrToWordDate(std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y));
}

// An entry of run number 1 of the year, made by "OP" on OprDato and changed by "RR" on
// 03-04-2009.
inline std::unique_ptr<TPrvdKundeBlockObj> ListEntry(const std::string& id, const std::string& navn,
                                                     WordDate oprDato = ListDay(1, 2, 2009),
                                                     std::uint16_t year = 2009) {
    auto e = std::make_unique<TPrvdKundeBlockObj>();
    e->KundeId = id;
    e->LoebeNr = 1;
    e->Navn = navn;
    e->OprOpr = "OP";
    e->OprDato = oprDato;
    e->RetOpr = "RR";
    e->RetDato = ListDay(3, 4, 2009);
    e->OptOpr = "";
    e->OptDato = 0;
    e->Year = year;
    return e;
}

// A list file holding the entries.
template <class... P>
void WriteList(const std::string& path, P... entries) {
    TPrvdKundeListObj list;
    (list.Add(std::move(entries)), ...);
    ASSERT_TRUE(list.SaveAllToFile(path, true));
}

// A customer file holding master data only: person 1's name, made by "OP" on 01-02-2009 and
// changed by RetOpr on RetDato.
inline std::string MakeMasterFile(const std::filesystem::path& path, const std::string& navn,
                                  WordDate retDato = 0, const std::string& retOpr = "RR") {
    std::filesystem::create_directories(path.parent_path());
    TPrvdStamdataObj master;
    master.SetPerson1Navn(navn);
    master.Rec()[stamdata::OprOpr] = 2;
    master.Rec()[stamdata::OprOpr + 1] = 'O';
    master.Rec()[stamdata::OprOpr + 2] = 'P';
    SetRecWord(master.Rec(), stamdata::OprDato, ListDay(1, 2, 2009));
    master.Rec()[stamdata::RetOpr] = static_cast<std::uint8_t>(retOpr.size());
    for (std::size_t i = 0; i < retOpr.size(); ++i)
        master.Rec()[stamdata::RetOpr + 1 + i] = static_cast<std::uint8_t>(retOpr[i]);
    SetRecWord(master.Rec(), stamdata::RetDato, retDato);
    EXPECT_TRUE(WriteStamdata(path.string(), master));
    return path.string();
}

// The list's arguments for the operator "ABC" over the data folder and, unless Archive is
// empty, the archive folder, each with its 2009 folder.
inline app::CustomerListArgs ListArgs(const std::filesystem::path& data,
                                      const std::filesystem::path& archive) {
    app::CustomerListArgs a;
    a.Operator = "ABC";
    a.ProgramTitle = "LY:Duderuvavo 2009";
    a.YearDigit = '9';
    a.YearText = "2009";
    a.DataDir = data.string();
    a.DataYearDir = (data / "2009").string();
    if (!archive.empty()) {
        a.ArchiveDir = archive.string();
        a.ArchiveYearDir = (archive / "2009").string();
    }
    return a;
}

// Another user holding a list file (an exclusive lock of a descriptor of its own, or with
// reader a shared one: a reader that stalls) until the waits of this process have spent holdMs.
// For its lifetime it is the installed sleeper and clock: the waits take no real time, and the
// clock moves on with them. total is what they slept, elapsed the time that passed meanwhile:
// each sleep and overrunMs more (a busy machine that wakes a sleeper late).
class ListHeldByAnotherUser : public Sleeper {
  public:
    ListHeldByAnotherUser(const std::string& path, long holdMs, bool reader = false)
        : holdMs_(holdMs), useClock_(&clock_), useSleeper_(this) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << path;
        if (fd_ >= 0) {
            EXPECT_EQ(::flock(fd_, reader ? LOCK_SH : LOCK_EX), 0) << path;
        }
    }
    ~ListHeldByAnotherUser() override { LetGo(); }
    ListHeldByAnotherUser(const ListHeldByAnotherUser&) = delete;
    ListHeldByAnotherUser& operator=(const ListHeldByAnotherUser&) = delete;

    void SleepMs(int ms) override {
        total += ms;
        elapsed += ms + overrunMs;
        clock_.AdvanceSeconds((ms + overrunMs) / 1000.0);
        if (total >= holdMs_) LetGo();
    }
    long long SteadyMs() const override { return elapsed; }
    void LetGo() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    long total = 0;
    long long elapsed = 0;
    int overrunMs = 0;

  private:
    long holdMs_;
    int fd_ = -1;
    FixedClock clock_{EncodeOleDate(2009, 6, 15)};
    ScopedClock useClock_;
    ScopedSleeper useSleeper_;
};

// The local list as the list window keeps it, over the window's real rules.
class CoreListWindow : public app::CustomerListWindow {
  public:
    explicit CoreListWindow(const app::CustomerListArgs& args) : core_(args) {}
    void AttachMainWindow() override {}
    void CentreOnMainForm() override {}
    void PrepareList(int kind, int year, const std::string& yearDigit,
                     const std::string&) override {
        core_.PrepareList(kind, year, yearDigit);
    }
    void RebuildList() override { core_.RebuildList(); }
    void LoadList() override { core_.LoadList(); }
    bool HasEntries() const override { return core_.HasEntries(); }
    void ShowModal(const app::CustomerListButtons&) override {}
    int GetResult(std::string& fileName) override { return core_.GetResult(fileName); }
    bool UpdateCustomer(TPrvdKundeBlockObj& entry) override { return core_.UpdateCustomer(entry); }
    bool ListDamaged() const override { return core_.ListDamaged(); }
    app::MessageOwner Owner() const override { return this; }

  private:
    app::TKundeValgCore core_;
};

class CoreListWindows : public app::CustomerListWindows {
  public:
    std::unique_ptr<app::CustomerListWindow> Create(const app::CustomerListArgs& args) override {
        return std::make_unique<CoreListWindow>(args);
    }
};

}  // namespace lyro::testing
