// The interface through the real GL backend on an offscreen context: what the canvas lays out
// shows up in a screenshot. Skips, saying why, only when no GL context can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>

#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

// As in the renderer's tests: Mesa's driver stays loaded for the whole process.
class KeepGlLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
const auto* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

RectTransform* Element(RectTransform* parent, Vec2 pos, Vec2 size) {
  auto* rt = SceneObject::Create("E", &parent->transform())->AddComponent<RectTransform>();
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

TEST(GlCanvas, ScreenshotShowsTheImagesTheFilledBarAndTheText) {
  testing_support::TestRuntime t;
  DisplayOptions o;
  o.width = 108;
  o.height = 192;
  o.offscreen = true;
  std::string why;
  auto display = Display::Create(o, &why);
  if (!display) {
    std::cout << "No GL context, skipping: " << why << "\n";
    GTEST_SKIP() << "no GL context: " << why;
  }
  auto* co = SceneObject::Create("Canvas");
  RectTransform* root = co->AddComponent<Canvas>()->rectTransform();
  co->AddComponent<CanvasScaler>();  // 1080x1920 reference: one unit is a tenth of a pixel
  Element(root, {0, 600}, {600, 200})->gameObject()->AddComponent<Image>()->SetColor({1, 0, 0, 1});
  auto* back = Element(root, {0, 0}, {800, 100})->gameObject()->AddComponent<Image>();
  back->SetColor({0, 0, 1, 1});
  RectTransform* fillRect = Element(back->rectTransform(), {0, 0}, {0, 0});
  fillRect->SetAnchors({0, 0}, {1, 1});
  auto* fill = fillRect->gameObject()->AddComponent<Image>();
  fill->SetColor({0, 1, 0, 1});
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0.5f);
  auto* text = Element(root, {0, -500}, {1000, 400})->gameObject()->AddComponent<Text>();
  text->SetText("HI");
  text->SetFontSize(300);
  text->SetAlignment(TextAnchor::MiddleCenter);
  t.Frames(2);

  testing_support::TempDir dir;
  std::string path = (dir.path() / "canvas.png").string();
  ASSERT_TRUE(Renderer::Screenshot(path));
  auto shot = Texture2D::Load(path);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 108);
  auto is = [&](int x, int y, Color want) {
    Color c = shot->GetPixel(x, y);
    return std::abs(c.r - want.r) < 0.1f && std::abs(c.g - want.g) < 0.1f && std::abs(c.b - want.b) < 0.1f;
  };
  EXPECT_TRUE(is(54, 156, {1, 0, 0, 1}));   // the red panel, 60 px above the centre
  EXPECT_TRUE(is(30, 96, {0, 1, 0, 1}));    // the filled half of the bar
  EXPECT_TRUE(is(78, 96, {0, 0, 1, 1}));    // the empty half shows its back
  EXPECT_TRUE(is(5, 96, {0, 0, 0, 1}));     // outside the bar: the cleared screen
  int white = 0;
  for (int y = 26; y < 66; ++y)
    for (int x = 24; x < 84; ++x) white += is(x, y, {1, 1, 1, 1}) ? 1 : 0;
  EXPECT_GT(white, 30);  // the glyphs of "HI"
  display.reset();
}

}  // namespace
