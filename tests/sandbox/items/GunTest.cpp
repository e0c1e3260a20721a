// The guns in a real physics world: auto-fire cadence on game time, the stream guns' box and
// what it does (wind speed, flame hits per collider), the laser's reach, drops, and the stream
// and beam effects going back to the pool however their attack ends.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/EffectPooling.h"
#include "frame/EffecterLaser.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/FlameThrowGunData.h"
#include "sandbox/GameData/WeaponGunLaserSO.h"
#include "sandbox/GameData/WeaponGunStormData.h"
#include "sandbox/IDragable.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/GunFlameThrow.h"
#include "sandbox/items/GunLaser.h"
#include "sandbox/items/GunStorm.h"
#include "sandbox/items/ProjectileBullet.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/DynamicObject.h"

using engine::Prefab;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr int kTargetLayer = 9;

struct Holder : DynamicObject {
  void Step() override {}
};

// A collider of a body whose dragable answers for another object (a ragdoll's part).
struct Part : engine::Component, IDragable {
  Objector* of = nullptr;
  void StartDrag() override {}
  void OnDrag(const Vec3&, const Vec3&) override {}
  void OnDragPausing(const Vec3&, const Vec3&) override {}
  void OnUpdateCacheVel() override {}
  void EndDrag() override {}
  bool CanDrag() override { return true; }
  void CacheVel() override {}
  engine::RigidBody* GetRigidbody() override { return nullptr; }
  void AddForce(const Vec3&) override {}
  Objector* GetObjector() override { return of; }
  ActionEntity* GetActionEntity() override { return nullptr; }
};

// Counts the shots a gun's Attack launches, on game time.
struct CountingData : WeaponData {
  std::vector<float> shots;
  void Launch(Objector*, Transform*) override { shots.push_back(engine::Time::time()); }
};

Prefab Burst() {
  return Prefab("Burst", [](Transform* parent) {
    auto* o = SceneObject::Create("Burst", parent);
    auto* e = o->AddComponent<Effecter>();
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 10;
    e->par = ps;
    return o;
  });
}

Prefab Beam() {
  return Prefab("Beam", [](Transform* parent) {
    auto* o = SceneObject::Create("Beam", parent);
    auto* e = o->AddComponent<EffecterLaser>();
    e->Laser = o->AddComponent<engine::LineRenderer>();
    e->Laser->SetPositionCount(2);
    return o;
  });
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what, float eps = 1e-4f) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, eps) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

struct Guns : sandbox_test::Sandbox {
  EffectPooling* effects = nullptr;
  WeaponData data;

  void SetUp() override {
    Boot();
    engine::Physics::SetGravity(Vec3(0));
    auto* o = SceneObject::Create("EffectPooling");
    o->SetActive(false);
    effects = o->AddComponent<EffectPooling>();
    for (int k = 0; k < kEffectNameCount; ++k) effects->temps[static_cast<EffectName>(k)] = Burst();
    effects->temps[EffectName::LaserEffect] = Beam();
    o->SetActive(true);
    GameController::instance->projectileHitLayer = 1 << kTargetLayer;
    data.stat.atk = 10;
  }

  // A gun at `at` with its shoot point half a metre out along its barrel.
  template <class G> G* MakeGun(const Vec3& at, WeaponData* entry, float zTurn = 0) {
    auto* o = SceneObject::Create("Gun");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, 0, zTurn});
    auto* col = o->AddComponent<engine::BoxCollider>();
    col->SetSize(Vec3(0.3f, 0.1f, 0.1f));
    o->AddComponent<engine::RigidBody>()->SetKinematic(true);
    G* gun = o->AddComponent<G>();
    gun->cols = {col};
    auto* sp = SceneObject::Create("ShootPoint", &o->transform());
    sp->transform().SetLocalPosition({0.5f, 0, 0});
    gun->shootPoint = &sp->transform();
    gun->SetUp(entry);
    return gun;
  }

  // A small free body of `mass` at `at` that the player could drag.
  Builder* MakeBody(const Vec3& at, float mass = 1, int hp = 1000) {
    auto* o = SceneObject::Create("Body");
    o->SetLayer(kTargetLayer);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.1f));
    o->AddComponent<engine::RigidBody>()->SetMass(mass);
    auto* b = o->AddComponent<Builder>();
    b->currentHp = hp;
    return b;
  }

  Holder* MakeHolder(const Vec3& at) {
    auto* h = SceneObject::Create("Holder");
    h->transform().SetPosition(at);
    auto* holder = h->AddComponent<Holder>();
    holder->handTrans = &h->transform();
    holder->leftHandTrans = &h->transform();
    holder->currentHp = 1000;
    return holder;
  }

  bool Shown(EffectAbstract* e) { return e && e->gameObject()->activeSelf(); }
};

