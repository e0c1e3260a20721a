// Pooled projectiles in a real physics world, run by the update dispatcher: what their ray
// strikes and what it passes by, the shooter's own bodies, a shooter gone before the hit, the
// flight's end, the sweep of a fast shot, and the pool handing the same instances out again.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <typeinfo>

#include "content/ContentRegistry.h"
#include "content/scenes/PlayLayers.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/EffectPooling.h"
#include "frame/Effecter.h"
#include "frame/UpdateController.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PoolTemplates.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/ProjectileBullet.h"
#include "sandbox/items/ProjectileDataSO.h"
#include "sandbox/items/ProjectileExplodeDataSO.h"
#include "sandbox/items/ProjectileFreezeBullet.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// SetUp lets the shots' ray see layer 0 alone, so a shot on layer 13 cannot strike itself or
// another shot.
constexpr int kProjectileLayer = 13;
constexpr EffectName kImpact = EffectName::GunBulletExplode;

// The factory runs anew for each instance the pool makes, but the captured pointer is shared:
// every shot of both kinds reads the one data object the fixture holds.
template <class Kind> engine::Prefab ShotTemplate(const std::string& key, std::shared_ptr<const ProjectileDataSO> data,
                                                  float contactRadius) {
  return engine::Prefab(key, [data, contactRadius](engine::Transform* parent) {
    auto* o = SceneObject::Create("Shot", parent);
    o->SetLayer(kProjectileLayer);
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    rb->SetMass(0.05f);
    // Radius 0 leaves the shot without a collider, so nothing but its ray can hit. The freezing
    // shot gets 0.15 and can also strike by contact.
    if (contactRadius > 0) o->AddComponent<engine::SphereCollider>()->SetRadius(contactRadius);
    o->AddComponent<Kind>()->projectileData = data;
    return o;
  });
}

