/*
 * Runs a whole later launch with the ad stack in place and checks the order of events: the
 * app-open ad shows, it closes, and only then does the home scene become active.
 */
#include "AdStack.h"
#include "engine/core/Scene.h"
#include "frame/GameLoader.h"

namespace {

struct StartUpWithAds : AdStack {
  void SetUp() override {
    auto& scenes = t.rt().scenes();
    scenes.Register("LoadingScene", [](engine::Scene&) {
      engine::SceneObject::Create("GameLoader")->AddComponent<Zeph::GameLoader>();
    });
    scenes.Register("HomeScene", [](engine::Scene&) { engine::SceneObject::Create("Home"); });
    ASSERT_TRUE(scenes.LoadImmediate("LoadingScene"));
  }
  bool AtHome() { return t.rt().scenes().GetActiveScene()->name() == "HomeScene"; }
};

TEST_F(StartUpWithAds, ALaterLaunchShowsAnAppOpenAdFromTheMediationStackThenGoesHome) {
  // Marks this as a later launch. The loading scene is already loaded, so this must come before
  // the first frames run.
  engine::Prefs::SetInt("FirstTimeOpen", 1);
  Select(1);  // the network stack carries the other formats; app-open still comes from mediation
  int shown = 0, closed = 0;
  On(AdsEventManager::OnAppOpenAdReadyToShow, [&] { ++shown; });
  On(AdsEventManager::OnAppOpenAdClosed, [&] { ++closed; });
  bool homeWhileAdOnScreen = false;
  // The condition also keeps watch: on reaching home it notes whether an ad is still up.
  ASSERT_TRUE(RunUntil([&] {
    if (AtHome() && AdOnScreen()) homeWhileAdOnScreen = true;
    return AtHome();
  }, 20));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1) << "the home scene waits for the ad to close";
  EXPECT_FALSE(homeWhileAdOnScreen);
  EXPECT_EQ(network().place, "loading_scene");
  EXPECT_LT(RealNow(), 10) << "an ad shown ends the wait before the ten-second fallback";
}

}  // namespace
