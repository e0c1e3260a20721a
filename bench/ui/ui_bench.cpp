// Cost of the interface per frame: a play-screen-like canvas of 200 elements (buttons, images
// and texts in layout groups, a masked scrolling catalogue) laid out and drawn.
//   Steady: nothing changes between frames; must not lay out again (checked).
//   OneLabelChanges: a counter text changes every frame, which relays the canvas out.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Plain handles into the scene that Build makes: nothing here frees the objects, so a PlayScreen
// is of use only while the Runtime it was built under lives.
struct PlayScreen {
  Canvas* canvas = nullptr;
  Text* counter = nullptr;
  // Counts rect transforms and is reported with the results. Build arrives at 200: the canvas, 17
  // for each of the two bars (itself plus 8 buttons with labels), 2 for the catalogue and its
  // content, 160 for 40 tiles of four, the health bar, and the counter with its box.
  int elements = 0;
};

// Every element below the canvas is made through here, which keeps the count right. The parent is
// dereferenced at once, so it must not be null.
RectTransform* Element(PlayScreen& s, const std::string& name, RectTransform* parent, Vec2 size) {
  auto* rt = SceneObject::Create(name, &parent->transform())->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  ++s.elements;
  return rt;
}

Text* Label(PlayScreen& s, const std::string& name, RectTransform* parent, const std::string& text, int size) {
  // No size of its own: the anchors set next span the parent from corner to corner, so the text
  // takes its area from the parent.
  RectTransform* rt = Element(s, name, parent, {0, 0});
  rt->SetAnchors({0, 0}, {1, 1});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

// Adds two to the element count, the button and its label.
void ButtonWithLabel(PlayScreen& s, const std::string& name, RectTransform* parent) {
  RectTransform* rt = Element(s, name, parent, {120, 120});
  rt->gameObject()->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 0.8f});
  rt->gameObject()->AddComponent<Button>();
  Label(s, name + "Label", rt, name, 24);
}

PlayScreen Build() {
  PlayScreen s;
  auto* o = SceneObject::Create("Canvas");
  s.canvas = o->AddComponent<Canvas>();
  o->AddComponent<CanvasScaler>();
  RectTransform* root = s.canvas->rectTransform();
  // The canvas object is not made by Element, so it is counted by hand.
  ++s.elements;

  // The option bar along the top and the tool column on the right.
  RectTransform* top = Element(s, "OptionBar", root, {1080, 140});
  top->SetAnchors({0, 1}, {1, 1});
  top->SetPivot({0.5f, 1});
  top->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
  for (int i = 0; i < 8; ++i) ButtonWithLabel(s, "Option" + std::to_string(i), top);
  RectTransform* side = Element(s, "ToolBar", root, {140, 1200});
  side->SetAnchors({1, 0.5f}, {1, 0.5f});
  side->SetPivot({1, 0.5f});
  auto* col = side->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->SetSpacing(12);
  col->SetChildAlignment(TextAnchor::MiddleCenter);
  for (int i = 0; i < 8; ++i) ButtonWithLabel(s, "Tool" + std::to_string(i), side);

  // The catalogue: a masked scroll view over a grid of item tiles.
  RectTransform* view = Element(s, "Catalogue", root, {900, 1000});
  view->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
  view->gameObject()->AddComponent<RectMask>();
  RectTransform* content = Element(s, "Content", view, {900, 2000});
  content->SetAnchors({0, 1}, {0, 1});
  content->SetPivot({0, 1});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  // Four columns take 10 + 4 * 200 + 3 * 20 + 10 = 880 of the content's 900 width; a wider cell or
  // gap would leave room for fewer.
  grid->SetCellSize({200, 220});
  grid->SetSpacing({20, 20});
  grid->SetPadding({10, 10, 10, 10});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  for (int i = 0; i < 40; ++i) {
    RectTransform* tile = Element(s, "Item" + std::to_string(i), content, {200, 220});
    tile->gameObject()->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
    tile->gameObject()->AddComponent<Button>();
    RectTransform* icon = Element(s, "Icon", tile, {140, 140});
    icon->SetAnchoredPosition({0, 20});
    icon->gameObject()->AddComponent<Image>()->SetColor({0.3f, 0.6f, 0.9f, 1});
    RectTransform* badge = Element(s, "Badge", tile, {40, 40});
    badge->SetAnchoredPosition({70, 80});
    badge->gameObject()->AddComponent<Image>()->SetColor({1, 0.8f, 0.2f, 1});
    Text* name = Label(s, "Name", tile, "Item " + std::to_string(i), 26);
    // Replaces the full stretch that Label set, leaving the name the bottom quarter of its tile.
    name->rectTransform()->SetAnchors({0, 0}, {1, 0.25f});
  }

  RectTransform* bar = Element(s, "Health", root, {600, 40});
  bar->SetAnchoredPosition({0, -880});
  auto* fill = bar->gameObject()->AddComponent<Image>();
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0.7f);
  s.counter = Label(s, "Counter", Element(s, "CounterBox", root, {400, 80}), "0", 40);
  return s;
}

void Steady(benchmark::State& state) {
  // The Runtime comes first because Build creates scene objects and adds components to them; the
  // screen size is also set before the canvas exists.
  Runtime runtime;
  Screen::Set(1080, 1920, 420);
  PlayScreen s = Build();
  runtime.RunFrame(1.0f / 60);  // first layout, glyphs baked
  // Read after the warm-up frame, so that the first layout is not counted as a relayout.
  long long passes = s.canvas->layoutPasses();
  for (auto _ : state) runtime.RunFrame(1.0f / 60);
  // Compared once after the loop, so the check adds nothing to the timed frames; a single extra
  // pass in any of them fails the run.
  if (s.canvas->layoutPasses() != passes) state.SkipWithError("laid out again with nothing changed");
  state.counters["elements"] = s.elements;
  state.counters["relayouts"] = static_cast<double>(s.canvas->layoutPasses() - passes);
  // Taken from the draw list as the last frame left it.
  state.counters["batches"] =
      static_cast<double>(runtime.GetSystem<UiSystem>().DrawList().Batches(UiLayer::Interface).size());
}
BENCHMARK(Steady)->Unit(benchmark::kMicrosecond);

void OneLabelChanges(benchmark::State& state) {
  Runtime runtime;
  Screen::Set(1080, 1920, 420);
  PlayScreen s = Build();
  runtime.RunFrame(1.0f / 60);
  // As in Steady, the passes of the warm-up frame are left out.
  long long passes = s.canvas->layoutPasses();
  int n = 0;
  for (auto _ : state) {
    // Counts 1, 2, ... 999, 0, 1, so the text differs from the previous frame's every time,
    // beginning with the change from the built "0", and never exceeds three digits.
    s.counter->SetText(std::to_string(++n % 1000));
    runtime.RunFrame(1.0f / 60);
  }
  // An average over the timed frames: 500 passes in 500 iterations give 1, one layout per changed
  // label.
  state.counters["relayouts/frame"] =
      static_cast<double>(s.canvas->layoutPasses() - passes) / static_cast<double>(state.iterations());
}
BENCHMARK(OneLabelChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
