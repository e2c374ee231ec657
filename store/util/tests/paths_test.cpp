/*
 * Checks how paths with either separator are normalized and joined, and how ResolvePath finds
 * existing names whatever their case. The fixture builds a small tree in a temporary folder. The
 * simple tests compare with fixed answers there; the large one adds twins, links and Danish names,
 * and compares ResolvePath with a plain reference walk kept here. That comparison runs with the
 * working folder moved into the tree, since some of its paths are relative.
 */
#include "store/util/paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/testing/tempdir.h"
#include "store/util/danish.h"

namespace lyro {
namespace {
namespace fs = std::filesystem;

// The lookup as it was first written, walking every part from the root: the reference the
// faster walk must agree with on every input.
std::string ResolvePathFromTheRoot(std::string_view path) {
    const std::string norm = NormalizeSeparators(path);
    std::error_code ec;
    // A path that exists as asked keeps its spelling, even when a twin in another case lies beside
    // it; only the separators change. An empty path comes back empty.
    if (norm.empty() || fs::exists(fs::path(norm), ec)) return norm;

    std::string result;
    std::size_t pos = 0;
    if (norm[0] == '/') {
        result = "/";
        pos = 1;
    }
    // Goes false at the first part without a match. From then on the parts are only appended as
    // asked, since nothing can be found below a missing folder.
    bool searching = true;
    while (pos <= norm.size()) {
        std::size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        const std::string part = norm.substr(pos, next - pos);
        pos = next + 1;
        // Doubled separators give empty parts, which are dropped: "//data///2009" is walked as
        // data, then 2009.
        if (part.empty()) {
            if (next == norm.size()) break;
            continue;
        }
        std::string candidate =
            result.empty() ? part : (result.back() == '/' ? result + part : result + "/" + part);
        // "." and ".." are taken over as they stand, never looked up in a listing. A part that
        // exists exactly as spelled wins over its twins, so the folder is listed only when that
        // fails.
        if (searching && part != "." && part != ".." && !fs::exists(fs::path(candidate), ec)) {
            const fs::path dir = result.empty() ? fs::path(".") : fs::path(result);
            bool found = false;
            // A folder that cannot be listed, such as a plain file in the middle of a path, sets
            // ec and gives no entries. The part then counts as not found instead of throwing.
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (DanishSameText(name, part)) {
                    // Takes the spelling on disk. The first match in listing order is final: the
                    // walk does not come back to try a twin when a later part is missing.
                    candidate = result.empty()
                                    ? name
                                    : (result.back() == '/' ? result + name : result + "/" + name);
                    found = true;
                    break;
                }
            }
            if (!found) searching = false;
        }
        result = candidate;
        if (next == norm.size()) break;
    }
    // The walk drops the empty part after a trailing separator, so it is put back here, once
    // however many there were: "/data/2009//" ends in a single "/".
    if (!norm.empty() && norm.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

// Runs a test body with the working folder moved, and moves it back.
class InFolder {
  public:
    // The old folder must be stored before the move, as the destructor returns to it.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    // A copy would move the working folder back a second time, when the copy ends.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = dir_.Path();
        fs::create_directories(root_ / "Data" / "2009");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // test looks for it.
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

// "data" is matched to "Data", but that folder has no 2010, so "2010/Ny.9D1" is kept as asked.
TEST_F(PathsTest, MissingNamesKeepTheirSpelling) {
    const std::string asked = root_.string() + "/data/2010/Ny.9D1";
    EXPECT_EQ(ResolvePath(asked), root_.string() + "/Data/2010/Ny.9D1");
}

// A tree with names that differ only in case (two spellings of one file in one folder, a folder
// and its upper-case twin without the same contents, Danish letters), a file where a folder is
// asked for, links, and paths with ".", "..", doubled and trailing separators, backslashes, a
// missing middle part and relative paths: the walk from the deepest existing folder gives what
// the walk from the root gives, spelling choices and first match of the listing included.
TEST_F(PathsTest, WalkFromTheDeepestExistingFolderAgreesWithTheWalkFromTheRoot) {
    const fs::path r = root_;
    std::ofstream(r / "Data" / "2009" / "HANSEN.9D1") << "y";
    std::ofstream(r / "Data" / "2009" / "Jensen.9D1") << "z";
    // With both Data and DATA present, "/data/other.txt" finds Other.txt only if the listing gives
    // DATA first. The order is up to the file system, so such answers are compared with the
    // reference and not written down.
    fs::create_directories(r / "DATA");
    std::ofstream(r / "DATA" / "Other.txt") << "o";
    // Kept apart from "ble" because a hex escape takes every hex digit that follows: the "b" would
    // become part of it.
    const std::string upperAe = "\xc3\x86";  // "Æ" and "æ" in UTF-8
    const std::string lowerAe = "\xc3\xa6";
    fs::create_directories(r / (upperAe + "ble") / "Kerne");
    std::ofstream(r / (upperAe + "ble") / "Kerne" / "Frugt.TXT") << "f";
    std::ofstream(r / "plain.txt") << "p";
    fs::create_directories(r / "empty");
    fs::create_directory_symlink(r / "Data", r / "link");
    // The target does not exist, so fs::exists is false for the link although the listing has its
    // name: "/DANGLING" can be matched only through the listing.
    fs::create_symlink(r / "nowhere", r / "dangling");

    const std::string R = r.string();
    const std::vector<std::string> absolute = {"/data/2009/hansen.9d1",
                                               "\\DATA\\2009\\HANSEN.9d1",
                                               "/data/2009/JENSEN.9d1",
                                               "/Data/2009/Hansen.9D1",
                                               "/data/2010/Ny.9D1",
                                               "/data/2010/ny/Deeper.9D1",
                                               "/Data/2009/",
                                               "/data/2009/",
                                               "/data/2009//",
                                               "//data///2009//hansen.9d1",
                                               "/data/./2009/../2009/hansen.9d1",
                                               "/data/../data/2009/x",
                                               "/./DATA/other.TXT",
                                               "/data/other.txt",
                                               "/plain.txt",
                                               "/PLAIN.TXT",
                                               "/plain.txt/",
                                               "/PLAIN.txt/",
                                               "/plain.txt/x",
                                               "/plain.txt/./x",
                                               "/plain.txt/../Data",
                                               "/PLAIN.TXT/../data/2009",
                                               "/link/2009/HANSEN.9D1",
                                               "/LINK/2009/hansen.9d1",
                                               "/link/../data",
                                               "/dangling",
                                               "/DANGLING",
                                               "/dangling/x",
                                               "/empty/x",
                                               "/EMPTY/X/y",
                                               "/nowhere/deeper/still",
                                               "/Data/2009/Hansen.9D1/more",
                                               "/data/2009/hansen.9d1/..",
                                               "/data/..",
                                               "/.",
                                               "/..",
                                               "/DATA/./..//data\\2009\\"};
    std::vector<std::string> asked;
    for (const std::string& tail : absolute) asked.push_back(R + tail);
    asked.push_back(R + "/" + lowerAe + "ble/kerne/frugt.txt");
    asked.push_back(R + "/" + upperAe + "BLE/KERNE/ny.txt");
    asked.push_back(R + "/" + lowerAe + "BLE\\kerne\\");
    // Going up by ".." and back down by the tree's own name, also in upper case, makes the lookup
    // work in the folder above the tree.
    const std::string top = r.filename().string();
    std::string upper = top;
    // The inner cast matters: toupper is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& relative : std::vector<std::string>{
             "data/2009/hansen.9d1", "./data\\2009", "../" + top + "/DATA/2009/hansen.9d1",
             "../" + upper + "/data/2009/HANSEN.9d1", "../" + upper + "/x", "nothing",
             "nothing/deeper/", ".", "..", "./", "data/", "DATA/other.TXT", "plain.txt/",
             "link/./2009/..", "", "/", "\\", "/lyro-nowhere-at-all/x", "/lyro-nowhere-at-all/"})
        asked.push_back(relative);

    // Must stand before the loop, as both lookups take relative paths from the working folder.
    InFolder inRoot(r);
    for (const std::string& path : asked)
        EXPECT_EQ(ResolvePath(path), ResolvePathFromTheRoot(path)) << path;
    // The table does reach the lookup by listing: spellings change.
    EXPECT_EQ(ResolvePath("DATA/OTHER.txt"), "DATA/Other.txt");
    // Needs a comparison that folds Danish letters: "æ" and "Æ" differ in their second UTF-8 byte,
    // which ASCII folding leaves alone.
    EXPECT_EQ(ResolvePath(R + "/" + lowerAe + "ble/kerne/frugt.txt"),
              R + "/" + upperAe + "ble/Kerne/Frugt.TXT");
}

}  // namespace
}  // namespace lyro
