// Tab tables: ids, order after each added stop, look-ups and copies.
#include "print/engine/elements/tabstops.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace lyro {
namespace {

// The stops as "position/alignment#id" in list order.
std::string Order(const TCodeTabObj& t) {
    std::string out;
    for (const auto& s : t.Stops())
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(s.Position)) + "/" +
               std::to_string(s.Alignment) + "#" + std::to_string(s.Id);
    return out;
}

TEST(PrintTabStops, StopsAreOrderedByPositionAndEqualOnesSwapAtEachResort) {
    TCodeTabObj t;
    EXPECT_EQ(t.AddStop(TabAlign::Left, 5), 1);
    EXPECT_EQ(t.AddStop(TabAlign::Right, 2), 2);
    EXPECT_EQ(Order(t), "2/2#2 5/1#1");
    // A stop at an equal position goes before the one already placed...
    t.AddStop(TabAlign::Centre, 5);
    EXPECT_EQ(Order(t), "2/2#2 5/3#3 5/1#1");
    // ... and every later re-sort swaps the equal pair again.
    t.AddStop(TabAlign::Decimal, 9);
    EXPECT_EQ(Order(t), "2/2#2 5/1#1 5/3#3 9/4#4");
    EXPECT_EQ(t.GetNextId(), 4);
}

TEST(PrintTabStops, LookUps) {
    TCodeTabObj t;
    double pos = -1;
    std::uint8_t align = 9;
    int index = -1;
    EXPECT_FALSE(t.GetStop(0, pos, align));
    EXPECT_FALSE(t.FindStopAt(0, index));
    t.AddStop(TabAlign::Left, 3.5);
    t.AddStop(TabAlign::Right, 8);
    EXPECT_TRUE(t.GetStop(1, pos, align));
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(align, TabAlign::Right);
    EXPECT_FALSE(t.GetStop(2, pos, align));
    EXPECT_FALSE(t.GetStop(-1, pos, align));
    const struct {
        double at;
        bool found;
        int index;
    } cases[] = {{0, true, 0}, {3.5, true, 0}, {3.6, true, 1}, {8, true, 1}, {8.01, false, -1}};
    for (const auto& c : cases) {
        index = -1;
        EXPECT_EQ(t.FindStopAt(c.at, index), c.found) << c.at;
        EXPECT_EQ(index, c.index) << c.at;
    }
    t.ClearStops();
    EXPECT_EQ(t.StopCount(), 0);
    EXPECT_EQ(t.GetNextId(), 2);
}

TEST(PrintTabStops, CloneAddsTheStopsAgainWithNewIds) {
    TCodeTabObj t;
    t.AddStop(TabAlign::Left, 1);
    t.AddStop(TabAlign::Right, 4);
    auto c = CloneAs(t);
    EXPECT_EQ(Order(*c), "1/1#3 4/2#4");
    EXPECT_EQ(c->GetNextId(), 4);
    EXPECT_FALSE(t.IsEqual(c.get()));  // the ids differ
    TCodeTabObj u;
    u.AddStop(TabAlign::Left, 1);
    u.AddStop(TabAlign::Right, 4);
    EXPECT_TRUE(t.IsEqual(&u));
}

TEST(PrintTabStops, Dump) {
    TCodeTabObj t;
    t.AddStop(TabAlign::Decimal, 12.25);
    t.AddStop(TabAlign::None, 3);
    std::ostringstream out;
    t.DumpToText(out, 2);
    EXPECT_EQ(out.str(),
              "  <CodeTab Object>\n"
              "      0         3,000   \n"  // index at 5, position at 12, letter at 22
              "      1        12,250  D\n");
}

}  // namespace
}  // namespace lyro
