/*
 * Covers the helpers other game code rests on: number, angle and grid functions, the
 * UpdateController that calls registered objects once per frame, and the SceneSingleton base. The
 * helper tests are mostly tables of edge values. The controller tests change the registrations
 * from inside a running pass, and the singleton tests load scenes that bring their own copy, where
 * the first instance must win. A frame is run after such a load so that the extra copy is gone
 * before objects are counted.
 */
#include <gtest/gtest.h>

#include "frame/GameUtility.h"
#include "frame/SceneSingleton.h"
#include "frame/UpdateController.h"
#include "support/TestRuntime.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestRuntime;

TEST(GameUtility, NumberToText) {
  // Both limits are exclusive: 10000 stays plain and 1000000 is still "1000k". Above them one
  // decimal is kept by cutting, not rounding, and a zero decimal is dropped: 12345 gives 12.3k,
  // 12045 gives 12k, and 1099999 gives 1M.
  const std::pair<int, const char*> cases[] = {
      {10000, "10000"}, {10001, "10k"},       {10150, "10.1k"},   {12345, "12.3k"},
      {12045, "12k"},   {1000000, "1000k"},   {1000001, "1M"},    {1099999, "1M"},
      {1100000, "1.1M"}, {2500000, "2.5M"},   {-42, "-42"},       {0, "0"},
  };
  for (auto& [n, text] : cases) EXPECT_EQ(GameUtility::NumberToText(n), text) << n;
}

TEST(GameUtility, SmallHelpers) {
  EXPECT_EQ(GameUtility::ToLevel(7), "007");
  EXPECT_EQ(GameUtility::ToLevel(42), "042");
  EXPECT_EQ(GameUtility::ToLevel(123), "123");
  // Angles come out in 0 to 360, so straight down is 270 and not -90. The zero vector gives 0.
  EXPECT_FLOAT_EQ(GameUtility::GetAngleFromVector(Vec3(0, -1, 0)), 270.0f);
  EXPECT_FLOAT_EQ(GameUtility::GetAngleFromVector(Vec3(0)), 0.0f);
  EXPECT_FLOAT_EQ(GameUtility::GetAngleFromVectorZ(Vec3(0, 5, 1)), 90.0f);
  EXPECT_EQ(GameUtility::GetRankText(1), "ST");
  EXPECT_EQ(GameUtility::GetRankText(3), "RD");
  // 11 takes TH although it ends in 1, and so do zero and negative ranks.
  EXPECT_EQ(GameUtility::GetRankText(11), "TH");
  EXPECT_EQ(GameUtility::GetRankText(0), "TH");
  EXPECT_EQ(GameUtility::GetRankText(-5), "TH");
  // The angle is wrapped before it is clamped: -400 + 360 = -40, which lies inside the range.
  // Clamping alone would give -90.
  EXPECT_FLOAT_EQ(GameUtility::ClampAngle(-400, -90, 90), -40.0f);
}

