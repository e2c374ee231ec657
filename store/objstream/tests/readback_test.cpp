// A rewrite compares every byte it copied from the old file with the new file before the new
// file takes the old one's place: one plain data byte changed in a kept block (the tail, the
// names and the lengths as written) or in the stream header refuses the rewrite, with the old
// file byte for byte as it was and no temp file left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
        {"the blocks either side of a kept one replaced",
         [&](TStrmDskObj& s) {
             TStrmEdit edit;
             edit.Blocks.push_back({"A", nullptr, &block});
             edit.Blocks.push_back({"C", nullptr, &block});
             return s.EditBookMarks(path, edit, nullptr);
         }},
    };
    struct Change {
        const char* what;
        Bytes bytes;
        bool keptBy[5];  // by each rewrite above
    };
    // Before the first cut, between two cuts, after the last one, and the stream header that an
    // edit of blocks alone copies too.
    const Change changes[] = {
        {"the first block", "alpha", {true, true, true, false, false}},
        {"the block between two replaced ones", "bravo", {false, false, true, false, true}},
        {"the last block", "charlie", {true, true, true, true, false}},
        {"the header text", "User text", {true, true, true, false, true}},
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

// The tail of a stream file's bytes: its bookmarks in order and its position.
std::vector<Mark> TailMarks(const Bytes& f, std::int64_t& tailPos) {
    auto le = [&f](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(f.at(at + static_cast<std::size_t>(i)));
        return v;
    };
    tailPos = static_cast<std::int32_t>(le(f.size() - 4, 4));
    std::size_t at = static_cast<std::size_t>(tailPos) + 6;  // 120, 115, 105
    const int count = static_cast<int>(le(at, 2));
    at += 2;
    std::vector<Mark> marks;
    for (int i = 0; i < count; ++i) {
        const std::size_t len = static_cast<unsigned char>(f.at(at + 8));
        marks.push_back({f.substr(at + 9, len), static_cast<std::int32_t>(le(at + 2, 4)),
                         static_cast<std::int16_t>(le(at + 6, 2))});
        at += 9 + len;
    }
    return marks;
}

// How the tamper rewrites the new file's tail, soundly, with one thing other than written.
enum class TailChange { LastMarkMoved, LastMarkTag, LastMarkName, MarkAdded, TailMoved };
TailChange tailChange = TailChange::LastMarkMoved;
void ChangeTail(const std::string& path) {
    const Bytes f = readFile(path);
    std::int64_t tp = 0;
    std::vector<Mark> marks = TailMarks(f, tp);
    Bytes objects = f.substr(0, static_cast<std::size_t>(tp));
    switch (tailChange) {
        case TailChange::LastMarkMoved:
            marks.back().pos += 2;
            break;
        case TailChange::LastMarkTag:
            marks.back().tag ^= 1;
            break;
        case TailChange::LastMarkName:
            marks.back().name[0] = 'Q';
            break;
        case TailChange::MarkAdded:
            marks.push_back({"Q", marks.back().pos, 0});
            break;
        case TailChange::TailMoved:
            objects += Bytes(4, '\0');
            break;
    }
    writeFile(path, objects + tail(marks, static_cast<std::int64_t>(objects.size())));
}

// The new file's tail is read back as an open reads it and must be the one written: a bookmark
// moved, retagged or renamed, one more bookmark, or the tail at another place (each still a
// sound tail, the copied bytes as they were) refuses the rewrite.
TEST_F(ReadBack, ATailOtherThanWrittenRefusesTheRewrite) {
    TObjInteger d(4), e(5);
    for (const TailChange change :
         {TailChange::LastMarkMoved, TailChange::LastMarkTag, TailChange::LastMarkName,
          TailChange::MarkAdded, TailChange::TailMoved}) {
        SCOPED_TRACE(static_cast<int>(change));
        writeFile(path, kThreeBlocks);
        tailChange = change;
        SetRewriteTamperForTesting(&ChangeTail);
        TStrmEdit edit;
        edit.Blocks.push_back({"D", nullptr, &d});
        edit.Blocks.push_back({"E", nullptr, &e});
        {
            TStrmDskObj s;
            try {
                s.EditBookMarks(path, edit, nullptr);
                ADD_FAILURE() << "written";
            } catch (const ESDLoadError& err) {
                EXPECT_EQ(err.Id, TStrmTail::kId);
            }
        }
        SetRewriteTamperForTesting(nullptr);
        EXPECT_EQ(readFile(path), kThreeBlocks);
        EXPECT_EQ(dir.entries(), 1u);
    }
    // Untouched, the same rewrite goes through.
    TStrmEdit edit;
    edit.Blocks.push_back({"D", nullptr, &d});
    edit.Blocks.push_back({"E", nullptr, &e});
    TStrmDskObj s;
    EXPECT_TRUE(s.EditBookMarks(path, edit, nullptr));
}

// A tail that names a block twice: which of the two is the block cannot be known, and a
// rewrite would replace the first and leave the second. The open's check and every rewrite of
// the name refuse it, the file as it was.
TEST_F(ReadBack, ATailNamingABlockTwiceIsRefusedByTheCheckAndEveryRewrite) {
    const Bytes twice = fileOrdered(
        "User text", {{"A", 1, kAlpha}, {"B", 2, kBravo}, {"B", 3, kCharlie}}, {"A", "B"});
    writeFile(path, twice);
    {
        TStrmDskObj s;
        s.OpenReadStrm(path);
        EXPECT_THROW(s.CheckBookMarks(), ESDLoadError);
        s.Close();
    }
    TObjInteger block(7);
    const std::function<void(TStrmDskObj&)> rewrites[] = {
        [&](TStrmDskObj& s) { s.UpdateBookMark(path, "B", block); },
        [&](TStrmDskObj& s) { s.DeleteBookMark(path, "B"); },
    };
    for (const auto& rewrite : rewrites) {
        TStrmDskObj s;
        EXPECT_THROW(rewrite(s), ESDLoadError);
        EXPECT_EQ(readFile(path), twice);
        EXPECT_EQ(dir.entries(), 1u);
    }
}

// A block the rewrite has just made is read back as well: a bookmark header whose name in the
// new file is not its bookmark's refuses the rewrite.
void RenameHeader(const std::string& path) {
    Bytes f = readFile(path);
    const std::size_t at = f.find("HEADED");
    ASSERT_NE(at, Bytes::npos);
    f[at] = 'h';
    writeFile(path, f);
}
TEST_F(ReadBack, ANewHeaderThatDoesNotBearItsNameRefusesTheRewrite) {
    writeFile(path, kThreeBlocks);
    TObjInteger block(7);
    TStrmBookMarkHeader header;
    header.Version = 3;
    SetRewriteTamperForTesting(&RenameHeader);
    {
        TStrmDskObj s;
        EXPECT_THROW(s.UpdateBookMarkExt(path, "HEADED", &header, block), ESDLoadError);
    }
    SetRewriteTamperForTesting(nullptr);
    EXPECT_EQ(readFile(path), kThreeBlocks);
    EXPECT_EQ(dir.entries(), 1u);
}

}  // namespace
}  // namespace lyro
