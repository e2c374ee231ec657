/*
 * Checks where the program looks for its own files: the program folder, the user folder, and the
 * choice between them for reading and writing. The fixture points the program folder into the
 * test's own root, so the tests work on files they made themselves.
 */
#include "store/settings/appfolders.h"

#include <gtest/gtest.h>

#include "store/testing/settings_fixture.h"

namespace lyro {
namespace {

class AppFoldersTest : public testing::SettingsTest {
  protected:
    AppFoldersTest() { SetProgramFolderForTesting((Root() / "prog").string()); }
    // An empty name removes the override, which would otherwise outlast this test.
    ~AppFoldersTest() override { SetProgramFolderForTesting(""); }
};

TEST_F(AppFoldersTest, FoldersAndTheirOverrides) {
    EXPECT_EQ(ProgramFolder(), (Root() / "prog").string() + "/");
    EXPECT_EQ(UserFolder(), (Root() / "home" / ".tavlund").string());
    SetUserFolderForTesting((Root() / "u").string() + "/");
    EXPECT_EQ(UserFolder(), (Root() / "u").string());
    SetUserFolderForTesting("");
    SetProgramFolderForTesting("");
    EXPECT_FALSE(ProgramFolder().empty());
    EXPECT_EQ(ProgramFolder().back(), '/');
}

// Files the program keeps beside itself are read from the user folder first and always
// written there.
TEST_F(AppFoldersTest, UserCopyComesFirst) {
    std::filesystem::create_directories(Root() / "prog");
    WriteBytes(Root() / "prog" / "PrnHead.dat", "program");
    EXPECT_EQ(UserFileForRead("PrnHead.dat"), (Root() / "prog" / "PrnHead.dat").string());
    const std::string target = UserFileForWrite("PrnHead.dat");
    EXPECT_EQ(target, (Root() / "home" / ".tavlund" / "PrnHead.dat").string());
    // Asking for the write path is enough to create the user folder.
    EXPECT_TRUE(std::filesystem::is_directory(Root() / "home" / ".tavlund"));
    WriteBytes(target, "user");
    EXPECT_EQ(UserFileForRead("PrnHead.dat"), target);
    // A file found in neither folder gets the program folder's path.
    EXPECT_EQ(UserFileForRead("DLLDATALOG.XML"), (Root() / "prog" / "DLLDATALOG.XML").string());
}

}  // namespace
}  // namespace lyro
