/*
 * Edits a bookmarked stream file on disk and compares the result byte for byte with a file
 * assembled from the testing helpers. The fixture writes the same three-block file before a test
 * body starts; tests that edit repeatedly or need other content write the file again themselves.
 * The edits are TStrmDskObj calls that take the path and need the object in closed mode. The
 * failure tests set static counters in TDskFile, which outlive the stream object, so they have to
 * be reset with -1 afterwards.
 */
#include <gtest/gtest.h>

#include "store/objstream/bookmarks.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"
#include "store/testing/bytes.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using namespace lyro::testing;

// Blocks of different lengths: A holds an unbookmarked object too.
const Bytes kA = objInteger(1) + objString("extra");
// An integer object is a 2-byte id and 4 bytes of value; a string object is a 2-byte id, a 4-byte
// length and the text. After the 268-byte header, A starts at 268 with 6 + 11 = 17 bytes, B at 285
// with 11 bytes and C at 296 with 6, so the tail starts at 302.
const Bytes kB = objString("bravo");
const Bytes kC = objInteger(3);
// Has to stand after kA, kB and kC, because constants of one source file are initialised in the
// order of their definition.
const Bytes kOriginal = file("U", {{"A", 1, kA}, {"B", 2, kB}, {"C", 3, kC}});

class Edit : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(path, kOriginal); }
    TempDir dir;
    // Declared after dir, since members are initialised in declaration order and the path is built
    // from dir.
    std::string path = dir / "k.str";
};

TEST_F(Edit, UpdateBookMarkMovesTheBlockToTheEnd) {
    // The unknown name D is appended with tag 0. An existing bookmark keeps its tag, but its old
    // block is cut and the new one goes last: B moves from between A and C to the end, while C is
    // already last and keeps its place.
    struct Row {
        const char* name;
        Bytes expected;
    } rows[] = {
        {"D", file("U", {{"A", 1, kA}, {"B", 2, kB}, {"C", 3, kC}, {"D", 0, objInteger(77)}})},
        {"B",
         fileOrdered("U", {{"A", 1, kA}, {"C", 3, kC}, {"B", 2, objInteger(77)}}, {"A", "C", "B"})},
        {"C", file("U", {{"A", 1, kA}, {"B", 2, kB}, {"C", 3, objInteger(77)}})},
        {"A",
         fileOrdered("U", {{"B", 2, kB}, {"C", 3, kC}, {"A", 1, objInteger(77)}}, {"B", "C", "A"})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The previous row changed the file, so each row starts from the original again.
        writeFile(path, kOriginal);
        TObjInteger block(77);
        TStrmDskObj s;
        EXPECT_TRUE(s.UpdateBookMark(path, r.name, block));
        EXPECT_EQ(readFile(path), r.expected);
        EXPECT_EQ(s.Mode(), 0);
    }
    // One entry means that k.str is alone in the directory and the edits left no other file
    // behind.
    EXPECT_EQ(dir.entries(), 1u);
}

TEST_F(Edit, DeleteBookMarkCutsExactlyItsBlock) {
    // Names are compared with case: "c" matches no bookmark, so the call returns false and the
    // file keeps its bytes. Deleting A also removes the string "extra", because a block reaches up
    // to the next bookmark and not just to the end of its first object.
    struct Row {
        const char* name;
        bool result;
        Bytes expected;
    } rows[] = {
        {"B", true, file("U", {{"A", 1, kA}, {"C", 3, kC}})},
        {"C", true, file("U", {{"A", 1, kA}, {"B", 2, kB}})},
        {"A", true, file("U", {{"B", 2, kB}, {"C", 3, kC}})},
        {"c", false, kOriginal},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        writeFile(path, kOriginal);
        TStrmDskObj s;
        EXPECT_EQ(s.DeleteBookMark(path, r.name), r.result);
        EXPECT_EQ(readFile(path), r.expected);
    }
}

TEST_F(Edit, UpdateBookMarkExtWritesTheHeaderFirst) {
    FixedClock clock(40000.25);
    ScopedClock scoped(&clock);
    TStrmBookMarkHeader h;
    // The header's BookMarkStr is left unset on purpose: the edit fills in the bookmark name,
    // which is why "B" is expected in the stored bytes, together with the time of the fixed clock.
    h.Version = 4;
    TObjInteger block(8);
    TStrmDskObj s;
    EXPECT_TRUE(s.UpdateBookMarkExt(path, "B", &h, block));
    const Bytes hdr = le16(131) + le32(4) + objString("B") + objString("") + objString("") +
                      objString("") + le32(0) + f64(40000.25);
    EXPECT_EQ(readFile(path),
              fileOrdered("U", {{"A", 1, kA}, {"C", 3, kC}, {"B", 2, hdr + objInteger(8)}},
                          {"A", "C", "B"}));
    auto back = s.ReadBookMarkHeaderFile(path, "B");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BookMarkStr(), "B");
    // A's block begins with an integer instead of a header, and that gives nullptr, not an
    // exception.
    EXPECT_EQ(s.ReadBookMarkHeaderFile(path, "A"), nullptr);
}

