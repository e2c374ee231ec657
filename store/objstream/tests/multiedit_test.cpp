// Editing several blocks of a closed file in one rewrite: the bytes equal those of the
// one-block edits applied in the same order, the rewrite makes one temp file, one sync and one
// rename, a failure at any step leaves the file as it was with no temp file behind, and the
// file's lock lasts from the first read to the rename and no longer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "store/objstream/bookmarks.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"
#include "store/testing/bytes.h"
#include "store/testing/countingops.h"
#include "store/util/clock.h"
#include "store/util/fileshare.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using lyro::testing::CountingOps;

const Bytes kMultiA = objInteger(1) + objString("extra");  // an object without a bookmark inside
const Bytes kMultiB = objString("bravo");
const Bytes kMultiC = objInteger(3);
const Bytes kMultiOriginal = file("U", {{"A", 1, kMultiA}, {"B", 2, kMultiB}, {"C", 3, kMultiC}});
// The first two bookmarks share their place; Z's block is a class nobody here knows.
const Bytes kShared = fileOrdered(
    "U", {{"X", 5, kMultiA}, {"Y", 6, Bytes()}, {"Z", 7, le16(30999) + "zz"}}, {"Y", "X", "Z"});

// One step of an edit: a block (with a bookmark header when versioned) or a removal.
struct Step {
    std::string name;
    int value;        // the block: a TObjInteger of this value; 0 removes the bookmark
    int version = 0;  // above 0: a bookmark header of this version goes in front
};

struct Objects {
    std::vector<std::unique_ptr<TObjInteger>> blocks;
    std::vector<std::unique_ptr<TStrmBookMarkHeader>> headers;
    TStrmBlockEdit Make(const Step& s) {
        TStrmBlockEdit e;
        e.Name = s.name;
        if (s.value != 0) {
            blocks.push_back(std::make_unique<TObjInteger>(s.value));
            e.Block = blocks.back().get();
        }
        if (s.version > 0) {
            headers.push_back(std::make_unique<TStrmBookMarkHeader>());
            headers.back()->Version = s.version;
            e.Header = headers.back().get();
        }
        return e;
    }
};

// The steps applied one after the other with the one-block edits.
void OneByOne(const std::string& path, const std::vector<Step>& steps, const char* userStr) {
    Objects o;
    for (const Step& s : steps) {
        TStrmBlockEdit e = o.Make(s);
        TStrmDskObj strm;
        if (e.Block == nullptr)
            strm.DeleteBookMark(path, e.Name);
        else
            strm.UpdateBookMarkExt(path, e.Name, e.Header, *e.Block);
    }
    if (userStr != nullptr) {
        TStrmDskObj strm;
        strm.UpdateHeaderStr(path, userStr);
    }
}

bool AllAtOnce(const std::string& path, const std::vector<Step>& steps, const char* userStr,
               const TStrmEditCheck& check = nullptr) {
    Objects o;
    TStrmEdit edit;
    for (const Step& s : steps) edit.Blocks.push_back(o.Make(s));
    if (userStr != nullptr) edit.UserStr = userStr;
    TStrmDskObj strm;
    strm.BufferSize = 4096;
    return strm.EditBookMarks(path, edit, check);
}

class MultiEdit : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir / "12345.9D1";
    FixedClock clock{40000.5};
    ScopedClock scopedClock{&clock};
};