TEST(GameUtility, GridCoordinates) {
  int row, col;
  Vec3 start(0, 0, 0);
  // x selects the column and z the row: 2.5 / 1 falls in column 2 and 1.5 / 1 in row 1.
  GameUtility::GetCoordinateByPosition({2.5f, 0, 1.5f}, start, {1, 1}, 3, 3, row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
  // z = 3.0 would be row 3, but three rows end at 2. One coordinate outside sets both outputs to
  // -1, so callers may test either.
  GameUtility::GetCoordinateByPosition({0.5f, 0, 3.0f}, start, {1, 1}, 3, 3, row, col);
  EXPECT_EQ(row, -1) << "the far edge is outside the grid";
  EXPECT_EQ(col, -1);
  GameUtility::GetCoordinateByPosition({0.5f, 0, 0.5f}, start, {0, 1}, 3, 3, row, col);
  EXPECT_EQ(row, -1) << "a zero cell size never divides by zero";
  Vec3 p;
  GameUtility::GetPositionByCoordinate({1, 9, 2}, {2, 3}, 1, 2, p);
  // x = 1 + column 2 * 2 = 5 and z = 2 + row 1 * 3 = 5. The height comes out as 0, whatever the
  // start's y of 9.
  EXPECT_EQ(p, Vec3(5, 0, 5));
}

TEST(GameUtility, CatchPoint) {
  // A target moving along +x at 1 m/s, 10 m ahead; a catcher at 2 m/s meets it at t = 10.
  Vec3 hit = GameUtility::GetCatchPoint({10, 1, 0}, {1, 0, 0}, {0, 0, 0}, 2);
  // 10 + t = 2t gives t = 10, so they meet at x = 20. The height difference of 1 plays no part in
  // the timing; with it, x would be about 20.025, outside the tolerance. The result keeps the
  // target's height.
  EXPECT_NEAR(hit.x, 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hit.y, 1.0f);
  // Too slow to ever meet it: the target's own position, never NaN.
  Vec3 none = GameUtility::GetCatchPoint({10, 0, 0}, {5, 0, 0}, {0, 0, 0}, 1);
  EXPECT_EQ(none, Vec3(10, 0, 0));
}

TEST(GameUtility, RandomIntExceptNeverGivesTheException) {
  TestRuntime t;
  for (int i = 0; i < 2000; ++i) {
    // Cycles through all six values, so both ends of the range serve as the exception too, where
    // an off-by-one would step outside 0..5.
    int except = i % 6;
    int r = GameUtility::randomIntExcept(0, 5, except);
    EXPECT_NE(r, except);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 5);
  }
}

TEST(GameUtility, FindChildIsDepthFirst) {
  TestRuntime t;
  auto* root = engine::SceneObject::Create("root");
  auto* a = engine::SceneObject::Create("a", &root->transform());
  // This match is two levels further down than the other "x" but lies under the earlier child, so
  // a breadth-first search would return the wrong one.
  auto* deep = engine::SceneObject::Create("x", &engine::SceneObject::Create("a1", &a->transform())->transform());
  engine::SceneObject::Create("x", &root->transform());
  EXPECT_EQ(GameUtility::FindChild("x", &root->transform()), &deep->transform());
  EXPECT_EQ(GameUtility::FindChild("missing", &root->transform()), nullptr);
}

namespace {
// Counts its calls and can run a callback during one, which lets a test add or remove entries
// while the controller is walking its list.
struct Counter : IUpdatable {
  int calls = 0;
  std::function<void()> onUpdate;
  void BatchUpdate() override {
    ++calls;
    if (onUpdate) onUpdate();
  }
};
}  // namespace

