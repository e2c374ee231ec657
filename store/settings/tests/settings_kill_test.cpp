// Settings writers killed at random moments: the files stay whole, and the next write of each
// file removes the temps the killed writers left, for the INI files and the registry stand-in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/childprocess.h"
#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

using testing::SettingsTest;
using SettingsKillTest = SettingsTest;

const std::string kKillKey = "Software\\Tavlund Informatik\\Fælles indstillinger\\Drab";

std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBoth(const std::string& ini, int i) {
    // Values of different lengths, so the files differ in size from write to write.
    WriteIniStr(ini, "Drab", "Værdi", std::string(static_cast<std::size_t>(i % 7) * 300, 'x'));
    WriteStrToRegDB(0, kKillKey, "Værdi", std::string(static_cast<std::size_t>(i % 5) * 400, 'y'));
}

TEST_F(SettingsKillTest, TheNextWriteLeavesNoTempOfKilledWriters) {
    const std::string ini = (WinDir() / "LYRO.INI").string();
    WriteBoth(ini, 1);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) WriteBoth(ini, i);
    const long writeUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        5;
    std::mt19937 random(4711);
    int leftTemp = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = lyro::testing::ForkChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) WriteBoth(ini, i);
        }
        const long us = std::uniform_int_distribution<long>(0, 3 * writeUs + 300)(random);
        timespec t{us / 1000000, (us % 1000000) * 1000};
        ::nanosleep(&t, nullptr);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (Names(WinDir()).size() > 1 || Names(RegistryDir()).size() > 1) ++leftTemp;
        // Whole: both still read.
        ASSERT_NO_THROW(ReadIniStr(ini, "Drab", "Værdi", "")) << round;
        ASSERT_NO_THROW(ReadStrFromRegDB(0, kKillKey, "Værdi", "")) << round;
    }
    // A write that changes something (one that changes nothing writes no file at all).
    WriteIniStr(ini, "Drab", "Slut", "1");
    WriteStrToRegDB(0, kKillKey, "Slut", "1");
    EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"LYRO.INI"});
    EXPECT_EQ(Names(RegistryDir()), std::vector<std::string>{"HKEY_CURRENT_USER.reg"});
    std::printf("[ report   ] after %d of 200 kills a temp was there until the next write\n",
                leftTemp);
}

}  // namespace
}  // namespace lyro
