// The fault log: entries of exceptions that reach the application (bytes of a run's first and
// second entry, chaining, an unwritable log), the entry an access violation leaves in a child
// process that then dies of it, and trimming the log after browsing.
#include "app/core/faultlog.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "app/core/riprap.h"
#include "app/core/testing/fixture.h"
#include "app/core/tests/faultingstore.h"
#include "store/util/clock.h"
#include "store/util/exception.h"

namespace lyro::app::test {
namespace {

// Drives exceptions and one real memory fault through the fault log and compares the text left in
// LyRo09.RIP in the test's user folder. The log keeps state for the length of a run, since only a
// run's first entry is preceded by the program heading, so the fixture resets that state before
// and after each test. Handlers are given as callbacks that record what reaches them, which lets a
// test check both the file and the exception passed on. The fatal case happens in a forked child,
// whose log the parent reads once the child has ended.
class FaultLogTest : public CoreTest {
  protected:
    FaultLogTest() {
        fs::create_directories(UserDir());
        ResetFaultLogRunForTesting();
    }
    ~FaultLogTest() override { ResetFaultLogRunForTesting(); }
    std::string Log() const { return Read(UserDir() / "LyRo09.RIP"); }
};

// Kept out of line so that the throw comes from a real call below the test's own frame.
[[gnu::noinline]] void RaiseFejl() {
    throw Exception("Fejl");
}

TEST_F(FaultLogTest, TwoExceptionsOfARunAreWrittenAndPassedOnWithoutTheirFaultText) {
    EXPECT_EQ(FaultLogPath(), (UserDir() / "LyRo09.RIP").string());
    // The clock stands still, so the date line of both entries can be compared as fixed text.
    FixedClock clock(EncodeOleDate(2009, 6, 15, 14, 3, 5));
    ScopedClock scoped(&clock);
    std::vector<std::string> passedOn;
    std::vector<std::uint32_t> addresses;
    // The first callback is the previous handler and the second the display. As a previous handler
    // is given, reaching the display fails the test.
    TExceptionHandler handler(
        [&](const std::exception& e) {
            passedOn.push_back(e.what());
            addresses.push_back(FaultAddressOf(e));
        },
        [](const std::exception&) { FAIL() << "the display is only for want of a handler"; });
    std::string first;
    std::uint32_t raisedAt = 0;
    try {
        RaiseFejl();
    } catch (const Exception& e) {
        // The text and address are taken from the exception itself, before the handler sees it, as
        // the yardstick for the log entry and for the address passed on.
        first = e.FaultText();
        raisedAt = e.FirstAddress();
        handler(e);
    }
    // A standard exception carries no fault text of its own, so the handler has to build the
    // entry, date and addresses included.
    const std::runtime_error other("Anden fejl");
    handler(other);

    // The heading comes once, then the first entry and its empty line. The second entry follows
    // directly, without a heading.
    const std::string prefix = "\r\nLyRo09\r\n\r\n" + first + "\r\n" + "\r\n" +
                               "Fault : Anden fejl.\r\nDate/time:15-06-2009 14:03:05\r\n" +
                               "Stack dump\r\n----------\r\n";
    EXPECT_EQ(Log().substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(Log().substr(prefix.size()), std::regex("([0-9A-F]{8}\r\n)+\r\n")))
        << "the handler's own addresses, then the empty line";
    EXPECT_EQ(first.rfind("Fault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n"
                          "----------\r\n",
                          0),
              0u);
    const std::string log = Log();
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n") << "each entry ends with an empty line";
    // A real throw left at least one address line.
    EXPECT_TRUE(std::regex_search(log, std::regex("\r\n[0-9A-F]{8}\r\n")));
    EXPECT_EQ(passedOn, (std::vector<std::string>{"Fejl", "Anden fejl"}))
        << "the message passed on holds no fault text";
    // Stops the test here on a wrong count, as the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[0], raisedAt);
    EXPECT_NE(addresses[1], 0u) << "the handler's first address for a foreign exception";
}

TEST_F(FaultLogTest, WithoutAPreviousHandlerTheDisplayShowsIt_AnUnwritableLogIsSkipped) {
    int displayed = 0;
    TExceptionHandler handler(nullptr, [&](const std::exception&) { ++displayed; });
    // The log's place is taken by a folder: it cannot be opened or created.
    fs::create_directories(UserDir() / "LyRo09.RIP");
    // The failed write must not keep the exception from the user, so the display is still expected
    // once.
    handler(Exception("Fejl"));
    EXPECT_EQ(displayed, 1);
    EXPECT_FALSE(WriteFaultLogEntry("x"));
    fs::remove(UserDir() / "LyRo09.RIP");
    // The skipped entry did not count as the run's first.
    EXPECT_TRUE(WriteFaultLogEntry("Fault : y.\r\n"));
    EXPECT_EQ(Log(), "\r\nLyRo09\r\n\r\nFault : y.\r\n\r\n");
}

TEST_F(FaultLogTest, TheHookChainsToTheHandlerInPlace) {
    ExceptionHandlerFn slot = [](const std::exception&) {};
    std::vector<std::string> seen;
    slot = [&](const std::exception& e) { seen.push_back(std::string("window:") + e.what()); };
    // Install gets a reader of the current handler, a writer for the new one and the display.
    // Afterwards slot holds the hook, and calling it must both write the log and reach the
    // window's handler.
    TExHook::Install(
        {[&] { return slot; }, [&](ExceptionHandlerFn h) { slot = std::move(h); },
         [&](const std::exception& e) { seen.push_back(std::string("box:") + e.what()); }});
    slot(Exception("Fejl"));
    EXPECT_EQ(seen, (std::vector<std::string>{"window:Fejl"}));
    EXPECT_NE(Log().find("Fault : Fejl."), std::string::npos);
    // With no handler in place, the standard display.
    slot = nullptr;
    // The slot was emptied first, so this hook finds no handler to chain to and not the hook
    // installed above.
    TExHook::Install(
        {[&] { return slot; }, [&](ExceptionHandlerFn h) { slot = std::move(h); },
         [&](const std::exception& e) { seen.push_back(std::string("box:") + e.what()); }});
    slot(Exception("Igen"));
    EXPECT_EQ(seen.back(), "box:Igen");
}

TEST_F(FaultLogTest, AChildDereferencingNullLeavesAnEntryAtTheFaultAndDiesOfIt) {
    ASSERT_FALSE(TExHook::DebuggerAttached()) << "run without a debugger";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TExHook::InstallFaultSignals();
        Dereference(nullptr);
        // Were the store not to fault, the child would end here with status 0 instead of running
        // the rest of the tests, and the parent's signal check would fail.
        _exit(0);  // not reached
    }
    int status = 0;
    // Waiting first means the child has finished writing before the log is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process does not run on after the fault";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string log = Log();
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(log, m,
                          std::regex("^\r\nLyRo09\r\n\r\nFault : Access violation\\.\r\n"
                                     "Date/time:\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
                                     "Stack dump\r\n----------\r\n([0-9A-F]{8})\r\n")))
        << log;
    // Logged addresses count from the start of the program's code, so the function's address is
    // made relative in the same way. With a start of 0x1000, first may be 0x1000 to 0x103F.
    const auto start = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&Dereference) -
                                                  ProgramCodeRange().start);
    const std::uint32_t first = static_cast<std::uint32_t>(std::stoul(m[1].str(), nullptr, 16));
    EXPECT_GE(first, start);
    EXPECT_LT(first, start + 64) << "the first address is the faulting instruction";
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
}

