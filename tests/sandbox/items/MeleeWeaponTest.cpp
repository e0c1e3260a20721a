// Blades: the edge rule, sticking with the joint in a running world, the ways a stuck blade comes
// out, who a held blade may hurt, and the katana's and saber's cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/HalbrinKatana.h"
#include "sandbox/items/MeleeSaber.h"
#include "sandbox/items/MeleeWeapon.h"
#include "sandbox/items/Stabbale.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/DynamicObject.h"

using engine::Collider;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr int kStabLayer = 7;

// Takes what it is dealt and remembers it.
struct Dummy : Objector {
  std::vector<int> damage;
  using Objector::ApplyDamage;
  void ApplyDamage(int32_t d, const Vec3&) override { damage.push_back(d); }
};

struct Holder : DynamicObject {
  std::vector<int> damage;
  void Step() override {}
  using Objector::ApplyDamage;
  void ApplyDamage(int32_t d, const Vec3&) override { damage.push_back(d); }
};

// A box that blades stick into: its own body (kinematic unless asked), colliders on the stabbing
// layer, a Stabbale, an objector that counts damage and a drag handler naming `owner`.
struct Target {
  SceneObject* obj = nullptr;
  engine::RigidBody* rb = nullptr;
  std::vector<engine::BoxCollider*> boxes;
  Dummy* dummy = nullptr;
  Stabbale* stabbale = nullptr;

  Target(const Vec3& at, Objector* owner = nullptr, int parts = 1) {
    obj = SceneObject::Create("Target");
    obj->transform().SetPosition(at);
    rb = obj->AddComponent<engine::RigidBody>();
    rb->SetKinematic(true);
    dummy = obj->AddComponent<Dummy>();
    for (int i = 0; i < parts; ++i) {
      auto* part = SceneObject::Create("Part" + std::to_string(i), &obj->transform());
      part->SetLayer(kStabLayer);
      part->transform().SetLocalPosition({0, static_cast<float>(i) * 1.0f, 0});
      boxes.push_back(part->AddComponent<engine::BoxCollider>());
      dummy->colliders.emplace_back(boxes.back());
    }
    stabbale = obj->AddComponent<Stabbale>();
    obj->AddComponent<DragableObj>()->SetUp(owner ? owner : dummy);
  }
};

struct Blades : sandbox_test::Sandbox {
  WeaponMeleeData data;

  void SetUp() override {
    Boot();
    data.stat.atk = 10;
    data.canStab = true;
    data.forceToStab = 10;
    data.forceThreshHold = 5;
  }

  // Grip at the origin, edge "Sharp" along +x to the tip at 0.8, a trigger round the blade, the
  // release box at the middle. No gravity: only what a test does moves it.
  template <class Kind = MeleeWeapon> Kind* Blade(const Vec3& at) {
    auto* o = SceneObject::Create("Blade");
    o->transform().SetPosition(at);
    auto* body = o->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetMass(1);
    auto* grip = SceneObject::Create("Grip", &o->transform());
    grip->transform().SetLocalPosition({-0.15f, 0, 0});
    grip->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.06f, 0.06f});
    auto* sharp = SceneObject::Create("Sharp", &o->transform());
    sharp->transform().SetLocalPosition({0.4f, 0, 0});
    sharp->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.05f, 0.05f});
    auto* zone = SceneObject::Create("Zone", &o->transform());
    zone->transform().SetLocalPosition({0.4f, 0, 0});
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.9f, 0.2f, 0.2f});
    trigger->SetTrigger(true);
    auto* tip = SceneObject::Create("Tip", &o->transform());
    tip->transform().SetLocalPosition({0.8f, 0, 0});
    auto* box = SceneObject::Create("ReleaseBox", &o->transform());
    box->transform().SetLocalPosition({0.4f, 0, 0});
    Kind* blade = o->AddComponent<Kind>();
    blade->trans = &o->transform();
    blade->tip = &tip->transform();
    blade->t = &box->transform();
    blade->stabberSize = {0.3f, 0.3f, 0.3f};
    blade->collisionColliders = {sharp->GetComponent<Collider>()};
    blade->SetUp(&data);
    return blade;
  }

  static Collider* Sharp(MeleeWeapon* b) { return b->transform().Find("Sharp")->gameObject()->GetComponent<Collider>(); }
  static Collider* Grip(MeleeWeapon* b) { return b->transform().Find("Grip")->gameObject()->GetComponent<Collider>(); }

  // A collision as the engine reports it to the blade: `own` touched `other` at `speed`.
  static engine::Collision Strike(std::vector<Collider*> own, Collider* other, float speed) {
    engine::Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other->gameObject();
    c.thisCollider = own.front();
    c.relativeVelocity = Vec3(-speed, 0, 0);
    for (Collider* mine : own) {
      engine::ContactPoint p;
      p.thisCollider = mine;
      p.otherCollider = other;
      c.contacts.push_back(p);
    }
    return c;
  }

  // Joints that still hold (one let go is switched off at once and destroyed at a frame's end).
  static size_t Joints(MeleeWeapon* b) {
    size_t n = 0;
    for (auto* j : b->gameObject()->GetComponents<engine::ConfigurableJoint>()) n += j->enabled() ? 1 : 0;
    return n;
  }

  // Stuck into `col` by a fast edge strike, then stopped where it is.
  static void Stick(MeleeWeapon* b, Collider* col) {
    b->OnCollisionEnter(Strike({Sharp(b)}, col, 12));
    ASSERT_TRUE(b->IsStabbing());
    b->rb->SetVelocity(Vec3(0));
  }
  static void NoTrigger(MeleeWeapon* b) { b->transform().Find("Zone")->gameObject()->SetActive(false); }
};