// Because no instance falls free during a test, the effect pool grows by one for each impact.
// ImpactsShown and LastImpact rest on that: the pool's size is the count and its last entry the
// newest impact.
engine::Prefab ImpactTemplate() {
  return engine::Prefab("Test/Impact", [](engine::Transform* parent) {
    auto* o = SceneObject::Create("Impact", parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->duration = 100;  // busy for the whole test: every impact takes a new instance
    ps->looping = false;
    ps->playOnAwake = false;
    o->AddComponent<Effecter>()->par = ps;
    return o;
  });
}

struct Shots : sandbox_test::Sandbox {
  ProjectilePooling* shots = nullptr;
  EffectPooling* effects = nullptr;
  std::shared_ptr<ProjectileDataSO> data = std::make_shared<ProjectileDataSO>();
  Builder* shooter = nullptr;
  Builder* target = nullptr;

  void SetUp() override {
    Boot();
    data->hitEffect = kImpact;
    GameController::instance->projectileHitLayer = 1 << 0;
    auto* services = SceneObject::Create("Shots");
    // The object stays switched off until both poolings have their templates, so neither comes to
    // life with an empty list.
    services->SetActive(false);
    shots = services->AddComponent<ProjectilePooling>();
    // The position in this list is the id passed to Get and Fire: 0 is the plain bullet, 1 the
    // freezing one.
    shots->temps = {ShotTemplate<ProjectileBullet>("Test/Bullet", data, 0),
                    ShotTemplate<ProjectileFreezeBullet>("Test/Freeze", data, 0.15f)};
    effects = services->AddComponent<EffectPooling>();
    effects->temps[kImpact] = ImpactTemplate();
    services->SetActive(true);
    UpdateController::Ensure();
    shooter = Crate({-4, 0.5f, 0});
    // Tests expect a hit to cost the target exactly this attack value, 30 - 9 = 21 hit points.
    shooter->stat.atk = 9;
    target = Crate({4, 0.5f, 0});
    t.Frames(1);
  }

  // Takes a crate from the fixture's object pool and spawns it as item 0 of "objects". That item
  // has to be a Builder, or the cast gives null.
  Builder* Crate(const Vec3& at) {
    ObjectorParent* op = pool->Get(0, TypeObject::builder, "objects");
    op->OnSpawn(at, config->GetItem(TypeObject::builder, "objects", 0), 0);
    return dynamic_cast<Builder*>(op->objector());
  }

  // Place and shooter are set before the launch, so the shot knows whose bodies to pass by from
  // its first step. The returned pointer stays good after the hit, since the pool keeps the
  // instance; tests read isDeactive from it.
  Projectile* Fire(int id, const Vec3& from, const Vec3& velocity, Objector* by) {
    Projectile* p = shots->Get(id);
    p->SetUp(from, by, nullptr);
    p->Rotate(velocity);
    p->Launch(velocity);
    return p;
  }

  // Impacts shown so far and where the last one went.
  size_t ImpactsShown() const {
    // Before the first impact there may be no entry for this effect; find reports that as zero
    // without adding one.
    auto it = effects->pools.find(kImpact);
    return it == effects->pools.end() ? 0 : it->second.size();
  }
  // Call this only after an impact has been shown: at() throws when the effect has no pool.
  Vec3 LastImpact() const { return effects->pools.at(kImpact).back()->transform().position(); }
};

TEST_F(Shots, WhatTheRayMeets) {
  auto* wall = SceneObject::Create("Wall");
  wall->transform().SetPosition({0, 4, 0});
  // Spans y 3 to 5, well above the shots fired at y 0.5, so only the row fired at y 4 meets it.
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2, 2});
  // A ragdoll body of the shooter's: named by its drag handler.
  auto* limb = SceneObject::Create("ShooterLimb");
  limb->transform().SetPosition({-2, 0.5f, 0});
  limb->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 2});
  limb->AddComponent<engine::RigidBody>()->SetKinematic(true);
  // The limb is no child of the shooter's crate; this reference is the only thing that ties the
  // two together.
  limb->AddComponent<DragableObj>()->objector = shooter;
  t.Frames(1);

  struct Case {
    const char* name;
    Vec3 from, velocity;
    bool shooterGone;
    int damage;    // to the target crate
    bool returns;  // to the pool, with an impact shown
  } cases[] = {
      {"a body of another: the shooter's whole attack", {1, 0.5f, 0}, {20, 0, 0}, false, 9, true},
      {"a wall: only the impact", {-2, 4, 0}, {20, 0, 0}, false, 0, true},
      // Passing by the shooter's own bodies, the shot goes on to the target behind them.
      {"through the shooter's own drag handler", {-6, 0.5f, 0}, {20, 0, 0}, false, 9, true},
      {"through a body that names the shooter", {-3, 0.5f, 0}, {20, 0, 0}, false, 9, true},
      {"a shooter gone before the hit: no damage, still the impact", {1, 0.5f, 0}, {20, 0, 0}, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier rows may have taken 9 points, so each row starts from 30 again.
    target->currentHp = 30;
    // The row that destroys its shooter uses a spare crate, because the fixture's shooter is
    // needed by the other rows.
    Builder* by = c.shooterGone ? Crate({-10, 0.5f, 0}) : shooter;
    by->stat.atk = 9;
    size_t impacts = ImpactsShown();
    Projectile* p = Fire(0, c.from, c.velocity, by);
    if (c.shooterGone) {
      // Destroyed with the shot already under way: in the one frame that follows it moves about
      // 0.33, from x 1 to 1.33, still short of the target at 4.
      engine::Destroy(by->op->gameObject());
      t.Frames(1);
    }
    // Half a second at speed 20 is 10 units, enough for the longest flight, from x -6 to the
    // target at 4.
    t.Frames(30);
    EXPECT_EQ(target->currentHp, 30 - c.damage);
    EXPECT_EQ(shooter->currentHp, 30) << "the shooter is never struck by its own shot";
    EXPECT_EQ(p->isDeactive, c.returns);
    EXPECT_EQ(p->gameObject()->activeSelf(), !c.returns);
    EXPECT_EQ(ImpactsShown() > impacts, c.returns) << "one impact per hit";
    if (c.returns) {
      // All the shots fly level, so the height must match the start whatever surface was met.
      EXPECT_LT(std::abs(LastImpact().y - c.from.y), 1e-3f) << "the impact is where the ray met";
    }
    p->Deactive();
  }
}