// A log of n lines of CR LF, padded to the given size by the first line.
std::string LogOfLines(int n, std::size_t size) {
    std::string body;
    for (int i = 2; i <= n; ++i) body += "linje " + std::to_string(i) + "\r\n";
    std::string first = "linje 1";
    // The 2 is the first line's own CR LF. For 100 lines and 30001 bytes the body is 983 bytes and
    // "linje 1" is 7, leaving 29009 for padding. The size must be at least body plus 9, or the
    // unsigned subtraction wraps.
    first += std::string(size - body.size() - first.size() - 2, 'x');
    return first + "\r\n" + body;
}

TEST_F(FaultLogTest, TrimmingKeepsTheLast100LinesOfALargeLogAndTouchesNothingElse) {
    const fs::path cwd = Root() / "cwd";
    fs::create_directories(cwd);
    // The current folder belongs to the whole process, so it is kept here and put back at the end
    // for later tests.
    const fs::path old = fs::current_path();
    fs::current_path(cwd);
    // A file of the user's own that a fixed temporary name would clobber.
    Write(cwd / "TEMP.DAT", "brugerens fil");
    // Trimming needs both more than 100 lines and more than 30000 bytes. The first and third rows
    // each exceed just one limit and must stay unchanged.
    struct Case {
        int lines;
        std::size_t size;
        bool trimmed;
    } cases[] = {{100, 30001, false}, {101, 30001, true}, {101, 30000, false}, {500, 40000, true}};
    for (const Case& c : cases) {
        const std::string log = LogOfLines(c.lines, c.size);
        ASSERT_EQ(log.size(), c.size);
        Write(UserDir() / "LyRo09.RIP", log);
        TrimFaultLog(FaultLogPath(), 30000);
        std::string expected = log;
        if (c.trimmed) {
            std::size_t at = log.size();
            for (int i = 0; i <= 100; ++i) at = log.rfind("\r\n", at - 1);
            expected = log.substr(at + 2);
        }
        EXPECT_EQ(Log(), expected) << c.lines << " lines, " << c.size << " bytes";
        int inCwd = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(cwd)) ++inCwd;
        EXPECT_EQ(inCwd, 1) << "nothing written to the current folder";
        EXPECT_EQ(Read(cwd / "TEMP.DAT"), "brugerens fil");
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(UserDir())) ++files;
        EXPECT_EQ(files, 1) << "no temporary file left beside the log";
    }
    fs::current_path(old);
    // The log still holds the last case, where 500 lines less the 100 kept makes 401 the first,
    // checked here without the search used in the loop.
    EXPECT_EQ(Log().rfind("linje 401\r\n", 0), 0u);
}

}  // namespace
}  // namespace lyro::app::test
