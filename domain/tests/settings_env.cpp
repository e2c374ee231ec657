// Every test of the domain runs with the settings (registry stand-in and INI folder) in a fresh
// temp folder: loading a customer writes settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/settings/src/folders.h"

namespace {

class SettingsInTempFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "lyro_domain_XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) return;
        root_ = buf.data();
        std::filesystem::create_directories(root_ / "windows");
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("LYRO_WINDIR", (root_ / "windows").c_str(), 1);
        lyro::settings_detail::ResetWindowsDirForTesting();
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

  private:
    std::filesystem::path root_;
};

[[maybe_unused]] ::testing::Environment* const kSettings =
    ::testing::AddGlobalTestEnvironment(new SettingsInTempFolder);

}  // namespace
