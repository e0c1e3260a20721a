#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace ui_test {

using Drawing = UiTest;

namespace {
class Overlay : public Component {
 public:
  void OnGui() override { Gui::Label({10, 10, 300, 40}, "fps 60"); }
};
}  // namespace

TEST_F(Drawing, CanvasesDrawInSortingOrderBatchedByTexture) {
  canvas->sortingOrder = 1;
  Image* over = MakeWith<Image>("Over");
  over->SetColor({1, 0, 0, 1});
  Text* label = MakeWith<Text>("Label");
  label->SetText("Hi");
  auto* under = SceneObject::Create("Under")->AddComponent<Canvas>();
  Image* back = MakeWith<Image>("Back", under->rectTransform());
  back->SetColor({0, 0, 1, 1});
  rt.Frames(1);
  const auto& batches = ui().DrawList().Batches(UiLayer::Interface);
  // Both plain-colour quads share one batch (the lower canvas first), then the glyphs.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].texture, nullptr);
  ASSERT_EQ(batches[0].vertices.size(), 12u);
  EXPECT_EQ(batches[0].vertices[0].color, Color(0, 0, 1, 1));
  EXPECT_EQ(batches[0].vertices[6].color, Color(1, 0, 0, 1));
  EXPECT_EQ(batches[1].texture, label->font().atlas());
  EXPECT_EQ(batches[1].vertices.size(), 12u);
  // Every frame starts from an empty list.
  rt.Frames(1);
  EXPECT_EQ(ui().DrawList().Batches(UiLayer::Interface).size(), 2u);
}

TEST_F(Drawing, ElementsJoinEarlierBatchesOnlyWhenNothingBetweenCoversThem) {
  auto image = [&](const char* name, Vec2 pos) {
    Image* i = MakeWith<Image>(name);
    i->rectTransform()->SetAnchoredPosition(pos);
    return i;
  };
  image("TileA", {-300, 0});
  Text* t = MakeWith<Text>("NameA");
  t->rectTransform()->SetAnchoredPosition({-300, 0});
  t->SetText("A");
  image("TileB", {300, 0});  // clear of the text: drawn with tile A
  rt.Frames(1);
  const auto& b = ui().DrawList().Batches(UiLayer::Interface);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].vertices.size(), 12u);
  EXPECT_EQ(b[0].vertices[6].position.x, 540 + 300 - 50);
  // Over the text: it has to come after it.
  image("Cover", {-300, 0});
  rt.Frames(1);
  ASSERT_EQ(ui().DrawList().Batches(UiLayer::Interface).size(), 3u);
}

TEST_F(Drawing, GroupsFadeAndMasksClipTheirChildren) {
  RectTransform* panel = Make("Panel");
  panel->SetSizeDelta({200, 100});
  panel->gameObject()->AddComponent<RectMask>();
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* child = MakeWith<Image>("Child", panel);
  child->SetColor({1, 1, 1, 0.8f});
  rt.Frames(1);
  const auto& b = ui().DrawList().Batches(UiLayer::Interface);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_TRUE(b[0].clip);
  EXPECT_EQ(b[0].clipRect, Vec4(440, 910, 200, 100));
  EXPECT_FLOAT_EQ(b[0].vertices[0].color.a, 0.4f);
  // Outside the mask nothing is hit even where the child reaches.
  child->rectTransform()->SetSizeDelta({600, 100});
  EXPECT_TRUE(ui().events().IsPointerOverUI({540, 960}));
  EXPECT_FALSE(ui().events().IsPointerOverUI({540 + 250, 960}));
}

TEST_F(Drawing, ImmediateLabelsDrawOnlyFromOnGui) {
  canvas->gameObject()->SetActive(false);
  Gui::Label({0, 0, 100, 20}, "ignored");
  SceneObject::Create("Hud")->AddComponent<Overlay>();
  rt.Frames(1);
  const auto& b = ui().DrawList().Batches(UiLayer::Interface);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].vertices.size(), 5u * 6);  // "fps60" without the space
  // Top-left origin: the label hangs from y = 10 below the top of the screen.
  float top = 0;
  for (auto& v : b[0].vertices) top = std::max(top, v.position.y);
  EXPECT_LE(top, 1920 - 10 + 1e-3f);
  EXPECT_GT(top, 1920 - 30);
}

}  // namespace ui_test