TEST_F(Shots, AFlightEndsAfterFiveSecondsOrOutsideTheStage) {
  // At 0.5 a second it drifts only about 2.5 units in five seconds, so time alone can end this
  // flight.
  Projectile* slow = Fire(0, {0, 30, 0}, {0.5f, 0, 0}, shooter);
  t.Seconds(4.9f);
  EXPECT_FALSE(slow->isDeactive) << "still in flight before its time";
  t.Seconds(0.2f);
  EXPECT_TRUE(slow->isDeactive) << "five seconds of game time at most";

  // Climbs 200 units in the one second allowed, far less than the five-second limit, so it is the
  // stage's edge that ends it.
  Projectile* away = Fire(0, {0, 30, 0}, {0, 200, 0}, shooter);
  t.Seconds(1);
  EXPECT_TRUE(away->isDeactive) << "gone once out of the stage";
  EXPECT_EQ(ImpactsShown(), 0u) << "an ended flight shows no impact";
}

TEST_F(Shots, AFastShotMeetsAThinBodyItFliesPastInOneFrame) {
  auto* sheet = SceneObject::Create("Sheet");
  sheet->transform().SetPosition({0, 6, 0});
  // The faces lie at x -0.025 and 0.025. The shot goes from -4.3 to 1.7 in its first frame, with
  // the sheet wholly between the two positions.
  sheet->AddComponent<engine::BoxCollider>()->SetSize({0.05f, 2, 2});
  t.Frames(1);
  // 6 units a frame: the look-ahead alone would see the sheet only by luck.
  Projectile* p = Fire(0, {-4.3f, 6, 0}, {360, 0, 0}, shooter);
  t.Frames(4);
  ASSERT_TRUE(p->isDeactive);
  // The tolerance of 0.01 is smaller than the sheet's thickness, so an impact on the far face at
  // 0.025 would fail.
  EXPECT_NEAR(LastImpact().x, -0.025f, 1e-2f) << "met on the side it came from";
}

TEST_F(Shots, TheFreezingShotHitsByContactAndPassesThroughItsShooter) {
  // Fired from inside the shooter's crate, slow and facing away: only a contact can strike.
  target->currentHp = 30;
  Projectile* p = shots->Get(1);
  p->SetUp({-4, 0.5f, 3}, shooter, nullptr);
  EXPECT_EQ(p->transform().position().z, 0.0f) << "put in the play plane";
  // Rotation and launch disagree on purpose: the shot looks towards -x while it travels towards
  // +x.
  p->Rotate({-1, 0, 0});
  p->Launch({8, 0, 0});
  // Twenty frames at speed 8 carry it about 2.7 units, from x -4 to -1.3, out of the shooter and
  // not yet at the target.
  t.Frames(20);
  EXPECT_FALSE(p->isDeactive) << "no collision with the shooter it starts in";
  // Another 8 units would take it to about 6.7, beyond the target at 4, so it cannot miss by
  // running out of time.
  t.Frames(60);
  ASSERT_TRUE(p->isDeactive) << "the target's crate was met by contact";
  EXPECT_EQ(target->currentHp, 30 - 9);
  // The ignore pairs are given back when the shot goes.
  auto* own = p->GetComponent<engine::Collider>();
  // A pair left ignored would stay with the pooled instance and let it pass through this crate
  // when somebody else fires it.
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(own, shooter->colliders[0].Get()));
}

