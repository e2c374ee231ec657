// The tax-program transfer block: its stored form, the versions it reads, and the writer that
// replaces whatever block of its name the file holds.
#include "bridge/data2sk.h"

#include <gtest/gtest.h>

#include "bridge/testing/blockbytes.h"
#include "store/prvd/privdata.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using namespace testing;

// The 24 amounts 1.5, 2.5, ... in slot order, as bytes.
Bytes Amounts(int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) b += f64(i + 1.5);
    return b;
}

std::unique_ptr<TASData2SkObj> Filled() {
    auto sk = std::make_unique<TASData2SkObj>();
    for (int i = 0; i < kSkSlotCount; ++i) sk->Beloeb[static_cast<std::size_t>(i)] = i + 1.5;
    return sk;
}

class SkStream : public TStrmDskObj {
  public:
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
        return TASClasses::Create(id, *this);
    }
};

TEST(Data2SkClasses, EveryClassStoresItsLayout) {
    testing::LayoutCases layouts;
    layouts[TASBasisObj::kId] = {[] { return std::make_unique<TASBasisObj>(); }, le16(15010)};
    layouts[TASData2SkObj::kId] = {[] { return Filled(); },
                                   BlockHead(15020, "ANLAEG2SK") + Amounts(24)};
    testing::CheckClassList<TASClasses, SkStream>(layouts);
    // 2 + 1 + 10 + 4 + 24 * 8.
    EXPECT_EQ(layouts[TASData2SkObj::kId].bytes.size(), 209u);
}

class Data2SkFile : public BlockFileTest {};

TEST_F(Data2SkFile, WritesHeaderAndBlockAndReadsThemBack) {
    auto sk = Filled();
    ASSERT_TRUE(WriteData2SkBlock(Path(), "LyRo09", "LY:Duderuvavo 2009", 840, *sk));
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), HeaderBytes(101, "ANLAEG2SK", "LY:Duderuvavo 2009",
                                                       "LyRo09", "1.01", 840, FixedNow()) +
                                               BlockHead(15020, "ANLAEG2SK") + Amounts(24));

    TASData2SkValidatorObj validator;
    auto back = ReadData2SkBlock(Path(), &validator);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(sk.get()));
}

TEST_F(Data2SkFile, ReadsByTheHeaderVersion) {
    struct Case {
        std::int32_t version;
        int storedSlots;
        bool accepted;
    };
    for (const Case c : {Case{100, 22, true}, Case{101, 24, true}, Case{102, 24, false}}) {
        SCOPED_TRACE(c.version);
        writeFile(Path(),
                  StoreFile({{"ANLAEG2SK", 0,
                              HeaderBytes(c.version, "ANLAEG2SK", "x", "y", "1.00", 840, 0) +
                                  BlockHead(15020, "ANLAEG2SK") + Amounts(c.storedSlots)}}));
        TASData2SkValidatorObj validator;
        auto sk = ReadData2SkBlock(Path(), &validator);
        if (!c.accepted) {
            EXPECT_EQ(sk, nullptr);
            continue;
        }
        ASSERT_NE(sk, nullptr);
        for (int i = 0; i < kSkSlotCount; ++i)
            EXPECT_EQ(sk->Beloeb[static_cast<std::size_t>(i)], i < c.storedSlots ? i + 1.5 : 0.0)
                << i;
    }
}

TEST_F(Data2SkFile, NoBlockReadsAsNothing) {
    writeFile(Path(), StoreFile({{"OTHER", 0, objString("x")}}));
    TASData2SkValidatorObj validator;
    EXPECT_EQ(ReadData2SkBlock(Path(), &validator), nullptr);
}

// A block of a newer layout than this program reads (a newer edition's, 30 amounts) ends where
// its tail entry's region does when no other block's head lies in that region: the writer
// replaces it by the block as this program writes it, and the other blocks stay byte for byte.
// With another block's head in its region (a block whose tail entry was lost) where it ends is
// not known: the writer refuses, names the version, and the file stays byte for byte.
TEST_F(Data2SkFile, WriterReplacesANewerBlockOnlyWhereItsTailEntryProvesItsEnd) {
    const Bytes other = objString("left alone");
    const Bytes newer = HeaderBytes(150, "ANLAEG2SK", "x", "y", "1.50", 900, 0) +
                        BlockHead(15020, "ANLAEG2SK") + Amounts(30);
    const Bytes file = StoreFile({{"FOREIGN", 7, other}, {"ANLAEG2SK", 0, newer}});
    writeFile(Path(), file);
    TASData2SkObj empty;
    EXPECT_TRUE(WriteData2SkBlock(Path(), "LyRo09", "LY:Duderuvavo 2009", 840, empty));
    const Bytes f = readFile(Path());
    EXPECT_EQ(BlockRegion(f, "FOREIGN"), other);
    EXPECT_EQ(BlockRegion(f, "ANLAEG2SK"), HeaderBytes(101, "ANLAEG2SK", "LY:Duderuvavo 2009",
                                                       "LyRo09", "1.01", 840, FixedNow()) +
                                               BlockHead(15020, "ANLAEG2SK") + Bytes(24 * 8, '\0'));

    const Bytes lost = StoreFile(
        {{"FOREIGN", 7, other}, {"ANLAEG2SK", 0, newer + BlockHead(30999, "ANDETPROGRAM")}});
    writeFile(Path(), lost);
    try {
        WriteData2SkBlock(Path(), "LyRo09", "LY:Duderuvavo 2009", 840, empty);
        ADD_FAILURE() << "written";
    } catch (const EPrvdVersionRefused& e) {
        EXPECT_EQ(StoreFailureCause(e),
                  "filen har blokken ANLAEG2SK i version 150, som dette program ikke kan skrive");
    }
    EXPECT_EQ(readFile(Path()), lost);
}

TEST_F(Data2SkFile, AnotherClassUnderTheNameIsAnInvalidCast) {
    writeFile(
        Path(),
        StoreFile({{"ANLAEG2SK", 0,
                    HeaderBytes(101, "ANLAEG2SK", "x", "y", "1.01", 840, 0) + objString("x")}}));
    TASData2SkValidatorObj validator;
    EXPECT_THROW(ReadData2SkBlock(Path(), &validator), EInvalidCast);
}

}  // namespace
}  // namespace lyro
