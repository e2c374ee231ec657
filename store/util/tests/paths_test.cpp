#include "store/util/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/testing/tempdir.h"

namespace lyro {
namespace {
namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.Path();
        fs::create_directories(root_ / "Data" / "2009");
        std::ofstream(root_ / "Data" / "2009" / "Hansen.9D1") << "x";
    }
    testing::TempDir dir_;
    fs::path root_;
};

TEST_F(PathsTest, BackslashesSeparate) {
    EXPECT_EQ(NormalizeSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(JoinPath("a\\b\\", "c"), "a/b/c");
    EXPECT_EQ(JoinPath("a", "c"), "a/c");
}

TEST_F(PathsTest, ExistingNameFoundCaseInsensitively) {
    const std::string asked = root_.string() + "\\DATA\\2009\\HANSEN.9d1";
    EXPECT_EQ(ResolvePath(asked), (root_ / "Data" / "2009" / "Hansen.9D1").string());
}

TEST_F(PathsTest, MissingNamesKeepTheirSpelling) {
    const std::string asked = root_.string() + "/data/2010/Ny.9D1";
    EXPECT_EQ(ResolvePath(asked), root_.string() + "/Data/2010/Ny.9D1");
}

}  // namespace
}  // namespace lyro
