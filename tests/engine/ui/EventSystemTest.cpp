#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace ui_test {

class Pointing : public UiTest {
 protected:
  Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, RectTransform* parent = nullptr) {
    Image* img = MakeWith<Image>(name, parent);
    img->rectTransform()->SetAnchoredPosition(pos);
    img->rectTransform()->SetSizeDelta(size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
  Vec2 c{540, 960};
};

TEST_F(Pointing, OverInterfaceMeansOverARaycastTarget) {
  Image* target = MakeWith<Image>("Target");
  target->rectTransform()->SetAnchoredPosition({-200, 0});
  Image* ghost = MakeWith<Image>("Ghost");
  ghost->rectTransform()->SetAnchoredPosition({200, 0});
  ghost->raycastTarget = false;
  Text* label = MakeWith<Text>("Label");  // text does not catch the pointer by default
  label->rectTransform()->SetAnchoredPosition({0, 300});
  label->SetText("hello");
  EventSystem& es = ui().events();
  EXPECT_TRUE(es.IsPointerOverUI(c + Vec2(-200, 0)));
  EXPECT_FALSE(es.IsPointerOverUI(c + Vec2(200, 0)));
  EXPECT_FALSE(es.IsPointerOverUI(c + Vec2(0, 300)));
  EXPECT_FALSE(es.IsPointerOverUI(c + Vec2(0, -500)));
  // A group that lets the pointer through, and a hidden element, are not over.
  auto* group = target->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_FALSE(es.IsPointerOverUI(c + Vec2(-200, 0)));
  group->blocksRaycasts = true;
  target->gameObject()->SetActive(false);
  EXPECT_FALSE(es.IsPointerOverUI(c + Vec2(-200, 0)));
}

TEST_F(Pointing, ClickGoesToTheTopmostOfOverlappingButtons) {
  MakeButton("Back", {0, 0}, {300, 300});
  Button* front = MakeButton("Front", {50, 0}, {300, 300});
  Tap(c);
  Tap(c + Vec2(-120, 0));  // only the back one is here
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
  // Sibling order is draw order: moving the front button first puts it underneath.
  front->transform().SetAsFirstSibling();
  Tap(c);
  EXPECT_EQ(clicks.back(), "Back");
  // A second canvas with a higher sorting order is above the first.
  auto* top = SceneObject::Create("Top")->AddComponent<Canvas>();
  top->sortingOrder = 5;
  Button* b = MakeButton("Popup", {0, 0}, {100, 100}, top->rectTransform());
  (void)b;
  Tap(c);
  EXPECT_EQ(clicks.back(), "Popup");
}

TEST_F(Pointing, ListenersRunContentFirstThenCodeAndSurviveRemoveAll) {
  Button* b = MakeButton("B", {0, 0}, {100, 100});
  std::vector<int> order;
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] { order.push_back(3); });
  b->onClick.AddPersistentListener([&] { order.push_back(1); });
  b->onClick.AddPersistentListener([&] { order.push_back(2); });
  b->onClick.AddListener([&] { order.push_back(4); });
  Tap(c);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  b->onClick.RemoveAllListeners();
  order.clear();
  Tap(c);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Pointing, PressReleaseRulesForClicks) {
  Button* b = MakeButton("B", {0, 0}, {200, 200});
  Image* img = b->gameObject()->GetComponent<Image>();
  // Pressed: tinted and shrunk; released elsewhere: no click, look restored.
  Pointer(true, true, false, c);
  rt.Frames(1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_NEAR(b->transform().localScale().x, 0.95f, 1e-6f);
  EXPECT_EQ(img->tint(), b->pressedColor);
  Pointer(false, true, false, c + Vec2(500, 0));
  Pointer(false, false, true, c + Vec2(500, 0));
  rt.Frames(1);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1);
  EXPECT_EQ(img->tint(), b->normalColor);
  // Not interactable (itself, or through a group): no click.
  b->interactable = false;
  Tap(c);
  b->interactable = true;
  auto* g = root->gameObject()->AddComponent<CanvasGroup>();
  g->interactable = false;
  Tap(c);
  EXPECT_TRUE(clicks.empty());
  g->interactable = true;
  // Pressed on one button, released on another: neither clicks.
  MakeButton("Other", {0, 400}, {200, 200});
  Pointer(true, true, false, c);
  Pointer(false, false, true, c + Vec2(0, 400));
  EXPECT_TRUE(clicks.empty());
  Tap(c);
  EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(Pointing, APressOnTheInterfaceIsCapturedThroughItsRelease) {
  MakeButton("B", {0, 0}, {200, 200});
  EventSystem& es = ui().events();
  Pointer(true, true, false, c);
  EXPECT_TRUE(es.pointerCapturedByUI());
  Pointer(false, true, false, c + Vec2(600, 0));  // dragged off: still the interface's
  EXPECT_TRUE(es.pointerCapturedByUI());
  Pointer(false, false, true, c + Vec2(600, 0));
  EXPECT_TRUE(es.pointerCapturedByUI());  // the release frame too
  Pointer(false, false, false, c + Vec2(600, 0));
  EXPECT_FALSE(es.pointerCapturedByUI());
  Pointer(true, true, false, c + Vec2(600, 0));  // a press on the world
  EXPECT_FALSE(es.pointerCapturedByUI());
}

TEST_F(Pointing, ElementsAreFoundByNameForScriptedClicks) {
  Button* b = MakeButton("Play", {100, -200}, {200, 100});
  RectTransform* e = ui().FindElement("Play");
  ASSERT_EQ(e, b->rectTransform());
  EXPECT_EQ(e->ScreenCenter(), c + Vec2(100, -200));
  auto at = UiSystem::LocateElement("Play");
  ASSERT_TRUE(at.has_value());
  Tap(*at);
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(UiSystem::LocateElement("Play").has_value());
}

}  // namespace ui_test
