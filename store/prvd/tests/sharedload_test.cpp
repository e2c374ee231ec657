// Several users on one data folder: writers killed at random moments, concurrent writes and
// deletes, readers reloading while a writer edits in place. Each user is a process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/testing/bytes.h"
#include "store/util/clock.h"
#include "store/util/strutil.h"

namespace lyro::sharedload_test {
namespace {

using namespace lyro::testing;
// The folder's other tests bring in the fixture's builders of these names: these are meant.
using testing::Bytes;

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

void PauseMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    ::nanosleep(&t, nullptr);
}

// The customer file's two states a write can leave: the comment block with "A" or with "B",
// the transfer block unchanged.
TEST(SharedLoad, WriterKilledAtRandomLeavesOldOrNewAndNoStrayFiles) {
    TempDir dir;
    const std::string file = dir / "1234.9D9";
    TPrvdOverfoerselObj transfer;
    transfer.SetSidsteAar("1234.9D8");
    ASSERT_TRUE(WriteOverfoersel(file, transfer));
    TPrvdLbnrKommentarObj a, b;
    a.SetKommentar(std::string(200, 'a'));
    b.SetKommentar("B");
    ASSERT_TRUE(WriteLbnrKommentar(file, b));
    ASSERT_TRUE(WriteLbnrKommentar(file, a));
    const Bytes withA = readFile(file);
    ASSERT_TRUE(WriteLbnrKommentar(file, b));
    const Bytes withB = readFile(file);
    ASSERT_NE(withA, withB);

    const std::string tempStart = TempFilePrefix(file).substr(dir.Path().size() + 1);
    // The kills fall anywhere in the first few writes, however fast this build writes.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteLbnrKommentar(file, b));
    const long writeUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        3;
    std::mt19937 random(12345);
    int leftTemp = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) WriteLbnrKommentar(file, i % 2 == 0 ? a : b);
        }
        PauseMicroseconds(std::uniform_int_distribution<long>(0, 3 * writeUs + 500)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const Bytes now = readFile(file);
        ASSERT_TRUE(now == withA || now == withB) << "round " << round;
        bool temp = false;
        for (const std::string& name : Names(dir.Path())) {
            if (name == "1234.9D9") continue;
            EXPECT_FALSE(MatchWildcard(UpperStr(name), "*.9D*")) << name;
            EXPECT_FALSE(MatchWildcard(UpperStr(name), "1234.*")) << name;
            if (name.compare(0, tempStart.size(), tempStart) == 0) temp = true;
        }
        if (temp) ++leftTemp;
    }
    // The next write removes what killed writers left.
    ASSERT_TRUE(WriteLbnrKommentar(file, b));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"1234.9D9"});
    EXPECT_EQ(readFile(file), withB);
    std::printf("[ report   ] after %d of 200 kills a temp file was there until the next write\n",
                leftTemp);
}

// Runs fn in n child processes; true when every child ended with exit code 0.
template <class Fn>
bool InChildren(int n, Fn fn) {
    std::vector<pid_t> children;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) _exit(fn(i));
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ok = false;
            std::printf("child %d ended with status %d\n", pid, status);
        }
    }
    return ok;
}

std::string Key(int process, int n) {
    return "P" + std::to_string(process) + "-" + std::to_string(n);
}

// A write or delete that answers "in use" after its wait is tried again; a delete of a key the
// process wrote itself must never answer "no such customer".
int WriteThenDeleteHalf(const std::string& file, int process, int count) {
    TPrvdKundeListObj list;
    for (int n = 0; n < count; ++n) {
        TPrvdKundeBlockObj e;
        e.KundeId = Key(process, n);
        e.Navn = "Kunde " + e.KundeId;
        while (!list.WriteKunde(file, false, true, e))
            if (list.ErrorText != kKundeListInUseText) return 2;
    }
    for (int n = 0; n < count; n += 2) {
        while (!list.DeleteKunde(file, Key(process, n))) {
            if (list.ErrorText.empty()) return 3;  // "no such customer" for a key it wrote
            if (list.ErrorText != kKundeListInUseText) return 4;
        }
    }
    return 0;
}

TEST(SharedLoad, EightProcessesWriteAndDeleteConcurrently) {
    TempDir dir;
    const std::string file = dir / "KUNDELST.LST";
    TPrvdKundeListObj empty;
    ASSERT_TRUE(empty.SaveAllToFile(file, true));
    // LYRO_LOAD_PROCESSES (2 to 8) gives the timings of fewer users; 8 by default.
    const char* env = std::getenv("LYRO_LOAD_PROCESSES");
    const int kProcesses = env != nullptr ? std::clamp(std::atoi(env), 2, 8) : 8;
    constexpr int kEach = 200;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(InChildren(kProcesses, [&](int p) { return WriteThenDeleteHalf(file, p, kEach); }));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, nullptr));
    std::set<std::string> keys;
    for (int i = 0; i < list.Count(); ++i) keys.insert(list.GetItem(i)->KundeId);
    std::set<std::string> expected;
    for (int p = 0; p < kProcesses; ++p)
        for (int n = 1; n < kEach; n += 2) expected.insert(Key(p, n));
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(list.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"KUNDELST.LST"});
    std::printf("[ report   ] %d processes x %d writes and %d deletes: %.1f s\n", kProcesses, kEach,
                kEach / 2, seconds);
}

