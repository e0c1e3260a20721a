/*
 * Drives a horizontal ScrollRect both by setting its position and by feeding pointer frames to the
 * event system, then checks the content's anchored x, the velocity and the reported values. The
 * fixture puts a 1000-wide content in a 400-wide view, so x runs from 0 at the left edge to -600
 * at the right. Pointer acts at once, while the tests run frames for events, spring-back and
 * gliding.
 */
#include "UiTestKit.h"
#include "engine/ui/ScrollRect.h"

namespace ui_test {

class Scrolling : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = Make("View");
    view->SetSizeDelta({400, 200});
    view->gameObject()->AddComponent<Image>();  // catches the drag
    content = Make("Content", view);
    // Anchor and pivot both sit at the top left, so an anchored x of 0 means the left edges meet.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1000, 200});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->onValueChanged.AddListener([this](Vec2 v) { values.push_back(v); });
    rt.Frames(1);
    // Drops whatever setting up reported, so the tests count only their own events.
    values.clear();
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vec2> values;
  // The middle of the 1080x1920 screen, where the view lies, so a press here lands on it.
  Vec2 center{540, 960};
};

TEST_F(Scrolling, NormalisedPositionReadsAndWritesWithinTheContent) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
  rt.Frames(1);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0].x, 0.5f);
  scroll->SetHorizontalNormalizedPosition(1);
  rt.Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
  // Nothing moved: no event.
  rt.Frames(3);
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(Scrolling, ClampedDragStopsAtTheEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Pointer(true, true, false, center);
  Pointer(false, true, false, center + Vec2(300, 0));  // pulling right at the left edge
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  Pointer(false, true, false, center + Vec2(-2000, 0));
  // The pull of 2000 exceeds the travel of 1000 - 400 = 600 and stops there.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -600);
  Pointer(false, false, true, center + Vec2(-2000, 0));
  rt.Frames(1);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back().x, 1);
  EXPECT_FLOAT_EQ(values.back().y, 0);
}

TEST_F(Scrolling, ElasticEdgeGivesLessThanThePullAndSpringsBack) {
  // Without inertia, only the spring moves the content after release.
  scroll->inertia = false;
  Pointer(true, true, false, center);
  Pointer(false, true, false, center + Vec2(200, 0));
  float over = content->anchoredPosition().x;
  EXPECT_GT(over, 0);
  EXPECT_LT(over, 200);
  Pointer(false, false, true, center + Vec2(200, 0));
  rt.Seconds(1);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(Scrolling, AFlickKeepsGoingAndSlowsDown) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Drag 40 px per frame through real frames, then let go.
  Pointer(true, true, false, center);
  for (int i = 1; i <= 5; ++i) {
    Pointer(false, true, false, center - Vec2(40.0f * i, 0));
    // Time has to pass between the moves for the drag to have a speed.
    rt.Frames(1);
  }
  Pointer(false, false, true, center - Vec2(200, 0));
  float atRelease = content->anchoredPosition().x;
  EXPECT_LT(scroll->velocity().x, 0);
  rt.Frames(10);
  float later = content->anchoredPosition().x;
  EXPECT_LT(later, atRelease);
  rt.Seconds(5);
  // Compared exactly: the glide must end at zero, not just become very slow.
  EXPECT_EQ(scroll->velocity().x, 0);
  EXPECT_GE(content->anchoredPosition().x, -600);
}

}  // namespace ui_test
