// The global switches: eased pause, slow motion, leaving a play scene, attack-all, the review
// request, and the singleton rule.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/objects/DynamicObject.h"

using engine::Time;

namespace {

// Boot builds the scene before each test, and gc() looks the controller up through the static
// instance on every call, so a test sees whichever object holds that role at that moment. The
// tests flip a switch, let the runtime's clock advance, then read the global time scale or the
// switch flag.
struct Controller : sandbox_test::Sandbox {
  GameController* gc() { return GameController::instance.Get(); }
  void SetUp() override { Boot(); }
};

}  // namespace

TEST_F(Controller, PauseEasesToZeroAndBackToOneEvenFromSlowMotion) {
  gc()->TimeScaleToggle(true);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  gc()->PauseToggle(true);
  EXPECT_TRUE(gc()->isPausing);
  // The easing starts from the current scale, 0.5 here, not from 1, and its first step leaves that
  // value unchanged.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the first step changes nothing";
  t.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);

  gc()->TimeScaleToggle(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "slow motion leaves a paused game alone";
  gc()->PauseToggle(false);
  t.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(gc()->isPausing);
}

TEST_F(Controller, PauseFromOneFollowsTheEasingSteps) {
  gc()->PauseToggle(true);
  std::vector<float> seen{Time::timeScale()};
  for (int i = 0; i < 4; ++i) {
    t.Seconds(0.02f, 0.02f);
    seen.push_back(Time::timeScale());
  }
  // Each value is the one before it times a factor that drops by 0.1 per 0.02 s step: 1 * 0.9 =
  // 0.9, 0.9 * 0.8 = 0.72, 0.72 * 0.7 = 0.504, 0.504 * 0.6 = 0.3024. The scale therefore falls
  // faster than it would on a straight line.
  std::vector<float> expected{1, 0.9f, 0.72f, 0.504f, 0.3024f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;
}

TEST_F(Controller, AToggleStopsARunningEasingAndLeavingAPlaySceneResetsAll) {
  gc()->PauseToggle(true);
  t.Seconds(0.06f, 0.02f);
  gc()->PauseToggle(false);  // replaces the easing to 0
  t.Seconds(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  gc()->PauseToggle(false);
  t.Seconds(0.04f, 0.02f);
  gc()->TimeScaleToggle(true);  // the unpause easing must not overwrite slow motion
  t.Seconds(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);

  gc()->PauseToggle(true);
  t.Seconds(0.1f, 0.02f);
  // The pause easing is still under way after 0.1 s, so leaving must stop it as well as set the
  // scale to 1. Otherwise the next half second would pull the scale down again.
  gc()->LeavePlayScene();
  t.Seconds(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(gc()->isPausing);
}

namespace {
// Counts the calls after handing them to the real AutoAttack, so the fighter still behaves as
// usual.
struct Fighter : DynamicObject {
  int calls = 0;
  void AutoAttack(bool active) override {
    DynamicObject::AutoAttack(active);
    ++calls;
  }
};
}  // namespace

TEST_F(Controller, AttackAllReachesLivingSpawnedHumansOnly) {
  // The body needs both links set by hand: op leads to the pooled root and trans to its own
  // transform.
  pool->temps[TypeObject::human]["red"] = {engine::Prefab("Test/Fighter", [](engine::Transform* parent) {
    auto* root = engine::SceneObject::Create("Fighter", parent);
    auto* op = root->AddComponent<ObjectorParent>();
    auto* body = engine::SceneObject::Create("Body", &root->transform());
    auto* f = body->AddComponent<Fighter>();
    f->trans = &body->transform();
    f->op = op;
    return root;
  })};
  ItemData* entry = config->GetItem(TypeObject::human, "red", 0);
  std::vector<ObjectorParent*> ops;
  for (int i = 0; i < 5; ++i) {
    ops.push_back(pool->Get(0, TypeObject::human, "red"));
    ops.back()->OnSpawn({static_cast<float>(i), 0, 0}, entry, 0);
  }
  // Set-up already passed the switch (off) once to each.
  for (ObjectorParent* op : ops) static_cast<Fighter*>(op->objector())->calls = 0;
  ops[3]->objector()->Dead();
  pool->ReCall(ops[4]);
  gc()->AttackAllToggle(true);
  // Fighters 0 to 2 are alive and spawned, so they get exactly one call; 3 is dead and 4 is back
  // in the pool, so they get none.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(static_cast<Fighter*>(ops[static_cast<size_t>(i)]->objector())->calls, i < 3 ? 1 : 0) << i;
  EXPECT_TRUE(gc()->isAttackAll);
}

TEST_F(Controller, ASecondControllerRemovesItselfAndTheFirstKeepsItsSwitches) {
  gc()->AttackAllToggle(true);
  GameController* first = gc();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::SceneObject> other = engine::SceneObject::Create("GameController 2");
  other->AddComponent<GameController>();
  t.Frames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(gc(), first);
  EXPECT_TRUE(gc()->isAttackAll);
}

TEST_F(Controller, AFailedReviewLogsAndKeepsTheRatingAction) {
  bool rated = false;
  gc()->actionOnRate = [&] { rated = true; };
  engine::ServiceSettings settings;
  settings.review.requestResult = "network error";
  engine::Services::Get().Configure(settings, "", true);
  engine::LogCapture log;
  gc()->RequestReview();
  t.Seconds(3);
  // The expected text has two spaces between the words, and the match depends on them.
  EXPECT_TRUE(log.Contains("review  error", engine::LogLevel::Error));
  EXPECT_FALSE(rated);
  EXPECT_TRUE(static_cast<bool>(gc()->actionOnRate));
}
