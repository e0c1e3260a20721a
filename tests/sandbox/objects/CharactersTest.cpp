// The ragdoll humans on the real templates: whom they target, how they close in and strike,
// what kills them, growth, the drag lock, and a clean respawn after death or a recall.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/prefabs/HeroTemplates.h"
#include "content/prefabs/HumanTemplates.h"
#include "content/scenes/PlayLayers.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "sandbox/CombatSystem/ActionControlSO.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "content/prefabs/EffectTemplates.h"
#include "engine/physics/Physics.h"
#include "frame/EffectPooling.h"
#include "sandbox/CameraController.h"
#include "sandbox/CameraShake.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/AnimatorEventListener.h"
#include "sandbox/objects/BrakkaObjector.h"
#include "sandbox/objects/CameramanBossObjector.h"
#include "sandbox/objects/BodyPart.h"
#include "sandbox/objects/CharacterMovement.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/HumanObjector.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::Vec3;

namespace {

// A holder whose one attack reaches `reach`: enough to see what the character chooses.
struct FakeHolder : ActionHolderSO {
  float reach = 1;
  // Written by GetListAttackCanUse and read by CanAction, so the holder answers for the distance
  // last asked about. A reach of -1 turns down every real distance, since 0 <= -1 is already
  // false.
  float lastDistance = -1;
  int actions = 0, cancels = 0;
  // Only the three range settings carry over, so a copy starts with zero counts and a lastDistance
  // of -1 and can be checked per character. The static list shares ownership, so a copy outlives
  // the character that asked for it.
  std::shared_ptr<ActionHolderSO> InitNew(DynamicObject*) override {
    auto copy = std::make_shared<FakeHolder>();
    copy->reach = reach;
    copy->maxRange = maxRange;
    copy->minRangeTarget = minRangeTarget;
    copies.push_back(copy);
    return copy;
  }
  const std::vector<ActionSO*>& GetListAttackCanUse(float distance) override {
    lastDistance = distance;
    return canActions;
  }
  bool CanAction(Objector*) override { return lastDistance <= reach; }
  // The flag stays set until Cancel or until a test clears it, because no clip runs here to end
  // the attack.
  void Action(DynamicObject*) override {
    ++actions;
    isActivating = true;
  }
  void Cancel(DynamicObject*) override {
    ++cancels;
    isActivating = false;
  }
  // Shared by the whole process, so SetUp empties it; otherwise the copies of earlier tests would
  // pile up.
  static inline std::vector<std::shared_ptr<FakeHolder>> copies;
};

// Counts the strikes that land at the clip's hit moment.
struct CountingWeapon : Weapon {
  int strikes = 0;
  void Attack() override { ++strikes; }
};

// The position in this list is the template index that Spawn hands to the pool: 3 gives the
// Civilian, 4 the Zombie. Reordering it changes what the tests spawn by number.
const char* kTemplates[] = {"RedFighter", "GreenFighter", "YellowFighter", "Civilian", "Zombie", "Plush",
                            "CameramanBoss", "Brakka"};
// Must match the places of CameramanBoss and Brakka in kTemplates, because the tests that use them
// cast the spawned human to those classes.
constexpr int kBoss = 6, kBrakka = 7;

struct Humans : sandbox_test::Sandbox {
  GameController* gc = nullptr;
  std::shared_ptr<FakeHolder> holder = std::make_shared<FakeHolder>();

  // The asset types and templates are registered before Boot, and the prefabs are looked up by
  // name only after that. The game controller is read after Boot too, and the tests use it without
  // a null check.
  void SetUp() override {
    ActionControlSO::Register(engine::AssetRegistry::Current());
    content::RegisterHumanTemplates();
    content::RegisterHeroTemplates();
    Boot();
    gc = GameController::instance.Get();
    // A bit mask, not a layer number: the shift turns the character layer's index into its bit.
    gc->targetLayer = 1 << content::layers::kCharacter;
    auto& assets = engine::AssetRegistry::Current();
    // A reference into the pool's own table, so the changes below take effect there. Clearing it
    // first makes pool index i the same as kTemplates[i], whatever Boot had put in.
    auto& temps = pool->temps[TypeObject::human]["red"];
    temps.clear();
    for (const char* name : kTemplates) temps.push_back(assets.GetPrefab(std::string("Sandbox/Human/") + name));
    holder->maxRange = 20;
    holder->minRangeTarget = 1;
    FakeHolder::copies.clear();
  }