TEST_F(Guns, AShotLeavesTheMuzzleAtTheEndOfTheFrameAsTheGunsOwnWithRecoil) {
  auto* services = SceneObject::Create("Shots");
  services->SetActive(false);
  auto* shots = services->AddComponent<ProjectilePooling>();
  shots->temps = {Prefab("Test/Bullet", [](Transform* parent) {
    auto* o = SceneObject::Create("Shot", parent);
    o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    o->AddComponent<ProjectileBullet>();
    return o;
  })};
  services->SetActive(true);
  WeaponGunData entry;
  entry.stat.projectileSpeed = 30;
  entry.forcePushForce = 50;
  Gun* gun = MakeGun<Gun>(Vec3(0, 5, 0), &entry);
  gun->GetComponent<engine::RigidBody>()->SetKinematic(false);
  auto* muzzle = SceneObject::Create("Muzzle", gun->shootPoint.Get());
  gun->muzzlePS = muzzle->AddComponent<engine::ParticleSystem>();
  gun->muzzlePS->playOnAwake = false;
  t.Frames(1);
  for (auto& p : shots->pools[0]) ASSERT_FALSE(p->gameObject()->activeSelf());

  gun->Attack();
  EXPECT_TRUE(gun->muzzlePS->isPlaying());
  // Turned after the trigger, in the same frame: the shot goes where the barrel points then.
  gun->transform().SetEulerAngles({0, 0, 90});
  t.Frames(1);
  Projectile* shot = nullptr;
  for (auto& p : shots->pools[0])
    if (p->gameObject()->activeSelf()) shot = p.Get();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->attacker.Get(), gun) << "the gun, not its holder, is the shooter";
  const Vec3 up = gun->shootPoint->right();
  ExpectNear(up, Vec3(0, 1, 0), "turned barrel");
  ExpectNear(shot->rb->velocity(), 30.0f * up, "along the barrel at the shot speed", 1e-2f);
  t.Frames(2);
  EXPECT_LT(glm::dot(gun->GetComponent<engine::RigidBody>()->velocity(), up), 0) << "recoil against the barrel";
}

TEST_F(Guns, AutoFireComesOnTheFirstFrameTheIntervalIsExceededOnGameTime) {
  const float dt = 1.0f / 32;
  CountingData counting;
  counting.attackInterval = 2 * dt + 1e-3f;
  Gun* gun = MakeGun<Gun>(Vec3(0, 5, 0), &counting);
  t.Frames(4, dt);
  gun->AutoShootToggle();
  t.Frames(1, dt);
  EXPECT_EQ(counting.shots.size(), 1u) << "long since the last shot: the first comes at once";

  // Counted from a shot just fired: a shot comes every third frame when the interval is a bit
  // over two frames, every second when a bit under; slow motion stretches it, a pause stops it.
  struct Case {
    float interval, scale;
    size_t shotsIn12Frames;
  } cases[] = {{2 * dt + 1e-3f, 1, 4}, {2 * dt - 1e-3f, 1, 6}, {2 * dt + 1e-3f, 0.5f, 2}, {2 * dt + 1e-3f, 0, 0}};
  for (const Case& c : cases) {
    counting.attackInterval = c.interval;
    engine::Time::SetTimeScale(c.scale);
    gun->timer = engine::Time::time();
    counting.shots.clear();
    t.Frames(12, dt);
    EXPECT_EQ(counting.shots.size(), c.shotsIn12Frames) << "interval " << c.interval << " scale " << c.scale;
    for (size_t i = 1; i < counting.shots.size(); ++i)
      EXPECT_GT(counting.shots[i] - counting.shots[i - 1], c.interval) << "strictly more than the interval apart";
  }
  engine::Time::SetTimeScale(1);

  gun->isAttacking = true;
  gun->AutoShootToggle();
  EXPECT_FALSE(gun->isAutoShooting);
  EXPECT_FALSE(gun->IsAttacking()) << "switching auto fire off ends the attack";
  counting.shots.clear();
  t.Frames(12, dt);
  EXPECT_TRUE(counting.shots.empty());
}

