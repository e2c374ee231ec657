#include "store/objstream/strmdsk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "store/objstream/bookmarks.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"
#include "store/testing/bytes.h"
#include "store/testing/countingops.h"
#include "store/util/iocode.h"

namespace lyro {
namespace {

using namespace lyro::testing;

TEST(StreamFile, EmptyFileIs292BytesAndReadsBack) {
    TempDir dir;
    {
        TStrmDskObj s;
        s.OpenWriteStrm(dir / "e.str");
        s.WriteHeaderStr("KUNDE");
        s.Close();
    }
    Bytes b = readFile(dir / "e.str");
    ASSERT_EQ(b.size(), 292u);
    EXPECT_EQ(b, header("KUNDE") + Bytes("\x78\x00\x73\x00\x69\x00\x00\x00\x00", 9) + Bytes(1, 9) +
                     "DSTRMTAIL" + Bytes(1, 0) + Bytes("\x0C\x01\x00\x00", 4));
    TStrmDskObj r;
    r.OpenReadStrm(dir / "e.str");
    EXPECT_EQ(r.ReadHeaderStr(), "KUNDE");
    EXPECT_EQ(r.GetBookMarks().Count(), 0);
}

TEST(StreamFile, BookmarksAreFoundByExactName) {
    TempDir dir;
    {
        TStrmDskObj s;
        s.BufferSize = 4096;
        s.OpenWriteStrm(dir / "b.str");
        s.WriteHeaderStr("U");
        s.AddBookMark(5, "A");
        TObjInteger(1).Store(s);
        TObjInteger(2).Store(s);  // belongs to the block of A
        s.AddBookMark(0, "A");    // a second A: lookups find the first
        TObjInteger(3).Store(s);
        s.Close();
    }
    EXPECT_EQ(
        readFile(dir / "b.str"),
        file("U", {{"A", 5, objInteger(1)}, {"", 0, objInteger(2)}, {"A", 0, objInteger(3)}}));
    TStrmDskObj r;
    r.OpenReadStrm(dir / "b.str");
    EXPECT_EQ(r.GetBookMarks().Get(0)->Pos, 268);
    auto a = r.ReadBookMark("A");
    ASSERT_TRUE(IsObjOfClass<TObjInteger>(a.get()));
    EXPECT_EQ(static_cast<TObjInteger&>(*a).Value, 1);
    EXPECT_EQ(r.ReadBookMark("a"), nullptr);
    EXPECT_EQ(r.ReadBookMarkHeader("A"), nullptr);
}

TEST(StreamFile, FilesWithoutTrailerOpenWithoutBookmarks) {
    TempDir dir;
    const Bytes good = file("U", {{"A", 0, objInteger(1)}});
    const Bytes cases[] = {
        Bytes("short"),
        header("U") + objInteger(1),
        good.substr(0, good.size() - 1),
        // A trailer whose tail position lies outside the file, or before a readable tail.
        header("U") + objInteger(1) + sstr("DSTRMTAIL") + Bytes(1, 0) + le32(99999),
        header("U") + objInteger(1) + sstr("DSTRMTAIL") + Bytes(1, 0) + le32(-5),
        header("U") + objInteger(1) + sstr("DSTRMTAIL") + Bytes(1, 0) + le32(268),
    };
    for (const Bytes& c : cases) {
        writeFile(dir / "t.str", c);
        TStrmDskObj r;
        ASSERT_NO_THROW(r.OpenReadStrm(dir / "t.str"));
        EXPECT_EQ(r.GetBookMarks().Count(), 0);
        EXPECT_EQ(r.ReadBookMark("A"), nullptr);
    }
}

// The readers above stay lenient; TailDamaged tells a caller which of those files lost their
// tail. Only a bare header and a file with a sound tail have nothing missing.
TEST(StreamFile, TailDamagedTellsACutOrStaleTailFromASoundOne) {
    TempDir dir;
    const Bytes good = file("U", {{"A", 0, objInteger(1)}, {"B", 0, objString("bravo")}});
    const std::size_t size = good.size();
    const std::size_t tp = 268 + objInteger(1).size() + objString("bravo").size();
    const std::size_t inB = 268 + objInteger(1).size() + 3;
    Bytes added = good;
    added.insert(inB, 1, 'x');
    Bytes lost = good;
    lost.erase(inB, 1);
    struct Case {
        const char* what;
        Bytes bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"sound", good, false},
        {"a bare header", header("U"), false},
        {"no bookmarks, sound tail", file("U", {}), false},
        {"empty", Bytes(), true},
        {"cut inside the header", good.substr(0, 100), true},
        {"cut inside a block", good.substr(0, inB), true},
        {"cut inside the tail", good.substr(0, tp + 5), true},
        {"cut inside the trailer", good.substr(0, size - 7), true},
        {"a byte added before the tail", added, true},
        {"a byte lost before the tail", lost, true},
        {"trailer overwritten", good.substr(0, size - 15) + Bytes(15, 'x'), true},
        {"tail position outside the file",
         header("U") + objInteger(1) + sstr("DSTRMTAIL") + Bytes(1, 0) + le32(99999), true},
        {"a bookmark past the tail",
         header("U") + objInteger(1) + tail({{"A", 5000, 0}}, 268 + objInteger(1).size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "t.str", c.bytes);
        TStrmDskObj r;
        ASSERT_NO_THROW(r.OpenReadStrm(dir / "t.str"));
        EXPECT_EQ(r.TailDamaged(), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(r.GetBookMarks().Count(), 0);
        }
        r.Close();
    }
}

TEST(StreamFile, InvalidHeaderAndMissingFile) {
    TempDir dir;
    writeFile(dir / "h.str", Bytes(300, 'x'));
    TStrmDskObj r;
    r.OpenReadStrm(dir / "h.str");
    EXPECT_THROW(r.ReadHeaderStr(), ESDInvalidHeader);
    r.Close();
    try {
        r.OpenReadStrm(dir / "none.str");
        FAIL();
    } catch (const ESDFileNotFound& e) {
        EXPECT_EQ(e.Message(),
                  "\n\rOpenReadStrm: File not found:\n\r" + (dir / "none.str") + "\n\r");
    }
    EXPECT_THROW(r.ReadNext(), ESDNotReadMode);
    EXPECT_THROW(r.AddBookMark(0, "x"), ESDNotWriteMode);
    EXPECT_THROW(r.GetStrmPos(), ESDNotOpen);
}

TEST(StreamFile, IdErrorsCarryTextsAndRestoreThePosition) {
    TempDir dir;
    writeFile(dir / "i.str", file("U", {{"", 0, le16(117)}, {"", 0, objInteger(9)}}));
    TStrmDskObj r;
    r.OpenReadStrm(dir / "i.str");
    r.ReadHeaderStr();
    try {
        r.ReadNext();
        FAIL();
    } catch (const ESDIdNotFound& e) {
        EXPECT_EQ(e.Message(), "TStrmDskObj.ReadNext: ID not found:117");
        EXPECT_EQ(e.Id, 117);
    }
    EXPECT_EQ(r.GetStrmPos(), 270);
    try {
        r.ReadNextID(112);
        FAIL();
    } catch (const ESDIdWrong& e) {
        EXPECT_EQ(e.Message(), "TStrmDskObj.ReadNextID: ID wrong:RegId=112");
        EXPECT_EQ(e.Id, 102);
    }
    EXPECT_EQ(r.GetStrmPos(), 270);
    auto obj = r.ReadNextID(102);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<TObjInteger&>(*obj).Value, 9);
}

TEST(StreamFile, DamagedContentsGiveLoadErrors) {
    TempDir dir;
    const Bytes cases[] = {
        le16(112) + le32(0x7FFFFFFF) + "abc",     // string length 2^31-1
        le16(112) + le32(-1),                     // negative length
        le16(105) + le16(30000) + objInteger(1),  // count beyond the file
        le16(108) + le32(0x40000000),             // long list count
        le16(116) + le32(0x7FFFFFFF),             // double list count
        le16(111) + le16(102) + le32(1),          // wrong nested class
    };
    for (const Bytes& c : cases) {
        writeFile(dir / "d.str", header("U") + c);  // no tail: the file ends after the object
        TStrmDskObj r;
        r.OpenReadStrm(dir / "d.str");
        r.ReadHeaderStr();
        EXPECT_THROW(r.ReadNext(), ESDLoadError);
    }
    // A file cut inside an object.
    writeFile(dir / "d.str", header("U") + objInteger(5).substr(0, 4));
    TStrmDskObj r;
    r.OpenReadStrm(dir / "d.str");
    r.ReadHeaderStr();
    try {
        r.ReadNext();
        FAIL();
    } catch (const ESDLoadError& e) {
        EXPECT_EQ(e.Id, 102);
    }
    EXPECT_THROW(r.ReadNext(), ESDIdNotFound);  // at the end of the file
    r.Close();
    // Lists nested far deeper than any stored class nests them.
    Bytes nested;
    for (int i = 0; i < 5000; ++i) nested += le16(105) + le16(1);
    writeFile(dir / "n.str", header("U") + nested + objNil());
    r.OpenReadStrm(dir / "n.str");
    r.ReadHeaderStr();
    EXPECT_THROW(r.ReadNext(), ESDLoadError);
}

// A tagged string is read as its string object is, without making the object: the same bytes,
// the same error with its text and class id, the position and the read error left alike.
TEST(StreamFile, TaggedStringsReadAsTheirObjectsDo) {
    TempDir dir;
    struct Outcome {
        std::string Value, Error;
        std::int64_t Pos = 0;
        int IOError = 0;
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [&](const Bytes& c, bool longString, bool tagged, bool hook) {
        writeFile(dir / "t.str", header("U") + c);  // no tail: the file ends after the object
        struct Counting : TStrmDskObj {
            int Made = 0;
            void AfterCreateObj(TObjStrmBase&) override { ++Made; }
        } r;
        r.CallAfterCreate = hook;
        r.OpenReadStrm(dir / "t.str");
        r.ReadHeaderStr();
        Outcome o;
        try {
            if (tagged) {
                o.Value = longString ? r.ReadTaggedLongBytes() : r.ReadTaggedShortBytes();
            } else {
                o.Value = longString ? r.ReadNextAs<TObjString>()->GetBytes()
                                     : r.ReadNextAs<TObjShortString>()->GetBytes();
            }
        } catch (const ESDIdWrong& e) {
            o.Error = "id " + std::to_string(e.Id) + " " + e.Message();
        } catch (const ESDLoadError& e) {
            o.Error = "load " + std::to_string(e.Id) + " " + e.Message();
        }
        o.Pos = r.GetStrmPos();
        o.IOError = r.ReadIOError();
        if (hook) {
            EXPECT_EQ(r.Made, o.Error.empty() ? 1 : 0);
        }
        return o;
    };
    const struct {
        Bytes Bytes_;
        bool Long;
        bool Ok;
    } cases[] = {
        {le16(107) + sstr("abc"), false, true},
        {le16(107) + sstr(""), false, true},
        {le16(112) + lstr("h\xE9j"), true, true},
        {le16(112) + lstr(Bytes(300, 'x')), true, true},
        {le16(112) + lstr("s"), false, false},            // a long string where a short one belongs
        {le16(102) + le32(1), true, false},               // another class
        {le16(107) + Bytes(1, 10) + "ab", false, false},  // cut inside the text
        {le16(112) + le32(10) + "abc", true, false},      // length beyond the file
        {le16(112) + le32(-1), true, false},              // negative length
        {Bytes(1, 112), true, false},                     // cut inside the class id
        {Bytes(), false, false},                          // nothing left
    };
    for (const auto& c : cases) {
        for (const bool hook : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(c.Bytes_) + (hook ? " hook" : ""));
            const Outcome made = read(c.Bytes_, c.Long, false, hook);
            EXPECT_EQ(made.Error.empty(), c.Ok) << made.Error;
            const Outcome tagged = read(c.Bytes_, c.Long, true, hook);
            EXPECT_EQ(tagged.Value, made.Value);
            EXPECT_EQ(tagged.Error, made.Error);
            EXPECT_EQ(tagged.Pos, made.Pos);
            EXPECT_EQ(tagged.IOError, made.IOError);
        }
    }
}

// An object read into one the caller gives is read as ReadNext reads it: the same values, the
// same error, position, read error, load log and hook calls, also when a read fails anywhere
// inside it. An object of another class, or no whole class id, is left unread.
TEST(StreamFile, ReadNextIntoReadsAsReadNextDoes) {
    TempDir dir;
    struct Outcome {
        std::string Dump, Error, Log;
        std::int64_t Pos = 0;
        int IOError = 0;
        int Made = 0;
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [&](bool into, bool hook, bool log, long long failAfter) {
        struct Counting : TStrmDskObj {
            int Made = 0;
            void AfterCreateObj(TObjStrmBase&) override { ++Made; }
        } r;
        r.CallAfterCreate = hook;
        std::ostringstream logText;
        Outcome o;
        TDskFile::FailReadsAfter(failAfter);
        try {
            r.OpenReadStrm(dir / "n.str");
            r.ReadHeaderStr();
            r.SetLoadLog(log, &logText);
            std::ostringstream dump;
            if (into) {
                TObjList list;
                if (r.ReadNextInto(list)) list.DumpToText(dump, 0);
            } else if (std::unique_ptr<TObjStrmBase> obj = r.ReadNext()) {
                obj->DumpToText(dump, 0);
            }
            o.Dump = dump.str();
            o.Pos = r.GetStrmPos();
        } catch (const EStrmDskError& e) {
            o.Error = std::string(typeid(e).name()) + " " + e.Message();
        }
        TDskFile::FailReadsAfter(-1);
        o.Log = logText.str();
        o.IOError = r.ReadIOError();
        o.Made = r.Made;
        return o;
    };
    const Bytes list =
        le16(105) + le16(3) + objInteger(1) + objString("s") + le16(105) + le16(1) + objInteger(2);
    const Bytes same[] = {
        list,
        le16(105) + le16(0),                  // empty
        le16(105) + le16(3) + objInteger(1),  // more items than the file holds
        le16(105) + le16(1) + le16(117),      // an unknown class inside
        le16(105) + le16(2) + objInteger(1) + objInteger(2).substr(0, 4),  // cut inside
    };
    for (const Bytes& c : same) {
        writeFile(dir / "n.str", header("U") + c);  // no tail: the file ends after the object
        for (const bool hook : {false, true})
            for (const bool log : {false, true}) {
                SCOPED_TRACE(::testing::PrintToString(c) + (hook ? " hook" : "") +
                             (log ? " log" : ""));
                const Outcome made = read(false, hook, log, -1);
                EXPECT_EQ(read(true, hook, log, -1), made);
            }
    }
    // A read that fails anywhere (the stream unbuffered: each piece is a read of its own).
    writeFile(dir / "n.str", header("U") + list);
    for (long long reads = 0; reads < 40; ++reads) {
        SCOPED_TRACE(reads);
        EXPECT_EQ(read(true, false, false, reads), read(false, false, false, reads));
    }
    // Not a list: nothing is read.
    const Bytes other[] = {objInteger(1), Bytes(1, 105), Bytes()};
    for (const Bytes& c : other) {
        SCOPED_TRACE(::testing::PrintToString(c));
        writeFile(dir / "n.str", header("U") + c);
        TStrmDskObj r;
        r.OpenReadStrm(dir / "n.str");
        r.ReadHeaderStr();
        TObjList into;
        EXPECT_FALSE(r.ReadNextInto(into));
        EXPECT_EQ(r.GetStrmPos(), TStrmHeadRec::kSize);
        EXPECT_EQ(r.ReadIOError(), 0);
    }
}

// The tail an open reads is the tail object the factory makes of the same bytes: a sound tail
// and every tail spoilt in one byte or cut short give the same bookmarks, the same verdict on
// the tail and the same read error, as does a read that fails anywhere in the tail. A stream
// that calls its hook after each object made reads the tail through the factory.
TEST(StreamFile, TheTailIsReadAsItsObjectIs) {
    TempDir dir;
    struct Outcome {
        bool Damaged = false;
        std::int64_t TailPos = 0;
        int IOError = 0;
        int Reserved = 0;
        std::vector<std::string> Marks;
        bool operator==(const Outcome&) const = default;
    };
    const auto open = [&](bool throughFactory, long long failAfter) {
        TStrmDskObj r;
        r.CallAfterCreate = throughFactory;
        Outcome o;
        TDskFile::FailReadsAfter(failAfter);
        try {
            r.OpenReadStrm(dir / "t.str");
            o.Damaged = r.TailDamaged();
            o.TailPos = r.TailPos();
            o.IOError = r.ReadIOError();
            o.Reserved = r.GetBookMarks().Reserved;
            for (int i = 0; i < r.GetBookMarks().Count(); ++i) {
                const TStrmBookMark& m = *r.GetBookMarks().Get(static_cast<std::uint16_t>(i));
                o.Marks.push_back(m.Name + "@" + std::to_string(m.Pos) + "/" +
                                  std::to_string(m.Tag));
            }
        } catch (const EStrmDskError& e) {
            o.Marks.push_back(e.Message());
        }
        TDskFile::FailReadsAfter(-1);
        return o;
    };
    const Bytes sound =
        file("U", {{"A", 1, objInteger(1)}, {"BB", 2, objString("b")}, {"C", 3, objNil()}});
    const std::size_t tailAt =
        sound.size() - 15 - (2 + 2 + 2 + 2 + 3 * (2 + 4 + 2) + 2 + 3 + 2 + 1);
    ASSERT_EQ(sound.substr(tailAt, 2), le16(120));
    std::vector<Bytes> files = {sound};
    for (std::size_t at = tailAt; at < sound.size(); ++at)
        for (const int mask : {0x01, 0x10, 0x80}) {
            Bytes b = sound;
            b[at] = static_cast<char>(b[at] ^ mask);
            files.push_back(b);
        }
    for (std::size_t cut = 1; cut < sound.size() - tailAt; cut += 3)
        files.push_back(sound.substr(0, sound.size() - cut));
    int sounds = 0;
    for (const Bytes& f : files) {
        SCOPED_TRACE(::testing::PrintToString(f.substr(tailAt)));
        writeFile(dir / "t.str", f);
        const Outcome made = open(true, -1);
        EXPECT_EQ(open(false, -1), made);
        sounds += made.Damaged ? 0 : 1;
    }
    EXPECT_GT(sounds, 1);  // the sound file and bytes that change a position or a name
    // A read that fails anywhere (unbuffered: each value is a read of its own).
    writeFile(dir / "t.str", sound);
    for (long long reads = 0; reads < 60; ++reads) {
        SCOPED_TRACE(reads);
        EXPECT_EQ(open(false, reads), open(true, reads));
    }
}

// An input-output error while an object is read is never taken for a shorter object: a
// list comes back whole, or the read fails, and a read that gave no object says why.
TEST(StreamFile, ReadErrorsNeverShortenAnObject) {
    TempDir dir;
    const Bytes list = le16(105) + le16(3) + objInteger(1) + objInteger(2) + le16(113) +
                       objString("s") + objInteger(3);
    writeFile(dir / "r.str", file("U", {{"L", 0, list}}));
    bool completed = false;
    for (long long reads = 0; reads < 200 && !completed; ++reads) {
        SCOPED_TRACE(reads);
        TStrmDskObj s;  // unbuffered: every piece is a read of its own
        TDskFile::FailReadsAfter(reads);
        try {
            s.OpenReadStrm(dir / "r.str");
            std::unique_ptr<TObjStrmBase> obj = s.ReadBookMark("L");
            if (obj) {
                ASSERT_TRUE(IsObjOfClass<TObjList>(obj.get()));
                auto& l = static_cast<TObjList&>(*obj);
                ASSERT_EQ(l.Count(), 3);
                auto* item = l.ItemAs<TObjStringListItem>(2);
                ASSERT_NE(item, nullptr);
                ASSERT_TRUE(IsObjOfClass<TObjInteger>(item->TheObject()));
                completed = true;
            } else {
                EXPECT_NE(s.ReadIOError(), 0);
            }
        } catch (const EStrmDskError&) {
        }
        TDskFile::FailReadsAfter(-1);
    }
    EXPECT_TRUE(completed);
}

TEST(StreamFile, OpenReadSharedForWritingCutsTheTail) {
    TempDir dir;
    writeFile(dir / "s.str", file("U", {{"A", 0, objInteger(1)}}));
    TStrmDskObj s;
    s.OpenReadShared(dir / "s.str", 11);
    EXPECT_EQ(s.GetBookMarks().Count(), 1);
    s.Close();
    EXPECT_EQ(readFile(dir / "s.str"), header("U") + objInteger(1));
}

TEST(StreamFile, CutFileRegionMovesTheRestDown) {
    TempDir dir;
    Bytes data;
    for (int i = 0; i < 10000; ++i) data += static_cast<char>('a' + i % 26);
    writeFile(dir / "c.bin", data);
    TDskFile f;
    f.Attach(::open((dir / "c.bin").c_str(), O_RDWR));
    EXPECT_EQ(CutFileRegion(f, 100, 5000), 5000);
    f.Close();
    EXPECT_EQ(readFile(dir / "c.bin"), data.substr(0, 100) + data.substr(5100));
}

TEST(StreamFile, WriteIsAtomic) {
    TempDir dir;
    const Bytes old = file("OLD", {{"A", 0, objInteger(1)}});
    writeFile(dir / "w.str", old);
    {
        TStrmDskObj s;
        s.OpenWriteStrm(dir / "w.str");
        s.WriteHeaderStr("NEW");
        TObjString big(std::string(10000, 'z'));
        TDskFile::FailWritesAfter(3000);
        EXPECT_THROW(big.Store(s), ESDWriteError);
        TDskFile::FailWritesAfter(-1);
        EXPECT_EQ(readFile(dir / "w.str"), old);
        EXPECT_THROW(s.Close(), ESDWriteError);  // a failed write is never put in place
    }
    EXPECT_EQ(readFile(dir / "w.str"), old);
    {
        try {
            TStrmDskObj s;
            s.OpenWriteStrm(dir / "w.str");
            s.WriteHeaderStr("NEWER");
            throw std::runtime_error("caller failed");  // the stream goes while this unwinds
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_EQ(readFile(dir / "w.str"), old);
    {
        TStrmDskObj s;
        s.OpenWriteStrm(dir / "w.str");
        s.WriteHeaderStr("NEW");
    }  // destroyed normally: closed as by Close
    EXPECT_EQ(readFile(dir / "w.str"), file("NEW", {}));
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(StreamFile, FileHeldExclusivelyIsInUse) {
    TempDir dir;
    writeFile(dir / "u.str", file("U", {}));
    int fd = ::open((dir / "u.str").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TStrmDskObj r;
    try {
        r.OpenReadStrm(dir / "u.str");
        FAIL();
    } catch (const ESDFileInUse& e) {
        EXPECT_EQ(e.Message(), "OpenReadStrm: File in use");
    }
    EXPECT_THROW(r.OpenWriteStrm(dir / "u.str"), ESDFileInUse);
    EXPECT_THROW(r.UpdateBookMark(dir / "u.str", "A", *std::make_unique<TObjInteger>(1)),
                 ESDFileInUse);
    ::close(fd);
    EXPECT_EQ(readFile(dir / "u.str"), file("U", {}));
}

// An edit that cannot open its file says why: another open holding it (in use), or the
// system refusing the write itself (a read-only or immutable file), which is no other user's
// doing. Either way the file stays as it was.
TEST(StreamFile, AnEditThatCannotOpenItsFileCarriesWhy) {
    TempDir dir;
    const std::string path = dir / "u.str";
    const Bytes original = file("U", {});
    const std::string denied =
        "der ikke er adgang til filen eller mappen (skrivebeskyttet eller uden rettigheder)";
    const struct {
        int openErrno;  // 0: held by another open
        int code;
        std::string cause;
    } cases[] = {
        {0, kIoSharingViolation, "filen er i brug af en anden"},
        {EACCES, kIoAccessDenied, denied},
        {EPERM, kIoAccessDenied, denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openErrno);
        writeFile(path, original);
        int fd = -1;
        testing::CountingOps ops;
        if (c.openErrno == 0) {
            fd = ::open(path.c_str(), O_RDWR);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        } else {
            ops.failOpenOf = path;
            ops.openErrno = c.openErrno;
        }
        TStrmDskObj s;
        try {
            ScopedFileOps refusing(ops);
            s.UpdateBookMark(path, "A", *std::make_unique<TObjInteger>(1));
            ADD_FAILURE() << "no error";
        } catch (const ESDFileInUse& e) {
            EXPECT_EQ(e.IOCode, c.code);
            EXPECT_EQ(StreamWriteFailureCause(e), c.cause);
        }
        if (fd >= 0) ::close(fd);
        EXPECT_EQ(readFile(path), original);
        EXPECT_EQ(dir.entries(), 1u);
    }
}

// A folder that is not there gives the same typed error as a missing file, and nothing is
// created.
TEST(StreamFile, WritingIntoAMissingFolderIsFileNotFound) {
    TempDir dir;
    TStrmDskObj s;
    try {
        s.OpenWriteStrm(dir / "absent/w.str");
        FAIL();
    } catch (const ESDFileNotFound& e) {
        EXPECT_EQ(e.Message(), "OpenWriteStrm: File not found");
    }
    EXPECT_EQ(s.Mode(), 0);
    EXPECT_EQ(dir.entries(), 0u);
}

TEST(StreamFile, LogsWriteTheirColumns) {
    TempDir dir;
    std::ostringstream save, load;
    {
        TStrmDskObj s;
        s.SetSaveLog(true, &save);
        s.LogNames = true;
        s.OpenWriteStrm(dir / "l.str");
        s.WriteHeaderStr("U");
        TObjInteger(1).Store(s);
        s.SetSaveLog(false, nullptr);
        s.Close();
    }
    EXPECT_EQ(save.str(), "FILPOS   REGID\n------   -----\n268      102\n");
    TStrmDskObj r;
    r.SetLoadLog(true, &load);
    r.OpenReadStrm(dir / "l.str");
    load.str("");
    r.ReadHeaderStr();
    r.ReadNext();
    EXPECT_EQ(load.str(), "268      0     102\n");
}

// The search for a block's header reads the file in chunks of 64 KiB that overlap by a header's
// length: a header is found at each place it may begin around a chunk's end, once, and filler
// bytes of the id's value are passed over.
TEST(StreamFile, FindsABookMarkHeaderWhereverItBeginsAroundTheSearchChunks) {
    TempDir dir;
    constexpr std::int64_t kChunkEnd = 268 + 65536;
    for (std::int64_t at = kChunkEnd - 22; at <= kChunkEnd + 2; ++at) {
        SCOPED_TRACE(at);
        {
            TStrmDskObj s;
            s.BufferSize = 4096;
            s.OpenWriteStrm(dir / "h.str");
            s.WriteHeaderStr("KUNDE");
            // A string object of 6 bytes before its text fills the file up to the header.
            TObjString filler;
            filler.SetBytes(std::string(static_cast<std::size_t>(at - 268 - 6), '\x83'));
            filler.Store(s);
            TStrmBookMarkHeader h;
            h.SetBookMarkStr("ANLAEG");
            h.Store(s);
            TObjString("ANLAEG").Store(s);
            s.Close();
        }
        TStrmDskObj r;
        r.OpenReadStrm(dir / "h.str");
        EXPECT_EQ(r.FindBookMarkHeaders("ANLAEG"), std::vector<std::int64_t>{at});
        EXPECT_TRUE(r.FindBookMarkHeaders("ANLAEG2").empty());
    }
}

}  // namespace
}  // namespace lyro