  // A human of template `index`, spawned standing at x on the floor.
  HumanObjector* Spawn(int index, float x, TeamName team) {
    ObjectorParent* op = pool->Get(index, TypeObject::human, "red");
    // The cast result is used unchecked, so the index must name a template whose objector is a
    // HumanObjector.
    auto* h = dynamic_cast<HumanObjector*>(op->objector());
    // Set before OnSpawn, and again whenever the pool hands back a used human, so each life starts
    // from the fixture's prototype rather than from the last life's holder.
    h->holderSO = holder;
    op->OnSpawn({x, 0, 0}, config->GetItem(TypeObject::human, "red", 0), index);
    // Team and speed come after OnSpawn so that its setup from the config item cannot overwrite
    // them. The fixed speed of 2 is what the walking test expects as velocity.
    h->teamName = team;
    h->stat.movementSpeed = 2;
    return h;
  }
  // An unchecked downcast: it holds because Spawn assigns a FakeHolder and InitNew only ever makes
  // more of them.
  FakeHolder& HolderOf(HumanObjector* h) { return static_cast<FakeHolder&>(*h->holderSO); }
};

}  // namespace

TEST_F(Humans, WhomEachTeamTakesAsATarget) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  HumanObjector* b = Spawn(1, 2, TeamName::green);
  t.Frames(2);
  using T = TeamName;
  // Sharing a team protects red, yellow and green, but none and zombie are hostile even to their
  // own kind. The pairs with different teams are hostile as well.
  struct Case {
    T own, other;
    bool targets;
  } cases[] = {
      {T::red, T::red, false},     {T::red, T::green, true},     {T::red, T::none, true},
      {T::yellow, T::yellow, false}, {T::green, T::green, false}, {T::green, T::zombie, true},
      {T::none, T::none, true},    {T::none, T::red, true},      {T::zombie, T::zombie, true},
      {T::zombie, T::red, true},   {T::red, T::zombie, true},    {T::yellow, T::green, true},
  };
  // The same two humans serve all the cases, so LookTarget must also drop a target it chose
  // before: yellow against yellow expects no target right after red against none has set one.
  for (const Case& c : cases) {
    a->teamName = c.own;
    b->teamName = c.other;
    a->LookTarget();
    EXPECT_EQ(a->Target() == b, c.targets) << static_cast<int>(c.own) << " vs " << static_cast<int>(c.other);
    EXPECT_NE(a->Target(), a) << "never itself";
  }
}

TEST_F(Humans, TheNearestLivingHostileIsChosen) {
  // With no team, the civilian takes both others as hostile, so only distance (1 against 4) and
  // being alive decide.
  HumanObjector* a = Spawn(3, 0, TeamName::none);
  HumanObjector* nearDead = Spawn(1, 1, TeamName::green);
  HumanObjector* far = Spawn(2, 4, TeamName::yellow);
  t.Frames(2);
  a->LookTarget();
  EXPECT_EQ(a->Target(), nearDead);
  nearDead->Dead();
  a->LookTarget();
  EXPECT_EQ(a->Target(), far) << "a dead character is never chosen, even the nearest";
  far->Dead();
  a->LookTarget();
  EXPECT_EQ(a->Target(), nullptr) << "alone with itself: no target";
}