TEST_F(Guns, WindGivesEveryBodyInItsWorldAlignedBoxTheSameVelocityAlongTheBarrel) {
  data.attackInterval = 0;
  // Turned 45 degrees: the box centre goes along the barrel, the box itself stays square to
  // the world. Half extents (1, 0.2): long and flat.
  GunStorm* gun = MakeGun<GunStorm>(Vec3(0), &data, 45);
  gun->rect = {1, 0.2f, 0.5f};
  gun->offSetX = 1;
  const Vec3 along = gun->shootPoint->right();
  const Vec3 centre = gun->BoxCenter();
  ExpectNear(centre, gun->shootPoint->position() + along, "box centre along the barrel");
  Builder* light = MakeBody(centre + Vec3(0.8f, 0, 0), 0.5f);
  Builder* heavy = MakeBody(centre + Vec3(-0.8f, 0.1f, 0), 80);
  // Inside a box turned with the gun, outside the world-aligned one.
  Builder* offAxis = MakeBody(centre + 0.6f * along, 1);
  t.Frames(1);
  gun->AutoShootToggle();
  EXPECT_TRUE(gun->IsAttacking());
  t.Frames(1);
  ExpectNear(light->OwnBody()->velocity(), GunStorm::kWindSpeed * along, "light");
  ExpectNear(heavy->OwnBody()->velocity(), GunStorm::kWindSpeed * along, "heavy");
  ExpectNear(offAxis->OwnBody()->velocity(), Vec3(0), "outside the world-aligned box");

  // Upside down (turned about its barrel) it blows the same way from the same box.
  gun->transform().SetRotation(engine::Math::Euler(0, 0, 45) * engine::Math::Euler(180, 0, 0));
  ExpectNear(gun->BoxCenter(), centre, "same box upside down");
}

TEST_F(Guns, FlameHitsOncePerColliderAndSparesNotItsHolder) {
  data.attackInterval = 1;  // one pass in the frames below
  data.attackTime = 100;
  GunFlameThrow* gun = MakeGun<GunFlameThrow>(Vec3(0), &data);
  gun->rect = {1, 0.5f, 0.5f};
  gun->offSetX = 1;
  Vec3 centre = gun->BoxCenter();
  // A body with three colliders in the flame: its own and two parts answering for it.
  Builder* target = MakeBody(centre, 1, 1000);
  for (float dx : {-0.4f, 0.4f}) {
    auto* part = SceneObject::Create("Part");
    part->transform().SetPosition(centre + Vec3(dx, 0, 0));
    part->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.1f));
    part->AddComponent<Part>()->of = target;
  }
  // The holder's own body lies in the flame too.
  Holder* holder = MakeHolder(Vec3(0));
  auto* holderPart = SceneObject::Create("HolderPart");
  holderPart->transform().SetPosition(centre + Vec3(0, 0.3f, 0));
  holderPart->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.1f));
  holderPart->AddComponent<Part>()->of = holder;
  gun->OnClaimed(holder);
  holder->isAutoAttack = true;
  gun->transform().SetPosition(Vec3(0));
  gun->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  t.Frames(1);
  gun->timer = engine::Time::time() - 2;  // the last pass long ago
  gun->Attack();
  t.Frames(3);
  EXPECT_EQ(target->currentHp, 1000 - 3 * 10) << "three colliders, three hits of the gun's own attack";
  EXPECT_EQ(holder->currentHp, 1000 - 10) << "the gun is the attacker, so its holder burns too";
}

