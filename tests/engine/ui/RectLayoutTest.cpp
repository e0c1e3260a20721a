#include "UiTestKit.h"

namespace ui_test {

using RectLayout = UiTest;

// Parent 400x200 with its pivot at the centre; each row places one child.
TEST_F(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    UiRect rect;      // in the child's own space (pivot at the origin)
    Vec2 pivotInParent;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -80}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {-40, -40, 40, 40}, {195, 95}},
      {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
      {"stretch x, pinned top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {-200, -30, 400, 30}, {0, 90}},
  };
  RectTransform* parent = Make("Parent");
  parent->SetSizeDelta({400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* child = Make(c.what, parent);
    child->SetAnchors(c.aMin, c.aMax);
    child->SetPivot(c.pivot);
    child->SetAnchoredPosition(c.pos);
    child->SetSizeDelta(c.size);
    Layout();
    EXPECT_EQ(child->rect(), c.rect);
    Vec3 lp = child->transform().localPosition();
    EXPECT_FLOAT_EQ(lp.x, c.pivotInParent.x);
    EXPECT_FLOAT_EQ(lp.y, c.pivotInParent.y);
  }
}

TEST_F(RectLayout, CanvasScaleFollowsTheScreenAndTheRootCoversIt) {
  auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  struct Case {
    int w, h;
    float match, scale;
  };
  const Case cases[] = {
      {1080, 1920, 0, 1.0f},     // the reference itself
      {540, 960, 0, 0.5f},       // half size, same shape
      {1440, 2560, 0, 4.0f / 3}, // larger phone, matching width
      {1080, 2400, 1, 1.25f},    // taller phone, matching height
      {2160, 1920, 0.5f, 1.41421356f},  // twice as wide: halfway in log space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    scaler->matchWidthOrHeight = c.match;
    Screen::Set(c.w, c.h, 160);
    Layout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(root->transform().localScale().x, c.scale, 1e-4f);
    // The root rectangle, scaled, is exactly the screen.
    EXPECT_NEAR(root->rect().width * c.scale, c.w, 1e-2f);
    EXPECT_NEAR(root->rect().height * c.scale, c.h, 1e-2f);
    Vec2 corners[4];
    root->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
  }
}

TEST_F(RectLayout, ScreenPointsMapThroughRotationAndScale) {
  RectTransform* e = Make("Rotated");
  e->SetSizeDelta({200, 100});
  e->SetRotation(90);
  e->transform().SetLocalScale({2, 2, 1});
  Layout();
  Vec2 c = Vec2(540, 960);
  EXPECT_NEAR(e->ScreenCenter().x, c.x, 1e-3f);
  // Turned a quarter and doubled: 200 tall, 400 wide becomes 200 wide, 400 tall on screen.
  EXPECT_TRUE(e->ContainsScreenPoint(c + Vec2(90, 190)));
  EXPECT_FALSE(e->ContainsScreenPoint(c + Vec2(190, 90)));
}

}  // namespace ui_test
