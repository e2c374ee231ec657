/*
 * Checks the positions the arranger gives to fake controls, without a window. The layout tests add
 * controls in order, close groups with NextGroup() and then lay out, after which the fakes hold
 * the left edges to compare. The expected numbers follow one rule: start at 8, leave 4 pixels
 * between neighbours and 16 between groups.
 */
#include "app/core/autoarr.h"

#include <gtest/gtest.h>

#include "store/util/exception.h"

namespace lyro::app::test {
namespace {

class FakeButton : public TLayoutControl {
  public:
    explicit FakeButton(bool visible = true) : visible_(visible) {}
    int Left() const override { return left_; }
    int Top() const override { return 2; }
    int Width() const override { return width_; }
    int Height() const override { return 25; }
    bool Visible() const override { return visible_; }
    void SetLeft(int l) override { left_ = l; }
    void SetWidth(int w) override { width_ = w; }

  private:
    bool visible_;
    // No expected position is 999, so a control that was not placed shows up in the comparison.
    int left_ = 999;
    int width_ = 25;
};

std::vector<int> Lefts(const std::vector<FakeButton*>& buttons) {
    std::vector<int> out;
    for (const FakeButton* b : buttons)
        if (b->Visible()) out.push_back(b->Left());
    return out;
}

// The main window's tool bar: groups of 5, 2, 4 and 3 buttons of 25 pixels.
TEST(AutoArr, ToolBarLayout) {
    std::vector<FakeButton> storage(14);
    std::vector<FakeButton*> buttons;
    TAutoArrControlsObj layout;
    int i = 0;
    for (int groupSize : {5, 2, 4, 3}) {
        for (int k = 0; k < groupSize; ++k) {
            layout.AddControl(storage[i]);
            buttons.push_back(&storage[i++]);
        }
        layout.NextGroup();
    }
    layout.Layout(true, true);
    // Within a group the step is 25 + 4 = 29 (8, 37, 66); across a group it is 25 + 16 = 41 (124
    // to 165).
    EXPECT_EQ(Lefts(buttons),
              (std::vector<int>{8, 37, 66, 95, 124, 165, 194, 235, 264, 293, 322, 363, 392, 421}));
}

// A whole hidden group leaves no gap: the next group starts at 8.
TEST(AutoArr, HiddenFirstGroupLeavesNoGap) {
    FakeButton h1(false), h2(false), a, b, c;
    TAutoArrControlsObj layout;
    layout.AddControl(h1);
    layout.AddControl(h2);
    layout.NextGroup();
    layout.AddControl(a);
    layout.AddControl(b);
    layout.NextGroup();
    layout.AddControl(c);
    layout.Layout(true, true);
    EXPECT_EQ(a.Left(), 8);
    EXPECT_EQ(b.Left(), 37);
    EXPECT_EQ(c.Left(), 78);
    // The two hidden controls are not counted, though they were added.
    EXPECT_EQ(layout.Count(), 3);
}

TEST(AutoArr, ErrorsAndSortKey) {
    TAutoArrControlsObj layout;
    TLayoutObject notAControl;
    try {
        layout.Add(0, 0, &notAControl, 10, 10);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TAutoArrControlsObj.Add MUST descend from TControl");
    }
    try {
        layout.GetItem(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TAutoArrObj.GetItemObj: Invalid index:0");
    }
    TAutoArrItemObj item;
    item.Order = 12;
    item.Group = 3;
    // Blanks on the left make the text sort as the numbers do, with the order ahead of the group:
    // 9 comes before 12.
    EXPECT_EQ(TGrpSort().GetKey(item), "   12         3");

    // The plain layout object lays out anything, without applying.
    TAutoArrObj plain;
    plain.Add(0, 0, &notAControl, 10, 5);
    plain.NextGroup();
    plain.Add(0, 0, nullptr, 10, 5);
    plain.Arrange();
    // 8 + 10 wide + 16 between groups = 34; a null object takes up room like any other.
    EXPECT_EQ(plain.GetItem(1).Left, 34);
    plain.Clear();
    EXPECT_EQ(plain.Count(), 0);
}

}  // namespace
}  // namespace lyro::app::test
