/*
 * Each test gets its own folder tree, made with mkdtemp, and three environment variables are
 * redirected into it for as long as the fixture lives. The folder is made first because the
 * variables' values are built from its path. On teardown the tree is deleted in the destructor
 * body, and the variables get their old values back afterwards, as the members are destroyed.
 */
#pragma once
// A fixture that points the registry folder and the Windows folder at a fresh temp folder,
// so no test touches the real home folder, and a notifier that records what it is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "store/settings/src/folders.h"
#include "store/util/notifier.h"

namespace lyro::testing {

class ScopedEnv {
  public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. An
    // unset variable leaves old_ empty, so the destructor unsets it again instead of setting it to
    // "".
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest()
        : root_(MakeRoot()),
          home_("HOME", (root_ / "home").string()),
          config_("XDG_CONFIG_HOME", (root_ / "config").string()),
          windir_("LYRO_WINDIR", (root_ / "windows").string()) {
        std::filesystem::create_directories(root_ / "home");
        std::filesystem::create_directories(root_ / "windows");
        settings_detail::ResetWindowsDirForTesting();
    }
    ~SettingsTest() override {
        settings_detail::ResetWindowsDirForTesting();
        std::error_code ec;
        // With the error code overload a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path WinDir() const { return root_ / "windows"; }
    // The constructor does not create this folder, so a test that writes the hive itself must make
    // it first.
    std::filesystem::path RegistryDir() const { return root_ / "config" / "tavlund" / "registry"; }
    std::filesystem::path HiveFile() const { return RegistryDir() / "HKEY_CURRENT_USER.reg"; }

    static std::string ReadBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

  private:
    static std::filesystem::path MakeRoot() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "lyro_settings_XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        return made;
    }

    // Must stay declared before the ScopedEnv members, whose initializers read it.
    std::filesystem::path root_;
    ScopedEnv home_, config_, windir_;
};

class RecordingNotifier : public Notifier {
  public:
    void Notify(NoticeKind kind, const std::string& text) override {
        kinds.push_back(kind);
        texts.push_back(text);
    }
    std::vector<NoticeKind> kinds;
    std::vector<std::string> texts;
};

}  // namespace lyro::testing
