#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards (shared by
// the tests of every layer).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lyro::testing {

class TempDir {
  public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "lyro-test-XXXXXX").string();
        path_ = ::mkdtemp(templ.data()) != nullptr ? templ : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::string File(const std::string& name) const { return *this / name; }

    // Writes a file below the folder (parent folders included); returns its path.
    std::string Write(const std::string& name, const std::string& bytes = "x") const {
        const std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string MkDir(const std::string& name) const {
        const std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p);
        return p.string();
    }
    // The number of entries directly in the folder.
    std::size_t entries() const {
        std::size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(path_);
             it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

  private:
    std::string path_;
};

}  // namespace lyro::testing
