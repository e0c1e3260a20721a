// The weapon operations characters call: claim and drop (pose, body, colliders, container),
// facing, damage and the entry it is set up from.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/ProjectileBullet.h"
#include "sandbox/items/Gun.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Checks what claiming, dropping, turning, firing and dragging do to a weapon's object, body and
// colliders. The fixture builds a holder with two hands and a gun under its own container, and
// each test starts from that state. The gun reads its data entry through the pointer passed to
// SetUp, so a test can edit the entry afterwards and see the effect at once. Shots come from a
// pool and leave when the frame ends, so a request and its result lie a frame apart. The last test
// goes through the object pool, where the character must let go before it is taken away.
struct Holder : DynamicObject {
  void Step() override {}
};

struct Weapons : sandbox_test::Sandbox {
  Holder* holder = nullptr;
  ObjectorParent* container = nullptr;
  Gun* gun = nullptr;
  engine::RigidBody* rb = nullptr;
  engine::Collider* col = nullptr;
  engine::Collider* limb = nullptr;
  // Must live as long as the gun uses it: later edits such as isLeftHand or attackName reach the
  // gun without another SetUp.
  WeaponData data;

  void SetUp() override {
    Boot();
    auto* h = SceneObject::Create("Holder");
    h->transform().SetPosition({4, 1, 0});
    holder = h->AddComponent<Holder>();
    auto* hand = SceneObject::Create("Hand", &h->transform());
    hand->transform().SetLocalPosition({0.3f, 0.9f, 0});
    // The tilt makes local and world rotation differ: a claimed gun is at 90 degrees in the hand
    // but at 130 in the world, so a drop that kept the wrong one would show.
    hand->transform().SetLocalEulerAngles({0, 0, 40});
    auto* left = SceneObject::Create("LeftHand", &h->transform());
    left->transform().SetLocalPosition({-0.3f, 0.9f, 0});
    holder->handTrans = &hand->transform();
    holder->leftHandTrans = &left->transform();
    limb = SceneObject::Create("Arm", &h->transform())->AddComponent<engine::BoxCollider>();

    auto* root = SceneObject::Create("Container");
    // Away from the origin, so that keeping the world position on a drop differs from keeping the
    // local one.
    root->transform().SetPosition({-2, 0, 0});
    container = root->AddComponent<ObjectorParent>();
    auto* w = SceneObject::Create("Weapon", &root->transform());
    col = w->AddComponent<engine::BoxCollider>();
    rb = w->AddComponent<engine::RigidBody>();
    gun = w->AddComponent<Gun>();
    gun->op = container;
    gun->cols = {col};
    data.stat.atk = 12;
    data.claimedPosition = {0.1f, -0.05f, 0};
    data.claimedRotation = {0, 0, 90};
    gun->SetUp(&data);
    t.Frames(1);
  }
};

// Same rotation (q and -q are one).
bool SameTurn(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Compares axis by axis within 1e-4, because poses taken through parent transforms pick up
// rounding.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// One gun goes through claim, drop, left-hand claim and a drop without a container; each stage
// starts from the state the one before left.
TEST_F(Weapons, ClaimHangsItInTheHandAndDropPutsItBackUnderItsContainerWhereItIs) {
  EXPECT_EQ(gun->rb.Get(), rb) << "the body is taken before the first frame";
  // Both flags are raised first so that the difference shows: a claim clears isAutoShooting, while
  // isActived survives the claim and the drop.
  gun->isAutoShooting = true;
  gun->isActived = true;
  // A moving body, so that the check for stillness after the claim proves something.
  rb->SetVelocity({3, 2, 0});
  gun->OnClaimed(holder);
  EXPECT_EQ(gun->transform().parent(), holder->handTrans.Get());
  ExpectNear(gun->transform().localPosition(), data.claimedPosition, "hand pose");
  EXPECT_TRUE(SameTurn(gun->transform().localRotation(), engine::Math::Euler(data.claimedRotation))) << "hand angles";
  EXPECT_TRUE(rb->isKinematic());
  ExpectNear(rb->velocity(), Vec3(0), "still");
  EXPECT_FALSE(col->enabled());
  EXPECT_TRUE(gun->isUsing);
  EXPECT_FALSE(gun->isAutoShooting) << "claiming always stops auto fire";
  EXPECT_EQ(gun->owner.Get(), holder);
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(col, limb)) << "held, it passes through its holder's body";

  // The holder moves on; the weapon goes with the hand and is dropped there.
  holder->transform().SetPosition({6, 1.5f, 0});
  // Read after the holder has moved: the hand is now at (6.3, 2.4, 0) and the claimed offset,
  // turned by 40 degrees, puts the gun at about (6.41, 2.43, 0).
  Vec3 at = gun->transform().position();
  engine::Quat turned = gun->transform().rotation();
  gun->OnDropped();
  EXPECT_EQ(gun->transform().parent(), &container->transform()) << "back under its own container";
  ExpectNear(gun->transform().position(), at, "world position kept");
  EXPECT_TRUE(SameTurn(gun->transform().rotation(), turned)) << "world rotation kept";
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(col->enabled());
  EXPECT_FALSE(gun->isUsing);
  EXPECT_EQ(gun->owner.Get(), nullptr);
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(col, limb)) << "dropped, it meets its holder again";
  EXPECT_TRUE(gun->isActived) << "dropping leaves the active state alone";

  // The left-hand entry goes to the other hand.
  data.isLeftHand = true;
  gun->OnClaimed(holder);
  EXPECT_EQ(gun->transform().parent(), holder->leftHandTrans.Get());

  // A weapon that was never in a container is dropped at the scene root.
  gun->op = nullptr;
  gun->OnDropped();
  EXPECT_EQ(gun->transform().parent(), nullptr);
  // The left hand is not tilted, so the expected point is (5.7, 2.4, 0) + (0.1, -0.05, 0) = (5.8,
  // 2.35, 0).
  ExpectNear(gun->transform().position(), holder->leftHandTrans->TransformPoint(data.claimedPosition), "kept");
}