TEST_F(Humans, ApproachWalksIdlesOrStrikesByRange) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  HumanObjector* b = Spawn(1, 5, TeamName::green);
  t.Frames(2);
  FakeHolder& h = HolderOf(a);
  // The distance asked about is never below zero, so CanAction is false from here until reach is
  // raised.
  h.reach = -1;  // no usable attack
  a->LookTarget();
  a->ActionToTarget();
  EXPECT_FLOAT_EQ(a->Movement()->rb->velocity().x, 2) << "beyond reach: one unit of direction times the speed";
  EXPECT_EQ(h.actions, 0);

  // Exactly at RangeAttack with nothing usable: idle, the body left as it was.
  a->Movement()->rb->SetVelocity(Vec3(0));
  // Puts the character exactly RangeAttack to the left of its target, the boundary between walking
  // and standing. The velocity was zeroed first because the 2 from the earlier walk would
  // otherwise still be there.
  a->SetPosition(b->Position() - Vec3(a->RangeAttack(), 0, 0));
  a->ActionToTarget();
  EXPECT_FLOAT_EQ(a->Movement()->rb->velocity().x, 0);

  h.reach = 10;
  a->ActionToTarget();
  EXPECT_EQ(h.actions, 1) << "an attack in reach is run";
  EXPECT_NEAR(h.lastDistance, a->RangeAttack(), 1e-3) << "the distance is along x only";

  // A target behind turns the character: the turn holds the per-frame step for its 0.3 s.
  a->SetPosition(b->Position() + Vec3(3, 0, 0));
  // The fake attack does not end by itself, so the running flag is cleared by hand before the next
  // decision.
  h.isActivating = false;
  h.reach = -1;
  a->ActionToTarget();
  EXPECT_EQ(a->currentFace, -1);
  EXPECT_TRUE(a->isRotating);
  // 0.4 s outlasts the 0.3 s turn, so the yaw is read at its end value: 180 degrees for face -1.
  t.Seconds(0.4f);
  EXPECT_FALSE(a->isRotating);
  EXPECT_NEAR(a->modelObj->transform().localEulerAngles().y, 180, 1e-3);
}

TEST_F(Humans, AutoAttackOffCancelsTheRunningAttackAndZombiesKeepFighting) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  Spawn(1, 0.5f, TeamName::green);
  t.Frames(2);
  a->AutoAttack(true);
  HolderOf(a).reach = 10;
  t.Frames(1);
  ASSERT_TRUE(HolderOf(a).isActivating);
  a->AutoAttack(false);
  // No frame passes between the switch and this check, so the cancel has to happen inside
  // AutoAttack itself; dropping the target may wait for the next update.
  EXPECT_EQ(HolderOf(a).cancels, 1);
  EXPECT_FALSE(HolderOf(a).isActivating);
  t.Frames(1);
  EXPECT_EQ(a->Target(), nullptr) << "switched off: the target is dropped at the next frame";

  HumanObjector* z = Spawn(4, -3, TeamName::zombie);
  z->AutoAttack(false);
  t.Frames(1);
  EXPECT_TRUE(z->isAutoAttack) << "a zombie cannot be kept from fighting";
}

TEST_F(Humans, AKnockedOverHumanNeitherWalksNorFights) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(2);
  a->MoveStraight(true);
  a->Balance()->Unpin();
  // Zeroed after the unpin, so whatever speed is read below was added by the one frame that
  // follows. A walk would give about 2, ten times the tolerance.
  a->Movement()->rb->SetVelocity(Vec3(0));
  t.Frames(1);
  EXPECT_NEAR(a->Movement()->rb->velocity().x, 0, 0.2f) << "unpinned: no walking";
}

TEST_F(Humans, DeathByDamageAndByTheThirdLostPart) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(2);
  // From 10 hit points, a hit of 10 leaves 0 and life goes on; one more point takes it to -1 and
  // kills. Death needs the value to fall below zero.
  a->currentHp = 10;
  a->ApplyDamage(10, a->Position());
  EXPECT_FALSE(a->isDead) << "0 hit points is still alive";
  a->ApplyDamage(1, a->Position());
  EXPECT_TRUE(a->isDead);
  EXPECT_EQ(a->Puppet()->state(), engine::PuppetState::Dead) << "limp";
  EXPECT_TRUE(a->OwnBody()->isKinematic());

  HumanObjector* b = Spawn(1, 3, TeamName::green);
  t.Frames(1);
  // Called directly, with no limb torn off, so only the count of lost parts can cause this death;
  // the hit points are untouched.
  b->OnDisconnectBP();
  b->OnDisconnectBP();
  EXPECT_FALSE(b->isDead) << "two lost parts do not kill";
  b->OnDisconnectBP();
  EXPECT_TRUE(b->isDead) << "the third does";

  HumanObjector* god = Spawn(2, 6, TeamName::yellow);
  god->isGod = true;
  god->ApplyDamage(1000, god->Position());
  EXPECT_EQ(god->currentHp, god->stat.hp);
}

