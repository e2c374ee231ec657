// Two processes writing the store at the same time lose none of each other's values.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/settings/registry.h"
#include "store/settings/src/regtree.h"
#include "store/settings/sysregi.h"
#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

using testing::SettingsTest;
using RegistryProcessTest = SettingsTest;

const std::string kSharedKey = "Software\\Tavlund Informatik\\Fælles indstillinger\\Samtidig";
constexpr int kPerProcess = 100;

// Waits for the start signal, writes its values and ends with 0 when all went well.
[[noreturn]] void Writer(int startFd, const std::string& prefix) {
    char go;
    // The read waits until the parent writes. Exit code 2 means that no start byte came, 1 that a
    // write raised an exception; with 2 the loop does not run.
    int status = ::read(startFd, &go, 1) == 1 ? 0 : 2;
    try {
        for (int i = 0; status == 0 && i < kPerProcess; ++i)
            WriteStrToRegDB(0, kSharedKey, prefix + std::to_string(i),
                            prefix + "værdi " + std::to_string(i));
    } catch (...) {
        status = 1;
    }
    ::_exit(status);
}

TEST_F(RegistryProcessTest, TwoProcessesWritingAtOnceLoseNothing) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t children[2];
    const char* prefixes[2] = {"a", "b"};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ::close(pipeFds[1]);
            // Writer ends the process itself and never returns, so a child cannot go on to fork or
            // to run the parent's checks.
            Writer(pipeFds[0], prefixes[c]);
        }
    }
    ::close(pipeFds[0]);
    // One byte for each child, as each reads exactly one.
    ASSERT_EQ(::write(pipeFds[1], "gg", 2), 2);  // both start together
    ::close(pipeFds[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // ParseRegistry raises on a damaged file, where TRegistry would read on with what is left of
    // it.
    EXPECT_NO_THROW(settings_detail::ParseRegistry(ReadBytes(HiveFile()), "hive"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSharedKey));
    // The prefixes keep all names apart, so 2 times 100 values must be there; fewer would mean
    // that one process wrote over the other's file.
    EXPECT_EQ(reg.GetValueNames().size(), 2u * kPerProcess);
    for (const char* prefix : prefixes)
        for (int i = 0; i < kPerProcess; ++i)
            EXPECT_EQ(reg.ReadString(prefix + std::to_string(i)),
                      std::string(prefix) + "værdi " + std::to_string(i));
}

}  // namespace
}  // namespace lyro