TEST_F(Guns, LaserGrowsWithoutLimitAndShrinksBackOnlyWhenTheHolderHasNoTarget) {
  data.attackTime = 100;
  GunLaser* gun = MakeGun<GunLaser>(Vec3(0, 50, 0), &data);
  gun->laserSpeed = 5;
  t.Frames(1);
  gun->Attack();
  ASSERT_NE(gun->laserEffect.Get(), nullptr);
  const float dt = 1.0f / 64;
  t.Frames(320, dt);  // 5 s: past any beam length cap
  EXPECT_NEAR(gun->distance, 1 + 5 * 5.0f, 1e-3f) << "grows while it meets nothing";
  EffecterLaser* beam = gun->laserEffect.Get();
  ExpectNear(beam->Laser->GetPosition(1), gun->shootPoint->position() + gun->distance * gun->shootPoint->right(),
             "beam end", 1e-3f);

  struct Case {
    bool held, holderHasTarget;
    float distanceAfter;
  } cases[] = {{false, false, 26}, {true, true, 26}, {true, false, 1}};
  for (const Case& c : cases) {
    gun->distance = 26;
    Holder* holder = MakeHolder(Vec3(0, 50, 0));
    holder->isAutoAttack = true;
    if (c.holderHasTarget) holder->SetTarget(holder);
    if (c.held) gun->OnClaimed(holder);
    if (!gun->IsAttacking()) gun->Attack();
    t.Frames(1, dt);
    EffecterLaser* shown = gun->laserEffect.Get();
    ASSERT_NE(shown, nullptr);
    gun->EndAttack();
    EXPECT_NEAR(gun->distance, c.distanceAfter, 0.1f) << c.held << c.holderHasTarget;
    EXPECT_EQ(gun->laserEffect.Get(), nullptr);
    EXPECT_FALSE(Shown(shown)) << "the beam is hidden";
    if (c.held) gun->OnDropped();
  }
}

TEST_F(Guns, LaserHitsWhatItMeetsEveryFrameAndStopsThere) {
  data.attackTime = 100;
  GunLaser* gun = MakeGun<GunLaser>(Vec3(0), &data);
  gun->distance = 3;
  Builder* target = MakeBody(gun->shootPoint->position() + Vec3(2, 0, 0), 1, 1000);
  target->OwnBody()->SetKinematic(true);
  t.Frames(1);
  gun->Attack();
  t.Frames(5);
  EXPECT_EQ(target->currentHp, 1000 - 5 * 10) << "one hit a frame";
  EXPECT_FLOAT_EQ(gun->distance, 3) << "the reach stays while it hits";
  EXPECT_NEAR(gun->laserEffect->Laser->GetPosition(1).x, gun->shootPoint->position().x + 2 - 0.05f, 0.01f)
      << "the beam ends on the target's face";
}

TEST_F(Guns, DroppedStreamGunsKeepAttackingWithTheirCollidersOnAndADroppedLaserStops) {
  data.attackTime = 0.1f;
  std::vector<GunStream*> guns = {MakeGun<GunStorm>(Vec3(-3, 0, 0), &data), MakeGun<GunFlameThrow>(Vec3(0), &data),
                                  MakeGun<GunLaser>(Vec3(3, 0, 0), &data)};
  Holder* holder = MakeHolder(Vec3(0, 5, 0));
  t.Frames(1);
  for (GunStream* gun : guns) {
    bool laser = dynamic_cast<GunLaser*>(gun) != nullptr;
    gun->OnClaimed(holder);
    gun->Attack();
    t.Frames(2);
    gun->OnDropped();
    t.Frames(30);  // well past the attack time
    EXPECT_TRUE(gun->cols[0]->enabled());
    EXPECT_EQ(gun->IsAttacking(), !laser) << (laser ? "a dropped laser stops" : "the time limit needs a holder");
  }
  // In the hand, the attack time ends the stream.
  guns[0]->OnClaimed(holder);
  guns[0]->Attack();
  t.Frames(10);
  EXPECT_FALSE(guns[0]->IsAttacking());
}