TEST_F(Humans, DeathCancelsTheHolderAndRunsItsCallbacksOnce) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  // Marks an attack as running without going through Action, so that Dead has something to cancel.
  // The second Dead must then change nothing: one cancel and one callback in all.
  HolderOf(a).isActivating = true;
  a->SetIsAttacking(true);
  int ran = 0;
  a->actionOnDead.push_back([&ran] { ++ran; });
  a->Dead();
  a->Dead();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(a->actionOnDead.empty()) << "cleared after it ran";
  EXPECT_EQ(HolderOf(a).cancels, 1);
  EXPECT_FALSE(a->IsAttacking()) << "a dead character does not count as attacking";

  // A callback left from a life that did not end is not carried into the next spawn.
  HumanObjector* b = Spawn(1, 3, TeamName::green);
  b->actionOnDead.push_back([&ran] { ++ran; });
  pool->ReCall(b->op.Get());
  HumanObjector* again = Spawn(1, 3, TeamName::green);
  // The pool must hand back the very same object, or the check below would say nothing about
  // leftover callbacks. The count stays at 1 because b was recalled alive and its callback never
  // ran.
  ASSERT_EQ(again, b);
  again->Dead();
  EXPECT_EQ(ran, 1);
}

TEST_F(Humans, APoisonedCorpseDissolvesOnceAndIsDeleted) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  gc->dissolverMatTemp = engine::Material::Create("Dissolve");
  // Tells whether the object still exists after it has been deleted. The plain pointer a must not
  // be used past that point.
  engine::Ref<engine::SceneObject> root(a->op->gameObject());
  a->Dead();
  a->DisappearPoison();
  // The second call must not start a second dissolve or restart the first: the corpse is still
  // there after 3 s and gone by 4.5 s.
  a->DisappearPoison();
  t.Seconds(3.0f);
  EXPECT_TRUE(root) << "still creeping";
  t.Seconds(1.5f);
  EXPECT_FALSE(root) << "gone for good once the dissolve passed 0.4";
  EXPECT_TRUE(pool->Spawned().empty());
}

TEST_F(Humans, AWeaponStrikeLandsOnlyWhileAliveAndHoldingIt) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  auto* listener = a->modelObj->GetComponent<AnimatorEventListener>();
  ASSERT_NE(listener, nullptr);
  auto* w = engine::SceneObject::Create("Sword")->AddComponent<CountingWeapon>();
  a->weapon = w;
  a->Attack();
  // Stands for the clip's hit moment. Attack only leaves a callback with the listener; the strike
  // happens when this event runs it, and the callback is then used up.
  listener->OnEvent();
  EXPECT_EQ(w->strikes, 1);
  listener->OnEvent();
  EXPECT_EQ(w->strikes, 1) << "once per attack";

  a->Attack();
  // Taken away between the attack and its hit moment, so the callback has to look at the weapon
  // when it fires, not when it was set.
  a->weapon = nullptr;
  listener->OnEvent();
  a->weapon = w;
  a->Attack();
  a->Dead();
  listener->OnEvent();
  EXPECT_EQ(w->strikes, 1) << "dropped, or dead, by the hit moment: nothing";

  HumanObjector* b = Spawn(1, 3, TeamName::green);
  auto* other = b->modelObj->GetComponent<AnimatorEventListener>();
  // A callback that does nothing but is not empty, so that its being cleared can be seen.
  other->actionEvent = [] {};
  b->Attack();
  EXPECT_FALSE(other->actionEvent) << "an unarmed attack clears the pending callback";
}

