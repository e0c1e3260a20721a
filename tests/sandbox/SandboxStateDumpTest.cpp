// The sandbox's keys in the state dump.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/SandboxStateDump.h"
#include "sandbox/items/ProjectileBullet.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

using Json = nlohmann::ordered_json;

// Boot also opens Map 0, so a test starts in a play scene with nothing spawned yet.
struct Dump : sandbox_test::Sandbox {
  void SetUp() override { Boot(); }
};

// Spawns a crate, a block and a second crate that goes back to the pool, dumps the state, then
// dumps it again from a scene that isn't a map. User data is expected in both dumps, the object
// list in the first alone.
TEST_F(Dump, UserDataEverywhereAndSpawnedObjectsInAPlayScene) {
  ItemData* crate = config->GetItem(TypeObject::builder, "objects", 0);
  ObjectorParent* a = pool->Get(0, TypeObject::builder, "objects");
  a->OnSpawn({1, 2, 0}, crate, 0);
  ObjectorParent* b = pool->Get(0, TypeObject::blockBuilder, "blocks");
  b->OnSpawn({3, 1, 0}, config->GetItem(TypeObject::builder, "blocks", 0), 0);
  ObjectorParent* gone = pool->Get(0, TypeObject::builder, "objects");
  gone->OnSpawn({5, 2, 0}, crate, 0);
  pool->ReCall(gone);
  // The crate starts with 30 hit points, so 4 damage leaves the 26 expected below, while maxHp
  // stays 30.
  a->objector()->ApplyDamage(4);

  Json state;
  SandboxStateDump::Write(state);
  ASSERT_TRUE(state.contains("userData"));
  EXPECT_EQ(state["userData"]["maps"][1], (Json{{"id", 1}, {"unlocked", false}, {"hidden", false}}));
  // Key 4 is the builder category and 1 is Plank, locked at first; the purchase further down turns
  // this same value from 0 to 1.
  EXPECT_EQ(state["userData"]["items"]["4"]["objects"]["1"], 0);
  ASSERT_EQ(state["sandbox"].size(), 2u) << "recalled objects are not listed";
  Json first = state["sandbox"][0];
  EXPECT_EQ(first["class"], "Builder");
  EXPECT_EQ(first["item"], (Json{{"category", "builder"}, {"group", "objects"}, {"index", 0}}));
  EXPECT_EQ(first["team"], nullptr);
  EXPECT_EQ(first["hp"], 26);
  EXPECT_EQ(first["maxHp"], 30);
  EXPECT_EQ(first["dead"], false);
  EXPECT_EQ(first["kinematic"], false);
  EXPECT_EQ(state["sandbox"][1]["class"], "BuilderBlock");
  EXPECT_EQ(state["sandbox"][1]["item"]["category"], "blockBuilder");
  // The shared template sets no kinematic flag, so the difference between crate and block comes
  // from their components or from spawning.
  EXPECT_EQ(state["sandbox"][1]["kinematic"], true);

  SaveManager::instance->userData.OnBuy(TypeObject::builder, "objects", 1);
  LoadMap("Boot");  // not a map: no sandbox key
  Json home;
  SandboxStateDump::Write(home);
  EXPECT_FALSE(home.contains("sandbox"));
  // Loading Boot builds a save manager again, so this also checks that the purchase survives the
  // reload.
  EXPECT_EQ(home["userData"]["items"]["4"]["objects"]["1"], 1);
}

namespace {

// An empty Step gives a holder that adds no behaviour of its own to DynamicObject.
struct Holder : DynamicObject {
  void Step() override {}
};

// Container > object with its body, collider and kind.
template <class Kind> engine::Prefab Pooled(const std::string& key) {
  return engine::Prefab(key, [](engine::Transform* parent) {
    auto* root = engine::SceneObject::Create("Container", parent);
    auto* op = root->AddComponent<ObjectorParent>();
    auto* body = engine::SceneObject::Create("Object", &root->transform());
    body->AddComponent<engine::BoxCollider>();
    // Gravity and contacts don't move a kinematic body, so it needs no floor to stay where it was
    // spawned.
    body->AddComponent<engine::RigidBody>()->SetKinematic(true);
    auto* o = body->AddComponent<Kind>();
    o->op = op;
    o->trans = &body->transform();
    op->o = o;
    return root;
  });
}

}  // namespace

TEST_F(Dump, AWeaponNamesItsHolderAndThePlayCountsShotsInFlight) {
  auto gun = std::make_shared<WeaponData>();
  gun->title = gun->name = "Pistol";
  gun->type = TypeObject::gun;
  config->itemDatas.push_back({TypeObject::gun, {{"guns", {gun}}}});
  // Both templates have to be in place before the first Get for their groups; the fixture left the
  // human one empty.
  pool->temps[TypeObject::gun]["guns"] = {Pooled<Weapon>("Test/Pistol")};
  pool->temps[TypeObject::human]["red"] = {Pooled<Holder>("Test/Holder")};
  auto* shots = engine::SceneObject::Create("Shots")->AddComponent<ProjectilePooling>();
  shots->temps = {engine::Prefab("Test/Shot", [](engine::Transform* parent) {
    auto* o = engine::SceneObject::Create("Shot", parent);
    o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    o->AddComponent<ProjectileBullet>();
    return o;
  })};
  shots->Fill();

  ObjectorParent* man = pool->Get(0, TypeObject::human, "red");
  man->OnSpawn({0, 1, 0}, config->GetItem(TypeObject::human, "red", 0), 0);
  // Spawn order gives the list order checked below: the man is 0, the held gun 1, the free gun 2.
  // The expected holder value 0 is thus the man's place in the list.
  ObjectorParent* held = pool->Get(0, TypeObject::gun, "guns");
  held->OnSpawn({1, 1, 0}, gun.get(), 0);
  ObjectorParent* free = pool->Get(0, TypeObject::gun, "guns");
  free->OnSpawn({2, 1, 0}, gun.get(), 0);
  auto* holder = dynamic_cast<DynamicObject*>(man->objector());
  ASSERT_NE(holder, nullptr);
  // The claim is made from both sides: the holder is given its weapon, and OnClaimed tells the
  // weapon its holder.
  holder->weapon = dynamic_cast<Weapon*>(held->objector());
  holder->weapon->OnClaimed(holder);
  // No frame runs between these launches and the dump, so both shots are still in flight when they
  // are counted.
  for (int k = 0; k < 2; ++k) shots->Get(0)->SetUp({0, 30, 0}, nullptr, nullptr);

  Json state;
  SandboxStateDump::Write(state);
  ASSERT_EQ(state["sandbox"].size(), 3u);
  EXPECT_FALSE(state["sandbox"][0].contains("holder")) << "only weapons name a holder";
  EXPECT_EQ(state["sandbox"][1]["holder"], 0);
  EXPECT_EQ(state["sandbox"][2]["holder"], nullptr);
  EXPECT_EQ(state["play"]["projectiles"], 2);
}
