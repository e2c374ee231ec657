// The map of a file's bookmarked blocks: each region's end, the lookup of a name and the names
// a tail holds twice, for tails in and out of position order and long enough that names share
// the slots of the map's table.
#include "store/objstream/blockmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/objstream/bookmarks.h"

namespace lyro {
namespace {

struct NamedPos {
    std::string name;
    std::int32_t pos;
};

TBlockMap MapOf(const std::vector<NamedPos>& marks, std::int64_t end, TStrmBookMarks& keep) {
    for (const NamedPos& m : marks) {
        TStrmBookMark& bm = keep.Add();
        bm.Name = m.name;
        bm.Pos = m.pos;
    }
    return TBlockMap(keep, end);
}

TEST(BlockMap, RegionsEndAtTheNextLargerPositionOrTheTail) {
    struct Row {
        const char* what;
        std::vector<NamedPos> marks;
        std::int64_t end;
        std::vector<std::int64_t> to;  // each bookmark's region end, in the tail's order
    } rows[] = {
        {"no bookmarks", {}, 268, {}},
        {"in position order", {{"A", 268}, {"B", 300}, {"C", 350}}, 400, {300, 350, 400}},
        {"out of position order", {{"C", 350}, {"A", 268}, {"B", 300}}, 400, {400, 300, 350}},
        // A shared place: both bookmarks' regions run to the next larger position.
        {"two at one place", {{"A", 268}, {"B", 268}, {"C", 300}}, 400, {300, 300, 400}},
        // A position at or past the tail: the region is empty, never reversed.
        {"at the tail", {{"A", 268}, {"B", 400}}, 400, {400, 400}},
        {"past the tail", {{"A", 268}, {"B", 300}, {"C", 500}}, 400, {300, 400, 500}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TStrmBookMarks keep;
        const TBlockMap map = MapOf(r.marks, r.end, keep);
        ASSERT_EQ(map.Count(), static_cast<int>(r.marks.size()));
        for (int i = 0; i < map.Count(); ++i) {
            EXPECT_EQ(map.At(i).Name, r.marks[static_cast<std::size_t>(i)].name);
            EXPECT_EQ(map.At(i).From, r.marks[static_cast<std::size_t>(i)].pos);
            EXPECT_EQ(map.At(i).To, r.to[static_cast<std::size_t>(i)]) << i;
        }
    }
}

TEST(BlockMap, NamesAreFoundAtTheirFirstBookmarkAndNamesHeldTwiceAreTold) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        const char* twice;  // NameTwice: the first name in the tail's order that stands again
    } rows[] = {
        {"none", {}, nullptr},
        {"each once", {"A", "B", "C"}, nullptr},
        {"the later one first", {"A", "B", "C", "C", "B"}, "B"},
        {"the first one last", {"A", "B", "C", "B", "A"}, "A"},
        {"three times", {"X", "A", "A", "A"}, "A"},
        // Names that differ only in case are different names.
        {"case", {"a", "A"}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<NamedPos> marks;
        for (std::size_t i = 0; i < r.names.size(); ++i)
            marks.push_back({r.names[i], static_cast<std::int32_t>(268 + 10 * i)});
        TStrmBookMarks keep;
        const TBlockMap map = MapOf(marks, 1000, keep);
        const std::string* twice = map.NameTwice();
        if (r.twice == nullptr)
            EXPECT_EQ(twice, nullptr) << *twice;
        else
            EXPECT_TRUE(twice != nullptr && *twice == r.twice);
        for (std::size_t i = 0; i < r.names.size(); ++i) {
            int first = 0;
            int count = 0;
            for (std::size_t j = 0; j < r.names.size(); ++j)
                if (r.names[j] == r.names[i]) {
                    if (count++ == 0) first = static_cast<int>(j);
                }
            EXPECT_EQ(map.IndexOf(r.names[i]), first) << r.names[i];
            EXPECT_EQ(map.HeldTwice(r.names[i]), count > 1) << r.names[i];
        }
        EXPECT_EQ(map.IndexOf("missing"), -1);
        EXPECT_FALSE(map.HeldTwice("missing"));
    }
    EXPECT_EQ(TBlockMap().IndexOf("A"), -1);
    EXPECT_EQ(TBlockMap().NameTwice(), nullptr);
}

// A list of a thousand customers: every name found where it stands, one name added again at
// the end found twice, and nothing else.
TEST(BlockMap, ALongTailFindsEveryNameAndTheOneHeldTwice) {
    std::vector<NamedPos> marks;
    for (int i = 0; i < 1000; ++i)
        marks.push_back({"K" + std::to_string(i * 7919 % 10007), 268 + 20 * i});
    marks.push_back({marks[500].name, 268 + 20 * 1000});
    TStrmBookMarks keep;
    const TBlockMap map = MapOf(marks, 268 + 20 * 1001, keep);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(map.IndexOf(marks[static_cast<std::size_t>(i)].name), i);
        EXPECT_EQ(map.HeldTwice(marks[static_cast<std::size_t>(i)].name), i == 500);
    }
    ASSERT_NE(map.NameTwice(), nullptr);
    EXPECT_EQ(*map.NameTwice(), marks[500].name);
    EXPECT_EQ(map.IndexOf("K10007"), -1);
}

// The walk a whole list's load takes gives the map's regions and the map's first name held
// twice, for tails in and out of position order, with shared and damaged positions, asked in
// the tail's order, backwards and once more; a walk over a map asks that map.
TEST(BlockMap, AWalkGivesTheMapsRegionsAndNameHeldTwice) {
    struct Row {
        const char* what;
        std::vector<NamedPos> marks;
        std::int64_t end;
    } rows[] = {
        {"no bookmarks", {}, 268},
        {"in position order", {{"A", 268}, {"B", 300}, {"C", 350}}, 400},
        {"out of position order", {{"C", 350}, {"A", 268}, {"B", 300}}, 400},
        {"two at one place", {{"A", 268}, {"B", 268}, {"C", 300}}, 400},
        {"three at one place last", {{"A", 268}, {"B", 300}, {"C", 300}, {"D", 300}}, 400},
        {"at the tail", {{"A", 268}, {"B", 400}}, 400},
        {"past the tail", {{"A", 268}, {"B", 300}, {"C", 500}}, 400},
        {"before the header", {{"A", 10}, {"B", 300}}, 400},
        {"a name twice", {{"A", 268}, {"B", 300}, {"C", 320}, {"B", 340}, {"A", 360}}, 400},
        {"a name twice out of order", {{"A", 300}, {"B", 268}, {"A", 320}}, 400},
        {"case", {{"a", 268}, {"A", 300}}, 400},
    };
    std::vector<NamedPos> longTail;
    for (int i = 0; i < 1000; ++i)
        longTail.push_back({"K" + std::to_string(i * 7919 % 10007), 268 + 20 * (i / 3)});
    longTail.push_back({longTail[500].name, 268 + 20 * 400});
    std::vector<Row> all(std::begin(rows), std::end(rows));
    all.push_back({"a long tail with shared places and a name twice", longTail, 268 + 20 * 500});
    for (const Row& r : all) {
        SCOPED_TRACE(r.what);
        TStrmBookMarks keep;
        const TBlockMap map = MapOf(r.marks, r.end, keep);
        const TBlockWalk walk(keep, r.end);
        const TBlockWalk overMap(map);
        for (const TBlockWalk* w : {&walk, &overMap}) {
            ASSERT_EQ(w->Count(), map.Count());
            const std::string* twice = w->NameTwice();
            if (map.NameTwice() == nullptr)
                EXPECT_EQ(twice, nullptr);
            else
                EXPECT_TRUE(twice != nullptr && *twice == *map.NameTwice());
            const auto same = [&](int i) {
                EXPECT_EQ(w->Name(i), map.At(i).Name) << i;
                EXPECT_EQ(w->From(i), map.At(i).From) << i;
                EXPECT_EQ(w->To(i), map.At(i).To) << i;
            };
            for (int i = 0; i < map.Count(); ++i) same(i);
            for (int i = map.Count() - 1; i >= 0; --i) same(i);
            for (int i = 0; i < map.Count(); i += 2) same(i);
        }
    }
}

}  // namespace
}  // namespace lyro