TEST_F(Edit, UpdateHeaderStrKeepsTheRest) {
    TStrmDskObj s;
    s.UpdateHeaderStr(path, "NY");
    Bytes b = readFile(path);
    // The header has a fixed length, so a longer text must not shift the blocks; the positions in
    // the tail would no longer fit.
    ASSERT_EQ(b.size(), kOriginal.size());
    EXPECT_EQ(b.substr(0, 15), header("NY").substr(0, 15));
    EXPECT_EQ(b.substr(15), kOriginal.substr(15));  // the old text's bytes after the new one stay
    EXPECT_EQ(s.ReadHeaderFile(path), "NY");
}

// The trailer is found from the file's structure, not from bytes at the old size minus 15.
TEST_F(Edit, TrailerBytesInsideABlockDoNotMislead) {
    // Positions and tags have a fixed width in the tail, so the zeros used below give the same
    // tail size as the real values.
    const std::int64_t oldSize = static_cast<std::int64_t>(kOriginal.size());
    // New block D appended at the old tail position; its text puts a false trailer exactly at
    // the old size minus 15.
    const std::int64_t tp = oldSize - static_cast<std::int64_t>(
                                          tail({{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}, 0).size());
    // The 2-byte id and the 4-byte length come first: with the old tail at 302, the text starts at
    // 308.
    const std::int64_t textAt = tp + 2 + 4;  // the string's bytes
    Bytes text(static_cast<std::size_t>(oldSize - 15 - textAt), 'x');
    // The trailer is 1 length byte, 9 characters, a zero byte and a 4-byte position, 15 bytes in
    // total, so this one ends exactly at the old file size. Its position 300 lies inside C's block
    // and is no tail.
    text += sstr("DSTRMTAIL") + Bytes(1, 0) + le32(300) + "tail of text";
    TObjString block;
    block.SetBytes(text);
    TStrmDskObj s;
    EXPECT_TRUE(s.UpdateBookMark(path, "D", block));
    EXPECT_EQ(readFile(path),
              file("U", {{"A", 1, kA}, {"B", 2, kB}, {"C", 3, kC}, {"D", 0, objString(text)}}));
    // Replacing C then finds the real tail as well.
    TObjInteger c(5);
    EXPECT_TRUE(s.UpdateBookMark(path, "C", c));
    EXPECT_EQ(
        readFile(path),
        file("U",
             {{"A", 1, kA}, {"B", 2, kB}, {"D", 0, objString(text)}, {"C", 3, objInteger(5)}}));
}

// Two bookmarks at one position: replacing or deleting one leaves the other's object whole.
TEST_F(Edit, SharedPositionKeepsTheOtherObject) {
    // Takes just the 268 header bytes of a built file and puts kA and kC after them. X and Y both
    // point to 268, C points to 268 + 17 = 285, and the tail starts at 291.
    const Bytes shared = file("U", {{"A", 0, kA}}).substr(0, 268) + kA + kC;
    const std::int64_t tp = 268 + static_cast<std::int64_t>(kA.size() + kC.size());
    const Bytes twin =
        shared +
        tail({{"X", 268, 0}, {"Y", 268, 0}, {"C", 268 + static_cast<std::int64_t>(kA.size()), 0}},
             tp);
    writeFile(path, twin);
    TStrmDskObj s;
    // Y still needs the block at 268, so the object bytes stay and only the tail loses an entry.
    EXPECT_TRUE(s.DeleteBookMark(path, "X"));
    EXPECT_EQ(
        readFile(path),
        shared + tail({{"Y", 268, 0}, {"C", 268 + static_cast<std::int64_t>(kA.size()), 0}}, tp));
    writeFile(path, twin);
    TObjInteger n(6);
    EXPECT_TRUE(s.UpdateBookMark(path, "Y", n));
    // X must still give the 1 from kA while Y gives 6, which shows that the new object did not
    // overwrite the shared block.
    s.OpenReadStrm(path);
    auto x = s.ReadBookMark("X");
    ASSERT_TRUE(IsObjOfClass<TObjInteger>(x.get()));
    EXPECT_EQ(static_cast<TObjInteger&>(*x).Value, 1);
    auto y = s.ReadBookMark("Y");
    ASSERT_TRUE(IsObjOfClass<TObjInteger>(y.get()));
    EXPECT_EQ(static_cast<TObjInteger&>(*y).Value, 6);
    s.Close();
}

TEST_F(Edit, FailedEditLeavesTheFileByteIdentical) {
    TObjString big(std::string(20000, 'q'));
    // Header, A, C and the new block take 268 + 17 + 6 + 20006 = 20297 bytes even before the tail,
    // so the largest budget of 20100 runs out as well.
    for (long long budget : {0LL, 100LL, 300LL, 5000LL, 20100LL}) {
        SCOPED_TRACE(budget);
        TStrmDskObj s;
        s.BufferSize = 4096;
        TDskFile::FailWritesAfter(budget);
        EXPECT_THROW(s.UpdateBookMark(path, "B", big), ESDWriteError);
        if (budget < 300) {  // a deletion, or a new header text, writes some 300 bytes
            // The counter is shared by all stream objects and the failed edit has drawn on it, so
            // it is set again before the next one.
            TDskFile::FailWritesAfter(budget);
            EXPECT_THROW(s.DeleteBookMark(path, "A"), ESDWriteError);
            TDskFile::FailWritesAfter(budget);
            EXPECT_THROW(s.UpdateHeaderStr(path, "NY"), ESDWriteError);
        }
        // Turns the failure off; left on, it would also hit the tests that run later.
        TDskFile::FailWritesAfter(-1);
        EXPECT_EQ(readFile(path), kOriginal);
        EXPECT_EQ(dir.entries(), 1u);
        EXPECT_EQ(s.Mode(), 0);
    }
}

TEST_F(Edit, DamagedTailRefusesTheEdit) {
    // The trailer is well formed, but it places the tail at 999999 in a file of 268 + 17 + 15 =
    // 300 bytes.
    const Bytes damaged = header("U") + kA + sstr("DSTRMTAIL") + Bytes(1, 0) + le32(999999);
    writeFile(path, damaged);
    TStrmDskObj s;
    TObjInteger n(1);
    EXPECT_THROW(s.UpdateBookMark(path, "A", n), ESDLoadError);
    EXPECT_THROW(s.DeleteBookMark(path, "A"), ESDLoadError);
    EXPECT_EQ(readFile(path), damaged);
}

// A file that lost its end (cut short, its trailer overwritten) is not a file without
// bookmarks: a block appended after its bytes would hide them. Only a bare header takes one.
TEST_F(Edit, AFileWithoutItsTailRefusesTheEdit) {
    // In order: an empty file, one cut inside the header, one with a block but no tail, one
    // lacking its last byte, and one with its 15-byte trailer overwritten.
    const Bytes cases[] = {
        Bytes(),
        kOriginal.substr(0, 100),
        header("U") + kA,
        kOriginal.substr(0, kOriginal.size() - 1),
        kOriginal.substr(0, kOriginal.size() - 15) + Bytes(15, 'x'),
    };
    TObjInteger n(1);
    for (const Bytes& damaged : cases) {
        SCOPED_TRACE(damaged.size());
        writeFile(path, damaged);
        TStrmDskObj s;
        try {
            s.UpdateBookMark(path, "N", n);
            ADD_FAILURE() << "no exception";
        } catch (const ESDLoadError& e) {
            EXPECT_EQ(e.Message(), "TStrmDskObj.UpdateBookMarkExt: No tail");
        }
        EXPECT_THROW(s.UpdateBookMark(path, "A", n), ESDLoadError);
        EXPECT_THROW(s.DeleteBookMark(path, "A"), ESDLoadError);
        EXPECT_EQ(readFile(path), damaged);
        EXPECT_EQ(dir.entries(), 1u);
    }
    // With nothing after the header there are no objects to hide, so the edit puts N at 268 and
    // writes the first tail.
    writeFile(path, header("U"));
    TStrmDskObj s;
    EXPECT_TRUE(s.UpdateBookMark(path, "N", n));
    EXPECT_EQ(readFile(path), file("U", {{"N", 0, objInteger(1)}}));
}

// A bookmark pointing into the header would make an edit cut the header away.
TEST_F(Edit, BookmarkInsideTheHeaderRefusesTheEdit) {
    // H points to 10, below the 268 where blocks begin. Its block would reach up to B at 285, so
    // cutting it would take most of the header and the whole of kA.
    const std::int64_t b = 268 + static_cast<std::int64_t>(kA.size());
    const Bytes damaged =
        header("U") + kA + kB +
        tail({{"H", 10, 0}, {"B", b, 0}}, b + static_cast<std::int64_t>(kB.size()));
    writeFile(path, damaged);
    TStrmDskObj s;
    TObjInteger n(1);
    EXPECT_THROW(s.DeleteBookMark(path, "H"), ESDLoadError);
    EXPECT_THROW(s.UpdateBookMark(path, "H", n), ESDLoadError);
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_EQ(dir.entries(), 1u);
}

// A read that fails once, anywhere in an edit, either fails the edit or leaves no trace: an
// edit never takes an unreadable trailer for a file without bookmarks.
TEST_F(Edit, ReadErrorFailsTheEditOrLeavesNoTrace) {
    const Bytes replaced =
        fileOrdered("U", {{"A", 1, kA}, {"C", 3, kC}, {"B", 2, objInteger(77)}}, {"A", "C", "B"});
    const Bytes deleted = file("U", {{"A", 1, kA}, {"C", 3, kC}});
    for (int buffer : {0, 4096}) {
        // This many reads succeed before a single one fails. If the edit makes fewer reads, the
        // failure does not come and the edit has to give the complete result; if it throws, the
        // original bytes must still be there.
        for (long long reads = 0; reads < 30; ++reads) {
            SCOPED_TRACE(::testing::Message() << "buffer " << buffer << ", read " << reads);
            for (bool remove : {false, true}) {
                writeFile(path, kOriginal);
                TStrmDskObj s;
                s.BufferSize = static_cast<std::uint16_t>(buffer);
                TObjInteger block(77);
                TDskFile::FailReadsAfter(reads, 1);
                try {
                    EXPECT_TRUE(remove ? s.DeleteBookMark(path, "B")
                                       : s.UpdateBookMark(path, "B", block));
                    EXPECT_EQ(readFile(path), remove ? deleted : replaced);
                } catch (const Exception&) {
                    EXPECT_EQ(readFile(path), kOriginal);
                }
                TDskFile::FailReadsAfter(-1);
                EXPECT_EQ(dir.entries(), 1u);
            }
        }
    }
}

TEST_F(Edit, EditsRequireAClosedStream) {
    TStrmDskObj s;
    // Even a stream open for reading blocks an edit through the same object.
    s.OpenReadStrm(path);
    TObjInteger n(1);
    try {
        s.UpdateBookMark(path, "A", n);
        FAIL();
    } catch (const ESDIsOpen& e) {
        EXPECT_EQ(e.Message(), "TStrmDskObj.UpdateBookMarkExt: Not in closed mode");
    }
    EXPECT_THROW(s.DeleteBookMark(path, "A"), ESDIsOpen);
}

}  // namespace
}  // namespace lyro
