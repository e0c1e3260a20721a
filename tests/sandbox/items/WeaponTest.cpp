// The weapon operations characters call: claim and drop (pose, body, colliders, container),
// facing, damage and the entry it is set up from.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/items/Gun.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

struct Holder : DynamicObject {
  void Step() override {}
};

struct Weapons : sandbox_test::Sandbox {
  Holder* holder = nullptr;
  ObjectorParent* container = nullptr;
  Gun* gun = nullptr;
  engine::RigidBody* rb = nullptr;
  engine::Collider* col = nullptr;
  WeaponData data;

  void SetUp() override {
    Boot();
    auto* h = SceneObject::Create("Holder");
    h->transform().SetPosition({4, 1, 0});
    holder = h->AddComponent<Holder>();
    auto* hand = SceneObject::Create("Hand", &h->transform());
    hand->transform().SetLocalPosition({0.3f, 0.9f, 0});
    hand->transform().SetLocalEulerAngles({0, 0, 40});
    auto* left = SceneObject::Create("LeftHand", &h->transform());
    left->transform().SetLocalPosition({-0.3f, 0.9f, 0});
    holder->handTrans = &hand->transform();
    holder->leftHandTrans = &left->transform();

    auto* root = SceneObject::Create("Container");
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

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(Weapons, ClaimHangsItInTheHandAndDropPutsItBackUnderItsContainerWhereItIs) {
  EXPECT_EQ(gun->rb.Get(), rb) << "the body is taken before the first frame";
  gun->isAutoShooting = true;
  gun->isActived = true;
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

  // The holder moves on; the weapon goes with the hand and is dropped there.
  holder->transform().SetPosition({6, 1.5f, 0});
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
  EXPECT_TRUE(gun->isActived) << "dropping leaves the active state alone";

  // The left-hand entry goes to the other hand.
  data.isLeftHand = true;
  gun->OnClaimed(holder);
  EXPECT_EQ(gun->transform().parent(), holder->leftHandTrans.Get());

  // A weapon that was never in a container is dropped at the scene root.
  gun->op = nullptr;
  gun->OnDropped();
  EXPECT_EQ(gun->transform().parent(), nullptr);
  ExpectNear(gun->transform().position(), holder->leftHandTrans->TransformPoint(data.claimedPosition), "kept");
}

TEST_F(Weapons, FacingDamageAndToggles) {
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
  gun->SetUp(&plain);
  EXPECT_EQ(gun->weaponData, nullptr);
  EXPECT_EQ(gun->TotalDmg(), 0);
}

}  // namespace
