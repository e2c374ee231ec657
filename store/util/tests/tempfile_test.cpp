// Temp siblings: names no customer mask matches, created already locked, and a sweep that
// removes what dead writers left but never a live writer's temp.
#include "store/util/tempfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/testing/tempdir.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

using lyro::testing::TempDir;

// The mark of a live temp, as a writer holds it (or, F_RDLCK, as a sweep tries to take it).
bool Mark(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = (static_cast<off_t>(1) << 62) + 16;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(TempFile, NoTempNameMatchesACustomerMask) {
    TempDir dir;
    // The targets whose temps lie in a data folder or beside the settings.
    const char* targets[] = {"12345.9D9", "1234.9d1", "D.9D",          "KUNDELST.LST",
                             "LYRO.INI",  "registry", "12345.9D9.LCK", "ddd"};
    const char* customerIds[] = {"12345", "1234", "D", "ddd"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        for (int i = 0; i < 40; ++i) {  // the random part varies
            TempSibling t;
            ASSERT_EQ(CreateTempSibling(dir / target, t), 0);
            const std::string name = t.path.substr(dir.Path().size() + 1);
            EXPECT_EQ(name.compare(0, 1, "."), 0) << name;  // hidden
            const std::string upper = UpperStr(name);
            for (const std::string mask : {"*.9D*", "*.*D*"})
                EXPECT_FALSE(MatchWildcard(upper, mask)) << name << " ~ " << mask;
            for (const char* id : customerIds)
                EXPECT_FALSE(MatchWildcard(upper, UpperStr(std::string(id) + ".*")))
                    << name << " ~ " << id << ".*";
            ::close(t.fd);
            ::unlink(t.path.c_str());
        }
    }
}

TEST(TempFile, ANewTempIsLockedAndSweepsOnlyTheDeadOnes) {
    TempDir dir;
    const std::string target = dir / "12345.9D9";
    const std::string prefix = TempFilePrefix(target);
    // A dead writer's temp (nobody holds it) and a live one (held by an open descriptor).
    const std::string dead = prefix + "aaaaaa";
    const std::string live = prefix + "bbbbbb";
    const std::string other = dir / ".other~tmp~cccccc";  // another target's
    for (const std::string& p : {dead, live, other})
        ::close(::open(p.c_str(), O_CREAT | O_WRONLY, 0600));
    const int holder = ::open(live.c_str(), O_RDWR);
    ASSERT_TRUE(Mark(holder, F_WRLCK));

    TempSibling t;
    ASSERT_EQ(CreateTempSibling(target, t), 0);
    // Created marked: no sweep can take it, while its sharing lock stays free for the file it
    // becomes.
    const int probe = ::open(t.path.c_str(), O_RDONLY);
    EXPECT_FALSE(Mark(probe, F_RDLCK));
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(t.path));

    // Its writer gone, the next one sweeps it and the released live one.
    ::close(t.fd);
    ::close(holder);
    TempSibling next;
    ASSERT_EQ(CreateTempSibling(target, next), 0);
    ::close(next.fd);
    ::unlink(next.path.c_str());
    const std::vector<std::string> left = Names(dir.Path());
    EXPECT_EQ(left, std::vector<std::string>{".other~tmp~cccccc"});
}

// Many processes creating temps of one target while sweeping each other's: every temp a
// process created stays there until it removes it itself.
TEST(TempFile, SweepsRunningBesideCreationsNeverTakeALiveTemp) {
    TempDir dir;
    const std::string target = dir / "KUNDELST.LST";
    std::vector<pid_t> children;
    for (int c = 0; c < 6; ++c) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < 300; ++i) {
                TempSibling t;
                if (CreateTempSibling(target, t) != 0) _exit(2);
                if (::access(t.path.c_str(), F_OK) != 0) _exit(3);
                ::unlink(t.path.c_str());
                ::close(t.fd);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

}  // namespace
}  // namespace lyro