TEST_F(Blades, EdgeRuleStabsAndHitsOnlyAboveItsThresholds) {
  struct Case {
    const char* what;
    bool canStab;
    float speed;
    bool edgeFirst;  // else the grip touches first and the edge after it
    bool edgeAtAll;
    bool sticks;
    bool hits;
  } cases[] = {
      {"fast edge: both", true, 12, true, true, true, true},
      {"edge found after another contact", true, 12, false, true, true, true},
      {"exactly the stab speed: a hit only", true, 10, true, true, false, true},
      {"between the two: a hit only", true, 7, true, true, false, true},
      {"exactly the hit speed: neither", true, 5, true, true, false, false},
      {"a blade that cannot stab only hits", false, 30, true, true, false, true},
      {"no edge contact: neither", true, 30, true, false, false, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data.canStab = c.canStab;
    MeleeWeapon* blade = Blade({x, 20, 0});
    Target target({x + 3, 20, 0});
    x += 10;
    t.Frames(1);
    std::vector<Collider*> own;
    if (!c.edgeFirst) own.push_back(Grip(blade));
    own.push_back(c.edgeAtAll ? Sharp(blade) : Grip(blade));
    blade->OnCollisionEnter(Strike(own, target.boxes[0], c.speed));
    EXPECT_EQ(blade->IsStabbing(), c.sticks);
    EXPECT_EQ(Joints(blade), c.sticks ? 1u : 0u);
    EXPECT_EQ(engine::Physics::GetIgnoreCollision(Sharp(blade), target.boxes[0]), c.sticks) << "edge passes in";
    EXPECT_EQ(target.stabbale->stabbers.size(), c.sticks ? 1u : 0u);
    EXPECT_EQ(target.dummy->damage.size(), c.hits ? 1u : 0u);
    if (c.sticks) {
      EXPECT_NEAR(blade->rb->velocity().x, c.speed, 1e-4f) << "keeps going in at the speed it struck";
      // Striking it again adds nothing.
      blade->OnCollisionEnter(Strike(own, target.boxes[0], c.speed));
      EXPECT_EQ(Joints(blade), 1u);
      EXPECT_EQ(blade->istabbales.size(), 1u);
    }
  }
}

TEST_F(Blades, ThrownBladeSticksSlidesOnlyAlongItselfAndComesOutWhenPulled) {
  MeleeWeapon* blade = Blade({-1.5f, 20, 0});
  Target target({0.5f, 20, 0});
  t.Frames(1);
  blade->rb->SetVelocity({15, 0, 0});
  for (int i = 0; i < 30 && !blade->IsStabbing(); ++i) t.Frames(1);
  ASSERT_TRUE(blade->IsStabbing()) << "the edge struck faster than the stab speed";
  engine::Ref<engine::ConfigurableJoint> joint = blade->joints.begin()->second;
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->connectedBody(), target.rb);
  auto local = [&] { return target.obj->transform().InverseTransformPoint(blade->tip->position()); };
  EXPECT_GT(local().x, -0.5f) << "the tip went in";

  // Pushed across itself it does not move off its line...
  blade->isDragging = true;  // no braking while the test pushes
  blade->rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  Vec3 before = local();
  blade->rb->SetVelocity({0, 4, 0});  // free, it would go 0.67 m in these frames
  t.Frames(10);
  ASSERT_TRUE(blade->IsStabbing());
  EXPECT_NEAR(local().y, before.y, 0.02f);
  EXPECT_NEAR(local().z, before.z, 0.02f);
  // ...it slides along its own axis...
  before = local();
  for (int i = 0; i < 5; ++i) {
    blade->rb->SetVelocity({1.2f, 0, 0});
    t.Frames(1);
  }
  ASSERT_TRUE(blade->IsStabbing());
  EXPECT_GT(local().x, before.x + 0.05f);
  EXPECT_NEAR(local().y, before.y, 0.03f);
  // ...and turns about the tip in the play plane.
  blade->rb->SetConstraints(engine::RigidbodyConstraints::None);
  engine::Quat turn = blade->transform().rotation();
  blade->rb->SetAngularVelocity({0, 0, 2});
  t.Frames(10);
  EXPECT_LT(std::abs(glm::dot(turn, blade->transform().rotation())), 0.9999f) << "it turned";
  ASSERT_TRUE(blade->IsStabbing());
  ASSERT_TRUE(joint);
  // The point of the body where it went in stays on the blade's line.
  Vec3 entry = target.obj->transform().TransformPoint(joint->connectedAnchor());
  Vec3 off = glm::cross(entry - blade->tip->position(), blade->GetStabberDirection());
  EXPECT_LT(glm::length(off), 0.04f);

  // Pulled out along itself, the body leaves its trigger and the blade comes free.
  for (int i = 0; i < 60 && blade->IsStabbing(); ++i) {
    blade->rb->SetVelocity(-blade->GetStabberDirection() * 3.0f);
    t.Frames(1);
  }
  EXPECT_FALSE(blade->IsStabbing());
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(Sharp(blade), target.boxes[0]));
}