// Several users saving their first customers at the same moment into a folder without a list:
// each decides by the name's absence that the list is new, as the list window's update after a
// save does, and all start together. Every entry lands, in every round: the list is made only
// while there is none, and whoever finds it made meanwhile adds the entry in place.
TEST(SharedLoad, FirstEntriesOfSeveralUsersIntoAFolderWithoutAListAllLand) {
    constexpr int kRounds = 50;
    for (const int users : {2, 4}) {
        SCOPED_TRACE(std::to_string(users) + " users");
        int lost = 0;
        for (int round = 0; round < kRounds; ++round) {
            TempDir dir;
            const std::string file = dir / "KUNDELST.LST";
            // The users wait on the pipe; closing its writing end starts them all at once.
            int start[2];
            ASSERT_EQ(::pipe(start), 0);
            std::vector<pid_t> children;
            for (int u = 0; u < users; ++u) {
                const pid_t pid = fork();
                if (pid == 0) {
                    ::close(start[1]);
                    char c;
                    while (::read(start[0], &c, 1) > 0) {
                    }
                    TPrvdKundeListObj list;
                    TPrvdKundeBlockObj e;
                    e.KundeId = Key(u, round);
                    e.Navn = "Kunde " + e.KundeId;
                    try {
                        _exit(list.WriteKunde(file, !std::filesystem::exists(file), true, e) ? 0
                                                                                             : 2);
                    } catch (const std::exception&) {
                        _exit(3);
                    }
                }
                children.push_back(pid);
            }
            ::close(start[0]);
            ::close(start[1]);
            for (pid_t pid : children) {
                int status = 0;
                ::waitpid(pid, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "round " << round << ": status " << status;
            }
            TPrvdKundeListObj list;
            ASSERT_TRUE(list.LoadFromFile(file, nullptr));
            std::set<std::string> keys;
            for (int i = 0; i < list.Count(); ++i) keys.insert(list.GetItem(i)->KundeId);
            if (static_cast<int>(keys.size()) != users) ++lost;
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"KUNDELST.LST"});
        }
        EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " that lost an entry";
        std::printf("[ report   ] %d users, %d rounds: %d lost an entry\n", users, kRounds, lost);
    }
}

// Four readers reload the list in a loop while one writer writes 20 entries in place: every
// write lands and no reader meets an error. The writer's lock budget is spent through the
// installed sleeper, one step per poll: here each step lasts until every reader has made a move
// (finished a load or been held back), so the budget counts rounds of the readers' work, not
// milliseconds, and the verdict does not depend on how loaded the machine is. Readers that kept
// the file busy round after round would use up all the writer's steps.
TEST(SharedLoad, ReadersReloadingDoNotShutOutTheWriter) {
    TempDir dir;
    const std::string file = dir / "KUNDELST.LST";
    TPrvdKundeListObj start;
    for (int n = 0; n < 100; ++n) {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "R" + std::to_string(n);
        start.Add(std::move(e));
    }
    ASSERT_TRUE(start.SaveAllToFile(file, true));
    const std::string stop = dir / "stop";

    // Each reader's count of moves, shared with the writer.
    constexpr int kReaders = 4;
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>) * kReaders, PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* moves = new (shared) std::atomic<int>[kReaders] {};

    // A reader's sleeper: a held-back reader counts a move, then waits as the store would.
    struct ReaderSleeper : Sleeper {
        std::atomic<int>* moves = nullptr;
        void SleepMs(int ms) override {
            ++*moves;
            PauseMicroseconds(ms * 1000L);
        }
    };
    std::vector<pid_t> readers;
    for (int r = 0; r < kReaders; ++r) {
        const pid_t pid = fork();
        if (pid == 0) {
            ReaderSleeper sleeper;
            sleeper.moves = &moves[r];
            InstallPort<Sleeper>(&sleeper);
            int loads = 0;
            while (!std::filesystem::exists(stop)) {
                try {
                    TPrvdKundeListObj list;
                    if (!list.LoadFromFile(file, nullptr) || list.Count() < 100) _exit(5);
                    ++loads;
                    ++moves[r];
                } catch (const std::exception&) {
                    _exit(6);
                }
            }
            _exit(loads > 0 ? 0 : 7);
        }
        readers.push_back(pid);
    }

    // The writer's sleeper: one step lasts until every reader has moved (a minute at most).
    struct RoundSleeper : Sleeper {
        std::atomic<int>* moves = nullptr;
        int steps = 0;
        void SleepMs(int) override {
            ++steps;
            int seen[kReaders];
            for (int r = 0; r < kReaders; ++r) seen[r] = moves[r].load();
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (int r = 0; r < kReaders && std::chrono::steady_clock::now() < until;)
                if (moves[r].load() != seen[r])
                    ++r;
                else
                    PauseMicroseconds(200);
        }
    } rounds;
    rounds.moves = moves;
    // The writer starts once every reader has loaded the list: on a busy machine a writer that
    // did not wait could be done before a reader began, and would show nothing of the readers.
    const auto loaded = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int r = 0; r < kReaders; ++r) {
        while (moves[r].load() == 0 && std::chrono::steady_clock::now() < loaded)
            PauseMicroseconds(200);
        EXPECT_GT(moves[r].load(), 0) << "reader " << r << " did not load the list in a minute";
    }
    const ScopedSleeper installed(&rounds);
    const auto begin = std::chrono::steady_clock::now();
    TPrvdKundeListObj writer;
    int landed = 0;
    for (int n = 0; n < 20; ++n) {
        TPrvdKundeBlockObj e;
        e.KundeId = "W" + std::to_string(n);
        if (writer.WriteKunde(file, false, true, e))
            ++landed;
        else
            std::printf("write %d: %s\n", n, writer.ErrorText.c_str());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    writeFile(stop, "x");
    for (pid_t pid : readers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
    }
    EXPECT_EQ(landed, 20);
    TPrvdKundeListObj list;
    ASSERT_TRUE(list.LoadFromFile(file, nullptr));
    EXPECT_EQ(list.Count(), 120);
    std::printf("[ report   ] 20 in-place writes beside 4 reloading readers: %.1f s, %d waits\n",
                seconds, rounds.steps);
    ::munmap(shared, sizeof(std::atomic<int>) * kReaders);
}

