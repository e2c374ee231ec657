#include "app/core/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "app/core/constants.h"
#include "app/core/testing/fixture.h"
#include "store/settings/sysini.h"

namespace lyro::app::test {
namespace {

class StartupTest : public CoreTest {
  protected:
    void SetStamp(const fs::path& p, int secondsFromNow) {
        fs::last_write_time(
            p, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
    }
};

TEST_F(StartupTest, ProgramIniName) {
    EXPECT_EQ(GetProgramIniName(), WindowsDir() + "ZUZAZ09.ini");
}

// The names written out beside the edition's constants agree with them.
TEST(StartupNames, AgreeWithTheEdition) {
    EXPECT_EQ(kInstanceLockFile, std::string(kProgramId) + ".lock");
    EXPECT_EQ(kTaxProgramTitle, std::string(kTaxProgramName) + " " + kIncomeYearText);
    EXPECT_EQ(kTaxProgramFile, std::string("LYSKAT") + kIncomeYearShort);
}

// Help files are copied when the user's copy is older or missing; a newer or equally new
// copy stays.
TEST_F(StartupTest, HelpFilesCopiedByModificationTime) {
    const fs::path src = ProgramDir() / "help";
    const fs::path dst = UserDir() / "help";
    Write(src / "index.html", "new index");
    Write(src / "4500.html", "new page");
    Write(src / "51000.html", "new other");
    Write(dst / "4500.html", "user's newer page");
    Write(dst / "51000.html", "user's older page");
    SetStamp(src / "4500.html", -100);
    SetStamp(dst / "4500.html", -50);
    SetStamp(src / "51000.html", -50);
    SetStamp(dst / "51000.html", -100);

    EXPECT_TRUE(CopyHelpFiles());
    EXPECT_EQ(Read(dst / "index.html"), "new index");
    EXPECT_EQ(Read(dst / "4500.html"), "user's newer page");
    EXPECT_EQ(Read(dst / "51000.html"), "new other");
    EXPECT_EQ(GetFileStamp((Root() / "nothing").string()), 0);
    EXPECT_GT(GetFileStamp((src / "*.html").string()), 0);
}

TEST_F(StartupTest, HelpFilePrefersTheUsersCopy) {
    Write(ProgramDir() / "help" / "index.html");
    Write(ProgramDir() / "help" / "4500.html");
    EXPECT_EQ(HelpFile(), (ProgramDir() / "help" / "index.html").string());
    EXPECT_EQ(HelpFile(4500), (ProgramDir() / "help" / "4500.html").string());
    EXPECT_EQ(HelpFile(777), (ProgramDir() / "help" / "index.html").string());
    Write(UserDir() / "help" / "4500.html");
    Write(UserDir() / "help" / "index.html");
    EXPECT_EQ(HelpFile(4500), (UserDir() / "help" / "4500.html").string());
    EXPECT_EQ(HelpFile(777), (UserDir() / "help" / "index.html").string());
    // Without a page of the context's own the window's page opens; the user's copy first.
    Write(ProgramDir() / "help" / "kunde.html");
    EXPECT_EQ(HelpFile(1331), (ProgramDir() / "help" / "kunde.html").string());
    Write(UserDir() / "help" / "kunde.html");
    EXPECT_EQ(HelpFile(1331), (UserDir() / "help" / "kunde.html").string());
    Write(ProgramDir() / "help" / "1331.html");
    EXPECT_EQ(HelpFile(1331), (ProgramDir() / "help" / "1331.html").string());
}

// A missing required file: the list of missing files, then the message that the program
// stops.
TEST_F(StartupTest, InstallationCheck) {
    const fs::path system = Root() / "system";
    Write(ProgramDir() / "Indstillinger" / "ly.ini");
    Write(system / "pbk2007.xml");
    Write(ProgramDir() / "help" / "index.html");
    EXPECT_FALSE(CheckInstallation(system.string()));
    const std::string library = ProgramDir().string() + "/libRO2009.so";
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Følgende nødvendige fil(er) kunne ikke findes: \r" + library + "\r",
                              "Programinstallationen er ikke komplet. Programmet afbrydes."}));
    EXPECT_EQ(ui.Messages[1].Type, mtError);

    ui.Messages.clear();
    Write(library);
    EXPECT_TRUE(CheckInstallation(system.string()));
    EXPECT_TRUE(ui.Messages.empty());
}

// A second instance fails to take the lock, in this process and in another; the lock file
// lies in the runtime folder.
TEST_F(StartupTest, SecondInstanceLockFails) {
    EXPECT_EQ(InstanceLockPath(), (Root() / "run" / "LyRo09.lock").string());
    TInstanceLock first, second;
    ASSERT_TRUE(first.Acquire(InstanceLockPath()));
    EXPECT_FALSE(second.Acquire(InstanceLockPath()));
    EXPECT_TRUE(second.Busy());

    const pid_t pid = ::fork();
    if (pid == 0) {
        TInstanceLock child;
        ::_exit(child.Acquire(InstanceLockPath()) ? 0 : (child.Busy() ? 1 : 2));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(StartupTest, InstanceLockWithoutRuntimeFolderLiesInTheUserFolder) {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(InstanceLockPath(), (UserDir() / "LyRo09.lock").string());
}

}  // namespace
}  // namespace lyro::app::test
