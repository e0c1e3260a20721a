// Scene loading: progress, deferred activation, failures, reloads and objects that survive.
#include <gtest/gtest.h>

#include "Journal.h"
#include "engine/core/Scene.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestRuntime;

namespace {

class Counter : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Home is registered with 3 and Map with 1; the tests see Home's load take three frames and Map's
// take one. sm refers into t, so t has to be declared first.
struct Scenes : testing::Test {
  TestRuntime t;
  SceneManager& sm = t.rt().scenes();
  int builds = 0;
  void SetUp() override {
    sm.Register("Home", [this](Scene&) {
      ++builds;
      SceneObject::Create("HomeRoot")->AddComponent<Counter>();
    }, 3);
    sm.Register("Map", [](Scene&) { SceneObject::Create("MapRoot"); }, 1);
  }
};

TEST_F(Scenes, ProgressReachesOneWhileActivationWaits) {
  auto h = sm.LoadAsync("Home", 0, false);
  EXPECT_FLOAT_EQ(h.PercentComplete(), 0.0f);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    t.Frames(1);
    seen.push_back(h.PercentComplete());
  }
  EXPECT_NEAR(seen[0], 1.0f / 3, 1e-6f);
  EXPECT_NEAR(seen[1], 2.0f / 3, 1e-6f);
  EXPECT_FLOAT_EQ(seen[2], 1.0f);
  EXPECT_TRUE(h.IsLoaded());
  EXPECT_FALSE(h.IsDone());
  // Progress is full, but five more frames change nothing: the builder does not run until
  // activation is allowed, so builds stays 0 and the old scene stays active.
  t.Frames(5);
  EXPECT_FALSE(h.IsDone());
  EXPECT_EQ(builds, 0);
  EXPECT_NE(sm.GetActiveScene()->name(), "Home");

  h.SetAllowSceneActivation(true);
  t.Frames(1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_FALSE(h.Failed());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(sm.GetActiveScene()->name(), "Home");
  EXPECT_EQ(h.GetScene(), sm.GetActiveScene());
}

TEST_F(Scenes, ActivationHappensAtTheEndOfTheFrame) {
  // Old is created into Map, so it belongs to the scene that Home's activation unloads.
  sm.LoadImmediate("Map");
  Journal j;
  auto* old = SceneObject::Create("Old");
  old->AddComponent<Recorder>(&j, "Old");
  t.Frames(1);
  j.lines.clear();
  auto h = sm.LoadAsync("Home");
  Scene* seenInLoad = nullptr;
  sm.sceneLoaded.Add([&](Scene* s) { seenInLoad = s; });
  // Home needs three frames and activates at the end of the third, which is why Old gets three
  // updates before its OnDisable.
  t.Frames(3);
  // The old scene still updated in the frame that activated the new one.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"Old.Update", "Old.Update", "Old.Update", "Old.OnDisable",
                                               "Old.OnDestroy"}));
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(seenInLoad, sm.GetActiveScene());
  // New components start in the next frame.
  auto* c = FindObjectOfType<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->HasStarted());
  t.Frames(1);
  EXPECT_EQ(c->updates, 1);
}

TEST_F(Scenes, UnknownKeyFailsTheHandleWithAnError) {
  LogCapture log;
  auto h = sm.LoadAsync("Nowhere");
  // An unknown key fails inside LoadAsync itself, before a frame has run: the handle is done and
  // failed at once, so being done does not mean success.
  EXPECT_TRUE(h.IsDone());
  EXPECT_TRUE(h.Failed());
  EXPECT_NE(h.Error().find("Nowhere"), std::string::npos);
  EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
  t.Frames(2);
  EXPECT_TRUE(h.Failed());
  EXPECT_FALSE(sm.LoadImmediate("Nowhere"));
}

TEST_F(Scenes, ReloadingTheActiveSceneGivesFreshObjects) {
  sm.LoadImmediate("Home");
  // A Ref turns false once its object is destroyed, so it can be tested after the reload, where a
  // raw pointer would dangle.
  Ref<Counter> first(FindObjectOfType<Counter>());
  t.Frames(2);
  EXPECT_EQ(first->updates, 2);
  sm.LoadAsync("Home");
  t.Frames(3);
  EXPECT_FALSE(first);
  Counter* second = FindObjectOfType<Counter>();
  ASSERT_NE(second, nullptr);
  // Activation came at the end of the third frame, so the new Counter has not updated yet.
  EXPECT_EQ(second->updates, 0);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(sm.GetActiveScene()->GetRootGameObjects().size(), 1u);
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  sm.LoadImmediate("Map");
  auto* keep = SceneObject::Create("Keep");
  auto* child = SceneObject::Create("KeepChild", &keep->transform());
  auto* counter = keep->AddComponent<Counter>();
  Ref<SceneObject> gone(SceneObject::Create("Gone"));
  {
    LogCapture log;
    DontDestroyOnLoad(child);  // a child takes its root along
    EXPECT_TRUE(log.Contains("not a root", LogLevel::Warning));
  }
  EXPECT_EQ(keep->scene(), sm.PersistentScene());
  EXPECT_EQ(child->scene(), sm.PersistentScene());
  sm.LoadAsync("Home");
  // Home activates at the end of the third frame; the fourth shows that Keep goes on updating
  // under the new scene, giving 4 updates without a gap.
  t.Frames(4);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(keep->IsAlive() && child->IsAlive());
  EXPECT_EQ(counter->updates, 4);
  // Objects made under a persistent parent belong to the persistent scene too.
  auto* late = SceneObject::Create("Late", &keep->transform());
  EXPECT_EQ(late->scene(), sm.PersistentScene());
}

TEST_F(Scenes, HigherPriorityLoadActivatesFirst) {
  auto low = sm.LoadAsync("Map", 0);
  // Both loads are ready after one frame; the later request wins because its priority is 5 against
  // 0.
  auto high = sm.LoadAsync("Map", 5);
  t.Frames(1);
  EXPECT_TRUE(high.IsDone());
  EXPECT_FALSE(low.IsDone());  // one activation per frame
  t.Frames(1);
  EXPECT_TRUE(low.IsDone());
}

TEST_F(Scenes, SceneClockRestartsOnLoad) {
  t.Seconds(1.0f);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 1e-3f);
  sm.LoadAsync("Map");
  t.Frames(1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
  // Thirty frames of 1/60 s give 0.5 s since the load, while Time::time also counts the first
  // second and the load frame: 1 + 31/60.
  t.Frames(30);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-3f);
  EXPECT_NEAR(Time::time(), 1.0f + 31.0f / 60, 1e-3f);
}

TEST_F(Scenes, ReleasedLoadNeverActivates) {
  auto h = sm.LoadAsync("Map", 0, false);
  t.Frames(2);
  h.Release();
  // Allowing activation after Release must have no effect, although Map's load had already run its
  // one step.
  h.SetAllowSceneActivation(true);
  t.Frames(2);
  EXPECT_FALSE(h.IsDone());
  EXPECT_NE(sm.GetActiveScene()->name(), "Map");
}

}  // namespace