TEST_F(Humans, GrowthKeepsTheDamageTakenAndRefusesNoSize) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  // 70 of 100 means 30 points of damage taken. Growing by 1.5 raises the maximum to 150, and the
  // damage stays the same: 150 - 30 = 120, not 70 * 1.5 = 105.
  a->stat.hp = 100;
  a->currentHp = 70;
  // The puppet has a scale of its own besides that of trans, so its growth is measured against
  // what it started with.
  Vec3 puppetScale = a->Puppet()->transform().localScale();
  a->ChangeSize(1.5f);
  t.Seconds(0.5f);
  EXPECT_EQ(a->stat.hp, 150);
  EXPECT_EQ(a->currentHp, 120);
  EXPECT_NEAR(a->trans->localScale().x, 1.5f, 1e-4);
  EXPECT_NEAR(a->Puppet()->transform().localScale().x, puppetScale.x * 1.5f, 1e-4);
  EXPECT_TRUE(a->Puppet()->gameObject()->activeSelf());

  // A factor of zero or less must leave both size and hit points alone. The scale stays at 1.5
  // from the growth above, not at 1.
  for (float bad : {0.0f, -2.0f}) {
    a->ChangeSize(bad);
    t.Seconds(0.5f);
    EXPECT_NEAR(a->trans->localScale().x, 1.5f, 1e-4) << bad;
    EXPECT_EQ(a->stat.hp, 150) << bad;
  }

  // Past the largest size the routine runs with factor 1.
  a->trans->SetLocalScale(Vec3(2.5f));
  // The scale of 2.5 was set directly, without touching the hit points, so with factor 1 both the
  // 2.5 and the 150 come out unchanged.
  a->ChangeSize(2);
  t.Seconds(0.5f);
  EXPECT_NEAR(a->trans->localScale().x, 2.5f, 1e-4);
  EXPECT_EQ(a->stat.hp, 150);
}

TEST_F(Humans, TheDragLockIsThePuppetsKinematicMode) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  a->LockDragToggle();
  EXPECT_TRUE(a->IsLockDrag());
  EXPECT_EQ(a->Puppet()->mode(), engine::PuppetMode::Kinematic);
  // A routine that made the puppet active for a while gives the lock back.
  a->Puppet()->SetMode(engine::PuppetMode::Active);
  // The mode is chosen from the lock, not from what the puppet was doing before: Kinematic while
  // locked, Active once unlocked.
  a->RestorePuppetMode();
  EXPECT_EQ(a->Puppet()->mode(), engine::PuppetMode::Kinematic);
  a->LockDragToggle();
  EXPECT_FALSE(a->IsLockDrag());
  a->RestorePuppetMode();
  EXPECT_EQ(a->Puppet()->mode(), engine::PuppetMode::Active);
}

TEST_F(Humans, ARespawnAfterDeathOrAMidTurnRecallIsAFreshHuman) {
  // A plain layer number, unlike the masks in targetLayer and bodyPartLayer; the parts are
  // compared with it directly.
  gc->corpseLayer = 15;
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(1);
  // Collected once and used in both lives, which works because a recall keeps the human's objects
  // instead of deleting them.
  auto parts = a->bodyHolders->gameObject()->GetComponentsInChildren<engine::RigidBody>(true);
  ASSERT_FALSE(parts.empty());
  const int partLayer = parts[0]->gameObject()->layer();
  auto* skin = a->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  // Taken before the growth, as the size the skin's bounds must return to after the respawn.
  engine::Bounds bounds = skin->localBounds();
  a->ChangeSize(1.5f);
  t.Frames(3);  // recalled in the middle of growing...
  a->Rotate(Vec3(-1, 0, 0));
  t.Frames(2);  // ...and of turning
  ASSERT_TRUE(a->isRotating);
  a->Dead();
  // A corpse is no wall: its box is a trigger and its parts lie on the corpse layer.
  for (auto* c : a->gameObject()->GetComponents<engine::Collider>()) EXPECT_TRUE(c->isTrigger());
  for (auto* rb : parts) EXPECT_EQ(rb->gameObject()->layer(), 15);
  pool->ReCall(a->op.Get());
  HumanObjector* b = Spawn(0, 4, TeamName::red);
  ASSERT_EQ(a, b);
  t.Frames(1);
  EXPECT_FALSE(b->isDead);
  EXPECT_FALSE(b->isRotating);
  EXPECT_EQ(b->currentFace, 1);
  EXPECT_NEAR(b->modelObj->transform().localEulerAngles().y, 0, 1e-3);
  EXPECT_FALSE(b->OwnBody()->isKinematic());
  EXPECT_EQ(b->Puppet()->state(), engine::PuppetState::Alive);
  EXPECT_TRUE(b->Puppet()->gameObject()->activeSelf());
  EXPECT_NEAR(b->trans->localScale().x, 1, 1e-4);
  EXPECT_NEAR(b->Puppet()->transform().localScale().x, 1, 1e-4);
  EXPECT_EQ(skin->localBounds().extents, bounds.extents);
  EXPECT_EQ(b->currentHp, b->stat.hp);
  for (auto* c : b->gameObject()->GetComponents<engine::Collider>()) EXPECT_FALSE(c->isTrigger());
  for (auto* rb : parts) EXPECT_EQ(rb->gameObject()->layer(), partLayer);
  // And it acts again.
  b->Rotate(Vec3(-1, 0, 0));
  EXPECT_TRUE(b->isRotating);
}