TEST_F(Weapons, FacingDamageAndToggles) {
  // A direction with x = 0 counts as facing left: face -1 and a yaw of 180, the same as for x =
  // -1.
  struct Case {
    float x;
    int face;
    float yaw;
  } cases[] = {{1, 1, 0}, {-1, -1, 180}, {0, -1, 180}};
  for (const Case& c : cases) {
    gun->Rotate({c.x, 0, 0});
    EXPECT_EQ(gun->currentFace, c.face) << c.x;
    EXPECT_TRUE(SameTurn(gun->transform().localRotation(), engine::Math::Euler(0, c.yaw, 0))) << c.x;
  }
  EXPECT_EQ(gun->TotalDmg(), 12);
  int hp = gun->currentHp;
  gun->ApplyDamage(500, Vec3(0));
  EXPECT_EQ(gun->currentHp, hp) << "weapons take no damage";
  EXPECT_FALSE(gun->isDead);
  gun->ActiveToggle();
  EXPECT_TRUE(gun->IsActived());
  gun->AutoShootToggle();
  EXPECT_TRUE(gun->isAutoShooting);
  gun->Attack();  // no clip: quiet
  data.attackName = "Swing";
  EXPECT_EQ(gun->attackName(), "Swing");
  gun->ActiveCollision(false);
  EXPECT_FALSE(col->enabled());
  // An entry of another kind leaves the weapon without data rather than misread.
  ItemData plain;
  // Replaces the entry that gave 12 damage: weaponData becomes null and TotalDmg must cope with
  // that by answering 0.
  gun->SetUp(&plain);
  EXPECT_EQ(gun->weaponData, nullptr);
  EXPECT_EQ(gun->TotalDmg(), 0);
}

// The shot leaves at the end of the frame it was asked for, along the barrel as it is then, and
// pushes the shooter back.
TEST_F(Weapons, TheShotLeavesAtTheEndOfTheFrameAlongTheBarrelWithRecoil) {
  auto* services = SceneObject::Create("Shots");
  // Switched off while temps is filled in, so that the pool starts up with its templates already
  // present.
  services->SetActive(false);
  auto* shots = services->AddComponent<ProjectilePooling>();
  // Slot 0 is an empty prefab, which puts the bullet at index 1, the projectileId the entry asks
  // for below.
  shots->temps = {engine::Prefab(), engine::Prefab("Test/Bullet", [](engine::Transform* parent) {
                    auto* o = SceneObject::Create("Bullet", parent);
                    o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
                    o->AddComponent<ProjectileBullet>();
                    return o;
                  })};
  services->SetActive(true);
  auto* barrel = SceneObject::Create("ShootPoint", &gun->transform());
  barrel->transform().SetLocalPosition({0.5f, 0.1f, 0});
  // With gravity off, the upward speed checked later comes from the recoil.
  rb->SetUseGravity(false);
  data.projectileId = 1;
  data.stat.projectileSpeed = 30;
  data.forcePushForce = 50;
  auto hit = std::make_shared<ComboHit>(40, std::vector<GameStatusEffect>{}, 0);
  data.hit = hit;
  t.Frames(1);
  Projectile* last = nullptr;
  // Counts the bullets of slot 1 that are active and not marked deactivated, skipping the spares
  // in the pool. The last one counted stays in `last`, which keeps its old value when none is
  // found.
  auto live = [&] {
    int n = 0;
    for (auto& p : shots->pools[1])
      if (p->gameObject()->activeSelf() && !p->isDeactive) {
        ++n;
        last = p.Get();
      }
    return n;
  };
  ASSERT_EQ(live(), 0);

  data.Launch(gun, &barrel->transform());
  // The gun turns in the same frame, after the request: the shot follows the turn.
  gun->transform().SetRotation(engine::Math::Euler(0, 0, -90));
  // The body gets the same turn as the transform, so that the two agree while the frame runs.
  rb->SetRotation(engine::Math::Euler(0, 0, -90));
  EXPECT_EQ(live(), 0) << "nothing leaves before the end of the frame";
  t.Frames(1);
  ASSERT_EQ(live(), 1);
  Projectile* p = last;
  Vec3 down = barrel->transform().right();
  ExpectNear(down, Vec3(0, -1, 0), "the barrel now points down");
  // At speed 30 along (0, -1, 0) this is (0, -30, 0), so the recoil has to push the gun towards
  // +y.
  ExpectNear(p->rb->velocity(), down * 30.0f, "along the barrel at the shot speed");
  ExpectNear(p->transform().forward(), down, "facing its flight");
  EXPECT_EQ(p->attacker.Get(), gun);
  EXPECT_EQ(p->hit, hit);
  t.Frames(3);  // at least one physics step
  EXPECT_GT(rb->velocity().y, 0.1f) << "recoil against the barrel";

  // Without an attacker, or with one switched off before the end of the frame, nothing leaves.
  data.Launch(nullptr, &barrel->transform());
  data.Launch(gun, &barrel->transform());
  gun->gameObject()->SetActive(false);
  t.Frames(2);
  // The one still counted is the earlier bullet; the gun was active when it asked, but what counts
  // is its state when the shot is due.
  EXPECT_EQ(live(), 1);
}

