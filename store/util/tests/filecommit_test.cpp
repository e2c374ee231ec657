// The one commit of safe writes: what a dropped or failed commit leaves (the old file, no
// temp), a name that is a symbolic link staying one with the file it leads to replaced, and a
// create-only commit that takes no name already there.
#include "store/util/filecommit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/testing/countingops.h"
#include "store/testing/tempdir.h"
#include "store/util/fileops.h"

namespace lyro {
namespace {

namespace fs = std::filesystem;
using lyro::testing::TempDir;

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> SortedNamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes bytes through a started commit.
void WriteAll(FileCommit& c, const std::string& bytes) {
    ASSERT_EQ(::pwrite(c.Fd(), bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

TEST(FileCommit, ADroppedOrFailedCommitLeavesTheOldFileAndNoTemp) {
    TempDir dir;
    const fs::path target = fs::path(dir.Path()) / "12345.9D1";
    Put(target, "gammel");
    {
        FileCommit c;
        ASSERT_EQ(c.Start(target.string()), 0);
        WriteAll(c, "ny udgave");
        EXPECT_EQ(SortedNamesIn(dir.Path()).size(), 2u);  // the file and its temp
    }                                                     // dropped before its rename
    EXPECT_EQ(Get(target), "gammel");
    EXPECT_EQ(SortedNamesIn(dir.Path()), std::vector<std::string>{"12345.9D1"});

    // A rename the system refuses: the error, then on dropping no temp either.
    lyro::testing::CountingOps ops;
    ops.failRename = true;
    {
        ScopedFileOps install(ops);
        FileCommit c;
        ASSERT_EQ(c.Start(target.string()), 0);
        WriteAll(c, "ny udgave");
        EXPECT_EQ(c.Sync(), 0);
        EXPECT_EQ(c.Place(), EACCES);
    }
    EXPECT_EQ(Get(target), "gammel");
    EXPECT_EQ(SortedNamesIn(dir.Path()), std::vector<std::string>{"12345.9D1"});

    // Placed: the new bytes, the old permission bits, no temp; dropping it changes nothing.
    ::chmod(target.c_str(), 0640);
    {
        FileCommit c;
        ASSERT_EQ(c.Start(target.string()), 0);
        WriteAll(c, "ny udgave");
        ASSERT_EQ(c.Sync(), 0);
        ASSERT_EQ(c.Place(), 0);
        c.SyncFolder();
    }
    EXPECT_EQ(Get(target), "ny udgave");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(SortedNamesIn(dir.Path()), std::vector<std::string>{"12345.9D1"});
}

TEST(FileCommit, ANameThatIsASymbolicLinkStaysOne) {
    TempDir dir;
    const fs::path root = dir.Path();
    fs::create_directories(root / "data" / "2009");
    fs::create_directories(root / "elsewhere");
    const fs::path real = root / "elsewhere" / "12345.9D1";
    Put(real, "gammel");
    struct Row {
        const char* name;
        fs::path link;
        std::string points;  // what the link says
    };
    const Row rows[] = {
        {"relative", root / "data" / "2009" / "12345.9D1", "../../elsewhere/12345.9D1"},
        {"absolute", root / "data" / "2009" / "12345.9D2", real.string()},
        // A link to a link: the chain is followed to the file.
        {"chain", root / "data" / "2009" / "12345.9D3", "12345.9D2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::create_symlink(r.points, r.link);
        FileCommit c;
        ASSERT_EQ(c.Start(r.link.string()), 0);
        EXPECT_EQ(fs::weakly_canonical(c.Target()), fs::weakly_canonical(real));
        WriteAll(c, r.name);
        ASSERT_EQ(c.Sync(), 0);
        ASSERT_EQ(c.Place(), 0);
        EXPECT_TRUE(fs::is_symlink(r.link));
        EXPECT_EQ(fs::read_symlink(r.link).string(), r.points);
        EXPECT_EQ(Get(real), r.name);
        EXPECT_EQ(SortedNamesIn(root / "elsewhere"), std::vector<std::string>{"12345.9D1"});
    }
}

TEST(FileCommit, ACreateOnlyCommitTakesNoNameThatIsThere) {
    TempDir dir;
    const fs::path root = dir.Path();
    Put(root / "12345.9D2", "der i forvejen");
    fs::create_symlink("nowhere", root / "12345.9D3");  // a link that leads nowhere is a name too
    for (const char* name : {"12345.9D2", "12345.9D3"}) {
        SCOPED_TRACE(name);
        FileCommit c;
        ASSERT_EQ(c.Start((root / name).string(), -1, true), 0);
        WriteAll(c, "ny");
        ASSERT_EQ(c.Sync(), 0);
        EXPECT_EQ(c.Place(), EEXIST);
    }
    EXPECT_EQ(Get(root / "12345.9D2"), "der i forvejen");
    EXPECT_TRUE(fs::is_symlink(root / "12345.9D3"));
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    EXPECT_EQ(SortedNamesIn(root), (std::vector<std::string>{"12345.9D2", "12345.9D3"}));

    FileCommit c;
    ASSERT_EQ(c.Start((root / "12345.9D4").string(), -1, true), 0);
    WriteAll(c, "ny");
    ASSERT_EQ(c.Place(), 0);
    EXPECT_EQ(Get(root / "12345.9D4"), "ny");
}

}  // namespace
}  // namespace lyro
