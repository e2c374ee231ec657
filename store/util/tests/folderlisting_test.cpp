#include "store/util/folderlisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "store/testing/tempdir.h"
#include "store/util/foldernames.h"

namespace lyro {
namespace {

// Every entry of the folder by name with its type, "." and ".." left out; each name once.
std::map<std::string, unsigned char> Listed(const std::string& folder, int* error = nullptr) {
    std::map<std::string, unsigned char> names;
    FolderListing listing(OpenFolder(folder.c_str()));
    std::string_view name;
    unsigned char type = DT_UNKNOWN;
    while (listing.Next(name, type)) {
        if (name == "." || name == "..") continue;
        EXPECT_TRUE(names.emplace(std::string(name), type).second) << name;
    }
    if (error != nullptr) *error = listing.Error();
    return names;
}

// A folder too large for one read of the listing's buffer is listed whole, each name once with
// its type; so are the empty folder and names of every length up to the system's longest.
TEST(FolderListingTest, EveryEntryOnceWhateverTheFolderSize) {
    for (const int count : {0, 1, 300, 3000}) {
        SCOPED_TRACE(count);
        testing::TempDir dir;
        std::map<std::string, unsigned char> made;
        for (int i = 0; i < count; ++i) {
            std::string name = "kunde" + std::to_string(i) + "." + std::string(i % 240, 'x');
            if (i % 7 == 0) {
                dir.MkDir(name);
                made[name] = DT_DIR;
            } else {
                dir.Write(name);
                made[name] = DT_REG;
            }
        }
        int error = -1;
        EXPECT_EQ(Listed(dir.Path(), &error), made);
        EXPECT_EQ(error, 0);
        std::size_t visited = 0;
        EXPECT_TRUE(ForEachFolderName(dir.Path().c_str(), [&](std::string_view) {
            ++visited;
            return true;
        }));
        EXPECT_EQ(visited, made.size());
    }
}

// A folder that cannot be opened lists nothing, and says why at its open; a visit that stops
// ends the listing.
TEST(FolderListingTest, AFolderThatCannotBeOpenedListsNothing) {
    testing::TempDir dir;
    const std::string file = dir.Write("fil.txt");
    for (const std::string& path : {file, dir / "mangler"}) {
        errno = 0;
        const int fd = OpenFolder(path.c_str());
        EXPECT_EQ(fd, -1) << path;
        EXPECT_EQ(errno, path == file ? ENOTDIR : ENOENT) << path;
        EXPECT_TRUE(Listed(path).empty());
        EXPECT_FALSE(ForEachFolderName(path.c_str(), [](std::string_view) { return true; }));
    }
    dir.Write("a");
    dir.Write("b");
    int visited = 0;
    ForEachFolderName(dir.Path().c_str(), [&](std::string_view) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
}

}  // namespace
}  // namespace lyro