TEST_F(Guns, StreamAndBeamRoutinesGiveTheirEffectBackWhenTheirGunGoesAway) {
  FlameThrowGunData flame;
  WeaponGunStormData storm;
  WeaponGunLaserSO laser;
  struct Case {
    WeaponData* entry;
    bool destroy;
  } cases[] = {{&flame, false}, {&storm, false}, {&laser, false}, {&flame, true}, {&storm, true}, {&laser, true}};
  for (const Case& c : cases) {
    Gun* gun = MakeGun<Gun>(Vec3(0, 5, 0), c.entry);
    t.Frames(1);
    gun->StartRoutine(c.entry->Shoot(gun, gun->shootPoint.Get()));
    t.Frames(2);
    EXPECT_TRUE(gun->IsAttacking());
    EffectAbstract* shown = nullptr;
    for (auto& [name, list] : effects->pools)
      for (auto& e : list)
        if (Shown(e.Get())) shown = e.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->followedTarget.Get(), gun->shootPoint.Get());
    if (c.destroy)
      engine::Destroy(gun->gameObject());
    else
      gun->gameObject()->SetActive(false);
    t.Frames(1);
    EXPECT_FALSE(Shown(shown)) << "destroyed " << c.destroy;
    EXPECT_EQ(shown->followedTarget.Get(), nullptr);
  }

  // A laser gun switched off mid-beam gives it back too.
  GunLaser* gun = MakeGun<GunLaser>(Vec3(0, 5, 0), &data);
  t.Frames(1);
  gun->Attack();
  EffecterLaser* beam = gun->laserEffect.Get();
  ASSERT_TRUE(Shown(beam));
  gun->gameObject()->SetActive(false);
  EXPECT_FALSE(Shown(beam));
  EXPECT_EQ(gun->laserEffect.Get(), nullptr);
}

TEST_F(Guns, TheLaserEntryGrowsItsRayAndTheStreamEntriesEndWithTheAttack) {
  WeaponGunLaserSO laser;
  laser.laserSpeed = 4;
  laser.stat.atk = 7;
  Gun* gun = MakeGun<Gun>(Vec3(0, 20, 0), &laser);
  Builder* target = MakeBody(gun->shootPoint->position() + Vec3(3, 0, 0), 1, 1000);
  target->OwnBody()->SetKinematic(true);
  t.Frames(1);
  gun->StartRoutine(laser.Shoot(gun, gun->shootPoint.Get()));
  const float dt = 1.0f / 64;
  t.Frames(64, dt);  // 1 + 4 s/s: reaches the target 3 m out after half a second
  EXPECT_LT(target->currentHp, 1000);
  EXPECT_EQ((1000 - target->currentHp) % 7, 0) << "full hits of the gun's attack";
  // The plain gun's own auto fire off ends the routine, which hides the beam.
  gun->isAutoShooting = true;
  gun->AutoShootToggle();
  t.Frames(2, dt);
  for (auto& e : effects->pools[EffectName::LaserEffect]) EXPECT_FALSE(Shown(e.Get()));

  // A flame entry's stream switches the attack off when the gun dies.
  FlameThrowGunData flame;
  Gun* torch = MakeGun<Gun>(Vec3(0, 30, 0), &flame);
  t.Frames(1);
  torch->StartRoutine(flame.Shoot(torch, torch->shootPoint.Get()));
  t.Frames(2);
  ASSERT_TRUE(torch->IsAttacking());
  torch->isDead = true;
  t.Frames(2);
  EXPECT_FALSE(torch->IsAttacking());
}

}  // namespace