// The finger's paths that need no play controller: a paused drag and a stray release.
TEST_F(Weapons, APausedDragLandsOnTheFingerAndAStrayReleaseChangesNothing) {
  // z is 3 because a real release sets it to 0, as the end of this test shows; a stray one must
  // leave it.
  rb->SetVelocity({1, 2, 3});
  gun->EndDrag();
  ExpectNear(rb->velocity(), Vec3(1, 2, 3), "no drag started: nothing changes");
  gun->OnDragPausing({7, 3, 0}, {1, 1, 0});
  ExpectNear(rb->position(), gun->transform().position(), "no drag started: not moved");
  EXPECT_NE(gun->transform().position().x, 7.0f);

  gun->StartDrag();
  EXPECT_TRUE(gun->isDragging);
  gun->OnDragPausing({7, 3, 0}, {1, 1, 0});
  // No frame runs between the call and these checks, so body and transform must both be moved at
  // once. The offset (1, 1, 0) would have given (8, 4, 0).
  ExpectNear(rb->position(), Vec3(7, 3, 0), "the body is on the finger, offset ignored");
  ExpectNear(gun->transform().position(), Vec3(7, 3, 0), "and so is the object");
  rb->SetVelocity({1, 2, 3});
  gun->EndDrag();
  EXPECT_FALSE(gun->isDragging);
  ExpectNear(rb->velocity(), Vec3(1, 2, 0), "let go in the play plane");
  EXPECT_EQ(gun->GetObjector(), gun);
  EXPECT_EQ(gun->GetRigidbody(), rb);
  gun->isLockDrag = true;
  EXPECT_FALSE(gun->CanDrag());
}

// A character that leaves the map lets go of its weapon first: the weapon stays where it was,
// free and under its own container, whether the character is recalled or deleted.
TEST_F(Weapons, ACharacterRecalledOrDeletedDropsItsWeaponFirst) {
  ItemData entry;
  entry.stat.hp = 50;
  // The same gun serves both rounds, so the first drop must leave it fit to be claimed again.
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "recalled");
    auto* root = SceneObject::Create("HolderContainer");
    auto* own = root->AddComponent<ObjectorParent>();
    auto* body = SceneObject::Create("Holder", &root->transform());
    body->transform().SetPosition({3, 1, 0});
    auto* h = body->AddComponent<Holder>();
    h->op = own;
    h->trans = &body->transform();
    auto* hand = SceneObject::Create("Hand", &body->transform());
    hand->transform().SetLocalPosition({0.3f, 0.9f, 0});
    h->handTrans = &hand->transform();
    h->leftHandTrans = &hand->transform();
    // The pool is handed the container, so the links run both ways: o leads to the character, op
    // back to its container.
    own->o = h;
    h->SetUp(&entry);
    t.Frames(1);
    h->weapon = gun;
    h->OnClaim(gun);
    ASSERT_EQ(gun->transform().parent(), &hand->transform());
    Vec3 at = gun->transform().position();

    // A Ref turns false once its object is deleted, which tells the rounds apart: the recalled
    // holder lives on without a weapon, the deleted one is gone.
    engine::Ref<Holder> kept(h);
    if (deleted) pool->Delete(own);
    else pool->ReCall(own);
    // Checked before a frame runs. The gun must leave the hand within the pool's call, since as a
    // child of the hand it would be switched off or deleted along with the character.
    EXPECT_EQ(gun->transform().parent(), &container->transform());
    ExpectNear(gun->transform().position(), at, "left where it was held");
    engine::Ref<Gun> survivor(gun);
    t.Frames(1);
    ASSERT_TRUE(survivor) << "the weapon outlives its holder";
    EXPECT_TRUE(gun->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gun->isUsing);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(col->enabled());
    if (kept) {
      EXPECT_EQ(kept->GetWeapon(), nullptr);
    }
    EXPECT_EQ(static_cast<bool>(kept), !deleted);
  }
}

}  // namespace