TEST_F(Blades, StuckBladeLeftAloneLosesHalfItsSpeedEachFrame) {
  MeleeWeapon* blade = Blade({0, 20, 0});
  Target target({0.6f, 20, 0});
  t.Frames(1);
  blade->OnCollisionEnter(Strike({Sharp(blade)}, target.boxes[0], 12));
  ASSERT_TRUE(blade->IsStabbing());
  blade->rb->SetVelocity({2, 0, 0});
  for (float expect : {1.0f, 0.5f, 0.25f}) {
    t.Frames(1);
    EXPECT_NEAR(blade->rb->velocity().x, expect, 1e-3f);
  }
  blade->isDragging = true;
  blade->rb->SetVelocity({2, 0, 0});
  t.Frames(1);
  EXPECT_NEAR(blade->rb->velocity().x, 2, 1e-3f) << "a dragged blade is not braked";
}

TEST_F(Blades, TriggerExitReleasesAndReenablesTheCachedColliders) {
  MeleeWeapon* blade = Blade({0, 20, 0});
  Target target({0.6f, 20, 0}, nullptr, 2);
  t.Frames(1);
  // The edge strikes a collider the object does not list as its own.
  auto* extra = SceneObject::Create("Extra", &target.obj->transform())->AddComponent<engine::BoxCollider>();
  blade->OnCollisionEnter(Strike({Sharp(blade)}, extra, 12));
  ASSERT_TRUE(blade->IsStabbing());
  ASSERT_TRUE(engine::Physics::GetIgnoreCollision(Sharp(blade), extra));

  blade->OnTriggerExit(Grip(blade));  // no stabbable body: nothing
  EXPECT_TRUE(blade->IsStabbing());
  // One of the object's listed colliders leaves the trigger.
  blade->OnTriggerExit(target.boxes[1]);
  EXPECT_FALSE(blade->IsStabbing());
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(Sharp(blade), extra)) << "the struck collider collides again";
  EXPECT_TRUE(target.stabbale->stabbers.empty());
  EXPECT_TRUE(blade->joints.empty());
  EXPECT_TRUE(blade->cacheColliders.empty());
  t.Frames(1);
  EXPECT_EQ(Joints(blade), 0u);
  blade->OnTriggerExit(target.boxes[1]);  // not stuck any more: nothing
  EXPECT_FALSE(blade->IsStabbing());
}

