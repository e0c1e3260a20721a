/*
 * Measures the start-up loader and the loading overlay frame by frame against simulated ads and
 * scenes. StartUp runs GameLoader from the loading scene to the home scene and checks how long
 * each kind of launch takes; LoadingScreen keeps one Loader alive across scene loads and checks
 * when its overlay is visible. Preferences and service settings choose the kind of launch, so they
 * are set before the frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "frame/GameLoader.h"
#include "frame/Loader.h"
#include "frame/ads/MAXAdsManager.h"
#include "support/TestRuntime.h"

using testing_support::TestRuntime;

namespace {

struct StartUp : testing::Test {
  TestRuntime t;
  engine::LogCapture log;
  // Filled in by the scene builder, so it is null until a scene that creates the loader is loaded.
  Zeph::GameLoader* loader = nullptr;

  void SetUp() override {
    auto& scenes = t.rt().scenes();
    scenes.Register("LoadingScene", [this](engine::Scene&) {
      loader = engine::SceneObject::Create("GameLoader")->AddComponent<Zeph::GameLoader>();
    });
    scenes.Register("HomeScene", [](engine::Scene&) { engine::SceneObject::Create("Home"); });
    scenes.Register("Elsewhere", [](engine::Scene&) {});
  }

  std::string Active() { return t.rt().scenes().GetActiveScene()->name(); }
  // Seconds of frames until the home scene is active, or -1.
  float SecondsUntilHome(float limit) {
    for (float s = 0; s < limit; s += 1.0f / 60) {
      t.Frames(1);
      if (Active() == "HomeScene") return s;
    }
    return -1;
  }
};

// No FirstTimeOpen is stored, which makes this a first launch. The phases add up to about 8.8 s,
// inside the bounds of 8 and 10.
TEST_F(StartUp, FirstLaunchWaitsForTheAdsAndMarksTheOpen) {
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  float at = SecondsUntilHome(30);
  EXPECT_EQ(engine::Prefs::GetInt("FirstTimeOpen", 0), 1);
  EXPECT_TRUE(log.Contains("First Open", engine::LogLevel::Info)) << "nothing is wrong";
  EXPECT_FALSE(log.Contains("call show open ads"));
  // 0.3 + 0.5 s of set-up, the bar's phases (about 2.6 s), the ads' 5 s and the final 0.4 s.
  EXPECT_GT(at, 8.0f);
  EXPECT_LT(at, 10.0f);
  t.Frames(2);
  EXPECT_TRUE(log.Contains("active scene", engine::LogLevel::Info));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(StartUp, FirstLaunchGoesOnWhenTheAdsNeverReport) {
  // Far longer than the 40 s limit, so the ads never report during this test.
  engine::Services::Get().settings().mediation.initLatency = 1e6;
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  float at = SecondsUntilHome(40);
  EXPECT_TRUE(log.Contains("ads did not report initialised in time"));
  // The bar's 3.4 s, then the ads' 5 s and the grace of 10 s, then the final 0.4 s.
  EXPECT_GT(at, 18.0f);
  EXPECT_LT(at, 20.0f);
}

// The limit of 90 s lets the loader's own bound run out first; the 8 s above that bound cover the
// rest of the start-up.
TEST_F(StartUp, AnAppOpenAdThatNeverClosesHoldsTheStartForAMinuteAtMost) {
  engine::Prefs::SetInt("FirstTimeOpen", 1);
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  MAXAdsManager::Instance()->isShowingAppOpenAds = true;  // displayed; its SDK never says more
  float at = SecondsUntilHome(90);
  EXPECT_TRUE(log.Contains("the app-open ad did not close in time"));
  EXPECT_GT(at, Zeph::GameLoader::kAppOpenAdWaitSeconds);
  EXPECT_LT(at, Zeph::GameLoader::kAppOpenAdWaitSeconds + 8);
}

// Uses its own runtime because the StartUp fixture registers the home scene, which has to be
// absent here.
TEST(StartUpWithoutHome, AHomeSceneThatCannotLoadIsReportedAndTheLoaderStops) {
  TestRuntime t;
  engine::LogCapture log;
  t.rt().scenes().Register("LoadingScene", [](engine::Scene&) {
    engine::SceneObject::Create("GameLoader")->AddComponent<Zeph::GameLoader>();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  // A normal first launch takes under 10 s, so by now the loader has either gone on or given up.
  t.Seconds(20);
  EXPECT_TRUE(log.Contains("GameLoader: cannot load 'HomeScene'", engine::LogLevel::Error));
  EXPECT_FALSE(log.Contains("Openadd wait")) << "it does not go on as if loaded";
  EXPECT_EQ(t.rt().scenes().GetActiveScene()->name(), "LoadingScene");
}

TEST_F(StartUp, LaterLaunchWithoutAnAppOpenAdGoesOnAfterTenSeconds) {
  engine::Prefs::SetInt("FirstTimeOpen", 1);
  engine::Services::Get().settings().ads.format(engine::AdFormat::AppOpen).fillRate = 0;  // no ad to show
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  float at = SecondsUntilHome(30);
  EXPECT_TRUE(log.Contains("call show open ads"));
  // The 0.8 s of set-up plus the ten-second wait.
  EXPECT_GT(at, 10.8f);
  EXPECT_LT(at, 12.0f);
}

TEST_F(StartUp, TheBarStaysEmptyWhileTheSceneLoadsThenFillsPastOne) {
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LoadingScene"));
  // Still inside the 0.8 s of set-up, so the bar has not begun to move.
  t.Seconds(0.75f);
  EXPECT_EQ(loader->loadProgress(), 0.0f);
  t.Seconds(0.5f);
  EXPECT_GT(loader->loadProgress(), 0.45f);
  t.Seconds(3.0f);
  // The bar comes to rest slightly above 1, so code that waits for it must not test for exactly 1.
  EXPECT_GT(loader->loadProgress(), 1.0f);
  EXPECT_LT(loader->loadProgress(), 1.01f);
}

TEST_F(StartUp, TheLoadingTextCyclesItsDots) {
  t.rt().scenes().Register("LabelScene", [this](engine::Scene&) {
    auto* o = engine::SceneObject::Create("GameLoader");
    loader = o->AddComponent<Zeph::GameLoader>();
    loader->loadingText = "Loading";
    loader->text = engine::SceneObject::Create("Label", &o->transform())->AddComponent<engine::Text>();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("LabelScene"));
  // Skips the first 0.3 s of set-up, so sampling begins close to the first text of the cycle.
  t.Seconds(0.31f);
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    t.Frames(1);
    const std::string& s = loader->text->text();
    // Stores a text only when it changes; frames that repeat it would otherwise break the
    // comparison with the cycle.
    if (seen.empty() || seen.back() != s) seen.push_back(s);
  }
  std::vector<std::string> cycle = {"Loading", "Loading.", "Loading..", "Loading...", "Loading..", "Loading."};
  ASSERT_GE(seen.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(seen[i], cycle[i]);
}

struct LoadingScreen : testing::Test {
  TestRuntime t;
  engine::LogCapture log;
  // Counts runs of the map's builder, which tells a real load from a request that was ignored.
  int built = 0;
  void SetUp() override {
    auto& scenes = t.rt().scenes();
    scenes.Register("Boot", [](engine::Scene&) { engine::SceneObject::Create("Loader")->AddComponent<Loader>(); });
    scenes.Register("Map 0", [this](engine::Scene&) {
      ++built;
      engine::SceneObject::Create("Map");
    });
    ASSERT_TRUE(scenes.LoadImmediate("Boot"));
    // The loader registers itself and hides within this frame; the tests rely on both.
    t.Frames(1);
    ASSERT_TRUE(Loader::Instance);
  }
};

TEST_F(LoadingScreen, HidesAfterStartUpAndWrapsALoad) {
  Loader* loader = Loader::Instance.Get();
  EXPECT_FALSE(loader->gameObject()->activeSelf()) << "hidden once registered";
  bool called = false;
  loader->LoadScene("Map 0", [&] { called = true; }).Forget();
  // The load runs up to its first wait inside the call, so the overlay is up before any frame
  // passes.
  EXPECT_TRUE(loader->gameObject()->activeSelf());
  float shownFor = 0;
  // The 5 s cap keeps an overlay that never hides from hanging the test.
  while (loader->gameObject()->activeSelf() && shownFor < 5) {
    t.Frames(1);
    shownFor += 1.0f / 60;
  }
  EXPECT_TRUE(called);
  EXPECT_EQ(t.rt().scenes().GetActiveScene()->name(), "Map 0");
  EXPECT_GE(shownFor, 0.8f) << "half a second of bar plus 300 ms after activation";
  EXPECT_FALSE(loader->gameObject()->activeSelf());
}

TEST_F(LoadingScreen, ReloadGivesAFreshCopyAndASecondRequestIsIgnored) {
  Loader* loader = Loader::Instance.Get();
  loader->LoadScene("Map 0").Forget();
  loader->LoadScene("Map 0").Forget();
  EXPECT_TRUE(log.Contains("ignoring the request"));
  t.Seconds(3);
  EXPECT_EQ(built, 1);
  // The map is already the active scene, yet asking for it again builds it anew.
  loader->LoadScene("Map 0").Forget();
  t.Seconds(3);
  EXPECT_EQ(built, 2);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
}

// Covering the screen and loading are separate states: the unfinished bar leaves the overlay up
// while IsLoading is false, so the next load is accepted. Of the three requests made together
// later, only the first runs, taking built from 1 to 2.
TEST_F(LoadingScreen, AnUnfinishedBarCoversWithoutHoldingOffLoadsAndLevelLoadsNeverOverlap) {
  Loader* loader = Loader::Instance.Get();
  loader->Load(false, nullptr).Forget();
  t.Seconds(1.2f);
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_TRUE(loader->gameObject()->activeSelf()) << "left up as a cover";
  loader->Hide();
  EXPECT_FALSE(loader->gameObject()->activeSelf());
  loader->LoadScene("Map 0").Forget();
  t.Seconds(3);
  EXPECT_EQ(built, 1) << "the bar held no load off";

  loader->LoadSceneLevel("Map 0").Forget();
  loader->LoadSceneLevel("Map 0").Forget();
  loader->LoadScene("Map 0").Forget();
  t.Seconds(5);  // this "Map 0" has no play controller: the level load waits its bound for one
  EXPECT_EQ(built, 2) << "one load at a time";
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_FALSE(loader->gameObject()->activeSelf());
  EXPECT_EQ(t.rt().scenes().GetActiveScene()->name(), "Map 0");
}

TEST_F(LoadingScreen, AFailedLoadHidesTheOverlayAndRunsNoCallback) {
  Loader* loader = Loader::Instance.Get();
  bool called = false;
  // This name was never registered, so the load fails; the overlay must not stay up over the old
  // scene.
  loader->LoadScene("Map 99", [&] { called = true; }).Forget();
  t.Seconds(1);
  EXPECT_FALSE(called);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("cannot load scene 'Map 99'", engine::LogLevel::Error));
}

// The overlay stays while either the cover or a load wants it, and goes when neither does. The
// first half ends the load before the cover, the second calls Hide while a load is running.
TEST_F(LoadingScreen, TheCoverAndALoadCannotHideEachOther) {
  Loader* loader = Loader::Instance.Get();
  loader->Show();  // an app-open ad covers the screen
  loader->LoadScene("Map 0").Forget();
  t.Seconds(3);
  EXPECT_TRUE(loader->gameObject()->activeSelf()) << "the load ended but the cover is still wanted";
  loader->Hide();
  EXPECT_FALSE(loader->gameObject()->activeSelf());
  loader->LoadScene("Map 0").Forget();
  loader->Hide();  // the ad closes while the load runs
  EXPECT_TRUE(loader->gameObject()->activeSelf());
  t.Seconds(3);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
}

}  // namespace
