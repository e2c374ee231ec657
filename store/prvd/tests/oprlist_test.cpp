/*
 * Checks reading, editing and writing the operator list against files built by hand. The two
 * helpers lay out one operator and one list block, and the tests wrap that block in a StreamFile
 * whose bytes are the input or the expected output. One test goes from file to list to a second
 * file, one builds and edits a list in memory, and one covers a stream with no items and a path
 * nobody wrote.
 */
#include "store/prvd/oprlist.h"

#include <gtest/gtest.h>

#include "store/objstream/strmerrors.h"
#include "store/prvd/tests/fixture.h"
#include "store/prvd/tests/testdir.h"

namespace lyro {
namespace {

using namespace fixture;

// id4 goes in unchecked, so callers must pass exactly four bytes: a length and three character
// positions. {2, 'J', 'J', 'Q'} is the id JJ with a leftover Q that must survive a rewrite.
Bytes Opr(const std::string& name, const Bytes& id4) {
    Bytes b;
    le16(b, 8040);
    sstr(b, name);
    append(b, id4);
    return b;
}

Bytes OprListBlock(const std::vector<Bytes>& oprs) {
    Bytes b = BlockFields(8050, "", "OPERATOERLIST", 0);
    le16(b, 105);
    le16(b, static_cast<int>(oprs.size()));
    for (const Bytes& o : oprs) append(b, o);
    return b;
}

TEST(OprList, FileRoundTripByteExact) {
    TestDir dir;
    const std::string file = dir.File("BRUGERID.DAT");
    StreamFile f;
    f.userStr = StdHeader();
    // The unused character positions of the initials are carried as they were.
    f.items.push_back({"OPERATOERLIST",
                       OprListBlock({Opr("Anne Andersen", {3, 'A', 'N', 'A'}),
                                     Opr("J\xF8rgen", {2, 'J', 'J', 'Q'})}),
                       0});
    const Bytes original = f.Build();
    WriteFile(file, original);

    std::unique_ptr<TPrvdOprListObj> list = ReadOprList(file);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetOpr(0)->GetName(), "Anne Andersen");
    EXPECT_EQ(list->GetOpr(1)->GetName(), "J\xC3\xB8rgen");
    EXPECT_EQ(list->GetOpr(1)->GetOprId(), "JJ");
    EXPECT_EQ(list->GetOpr(2), nullptr);
    EXPECT_EQ(list->IndexOfId("JJ"), 1);
    EXPECT_EQ(list->IndexOfId("ANAX"), 0);  // the first three characters count
    EXPECT_EQ(list->IndexOfId("AN"), -1);

    const std::string copy = dir.File("KOPI.DAT");
    ASSERT_TRUE(WriteOprList(copy, *list));
    EXPECT_EQ(ReadFile(copy), original);
}

TEST(OprList, EditingTheList) {
    TestDir dir;
    const std::string file = dir.File("BRUGERID.DAT");
    TPrvdOprListObj list;
    auto o = std::make_unique<TPrvdOprObj>();
    o->SetName("Bo");
    o->SetOprId("BOBX");
    EXPECT_EQ(o->GetOprId(), "BOB");
    list.Add(std::move(o));
    auto p = std::make_unique<TPrvdOprObj>();
    p->SetOprId(
        "\xC3\x86"
        "B");  // ÆB
    list.Add(std::move(p));

    // Count() is 2 here, one past the last index, so nothing is removed and null comes back.
    EXPECT_EQ(list.Delete(list.Count(), true), nullptr);  // no effect
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(WriteOprList(file, list));
    EXPECT_EQ(list.GetBookMarkStr(), "OPERATOERLIST");

    StreamFile want;
    want.userStr = StdHeader();
    // The two-byte UTF-8 letter is stored as the single byte C6, so the second id has length 2 and
    // a zero in its unused third position.
    want.items.push_back({"OPERATOERLIST",
                          OprListBlock({Opr("Bo", {3, 'B', 'O', 'B'}), Opr("", {2, 0xC6, 'B', 0})}),
                          0});
    EXPECT_EQ(ReadFile(file), want.Build());

    // With false the removed operator is handed to the caller, and the second operator moves down
    // to index 0.
    std::unique_ptr<TPrvdOprObj> taken = list.Delete(0, false);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetName(), "Bo");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOfId("\xC3\x86"
                             "B"),
              0);
}

TEST(OprList, MissingBlockAndFile) {
    TestDir dir;
    const std::string file = dir.File("BRUGERID.DAT");
    StreamFile f;
    f.userStr = StdHeader();
    WriteFile(file, f.Build());
    EXPECT_EQ(ReadOprList(file), nullptr);
    EXPECT_THROW(ReadOprList(dir.File("INGEN.DAT")), ESDFileNotFound);
}

}  // namespace
}  // namespace lyro