// A limb torn off and one blown apart in the last life are back on the next: joined at their
// sockets, on their layers, with the limb's hit points, counted as lost no more.
TEST_F(Humans, ARespawnPutsBackEveryLostPart) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(2);
  // Looks a part up by object name, inactive ones included. The cast on the null gives both
  // returns the same type, which the deduced return type of a lambda requires.
  auto part = [&](const char* name) {
    for (auto* p : a->bodyHolders->gameObject()->GetComponentsInChildren<BodyPart>(true)) {
      if (p->gameObject()->name == name) return p;
    }
    return static_cast<BodyPart*>(nullptr);
  };
  BodyPart* arm = part("Shoulder_L");
  BodyPart* leg = part("Hip_R");
  ASSERT_TRUE(arm && leg);
  const int armHp = arm->hp, layer = arm->gameObject()->layer();
  auto* spine = part("Spine2_M")->GetComponent<engine::RigidBody>();
  auto* shoulder = arm->GetComponent<engine::RigidBody>();
  // The distance from spine to shoulder while the body is whole. It does not depend on where the
  // human stands, so it can be compared after a respawn at another x.
  const float socket = glm::length(shoulder->position() - spine->position());
  // One point over the arm's own hit points is enough to tear it off, while destroying a part
  // takes far more, here more than four times its total.
  arm->OnGetDmg(armHp + 1);                  // torn off
  leg->OnGetDmg(4 * leg->GetTotalHP() + 1);  // torn off and destroyed
  ASSERT_TRUE(arm->isDisconnect && leg->isDestroy);
  // Gives the loose parts time to move away from the body, so the respawn really has to bring them
  // back.
  t.Frames(30);
  a->Dead();
  t.Frames(10);
  pool->ReCall(a->op.Get());
  HumanObjector* b = Spawn(0, 3, TeamName::red);
  ASSERT_EQ(a, b);
  t.Frames(60);
  EXPECT_FALSE(b->isDisconnected);
  for (auto* p : b->bodyHolders->gameObject()->GetComponentsInChildren<BodyPart>(true)) {
    SCOPED_TRACE(p->gameObject()->name);
    EXPECT_FALSE(p->isDisconnect);
    EXPECT_FALSE(p->isDestroy);
    EXPECT_FALSE(p->GetComponent<engine::RigidBody>()->isKinematic());
    auto* joint = p->GetComponent<engine::ConfigurableJoint>();
    // A part without a joint has nothing to reconnect and passes; each joint that exists must be
    // connected.
    EXPECT_TRUE(!joint || joint->IsConnected());
  }
  for (int i = 0; i < b->Puppet()->muscleCount(); ++i) EXPECT_TRUE(b->Puppet()->IsConnected(i)) << i;
  EXPECT_EQ(arm->hp, armHp);
  EXPECT_EQ(arm->gameObject()->layer(), layer);
  EXPECT_NEAR(glm::length(shoulder->position() - spine->position()), socket, 0.05f) << "the arm is at its socket";
  EXPECT_NEAR(leg->transform().position().x, 3, 0.5f) << "the leg is back under the body";
  EXPECT_EQ(b->Balance()->state(), engine::BalanceState::Balanced) << "it stands on both legs";
}

// A stone flung at the head through the physics contact itself: the head comes off and that
// alone kills, with hit points to spare.
TEST_F(Humans, AHeadKnockedOffByAContactKills) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  t.Frames(5);
  BodyPart* head = nullptr;
  for (auto* p : a->bodyHolders->gameObject()->GetComponentsInChildren<BodyPart>(true)) {
    if (p->isHead) head = p;
  }
  ASSERT_TRUE(head);
  // Contact damage is a tenth of a 4.5th of the speed: one hit just over the head's hit points.
  const float speed = (static_cast<float>(head->hp) + 2) * 4.5f;
  auto* stone = engine::SceneObject::Create("Stone");
  // Starts just off the head's centre on the +x side and flies towards -x, so the contact comes
  // within the two frames stepped below.
  stone->transform().SetPosition(head->transform().position() + Vec3(0.12f, 0, 0));
  stone->AddComponent<engine::SphereCollider>()->SetRadius(0.08f);
  auto* rb = stone->AddComponent<engine::RigidBody>();
  rb->SetMass(2);
  rb->SetVelocity(Vec3(-speed, 0, 0));
  t.Frames(2);
  EXPECT_TRUE(head->isDisconnect);
  EXPECT_TRUE(a->isDead);
  EXPECT_GT(a->currentHp, 0) << "killed by the lost head, not by its hit points";
}

