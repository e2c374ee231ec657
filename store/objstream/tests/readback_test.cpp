// A rewrite compares every byte it copied from the old file with the new file before the new
// file takes the old one's place: one plain data byte changed in a kept block (the tail, the
// names and the lengths as written) or in the stream header refuses the rewrite, with the old
// file byte for byte as it was and no temp file left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/objstream/bookmarks.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/objstream/values.h"
#include "store/testing/bytes.h"

namespace lyro {
namespace {

using namespace lyro::testing;

const Bytes kAlpha = objString("alpha data");
const Bytes kBravo = objString("bravo data");
const Bytes kCharlie = objString("charlie data");
const Bytes kThreeBlocks =
    file("User text", {{"A", 1, kAlpha}, {"B", 2, kBravo}, {"C", 3, kCharlie}});

// The bytes whose first letter the tamper changes in the new file (its case only).
Bytes changedBytes;
void ChangeOneByte(const std::string& path) {
    Bytes f = readFile(path);
    const std::size_t at = f.find(changedBytes);
    ASSERT_NE(at, Bytes::npos) << "not in the new file: " << changedBytes;
    f[at] = static_cast<char>(f[at] ^ 0x20);
    writeFile(path, f);
}

class ReadBack : public ::testing::Test {
  protected:
    void TearDown() override { SetRewriteTamperForTesting(nullptr); }
    TempDir dir;
    std::string path = dir / "k.str";
};

TEST_F(ReadBack, AChangedByteOfWhatTheRewriteKeepsRefusesIt) {
    struct Rewrite {
        const char* what;
        std::function<bool(TStrmDskObj&)> run;
    };
    TObjInteger block(7);
    const Rewrite rewrites[] = {
        {"a block replaced", [&](TStrmDskObj& s) { return s.UpdateBookMark(path, "B", block); }},
        {"a block removed", [&](TStrmDskObj& s) { return s.DeleteBookMark(path, "B"); }},
        {"a new block added", [&](TStrmDskObj& s) { return s.UpdateBookMark(path, "D", block); }},
        {"two blocks replaced and the header text with them",
         [&](TStrmDskObj& s) {
             TStrmEdit edit;
             edit.Blocks.push_back({"A", nullptr, &block});
             edit.Blocks.push_back({"B", nullptr, nullptr});
             edit.UserStr = "Ny tekst";
             return s.EditBookMarks(path, edit, nullptr);
         }},
    };
    struct Change {
        const char* what;
        Bytes bytes;
        bool keptBy[4];  // by each rewrite above
    };
    // Before the first cut, after the last one, and the stream header that an edit of blocks
    // alone copies too.
    const Change changes[] = {
        {"the first block", "alpha", {true, true, true, false}},
        {"the last block", "charlie", {true, true, true, true}},
        {"the header text", "User text", {true, true, true, false}},
    };
    for (std::size_t r = 0; r < std::size(rewrites); ++r) {
        for (const Change& c : changes) {
            if (!c.keptBy[r]) continue;
            SCOPED_TRACE(std::string(rewrites[r].what) + ", " + c.what + " changed");
            writeFile(path, kThreeBlocks);
            changedBytes = c.bytes;
            SetRewriteTamperForTesting(&ChangeOneByte);
            {
                TStrmDskObj s;
                try {
                    rewrites[r].run(s);
                    ADD_FAILURE() << "written";
                } catch (const ESDLoadError& e) {
                    EXPECT_EQ(e.Id, TStrmTail::kId);  // the file's structure: damage
                }
            }
            SetRewriteTamperForTesting(nullptr);
            EXPECT_EQ(readFile(path), kThreeBlocks);
            EXPECT_EQ(dir.entries(), 1u);
            // Unchanged, the rewrite goes through.
            TStrmDskObj s;
            EXPECT_TRUE(rewrites[r].run(s));
        }
    }
}

}  // namespace
}  // namespace lyro
