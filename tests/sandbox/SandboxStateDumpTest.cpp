// The sandbox's keys in the state dump.
#include <gtest/gtest.h>

#include "sandbox/GameData/SaveManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/SandboxStateDump.h"
#include "sandbox/objects/Objector.h"

using Json = nlohmann::ordered_json;

struct Dump : sandbox_test::Sandbox {
  void SetUp() override { Boot(); }
};

TEST_F(Dump, UserDataEverywhereAndSpawnedObjectsInAPlayScene) {
  ItemData* crate = config->GetItem(TypeObject::builder, "objects", 0);
  ObjectorParent* a = pool->Get(0, TypeObject::builder, "objects");
  a->OnSpawn({1, 2, 0}, crate, 0);
  ObjectorParent* b = pool->Get(0, TypeObject::blockBuilder, "blocks");
  b->OnSpawn({3, 1, 0}, config->GetItem(TypeObject::builder, "blocks", 0), 0);
  ObjectorParent* gone = pool->Get(0, TypeObject::builder, "objects");
  gone->OnSpawn({5, 2, 0}, crate, 0);
  pool->ReCall(gone);
  a->objector()->ApplyDamage(4);

  Json state;
  SandboxStateDump::Write(state);
  ASSERT_TRUE(state.contains("userData"));
  EXPECT_EQ(state["userData"]["maps"][1], (Json{{"id", 1}, {"unlocked", false}, {"hidden", false}}));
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
  EXPECT_EQ(state["sandbox"][1]["kinematic"], true);

  SaveManager::instance->userData.OnBuy(TypeObject::builder, "objects", 1);
  LoadMap("Boot");  // not a map: no sandbox key
  Json home;
  SandboxStateDump::Write(home);
  EXPECT_FALSE(home.contains("sandbox"));
  EXPECT_EQ(home["userData"]["items"]["4"]["objects"]["1"], 1);
}