TEST(UpdateController, EveryRegisteredObjectRunsOncePerPass) {
  TestRuntime t;
  auto* dispatcher = UpdateController::Ensure();
  ASSERT_NE(dispatcher, nullptr);
  Counter a, b, c, late;
  dispatcher->RegisterUpdater(&a, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
  // Registering the same object again is ignored, which is why the list holds three entries below
  // and a is not called twice a frame.
  dispatcher->RegisterUpdater(&a, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
  dispatcher->RegisterUpdater(&b, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
  dispatcher->RegisterUpdater(&c, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
  dispatcher->DeregisterUpdate(&late);  // never registered: nothing changes
  EXPECT_EQ(dispatcher->listUpdates().size(), 3u);

  // The first removes itself and registers a newcomer during the pass.
  a.onUpdate = [&] {
    // Removing the running entry moves b into its place in the list, so the pass must adjust its
    // position or b would miss this frame.
    dispatcher->DeregisterUpdate(&a);
    dispatcher->RegisterUpdater(&late, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
    a.onUpdate = nullptr;
  };
  t.Frames(1);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1) << "the entry after a removed one is not skipped";
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(late.calls, 1) << "registered during the pass, called in it";
  t.Frames(1);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);

  // Removed and added back within one pass: still called once.
  b.onUpdate = [&] {
    // Added back, b could be met a second time further along in the same pass. Its count must go
    // from 2 to 3, not to 4.
    dispatcher->DeregisterUpdate(&b);
    dispatcher->RegisterUpdater(&b, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
    b.onUpdate = nullptr;
  };
  t.Frames(1);
  EXPECT_EQ(b.calls, 3);
}

TEST(UpdateController, SurvivesSceneLoadsAndDuplicatesGo) {
  TestRuntime t;
  t.rt().scenes().Register("A", [](engine::Scene&) {
    engine::SceneObject::Create("Dispatcher")->AddComponent<UpdateController>();
  });
  t.rt().scenes().Register("B", [](engine::Scene&) {
    engine::SceneObject::Create("Dispatcher")->AddComponent<UpdateController>();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("A"));
  UpdateController* first = UpdateController::instance.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("B"));
  t.Frames(1);
  EXPECT_EQ(UpdateController::instance.Get(), first);
  EXPECT_EQ(engine::FindObjectsOfType<UpdateController>().size(), 1u);
}

namespace {
// A singleton type of its own for these tests; SceneSingleton takes the class as its parameter,
// and its name becomes the name of the created object.
class Registry : public SceneSingleton<Registry> {
 public:
  int value = 0;
};
}  // namespace

TEST(SceneSingleton, CreatesOnDemandAndDuplicatesDestroyThemselves) {
  TestRuntime t;
  // Asking whether an instance exists must not create one, so this comes before the first
  // Instance() call.
  EXPECT_FALSE(Registry::IsInstanceExisting());
  Registry* r = Registry::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gameObject()->name, "Registry");
  EXPECT_TRUE(Registry::IsInstanceExisting());
  EXPECT_EQ(Registry::Instance(), r);

  t.rt().scenes().Register("Copy", [](engine::Scene&) {
    engine::SceneObject::Create("Registry copy")->AddComponent<Registry>();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("Copy"));
  t.Frames(1);
  EXPECT_EQ(Registry::Instance(), r) << "the first instance survives the load";
  // A copy being destroyed may clear the flag only if it is the registered instance. Otherwise the
  // survivor would be reported as missing.
  EXPECT_TRUE(Registry::IsInstanceExisting()) << "the duplicate's removal leaves the flag alone";
  EXPECT_EQ(engine::FindObjectsOfType<Registry>().size(), 1u);

  engine::Destroy(r->gameObject());
  t.Frames(1);
  EXPECT_FALSE(Registry::IsInstanceExisting());
}

TEST(SceneSingleton, AnInstanceMadeDuringASceneBuildExistsAtOnce) {
  TestRuntime t;
  bool during = false;
  Registry* made = nullptr;
  t.rt().scenes().Register("Build", [&](engine::Scene&) {
    made = Registry::Instance();
    // Read inside the build, because the question is whether the instance counts as existing
    // before the load has finished.
    during = Registry::IsInstanceExisting();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("Build"));
  t.Frames(1);
  EXPECT_TRUE(during);
  EXPECT_TRUE(Registry::IsInstanceExisting());
  // The instance was already registered when its own start-up ran, so that step has to recognize
  // itself and not treat itself as a duplicate.
  EXPECT_EQ(Registry::Instance(), made) << "its own creation step keeps it";
  EXPECT_EQ(engine::FindObjectsOfType<Registry>().size(), 1u);
}

TEST(UpdateController, ExistsInEverySceneOnceAsked) {
  TestRuntime t;
  UpdateController::EnsureOnSceneLoads();
  t.rt().scenes().Register("Plain", [](engine::Scene&) { engine::SceneObject::Create("Nothing"); });
  t.rt().scenes().Register("Holder", [](engine::Scene&) {
    engine::SceneObject::Create("Dispatcher")->AddComponent<UpdateController>();
  });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("Plain"));
  // No frame has run since the load, so the controller must have been made as part of loading.
  UpdateController* made = UpdateController::instance.Get();
  ASSERT_NE(made, nullptr) << "made at once for a scene without one";
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("Holder"));
  t.Frames(1);
  EXPECT_EQ(UpdateController::instance.Get(), made) << "the scene's own copy gives way";
  EXPECT_EQ(engine::FindObjectsOfType<UpdateController>().size(), 1u);
}