TEST_F(Shots, ThePoolHandsReturnedShotsOutAgain) {
  auto* wall = SceneObject::Create("Wall");
  wall->transform().SetPosition({0, 10, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2, 2});
  t.Frames(1);
  ASSERT_EQ(shots->pools[0].size(), size_t(ProjectilePooling::kMadeAhead));
  // Twelve shots in all, but no more than three in the air at once. Each needs about six frames to
  // reach the wall's face at x -0.25, so 20 frames bring a round back before the next.
  for (int round = 0; round < 4; ++round) {
    for (int k = 0; k < 3; ++k) Fire(0, {-3, 10 + 0.2f * static_cast<float>(k - 1), 0}, {30, 0, 0}, shooter);
    t.Frames(20);
  }
  EXPECT_EQ(shots->pools[0].size(), size_t(ProjectilePooling::kMadeAhead)) << "no new instance for later rounds";
  for (auto& r : shots->pools[0]) EXPECT_TRUE(r->isDeactive);
  EXPECT_TRUE(UpdateController::instance->listUpdates().empty()) << "returned shots are not run";

  // A second switch-off in the same frame leaves the pool's instance as the next one out.
  Projectile* p = Fire(0, {-3, 20, 0}, {1, 0, 0}, shooter);
  p->Deactive();
  p->Deactive();
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(shots->Get(0), p);
}

}  // namespace

// The shipped projectiles, by the ids the weapons and attack routines name: the kind, what they
// show, and that they fly unseen by their own rays yet in sight of the player.
TEST(ShippedProjectiles, ByIdWithTheirKindEffectsAndLayer) {
  testing_support::TestRuntime t;
  // The content has to be registered before the load below, which looks PoolTemplates up in the
  // asset registry.
  content::RegisterAll();
  auto templates = engine::AssetRegistry::Current().Load<PoolTemplates>("PoolTemplates");
  ASSERT_NE(templates, nullptr);
  struct Case {
    const char* kind;
    EffectName muzzle, impact;
    bool contact;
  } cases[] = {
      {"ProjectileBullet", EffectName::GunMuzzle, EffectName::GunBulletExplode, false},
      {"GunBullet", EffectName::GunMuzzle, EffectName::GunBulletExplode, false},
      {"ProjectileFreezeBullet", EffectName::FreezeMuzzle, EffectName::FreezeImpact, true},
      {"ProjectileBullet", EffectName::PlasmaMuzzle, EffectName::PlasmaImpact, false},
      {"ProjectileBullet", EffectName::SteelwightShootMuzzle, EffectName::SteelwightShootHit, false},
      {"ProjectileBullet", EffectName::LaserMuzzle, EffectName::LaserImpact, false},
  };
  // Stops the test here if the counts differ, as the loop indexes both lists by the same id. A
  // newly shipped projectile therefore needs a row, in id order.
  ASSERT_EQ(templates->projectiles.size(), std::size(cases));
  for (size_t id = 0; id < std::size(cases); ++id) {
    const Case& c = cases[id];
    SCOPED_TRACE(templates->projectiles[id].key());
    SceneObject* o = engine::Instantiate(templates->projectiles[id], nullptr);
    auto* p = o->GetComponent<Projectile>();
    ASSERT_NE(p, nullptr);
    const Projectile& kind = *p;
    // typeid on the reference gives the object's real class. The text of name() differs between
    // compilers and may be mangled, so the class name is only searched for within it.
    EXPECT_NE(std::string(typeid(kind).name()).find(c.kind), std::string::npos) << c.kind;
    EXPECT_EQ(p->id, static_cast<int>(id));
    ASSERT_NE(p->projectileData, nullptr);
    EXPECT_EQ(p->projectileData->muzzleEffect, c.muzzle);
    EXPECT_EQ(p->projectileData->hitEffect, c.impact);
    EXPECT_EQ(o->GetComponent<engine::Collider>() != nullptr, c.contact);
    EXPECT_FALSE(content::layers::ProjectileHitMask() & (1 << o->layer())) << "its own ray must not see it";
    EXPECT_NE(o->GetComponentInChildren<engine::MeshRenderer>(), nullptr) << "seen in flight";
    EXPECT_FALSE(o->GetComponent<engine::RigidBody>()->useGravity());
  }
  // Id 3 is the plasma row. Its class is the plain ProjectileBullet, so what sets it apart is the
  // type of its data, seen through a cast from the base pointer.
  EXPECT_NE(dynamic_cast<const ProjectileExplodeDataSO*>(
                engine::Instantiate(templates->projectiles[3], nullptr)->GetComponent<Projectile>()->projectileData.get()),
            nullptr)
      << "the plasma carries its blast";
}