// The camera that follows a human frames its body, also once it is knocked away from where its
// own transform stands.
TEST_F(Humans, TheFollowingCameraFramesTheBody) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  auto* rig = engine::SceneObject::Create("CameraController")->AddComponent<CameraController>();
  rig->defaultTrans = &engine::SceneObject::Create("Anchor")->transform();
  rig->defaultTrans->SetPosition({0, 3, -10});
  t.Frames(2);
  rig->Follow(a->trans.Get());
  // Muscle 0 is the pelvis, the body the camera is expected to frame. Its physics position is read
  // afresh after each push.
  engine::RigidBody* pelvis = a->Puppet()->muscle(0).body.Get();
  // The first pass leaves the human standing; the second throws the pelvis sideways and up, away
  // from the human's own transform.
  for (Vec3 push : {Vec3(0), Vec3(6, 3, 0)}) {
    SCOPED_TRACE(push.x);
    pelvis->SetVelocity(push);
    t.Frames(20);
    Vec3 at = rig->defaultTrans->position();
    EXPECT_NEAR(at.x, pelvis->position().x, 0.2f);
    EXPECT_NEAR(at.y, pelvis->position().y, 0.2f);
    EXPECT_EQ(at.z, -10) << "the zoom stays";
  }
  EXPECT_GT(rig->defaultTrans->position().y, a->trans->position().y + 0.3f) << "not the feet";
}

// A hit on a human shows: blood sprays from the body, a splat lands on the ground below, and the
// view shakes, the harder the hit the harder.
TEST_F(Humans, AHitShowsBloodASplatAndAShakeScaledByDamage) {
  content::RegisterEffects();
  auto* fxObj = engine::SceneObject::Create("EffectPooling");
  // Kept inactive until the templates are filled in, so that nothing run by the activation meets
  // an empty component.
  fxObj->SetActive(false);
  auto* effects = fxObj->AddComponent<EffectPooling>();
  content::FillEffectTemplates(*effects);
  fxObj->SetActive(true);
  engine::Physics::SetLayerName(content::layers::kGround, "Ground");
  // A small sphere half a unit below the surface finds the floor's collider, which is then moved
  // to the ground layer for the splat to land on.
  for (auto* c : engine::Physics::OverlapSphere(Vec3(0, -0.5f, 0), 0.1f, {}))
    if (c->gameObject()->name == "Floor") c->gameObject()->SetLayer(content::layers::kGround);
  auto* rig = engine::SceneObject::Create("CameraController")->AddComponent<CameraController>();
  rig->cameraShake = engine::SceneObject::Create("Shake")->AddComponent<CameraShake>();
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  HumanObjector* b = Spawn(1, 1, TeamName::green);
  t.Frames(5);
  // Counts the effects of one name that are in use now. Empty pool entries add nothing, and the
  // bool adds 0 or 1.
  auto playing = [&](EffectName name) {
    int n = 0;
    for (auto& e : effects->pools[name]) n += e && e->IsUsing();
    return n;
  };
  float ampl[2] = {0, 0};
  int atk[2] = {10, 40};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(atk[i]);
    // Cleared before each hit so that the second amplitude comes from the hit of 40 alone and not
    // from what the hit of 10 left.
    rig->cameraShake->isShaking = false;
    rig->cameraShake->shakeAmpl = 0;
    b->stat.atk = atk[i];
    const ComboHit plain = ComboHit::Plain();
    CharacterExtension::GetAttackHandler(b)->Attack(a, a->gameObject(), a->Position() + Vec3(0, 1, 0), &plain,
                                                    AttackElement::none, 0);
    EXPECT_GT(playing(EffectName::BloodDirect), 0) << "blood sprays";
    EXPECT_GT(playing(EffectName::BloodDecalEffect), 0) << "a splat on the ground";
    ampl[i] = rig->cameraShake->shakeAmpl;
    t.Frames(30);
  }
  EXPECT_GT(ampl[0], 0) << "a hit shakes the view";
  EXPECT_GT(ampl[1], ampl[0]) << "a harder hit shakes it harder";
}

