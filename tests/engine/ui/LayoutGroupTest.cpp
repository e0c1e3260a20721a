/*
 * Places children with the row, column and grid groups and compares the resulting corners and
 * sizes with hand-worked numbers. A test builds a panel, adds a group, fills it with Kids and
 * forces a pass with Layout before reading TopLeft or rect. The last test runs frames instead,
 * because it counts the canvas's layout passes to show that an unchanged tree costs none.
 */
#include "UiTestKit.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace ui_test {

class LayoutGroups : public UiTest {
 protected:
  // Top-left corner of a child relative to its parent's top-left, y down.
  Vec2 TopLeft(RectTransform* child) {
    RectTransform* p = child->parentRect();
    Vec3 lp = child->transform().localPosition();
    // A rect is relative to its own pivot, so the local position is added first. In a 500x300
    // panel, a 100x40 child at (-190, 125) gives x = -190 - 50 + 250 = 10 and y = 150 - (125 - 20
    // + 40) = 5.
    return {lp.x + child->rect().x - p->rect().x, (p->rect().y + p->rect().height) - (lp.y + child->rect().y + child->rect().height)};
  }
  RectTransform* Panel(Vec2 size) {
    RectTransform* p = Make("Panel");
    p->SetSizeDelta(size);
    return p;
  }
  // The vector keeps creation order, so kids[2] stays the same object after a test reorders the
  // siblings.
  std::vector<RectTransform*> Kids(RectTransform* p, int n, Vec2 size) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) {
      RectTransform* k = Make("Item" + std::to_string(i), p);
      k->SetSizeDelta(size);
      out.push_back(k);
    }
    return out;
  }
};

TEST_F(LayoutGroups, RowsAndColumnsFollowSiblingOrderWithPaddingAndSpacing) {
  RectTransform* p = Panel({500, 300});
  auto* row = p->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetPadding({10, 0, 5, 0});
  row->SetSpacing(20);
  auto kids = Kids(p, 3, {100, 40});
  kids[2]->transform().SetSiblingIndex(0);  // draw and layout order follow the sibling order
  Layout();
  EXPECT_EQ(TopLeft(kids[2]), Vec2(10, 5));
  // Each step is 100 wide plus 20 spacing: 10, 130, 250.
  EXPECT_EQ(TopLeft(kids[0]), Vec2(130, 5));
  EXPECT_EQ(TopLeft(kids[1]), Vec2(250, 5));

  // The same children in a centred column.
  p->gameObject()->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false);
  // The row is switched off first so that two groups don't drive the same children.
  auto* col = p->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->SetSpacing(10);
  col->SetChildAlignment(TextAnchor::MiddleCenter);
  Layout();
  // 3 x 40 + 2 x 10 = 140 tall, centred in 300; 100 wide centred in 500.
  EXPECT_EQ(TopLeft(kids[2]), Vec2(200, 80));
  EXPECT_EQ(TopLeft(kids[0]), Vec2(200, 130));
  EXPECT_EQ(TopLeft(kids[1]), Vec2(200, 180));
}

TEST_F(LayoutGroups, ControlledChildrenShareTheSpaceAndInactiveOnesAreSkipped) {
  RectTransform* p = Panel({400, 100});
  auto* row = p->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetChildControlSize(true, true);
  row->SetChildForceExpand(true, true);
  auto kids = Kids(p, 3, {50, 50});
  kids[1]->gameObject()->SetActive(false);
  kids[2]->gameObject()->AddComponent<LayoutElement>()->SetPreferredSize(100, -1);
  Layout();
  // No preference (0) and 100 preferred: the spare 300 is split in two.
  EXPECT_EQ(kids[0]->rect().size(), Vec2(150, 100));
  // The preferred 100 plus half the spare 300 is 250; the inactive child takes no share and no
  // slot.
  EXPECT_EQ(kids[2]->rect().size(), Vec2(250, 100));
  EXPECT_EQ(TopLeft(kids[2]), Vec2(150, 0));
  // Laying out again from the driven sizes changes nothing.
  kids[0]->MarkLayoutDirty();
  Layout();
  EXPECT_EQ(kids[0]->rect().size(), Vec2(150, 100));
}

TEST_F(LayoutGroups, GridFillsRowsAndSwitchingTheGroupBackOnRelaysOut) {
  RectTransform* p = Panel({340, 400});
  auto* grid = p->gameObject()->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({20, 10});
  auto kids = Kids(p, 5, {10, 10});
  Layout();
  // 340 fits three 100-wide cells with 20 between them.
  EXPECT_EQ(TopLeft(kids[0]), Vec2(0, 0));
  EXPECT_EQ(TopLeft(kids[2]), Vec2(240, 0));
  // The fourth child wraps to the second row, one cell height plus spacing down: 50 + 10.
  EXPECT_EQ(TopLeft(kids[3]), Vec2(0, 60));
  EXPECT_EQ(kids[4]->rect().size(), Vec2(100, 50));

  // Moved by hand while the grid is off, put back in place when it comes back on.
  grid->SetEnabled(false);
  kids[0]->SetAnchoredPosition({999, 999});
  Layout();
  // Shows that the move really took effect; otherwise the check after switching back on would
  // prove nothing.
  EXPECT_NE(TopLeft(kids[0]), Vec2(0, 0));
  grid->SetEnabled(true);
  Layout();
  EXPECT_EQ(TopLeft(kids[0]), Vec2(0, 0));

  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
  Layout();
  // With two columns, index 4 starts the third row, at 2 x (50 + 10) = 120.
  EXPECT_EQ(TopLeft(kids[4]), Vec2(0, 120));
}

TEST_F(LayoutGroups, FitterSizesToContentAndNothingChangedMeansNoPass) {
  RectTransform* p = Panel({10, 10});
  auto* col = p->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->SetPadding({4, 4, 4, 4});
  col->SetSpacing(2);
  p->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::FitMode::PreferredSize,
                                                              ContentSizeFitter::FitMode::PreferredSize);
  auto kids = Kids(p, 4, {60, 30});
  Layout();
  EXPECT_EQ(p->rect().size(), Vec2(68, 4 * 30 + 3 * 2 + 8));

  // Read once the layout has settled, so later differences count only passes caused by the changes
  // below.
  long long passes = canvas->layoutPasses();
  rt.Frames(5);
  EXPECT_EQ(canvas->layoutPasses(), passes);
  kids[3]->gameObject()->SetActive(false);
  rt.Frames(1);
  EXPECT_EQ(canvas->layoutPasses(), passes + 1);
  // Three rows, two gaps and the padding: 90 + 4 + 8 = 102.
  EXPECT_EQ(p->rect().height, 3 * 30 + 2 * 2 + 8);
  kids[0]->transform().SetSiblingIndex(2);
  rt.Frames(1);
  EXPECT_EQ(canvas->layoutPasses(), passes + 2);
  // Moving the first child to index 2 leaves kids[1] at the front, in the padding corner.
  EXPECT_EQ(TopLeft(kids[1]), Vec2(4, 4));
}

}  // namespace ui_test
