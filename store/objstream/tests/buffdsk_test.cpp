/*
 * A buffered reader and writer is driven over a real file, and its logical position is compared
 * with what has reached the disk. Each test attaches f.bin through the fixture, hands the file to
 * the buffer and sets a mode before the first read or write. Buffer sizes are chosen so that
 * transfers end exactly at, just before or past the buffer's edge.
 */
#include "store/objstream/buffdsk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "store/objstream/dskfile.h"
#include "store/objstream/tests/diskfilefixture.h"
#include "store/testing/bytes.h"

namespace lyro {
namespace {

using namespace lyro::testing;

class Buff : public DiskFileTest {};

TEST_F(Buff, WritesAWholeBufferOnlyWhenItWouldOverflow) {
    Open("");
    bool ok = false;
    TBuffDskObj b(4096, ok);
    ASSERT_TRUE(ok);
    b.SetFile(&file);
    b.SetMode(TBuffDskObj::kWrite);
    int n = 0;
    // Filling the buffer exactly writes nothing. Byte 4097 pushes out the first 4096 and stays
    // buffered itself, so the position runs one ahead of the file size until Flush.
    for (int i = 0; i < 4096; ++i) b.Write("x", 1, n);
    EXPECT_EQ(file.Size(), 0);
    b.Write("y", 1, n);
    EXPECT_EQ(file.Size(), 4096);
    EXPECT_EQ(b.GetPos(), 4097);
    EXPECT_TRUE(b.Flush(false));
    EXPECT_EQ(readFile(dir / "f.bin"), Bytes(4096, 'x') + "y");
}

TEST_F(Buff, ReadsAcrossTheBufferEdgeAndAroundIt) {
    Bytes data;
    // 251 does not divide 4096, so bytes one buffer apart differ and a read from the wrong buffer
    // shows.
    for (int i = 0; i < 9000; ++i) data += static_cast<char>(i % 251);
    Open(data);
    bool ok = false;
    TBuffDskObj b(4096, ok);
    b.SetFile(&file);
    b.SetMode(TBuffDskObj::kRead);
    char buf[6000];
    int got = 0;
    b.Read(buf, 4094, got);  // 2 bytes of the buffer stay unread
    EXPECT_EQ(got, 4094);
    // Two bytes come from the old buffer and four from the next.
    b.Read(buf, 6, got);
    EXPECT_EQ(got, 6);
    EXPECT_EQ(Bytes(buf, 6), data.substr(4094, 6));
    EXPECT_EQ(b.GetPos(), 4100);
    b.Read(buf, 5000, got);  // larger than the buffer: straight from the logical position
    // 9000 - 4100 leaves 4900 of the 5000 asked for.
    EXPECT_EQ(got, 4900);
    EXPECT_EQ(Bytes(buf, 4900), data.substr(4100));
    EXPECT_EQ(b.GetPos(), 9000);
    b.Seek(8998);
    b.Read(buf, 6, got);  // at the end of the file: fewer bytes, no error
    EXPECT_EQ(got, 2);
    EXPECT_EQ(b.GetPos(), 9000);
}

TEST_F(Buff, ExactUseOfTheBufferAndModes) {
    Open(Bytes(100, 'a'));
    bool ok = false;
    TBuffDskObj b(10, ok);
    b.SetFile(&file);
    b.SetMode(TBuffDskObj::kRead);
    char buf[10];
    int got = 0;
    b.Read(buf, 10, got);
    EXPECT_EQ(b.GetPos(), 10);
    EXPECT_NO_THROW(b.CheckMode(TBuffDskObj::kRead));
    try {
        b.CheckMode(TBuffDskObj::kWrite);
        FAIL();
    } catch (const EBuffDskError& e) {
        EXPECT_STREQ(e.what(), "TBuffDskObj.CheckMode:IS: Read mode Should be:Write mode");
    }
    int n = 0;
    EXPECT_THROW(b.Write("z", 1, n), EBuffDskError);
    b.SetMode(TBuffDskObj::kWrite);  // writing goes on at the read position
    b.Write("zz", 2, n);
    b.Flush(false);
    // The mode change at position 10 makes zz replace bytes 10 and 11, leaving 88 of the 100.
    EXPECT_EQ(readFile(dir / "f.bin"), Bytes(10, 'a') + "zz" + Bytes(88, 'a'));
    TBuffDskObj big(70000, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(big.Failed());
}

}  // namespace
}  // namespace lyro