// Right after spawn the idle state plays before its clip has started; asking for it then must
// not leave a trigger behind that pulls the next state (the seat) straight back.
TEST_F(Humans, TheFirstSeatAfterSpawnHolds) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  // Asked for with no frame in between, while the idle clip has not started yet. The 60 frames
  // after the seat give a leftover trigger time to show itself.
  a->OnStop(true);
  t.Frames(2);
  a->Animator()->Attack("Sit", nullptr);
  t.Frames(60);
  EXPECT_EQ(a->Animator()->Animator()->GetCurrentStateName(0), "Sit");
}

TEST_F(Humans, TheBossTurnsItsGunHandToItsTargetOnEitherSide) {
  for (float side : {6.0f, -6.0f}) {
    SCOPED_TRACE(side);
    auto* boss = dynamic_cast<CameramanBossObjector*>(Spawn(kBoss, 0, TeamName::none));
    ASSERT_TRUE(boss && boss->laserPoint && boss->targetParent && boss->elbowRight);
    HumanObjector* target = Spawn(0, side, TeamName::red);
    t.Frames(30);
    boss->SetTarget(target);
    boss->Attack();
    // 20 rounds of 3 frames, 60 in all, because the arm reaches its aim over several pose updates
    // and not in one.
    for (int k = 0; k < 20; ++k) {  // a shot every few frames, as the burst aims
      boss->UpdatePose();
      t.Frames(3);
    }
    // The aim is one unit above the target's origin, and the shots leave along the laser point's
    // right axis. A dot product above 0.9 allows an error of about 25 degrees.
    Vec3 to = glm::normalize(target->transform().position() + Vec3(0, 1, 0) - boss->laserPoint->position());
    EXPECT_GT(glm::dot(boss->laserPoint->right(), to), 0.9f) << "the shots fly at the target";
    // Both go back to the pool before the other side is tried, so no boss or target from the first
    // pass stands in the scene.
    pool->ReCall(boss->op.Get());
    pool->ReCall(target->op.Get());
  }
}

TEST_F(Humans, TheBeamHeroesBeamLeavesItsHandsAndEndsOnTheEnemy) {
  gc->bodyPartLayer = 1 << content::layers::kBodypart;
  auto* hero = dynamic_cast<BrakkaObjector*>(Spawn(kBrakka, 0, TeamName::none));
  ASSERT_TRUE(hero && hero->lr && hero->startVorsaTrans && hero->hitEffect);
  Spawn(0, 4, TeamName::red);
  t.Frames(30);
  hero->isVorsa = true;
  t.Frames(3);
  // Point 1 is the beam's far end. With the enemy at x = 4, an end near 0 would mean the beam hit
  // the hero itself, and one past 4.3 that it went through.
  Vec3 end = hero->lr->GetPosition(1);
  EXPECT_GT(end.x, 3.3f) << "not stopped by its own arms";
  EXPECT_LT(end.x, 4.3f) << "on the enemy's body";
  EXPECT_TRUE(hero->hitEffect->isPlaying());
}
// A corpse comes to rest: nothing of the character it was (its mover, its box, its animator,
// its muscles) may keep its bodies awake once it lies on the floor.
TEST_F(Humans, ACorpseOnTheFloorFallsAsleep) {
  HumanObjector* a = Spawn(0, 0, TeamName::red);
  Spawn(1, 2.5f, TeamName::green);  // a living neighbour that does not touch it
  t.Frames(30);
  a->Dead();
  // 300 frames, which is 5 s at 60 frames a second, to fall, settle and go to sleep.
  t.Frames(5 * 60);
  for (auto* rb : a->op->gameObject()->GetComponentsInChildren<engine::RigidBody>()) {
    // Kinematic bodies are not moved by forces and so say nothing about coming to rest; the
    // character's own body becomes one at death.
    if (rb->isKinematic()) continue;
    EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name << " awake 5 s after death, speed "
                                  << glm::length(rb->velocity());
  }
}
