/*
 * Exercises the effect pool and the effects it hands out, using small templates built in code and,
 * at the end, the game's own. A caller asks the pool for an effect by name, may mount it with
 * SetParent, then starts it with Active; the pool hands the same instance out again once IsUsing
 * turns false. Ordinary effects are busy while their particles live, whereas a laser is busy while
 * it is shown. Time moves only through the runtime's frames, so frame counts here stand for exact
 * durations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/audio/SoundBank.h"
#include "content/prefabs/EffectTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "frame/EffectPooling.h"
#include "frame/EffecterLaser.h"
#include "frame/EffecterV2.h"
#include "support/TestRuntime.h"

using engine::ParticleSystem;
using engine::Prefab;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using testing_support::TestRuntime;

namespace {

// Seconds per frame. The frame counts below depend on it: 20 frames make 1 s, twice the life of a
// Burst.
constexpr float kDt = 0.05f;

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// A one-shot burst that is over 0.5 s after it starts.
Prefab Burst(bool immediately = false) {
  // The flag is captured by value because the template runs its builder long after Burst has
  // returned.
  return Prefab("Burst", [immediately](Transform* parent) {
    auto* o = SceneObject::Create("Burst", parent);
    auto* e = o->AddComponent<Effecter>();
    e->isUsingImmediately = immediately;
    auto* ps = o->AddComponent<ParticleSystem>();
    // The particles must not start by themselves, or an instance would be busy before anyone
    // activates it.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.3f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 6}};
    ps->startLifetime = {0.2f, 0.2f};
    e->par = ps;
    return o;
  });
}

// Has no particle system, so nothing but being shown can make it busy. The line gets its two
// points here, as Active and Set fill in the start and the end.
Prefab Laser() {
  return Prefab("Laser", [](Transform* parent) {
    auto* o = SceneObject::Create("Laser", parent);
    auto* e = o->AddComponent<EffecterLaser>();
    e->Laser = o->AddComponent<engine::LineRenderer>();
    e->Laser->SetPositionCount(2);
    e->hitEffect = SceneObject::Create("Hit", &o->transform());
    return o;
  });
}

struct Effects : testing::Test {
  TestRuntime t;

  // The pool as a scene holds it: templates in place before it wakes.
  EffectPooling* MakePool(const std::map<EffectName, Prefab>& temps) {
    auto* o = SceneObject::Create("EffectPooling");
    // On an inactive object the new component does not wake until SetActive(true), by which time
    // temps is filled. Added to an active object, it would wake with no templates.
    o->SetActive(false);
    auto* pool = o->AddComponent<EffectPooling>();
    pool->temps = temps;
    o->SetActive(true);
    return pool;
  }
  // A template under every name, as the game's content has.
  EffectPooling* FullPool(const Prefab& p) {
    std::map<EffectName, Prefab> temps;
    for (int k = 0; k < kEffectNameCount; ++k) temps[static_cast<EffectName>(k)] = p;
    return MakePool(temps);
  }
};

TEST_F(Effects, PoolReusesFreeInstancesAndGrowsByOneWithNumberedNames) {
  EffectPooling* pool = FullPool(Burst());
  EXPECT_EQ(EffectPooling::instance.Get(), pool);
  Effecter* a = pool->Get(EffectName::MeleeImpact);
  // Activated before the next Get, because it is the playing particles that make an instance busy.
  a->Active(Vec3(1, 0, 0));
  Effecter* b = pool->Get(EffectName::MeleeImpact);
  b->Active(Vec3(2, 0, 0));
  ASSERT_NE(a, b);
  EXPECT_EQ(a->gameObject()->name, "Burst0");
  EXPECT_EQ(b->gameObject()->name, "Burst1");
  EXPECT_EQ(a->transform().parent(), pool->trans);
  // Only 0.1 s of the 0.5 s burst has passed, so both instances are still busy and a third must be
  // made.
  t.Frames(2, kDt);
  Effecter* c = pool->Get(EffectName::MeleeImpact);
  c->Active(Vec3(3, 0, 0));
  EXPECT_EQ(c->gameObject()->name, "Burst2");

  // Finished particles free an instance even though its object stays shown.
  t.Frames(20, kDt);
  // After 1 s the particles are gone. The object is still active, which shows that the pool goes
  // by the particles and not by visibility.
  ASSERT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(a->IsUsing());
  EXPECT_EQ(pool->Get(EffectName::MeleeImpact), a);
  // Still three, so the last request reused an instance instead of adding a fourth.
  EXPECT_EQ(pool->pools[EffectName::MeleeImpact].size(), 3u);
  // Other names keep their own lists.
  EXPECT_NE(pool->Get(EffectName::GunMuzzle), a);
}

TEST_F(Effects, ImmediateEffectIsOneInstanceRestartedByEveryRequest) {
  EffectPooling* pool = FullPool(Burst(true));
  Effecter* a = pool->Get(EffectName::BloodDirect);
  a->Active(Vec3(0));
  t.Frames(1, kDt);
  // The effect must still be playing at this point; otherwise getting the same instance again
  // would be ordinary reuse and prove nothing.
  ASSERT_TRUE(a->par->isPlaying());
  Effecter* b = pool->Get(EffectName::BloodDirect);
  EXPECT_EQ(a, b);
  b->Active(Vec3(5, 0, 0));
  ExpectNear(a->transform().position(), Vec3(5, 0, 0), "moved by the second request");
  EXPECT_EQ(pool->pools[EffectName::BloodDirect].size(), 1u);
}

TEST_F(Effects, FollowsItsMountAndForgetsItAfterBeingHidden) {
  EffectPooling* pool = FullPool(Burst());
  auto* mount = SceneObject::Create("Mount");
  Effecter* e = pool->Get(EffectName::BurnSelf);
  // SetParent with a mount only records it as the target. The effect stays under the pool's
  // transform and copies the mount's position and rotation each frame, so destroying a mount does
  // not take a pooled effect with it.
  e->SetParent(&mount->transform());
  e->Active();
  for (int i = 0; i < 4; ++i) {
    // The mount moves before the frame runs, so the effect has to catch up within that same frame,
    // without lagging one behind. In the last round the mount is at (3, 6, 0), turned by 90
    // degrees.
    mount->transform().SetPosition(Vec3(float(i), 2.0f * float(i), 0));
    mount->transform().SetEulerAngles(Vec3(0, 30.0f * float(i), 10));
    t.Frames(1, kDt);
    ExpectNear(e->transform().position(), mount->transform().position(), "position");
    EXPECT_NEAR(engine::Math::Angle(e->transform().rotation(), mount->transform().rotation()), 0, 1e-2f);
  }
  EXPECT_EQ(e->transform().parent(), pool->trans) << "following is not re-parenting";

  // Hidden for longer than a moment, it lets go of the mount and gets its scale back.
  e->SetParent(pool->trans);
  // A scale other than the template's 1, so that the restoring has something to undo.
  e->transform().SetLocalScale(Vec3(3));
  e->Hide();
  // 0.2 s is enough for the delayed release to happen.
  t.Frames(4, kDt);
  EXPECT_FALSE(e->followedTarget);
  ExpectNear(e->transform().localScale(), Vec3(1), "scale restored");

  // Re-mounted right after being hidden, it keeps the new mount.
  auto* other = SceneObject::Create("Other");
  other->transform().SetPosition(Vec3(9, 9, 0));
  e->SetActive();
  // Hiding starts the delayed release again, and the new mount arrives before it is due. The
  // release must then be given up, or it would clear the new target.
  e->Hide();
  e->SetParent(&other->transform());
  e->Active();
  // 0.3 s, longer than the 0.2 s in which the release took place above, so a release still pending
  // would have shown by now.
  t.Frames(6, kDt);
  EXPECT_EQ(e->followedTarget.Get(), &other->transform());
  ExpectNear(e->transform().position(), Vec3(9, 9, 0), "follows the new mount");
}

TEST_F(Effects, HiddenLaserIsFreeAtOnce) {
  EffectPooling* pool = FullPool(Laser());
  // Get returns the base type, while Set and the beam's fields belong to EffecterLaser.
  auto* a = dynamic_cast<EffecterLaser*>(pool->Get(EffectName::LaserEffect));
  ASSERT_NE(a, nullptr);
  a->Active(Vec3(1, 1, 0));
  // Active fixed the start of the beam; Set gives the end point and moves the hit glow there too.
  a->Set(Vec3(4, 1, 0));
  ExpectNear(a->Laser->GetPosition(0), Vec3(1, 1, 0), "beam start");
  ExpectNear(a->Laser->GetPosition(1), Vec3(4, 1, 0), "beam end");
  ExpectNear(a->hitEffect->transform().position(), Vec3(4, 1, 0), "hit glow");
  EXPECT_NE(pool->Get(EffectName::LaserEffect), a) << "a shown laser is busy";
  // No frame runs between hiding and the next request, so the laser has to be free at once, unlike
  // a burst, which waits for its particles.
  a->Hide();
  EXPECT_EQ(pool->Get(EffectName::LaserEffect), a);
}

TEST_F(Effects, LookRotationFacesTheDirectionWithUpTowardsX) {
  EffectPooling* pool = FullPool(Burst());
  Effecter* e = pool->Get(EffectName::GunMuzzle);
  e->Active(Vec3(0), Vec3(0, 0, 1));
  ExpectNear(e->transform().forward(), Vec3(0, 0, 1), "forward");
  ExpectNear(e->transform().up(), Vec3(1, 0, 0), "up");
  // Directions along the up hint, or none at all, still give a rotation.
  for (Vec3 d : {Vec3(1, 0, 0), Vec3(-3, 0, 0), Vec3(0), Vec3(0, 1, 0)}) {
    // A direction along x is parallel to the up hint, so their cross product is zero, and a zero
    // direction cannot be normalized. Both would give NaN without special handling. The length of
    // 3 also checks that the input need not be a unit vector.
    e->Active(Vec3(0), d);
    engine::Quat q = e->transform().rotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w)) << d.x << "," << d.y;
    if (glm::length(d) > 0) ExpectNear(e->transform().forward(), glm::normalize(d), "forward");
  }
}

TEST_F(Effects, ContentErrorsGiveAnInertEffectLoggedOnce) {
  // A template whose object carries no Effecter.
  Prefab bare("Bare", [](Transform* parent) { return SceneObject::Create("Bare", parent); });
  // Two kinds of faulty content: B52Explode has no template at all, and GunBulletExplode has one
  // that yields no Effecter. Callers still get a usable pointer for both.
  EffectPooling* pool = MakePool({{EffectName::GunMuzzle, Burst()}, {EffectName::GunBulletExplode, bare}});
  engine::LogCapture log;
  Effecter* a = pool->Get(EffectName::B52Explode);
  Effecter* b = pool->Get(EffectName::B52Explode);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  a->Active(Vec3(0));
  EXPECT_FALSE(a->IsUsing()) << "no particles: never busy";
  Effecter* c = pool->Get(EffectName::GunBulletExplode);
  ASSERT_NE(c, nullptr);
  c->Active(Vec3(0), Vec3(1, 0, 0));
  // Three requests but two errors: the repeated B52Explode request logs nothing more.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("B52Explode"));
  EXPECT_TRUE(log.Contains("GunBulletExplode"));
  EXPECT_TRUE(pool->pools[EffectName::GunBulletExplode].empty());

  // The instance goes with its pool.
  engine::Destroy(pool->gameObject());
  t.Frames(1);
  EXPECT_FALSE(EffectPooling::instance);
}

TEST_F(Effects, RandomSoundComesFromTheListOrIsNone) {
  auto* o = SceneObject::Create("V2");
  auto* e = o->AddComponent<EffecterV2>();
  EXPECT_EQ(e->Clip(), nullptr);
  auto one = engine::AudioClip::Create("one", 1, 8000, std::vector<float>(80, 0.1f));
  auto two = engine::AudioClip::Create("two", 1, 8000, std::vector<float>(80, 0.1f));
  e->clips = {one, two};
  bool sawOne = false, sawTwo = false;
  // With even odds, 64 draws miss one of the two clips with a chance of 2 in 2^64, so a failure
  // here means the choice is wrong, not unlucky.
  for (int i = 0; i < 64; ++i) {
    ClipRef c = e->Clip();
    sawOne |= c == one;
    sawTwo |= c == two;
    ASSERT_TRUE(c == one || c == two);
  }
  EXPECT_TRUE(sawOne && sawTwo);
}

TEST_F(Effects, GameTemplatesCoverEveryNameAndSoundWhenTheyStart) {
  // Clips and effects are registered first, then the templates are filled in while the pool is
  // still asleep, as in MakePool.
  content::audio::RegisterGameClips();
  content::RegisterEffects();
  auto* o = SceneObject::Create("EffectPooling");
  o->SetActive(false);
  auto* pool = o->AddComponent<EffectPooling>();
  content::FillEffectTemplates(*pool);
  o->SetActive(true);
  engine::LogCapture log;
  for (int k = 0; k < kEffectNameCount; ++k) {
    auto name = static_cast<EffectName>(k);
    Effecter* e = pool->Get(name);
    e->Active(Vec3(0, 1, 0), Vec3(0, 0, 1));
    EXPECT_TRUE(e->par) << ToString(name);
    // These two names must be built as lasers and the others must not, since callers cast the
    // result to set the beam's end.
    bool beam = name == EffectName::LaserEffect || name == EffectName::MorvathBeam;
    EXPECT_EQ(dynamic_cast<EffecterLaser*>(e) != nullptr, beam) << ToString(name);
    EXPECT_TRUE(e->IsUsing()) << ToString(name) << " plays when activated";
  }
  t.Frames(10, kDt);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Counts playback starts per clip from the null backend's record. Each name was activated once,
  // so the totals tell how many starts the whole set of effects causes.
  std::map<std::string, int> starts;
  for (auto& r : t.rt().GetSystem<engine::AudioSystem>().nullBackend()->records())
    if (r.kind == engine::NullAudioBackend::Kind::Start) ++starts[r.clip];
  EXPECT_EQ(starts["explosion"], 6) << "every blast";
  EXPECT_EQ(starts["laser"], 2) << "both beams";
}

}  // namespace
