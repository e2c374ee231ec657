#pragma once
// The fixture of the core's tests: a fresh folder holding the home folder, the settings
// (registry store and Windows folder), a program folder and a user folder, all pointed at by
// the environment and the folder overrides; a recording message service and URL launcher are
// installed, and the store's notices go through the message service.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/messages.h"
#include "app/core/startup.h"
#include "app/core/testing/recording_services.h"
#include "store/settings/appfolders.h"
#include "store/settings/src/folders.h"
#include "store/settings/src/locked_file.h"
#include "store/testing/settings_fixture.h"
#include "store/util/notifier.h"

namespace lyro::app::test {

namespace fs = std::filesystem;

using lyro::testing::ScopedEnv;

inline fs::path MakeTempRoot() {
    std::string templ = (fs::temp_directory_path() / "lyro_app_XXXXXX").string();
    const char* made = ::mkdtemp(templ.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return made;
}

class CoreTest : public ::testing::Test {
  protected:
    CoreTest()
        : root_(MakeTempRoot()),
          home_("HOME", (root_ / "home").string()),
          config_("XDG_CONFIG_HOME", (root_ / "config").string()),
          windir_("LYRO_WINDIR", (root_ / "windows").string()),
          runtime_("XDG_RUNTIME_DIR", (root_ / "run").string()),
          messages_(&ui),
          urls_(&launcher),
          notifier_(&noticeAdapter_) {
        for (const char* d : {"home", "windows", "program", "run"})
            fs::create_directories(root_ / d);
        settings_detail::ResetWindowsDirForTesting();
        SetProgramFolderForTesting((root_ / "program").string());
        SetUserFolderForTesting((root_ / "home" / ".tavlund").string());
    }
    ~CoreTest() override {
        SetProgramFolderForTesting("");
        SetUserFolderForTesting("");
        settings_detail::ResetWindowsDirForTesting();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path& Root() const { return root_; }
    fs::path ProgramDir() const { return root_ / "program"; }
    fs::path UserDir() const { return root_ / "home" / ".tavlund"; }
    fs::path WinDir() const { return root_ / "windows"; }

    // Writes a file (parent folders made); returns its path.
    static std::string Write(const fs::path& p, const std::string& bytes = "x") {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // A file's bytes, read in one read into a string of its size (the tests read the same
    // small files again and again after each command); "" where it cannot be read.
    static std::string Read(const fs::path& p) {
        try {
            return settings_detail::ReadWholeFile(p.string(), SIZE_MAX).value_or("");
        } catch (const std::exception&) {
            return {};
        }
    }

    testing::ScriptedMessageService ui;
    testing::RecordingUrlLauncher launcher;

  private:
    fs::path root_;
    ScopedEnv home_, config_, windir_, runtime_;
    ScopedMessageService messages_;
    ScopedUrlLauncher urls_;
    MessageNotifier noticeAdapter_;
    ScopedNotifier notifier_;
};

}  // namespace lyro::app::test
