#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

ParticleSystem* Burst(bool looping, int count = 8, float lifetime = 0.45f) {
  auto* ps = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = looping;
  ps->duration = 1.0f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, count}};
  ps->startLifetime = Vec2(lifetime);
  ps->Stop();  // it played on being added
  ps->Clear();
  return ps;
}

TEST(ParticleSystem, PlaysUntilStoppedAndTheLastParticleDied) {
  testing_support::TestRuntime t;
  auto* ps = Burst(false);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  t.Frames(1, 0.1f);
  EXPECT_EQ(ps->particleCount(), 8);
  t.Frames(5, 0.1f);  // past the lifetime; still inside the one-second cycle
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "still emitting until the cycle ends";
  t.Frames(5, 0.1f);
  EXPECT_FALSE(ps->isPlaying()) << "a one-shot system ends after its cycle and particles";

  // Stop ends emission; live particles finish, then it stops playing.
  auto* loop = Burst(true);
  loop->rateOverTime = 20;
  loop->Play();
  t.Frames(3, 0.1f);
  int live = loop->particleCount();
  EXPECT_GT(live, 8);
  loop->Stop();
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FALSE(loop->isEmitting());
  t.Frames(1, 0.1f);
  EXPECT_LE(loop->particleCount(), live);
  t.Frames(6, 0.1f);
  EXPECT_EQ(loop->particleCount(), 0);
  EXPECT_FALSE(loop->isPlaying());

  // Play restarts from nothing.
  loop->Play();
  t.Frames(1, 0.1f);
  EXPECT_EQ(loop->particleCount(), 8 + 2);
}

TEST(ParticleSystem, DeactivatingItsObjectStopsAndClearsIt) {
  testing_support::TestRuntime t;
  auto* ps = Burst(true);
  ps->playOnAwake = true;
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);  // play on awake: enabling starts it
  EXPECT_TRUE(ps->isPlaying());
  t.Frames(2, 0.1f);
  ASSERT_GT(ps->particleCount(), 0);
  ps->gameObject()->SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, MovesWithGravityAndScalesWithItsTransform) {
  testing_support::TestRuntime t;
  auto* ps = Burst(false, 1, 10.0f);
  ps->startSpeed = Vec2(0);
  ps->startSize = Vec2(0.5f);
  ps->gravityModifier = 1;
  ps->sizeOverLifetime = Vec2(1, 0);
  ps->transform().SetPosition(Vec3(1, 2, 0));
  ps->transform().SetLocalScale(Vec3(2));
  ps->Play();
  t.Frames(10, 0.1f);
  ASSERT_EQ(ps->particleCount(), 1);
  std::vector<ParticleInstance> out;
  ps->AppendInstances(out);
  ASSERT_EQ(out.size(), 1u);
  // Local simulation: the fall happens in the scaled local space of the emitter.
  // Born in the first frame, then moved by nine steps.
  float fall = 0;
  for (int i = 1; i <= 9; ++i) fall += 9.81f * 0.1f * i * 0.1f;
  EXPECT_NEAR(out[0].centerSize.y, 2 - fall * 2, 1e-3f);
  EXPECT_NEAR(out[0].centerSize.x, 1, 1e-5f);
  EXPECT_NEAR(out[0].centerSize.w, 0.5f * 2 * (1 - 0.09f), 1e-3f) << "size over life, times scale";
}

}  // namespace