TEST_F(MultiEdit, BytesEqualThoseOfTheOneBlockEditsInOrder) {
    struct Case {
        const char* what;
        Bytes start;
        std::vector<Step> steps;
        const char* userStr;
    };
    const Case cases[] = {
        {"replace, add, replace", kMultiOriginal, {{"B", 10}, {"D", 11}, {"A", 12}}, nullptr},
        {"versioned blocks",
         kMultiOriginal,
         {{"C", 20, 680}, {"B", 21, 420}, {"E", 22, 101}},
         nullptr},
        {"remove, replace the last, add",
         kMultiOriginal,
         {{"B", 0}, {"C", 30}, {"E", 31}},
         nullptr},
        {"remove a missing one", kMultiOriginal, {{"Q", 0}, {"A", 40}}, nullptr},
        {"shared places", kShared, {{"X", 50}, {"Y", 51, 7}, {"W", 52}}, nullptr},
        {"the other of the shared pair first", kShared, {{"Y", 53}, {"X", 54}}, nullptr},
        {"with a new header text", kMultiOriginal, {{"A", 60}, {"C", 61}}, "Ny brugertekst"},
        {"into a bare header", header("U"), {{"A", 70}, {"B", 71}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.start);
        OneByOne(path, c.steps, c.userStr);
        const Bytes expected = readFile(path);
        writeFile(path, c.start);
        EXPECT_TRUE(AllAtOnce(path, c.steps, c.userStr));
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(dir.entries(), 1u);
    }
    // The first case spelled out from the layout: untouched blocks keep their place and tag,
    // the named ones follow in the edit's order with the tags they had.
    writeFile(path, kMultiOriginal);
    AllAtOnce(path, {{"B", 10}, {"D", 11}, {"A", 12}}, nullptr);
    EXPECT_EQ(readFile(path), fileOrdered("U",
                                          {{"C", 3, kMultiC},
                                           {"B", 2, objInteger(10)},
                                           {"D", 0, objInteger(11)},
                                           {"A", 1, objInteger(12)}},
                                          {"C", "B", "D", "A"}));
}

TEST_F(MultiEdit, ACheckSeesTheOldFileAndCanShapeOrDropTheEdit) {
    writeFile(path, kMultiOriginal);
    // Dropped: nothing written, false.
    EXPECT_FALSE(AllAtOnce(path, {{"A", 1}}, nullptr, [](TStrmDskObj& s, TStrmEdit&) {
        EXPECT_EQ(s.ReadHeaderStr(), "U");
        return false;
    }));
    EXPECT_EQ(readFile(path), kMultiOriginal);
    // Shaped: the check removes one block of the edit, after reading the one it replaces.
    EXPECT_TRUE(AllAtOnce(path, {{"A", 81}, {"B", 82}}, nullptr, [](TStrmDskObj& s, TStrmEdit& e) {
        auto old = OwnedAs<TObjString>(s.ReadBookMark("B"));
        EXPECT_EQ(old ? old->GetValue() : "", "bravo");
        e.Blocks.erase(e.Blocks.begin() + 1);
        return true;
    }));
    EXPECT_EQ(readFile(path),
              fileOrdered("U", {{"B", 2, kMultiB}, {"C", 3, kMultiC}, {"A", 1, objInteger(81)}},
                          {"B", "C", "A"}));
}

TEST_F(MultiEdit, RefusesADamagedTailAndABlockNamedTwice) {
    Bytes damaged = kMultiOriginal;
    damaged[damaged.size() - 4] ^= 0x10;  // TailPos points into a block
    const std::vector<std::pair<Bytes, std::vector<Step>>> cases = {
        {damaged, {{"A", 1}}},
        {kMultiOriginal, {{"A", 1}, {"B", 2}, {"A", 3}}},
    };
    for (const auto& [start, steps] : cases) {
        writeFile(path, start);
        EXPECT_ANY_THROW(AllAtOnce(path, steps, nullptr));
        EXPECT_EQ(readFile(path), start);
        EXPECT_EQ(dir.entries(), 1u);
    }
}

const std::vector<Step> kThree = {
    {"ANLAEG", 90, 680}, {"ANLAEG2NQ", 91, 420}, {"ANLAEG2SK", 92, 101}};

TEST_F(MultiEdit, OneTempFileOneSyncOneRename) {
    writeFile(path, kMultiOriginal);
    CountingOps ops;
    {
        ScopedFileOps installed(ops);
        EXPECT_TRUE(AllAtOnce(path, kThree, "V"));
    }
    EXPECT_EQ(ops.creates, 1);
    EXPECT_EQ(ops.fileSyncs, 1);
    EXPECT_EQ(ops.renames, 1);
    EXPECT_EQ(ops.folderSyncs, 1);
    EXPECT_GE(ops.writes, 1);
    // The same three one at a time: three of each.
    writeFile(path, kMultiOriginal);
    CountingOps single;
    {
        ScopedFileOps installed(single);
        OneByOne(path, kThree, nullptr);
    }
    EXPECT_EQ(single.renames, 3);
    EXPECT_EQ(single.fileSyncs, 3);
}

TEST_F(MultiEdit, AFailureAtAnyStepLeavesTheFileAsItWasAndNoTempFile) {
    writeFile(path, kMultiOriginal);
    CountingOps probe;
    {
        ScopedFileOps installed(probe);
        AllAtOnce(path, kThree, "V");
    }
    ASSERT_GE(probe.writes, 2);
    struct Case {
        std::string what;
        std::function<void(CountingOps&)> arm;
    };
    std::vector<Case> cases = {
        {"temp file", [](CountingOps& o) { o.failCreate = true; }},
        {"sync", [](CountingOps& o) { o.failSync = true; }},
        {"rename", [](CountingOps& o) { o.failRename = true; }},
    };
    for (int n = 1; n <= probe.writes; ++n)
        cases.push_back({"write " + std::to_string(n), [n](CountingOps& o) { o.failWrite = n; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, kMultiOriginal);
        CountingOps ops;
        c.arm(ops);
        {
            ScopedFileOps installed(ops);
            EXPECT_ANY_THROW(AllAtOnce(path, kThree, "V"));
        }
        EXPECT_EQ(readFile(path), kMultiOriginal);
        EXPECT_EQ(dir.entries(), 1u);
        EXPECT_LE(ops.renames, 1);
    }
}

// Whether another open of the file could take the lock a reader (shared) or an editor
// (exclusive) takes, at once.
bool Lockable(const std::string& path, int modeIndex) {
    UntypedFile f(path);
    return ResetFile(f, 1, modeIndex, 0);
}

TEST_F(MultiEdit, TheLockLastsFromTheFirstReadToTheRenameAndNoLonger) {
    writeFile(path, kMultiOriginal);
    CountingOps ops;
    bool lockedDuringCheck = false;
    bool freeBeforeFolderSync = false;
    ops.onFolderSync = [&] { freeBeforeFolderSync = Lockable(path, 11) && Lockable(path, 0); };
    {
        ScopedFileOps installed(ops);
        AllAtOnce(path, kThree, nullptr, [&](TStrmDskObj&, TStrmEdit&) {
            lockedDuringCheck = !Lockable(path, 0);
            return true;
        });
    }
    EXPECT_TRUE(lockedDuringCheck);
    EXPECT_TRUE(freeBeforeFolderSync);
}

}  // namespace
}  // namespace lyro
