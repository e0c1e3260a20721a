// On every landscape shape a phone or tablet has, each interface element of the loading
// screen, the home screen, the ad overlays and the development scenes lies on the screen.
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "frame/Loader.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1920, 1080}, {2400, 1080}, {1024, 768}};

std::string Where(const ScreenSize& s, const std::string& what) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + " " + what;
}

bool Inside(Vec2 p, const ScreenSize& s) {
  const float slack = 0.5f;  // a pixel's rounding
  return p.x >= -slack && p.y >= -slack && p.x <= s.width + slack && p.y <= s.height + slack;
}

// Every element's rectangle and every triangle the frame drew over the world.
void ExpectAllOnScreen(testing_support::TestRuntime& t, const ScreenSize& s, const std::string& scene) {
  UiSystem& ui = t.rt().GetSystem<UiSystem>();
  int elements = 0;
  for (Canvas* c : ui.Canvases())
    for (const UiNode& n : c->nodes()) {
      Vec2 corners[4];
      n.rect->GetWorldCorners(corners);
      ++elements;
      for (Vec2 p : corners)
        EXPECT_TRUE(Inside(p, s)) << Where(s, scene) << ": '" << n.rect->gameObject()->name << "' reaches (" << p.x
                                  << ", " << p.y << ")";
    }
  EXPECT_GT(elements, 0) << Where(s, scene) << ": no interface";
  const UiDrawList* lists[] = {&ui.DrawList(), &t.rt().GetSystem<Services>().DrawList()};
  for (const UiDrawList* list : lists)
    for (UiLayer layer : {UiLayer::Interface, UiLayer::Overlay})
      for (const UiBatch& b : list->Batches(layer))
        for (const UiVertex& v : b.vertices)
          EXPECT_TRUE(Inside(v.position, s)) << Where(s, scene) << ": drawn at (" << v.position.x << ", "
                                             << v.position.y << ")";
}

TEST(LandscapeLayout, EveryScreenOfTheFrameAndTheDevelopmentScenesFits) {
  const char* scenes[] = {"LoadingScene", "HomeScene", "FirstScene", "ServicesTestScene", "HumanoidDemo",
                          "EffectsDemo"};
  for (const ScreenSize& s : kScreens)
    for (const std::string scene : scenes) {
      testing_support::TestRuntime t;
      Screen::Set(s.width, s.height, 160);
      content::RegisterAll();
      ASSERT_TRUE(t.rt().scenes().LoadImmediate(scene)) << scene;
      t.Frames(2);
      if (scene == "LoadingScene" && Loader::Instance) {
        // The scene-change overlay that lives above everything.
        Loader::Instance->Show();
        t.Frames(1);
      }
      // The demos of the world have no interface to fit.
      if (scene == "HumanoidDemo" || scene == "EffectsDemo") {
        EXPECT_TRUE(t.rt().GetSystem<UiSystem>().Canvases().empty()) << scene;
        continue;
      }
      ExpectAllOnScreen(t, s, scene);
    }
}

TEST(LandscapeLayout, TheAdOverlaysFit) {
  for (const ScreenSize& s : kScreens) {
    testing_support::TestRuntime t;
    Screen::Set(s.width, s.height, 160);
    content::RegisterAll();
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("HomeScene"));
    AdOverlay& overlay = t.rt().GetSystem<Services>().overlay();
    // A banner with a toast under it.
    overlay.SetBanner("banner", true, 50 * 160 / 160.0f);
    overlay.ShowToast("Thanks for watching, here is your reward", 5);
    t.Frames(1);
    ASSERT_FALSE(t.rt().GetSystem<Services>().DrawList().Batches(UiLayer::Overlay).empty());
    ExpectAllOnScreen(t, s, "banner and toast");
    // A rewarded ad with a long placement, before and after its close button shows.
    AdOverlay::FullScreenAd ad;
    ad.placement = "reward_unlock_item_in_the_catalogue_of_weapons";
    ad.rewarded = true;
    ad.duration = 10;
    ad.closeDelay = 1;
    ASSERT_TRUE(overlay.ShowFullScreen(ad));
    t.Frames(1);
    ExpectAllOnScreen(t, s, "full-screen ad");
    overlay.Advance(1.5, false);
    t.Frames(1);
    ASSERT_TRUE(overlay.CloseButtonVisible());
    ExpectAllOnScreen(t, s, "full-screen ad with its close button");
  }
}

}  // namespace