// Four processes saving the whole list (800 saves in all) beside each other and beside a
// reader: a whole-list save takes no lock that others wait on, a temp's lock ends with its
// rename, and the sweep of stale temps never takes a live one, so no save meets "in use" or
// an input-output error and the reader meets no error.
TEST(SharedLoad, WholeListSavesBesideEachOtherAndAReaderAllSucceed) {
    TempDir dir;
    const std::string file = dir / "KUNDELST.LST";
    TPrvdKundeListObj start;
    for (int n = 0; n < 50; ++n) {
        auto e = std::make_unique<TPrvdKundeBlockObj>();
        e->KundeId = "S" + std::to_string(n);
        start.Add(std::move(e));
    }
    ASSERT_TRUE(start.SaveAllToFile(file, true));
    const std::string stop = dir / "stop";
    const pid_t reader = fork();
    if (reader == 0) {
        int loads = 0;
        while (!std::filesystem::exists(stop)) {
            try {
                TPrvdKundeListObj list;
                if (!list.LoadFromFile(file, nullptr) || list.Count() != 50) _exit(5);
                ++loads;
            } catch (const std::exception& e) {
                std::printf("reader: %s\n", e.what());
                _exit(6);
            }
        }
        _exit(loads > 0 ? 0 : 7);
    }
    EXPECT_TRUE(InChildren(4, [&](int) {
        for (int i = 0; i < 200; ++i) {
            try {
                if (!start.SaveAllToFile(file, true)) return 2;
            } catch (const ESDFileInUse&) {
                return 3;
            } catch (const std::exception& e) {
                std::printf("save %d: %s\n", i, e.what());
                return 4;
            }
        }
        return 0;
    }));
    writeFile(stop, "x");
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
    std::filesystem::remove(stop);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"KUNDELST.LST"});
}

// A reader of a customer data file beside a writer that edits it nonstop: every read waits
// for the write in progress and succeeds.
TEST(SharedLoad, ReadsOfACustomerDataFileWaitForANonstopWriter) {
    TempDir dir;
    const std::string file = dir / "1234.9D9";
    TPrvdOverfoerselObj transfer;
    transfer.SetSidsteAar("1234.9D8");
    ASSERT_TRUE(WriteOverfoersel(file, transfer));
    TPrvdLbnrKommentarObj kommentar;
    kommentar.SetKommentar(std::string(3000, 'k'));
    ASSERT_TRUE(WriteLbnrKommentar(file, kommentar));
    const std::string stop = dir / "stop";
    const std::string wrote = dir / "wrote";
    const pid_t writer = fork();
    if (writer == 0) {
        int writes = 0;
        while (!std::filesystem::exists(stop)) {
            try {
                if (WriteLbnrKommentar(file, kommentar) && ++writes == 1) writeFile(wrote, "x");
            } catch (const std::exception&) {
            }
        }
        _exit(writes > 0 ? 0 : 7);
    }
    // The reads start once the writer is writing: on a busy machine it may start late.
    for (int waited = 0; !std::filesystem::exists(wrote) && waited < 30000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int failed = 0;
    for (int i = 0; i < 300; ++i) {
        try {
            TPrivDataObj store;
            if (!store.ReadBlock(file, "OVERFOERSEL")) ++failed;
            if (!store.ReadAllBlocks(file) || store.BlockCount() != 2) ++failed;
        } catch (const std::exception& e) {
            std::printf("read %d: %s\n", i, e.what());
            ++failed;
        }
    }
    writeFile(stop, "x");
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
}

}  // namespace
}  // namespace lyro::sharedload_test