TEST_F(Blades, ReleaseBoxNeedsTwoCollidersAndOneOfTheStuckObject) {
  // The target's two parts are stacked unit boxes at y 0 and 1; a stranger's stand beside them.
  struct Case {
    const char* what;
    Vec3 box;  // the release box's centre, from the target
    bool released;
  } cases[] = {
      {"one of the target's colliders", {0.2f, 0, 0}, false},
      {"both of the target's colliders", {0.2f, 0.5f, 0}, true},
      {"one of each", {0.5f, 0, 0}, true},
      {"two colliders of something else", {1.3f, 0.5f, 0}, false},
      {"nothing", {0.2f, 5, 0}, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeleeWeapon* blade = Blade({x - 0.6f, 40, 0});
    NoTrigger(blade);
    Target target({x, 40, 0}, nullptr, 2);
    Target stranger({x + 1, 40, 0}, nullptr, 2);
    x += 20;
    t.Frames(1);
    Stick(blade, target.boxes[0]);
    blade->t->SetPosition(target.obj->transform().position() + c.box);
    blade->CleanStabbleList();
    EXPECT_EQ(blade->IsStabbing(), !c.released);
  }
}

TEST_F(Blades, ReleaseBoxRunsOnceASecondWhileStuck) {
  // Between the target's two parts, the release box touches both.
  MeleeWeapon* blade = Blade({-0.6f, 20.5f, 0});
  NoTrigger(blade);
  Target target({0, 20, 0}, nullptr, 2);
  t.Frames(1);
  Stick(blade, target.boxes[0]);
  t.Seconds(0.9f);
  EXPECT_TRUE(blade->IsStabbing()) << "not before a second has passed";
  t.Seconds(0.3f);
  EXPECT_FALSE(blade->IsStabbing());
}

TEST_F(Blades, EitherSideGoingAwayReleasesTheStab) {
  struct Case {
    const char* what;
    std::function<void(MeleeWeapon*, Target&)> away;
  } cases[] = {
      {"blade switched off (recalled)", [](MeleeWeapon* b, Target&) { b->gameObject()->SetActive(false); }},
      {"blade returned by its own deactivation", [](MeleeWeapon* b, Target&) { b->Deactive(); }},
      {"blade destroyed", [](MeleeWeapon* b, Target&) { engine::Destroy(b->gameObject()); }},
      {"body switched off", [](MeleeWeapon*, Target& tg) { tg.obj->SetActive(false); }},
      {"body destroyed", [](MeleeWeapon*, Target& tg) { engine::Destroy(tg.obj); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeleeWeapon* blade = Blade({x, 20, 0});
    Target target({x + 0.6f, 20, 0});
    x += 10;
    t.Frames(1);
    engine::Ref<MeleeWeapon> bladeRef(blade);
    engine::Ref<Stabbale> stabbaleRef(target.stabbale);
    Collider* sharp = Sharp(blade);
    engine::Ref<Collider> struck(target.boxes[0]);
    blade->OnCollisionEnter(Strike({sharp}, target.boxes[0], 12));
    ASSERT_TRUE(blade->IsStabbing());
    c.away(blade, target);
    t.Frames(1);
    if (bladeRef) {
      EXPECT_FALSE(bladeRef->IsStabbing());
      EXPECT_TRUE(bladeRef->joints.empty());
      EXPECT_EQ(Joints(bladeRef.Get()), 0u) << "no joint left to come back with a respawn";
      if (struck) {
        EXPECT_FALSE(engine::Physics::GetIgnoreCollision(sharp, struck.Get()));
      }
    }
    if (stabbaleRef) {
      EXPECT_TRUE(stabbaleRef->stabbers.empty());
    }
    // Coming back does not bring the stab back.
    if (bladeRef && stabbaleRef) {
      bladeRef->gameObject()->SetActive(true);
      stabbaleRef->gameObject()->SetActive(true);
      t.Frames(1);
      EXPECT_FALSE(bladeRef->IsStabbing());
      EXPECT_EQ(Joints(bladeRef.Get()), 0u);
    }
  }
}

TEST_F(Blades, BodyWithoutItsOwnListIsLetGoOnceItIsSwitchedOff) {
  // An inert bone keeps no list of its blades: the blade sees it go.
  MeleeWeapon* blade = Blade({0, 20, 0});
  auto* bone = SceneObject::Create("Bone");
  bone->transform().SetPosition({0.6f, 20, 0});
  bone->AddComponent<engine::RigidBody>()->SetKinematic(true);
  auto* box = bone->AddComponent<engine::BoxCollider>();
  auto* owner = SceneObject::Create("Owner")->AddComponent<Dummy>();
  auto* inf = bone->AddComponent<BodyPartInf>();
  inf->EditorSetUp();
  inf->SetUp(owner);
  t.Frames(1);
  blade->OnCollisionEnter(Strike({Sharp(blade)}, box, 12));
  ASSERT_TRUE(blade->IsStabbing());
  bone->SetActive(false);
  t.Frames(1);
  EXPECT_FALSE(blade->IsStabbing());
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(Sharp(blade), box));
}

TEST_F(Blades, HeldBladeNeverHurtsItsHolderButTheKatanaDoes) {
  auto* holder = SceneObject::Create("Holder")->AddComponent<Holder>();
  holder->stat.atk = 1;
  data.canStab = false;

  // The edge and the saber's blade: the holder's own body is spared, another's is hit by the
  // holder.
  MeleeWeapon* blade = Blade({0, 20, 0});
  MeleeSaber* saber = Blade<MeleeSaber>({10, 20, 0});
  Target own({3, 20, 0}, holder);
  Target other({6, 20, 0});
  t.Frames(1);
  for (MeleeWeapon* w : {blade, static_cast<MeleeWeapon*>(saber)}) {
    w->owner = holder;
    w->OnCollisionEnter(Strike({Sharp(w)}, own.boxes[0], 30));
    w->OnCollisionEnter(Strike({Sharp(w)}, other.boxes[0], 30));
  }
  saber->OnTriggerEnter(own.boxes[0]);
  saber->OnTriggerEnter(other.boxes[0]);
  EXPECT_TRUE(holder->damage.empty());
  // Part colliders carry no drag handler of their own here: the saber's trigger finds none.
  EXPECT_EQ(other.dummy->damage.size(), 2u);
  auto* touched = other.boxes[0]->gameObject()->AddComponent<DragableObj>();
  touched->SetUp(other.dummy);
  saber->OnTriggerEnter(other.boxes[0]);
  EXPECT_EQ(other.dummy->damage.size(), 3u) << "the saber's blade hurts at any speed";

  // The katana cuts the holder's own part, dealing its own attack value.
  auto* k = SceneObject::Create("Katana");
  k->transform().SetPosition({20, 20, 0});
  k->AddComponent<engine::RigidBody>()->SetUseGravity(false);
  auto* kcol = k->AddComponent<engine::BoxCollider>();
  kcol->SetTrigger(true);
  auto* katana = k->AddComponent<HalbrinKatana>();
  katana->col = kcol;
  WeaponMeleeData katanaData;
  katanaData.stat.atk = 1000;
  katana->SetUp(&katanaData);
  auto* part = SceneObject::Create("Arm");
  part->tag = "Bodypart";
  part->transform().SetPosition({20.5f, 20, 0});
  auto* arm = part->AddComponent<engine::BoxCollider>();
  part->AddComponent<BodyPartInf>()->SetUp(holder);
  t.Frames(1);
  katana->OnTriggerEnter(arm);
  EXPECT_TRUE(holder->damage.empty()) << "a katana lying free cuts nobody";
  katana->owner = holder;
  katana->OnTriggerEnter(arm);
  ASSERT_EQ(holder->damage.size(), 1u);
  EXPECT_GE(holder->damage[0], 1000) << "the katana's own attack, not the holder's";
  part->tag = "Untagged";
  katana->OnTriggerEnter(arm);
  EXPECT_EQ(holder->damage.size(), 1u) << "only body parts";
}

TEST_F(Blades, SaberShowsItsBladeWhenSwitchedOnOrHeld) {
  MeleeSaber* saber = Blade<MeleeSaber>({0, 20, 0});
  auto* glow = SceneObject::Create("Glow", &saber->transform());
  glow->SetActive(false);
  saber->triggerObjs = {glow};
  auto* holder = SceneObject::Create("Holder")->AddComponent<Holder>();
  holder->handTrans = &holder->transform();
  t.Frames(1);
  saber->ActiveToggle();
  EXPECT_TRUE(saber->isActived);
  EXPECT_TRUE(glow->activeSelf());
  saber->ActiveToggle();
  EXPECT_FALSE(glow->activeSelf());
  saber->OnClaimed(holder);
  EXPECT_TRUE(glow->activeSelf()) << "held: the blade shows";
  saber->OnDropped();
  EXPECT_FALSE(glow->activeSelf());
}

}  // namespace
