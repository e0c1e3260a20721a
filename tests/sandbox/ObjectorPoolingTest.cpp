// Spawn containers and the pools: reuse, recall, delete, clearing by reloading the play
// scene, missing templates, projectiles made ahead and refilled, tools made new.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/SandboxFixture.h"
#include "sandbox/ToolPooling.h"
#include "sandbox/objects/Objector.h"

using engine::Vec3;

namespace {

// Boots the sandbox before each test. Spawn joins the two halves of making an object: Get hands
// out a container, and OnSpawn then places and fills it.
struct Pools : sandbox_test::Sandbox {
  void SetUp() override { Boot(); }
  ItemData* Crate() { return config->GetItem(TypeObject::builder, "objects", 0); }
  ObjectorParent* Spawn(const Vec3& at = {0, 2, 0}, int index = 0) {
    ObjectorParent* op = pool->Get(index, TypeObject::builder, "objects");
    // Get returns null when it has nothing to hand out, and Spawn passes that null on.
    if (op) op->OnSpawn(at, config->GetItem(TypeObject::builder, "objects", index), index);
    return op;
  }
};

}  // namespace

TEST_F(Pools, AFreeContainerIsReusedAndABusyOneIsNot) {
  ObjectorParent* a = Spawn();
  ASSERT_NE(a, nullptr);
  // Containers are filed by category, then group, then index, with one list for each index.
  EXPECT_EQ(pool->pools[TypeObject::builder]["objects"][0].size(), 1u);
  ObjectorParent* b = Spawn({2, 2, 0});
  EXPECT_NE(a, b);
  pool->ReCall(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(Spawn({4, 2, 0}), a);
  // Three spawns needed only two containers, because the recalled one was used again.
  EXPECT_EQ(pool->ContainerCount(), 2u);
  EXPECT_EQ(a->objector()->id, 0);
  EXPECT_EQ(a->objector()->currentHp, 30);
  EXPECT_EQ(a->PoolIdentity(), (ItemIdentity{TypeObject::builder, "objects", 0}));
  // Handing out a container again moves it to the end, so a now comes after b.
  EXPECT_EQ(pool->Spawned(), (std::vector<ObjectorParent*>{b, a})) << "in the order they were handed out";
  EXPECT_EQ(a->gameObject()->scene(), t.rt().scenes().GetActiveScene()) << "objects belong to the play scene";
}

TEST_F(Pools, ARecalledObjectComesBackAsItsTemplate) {
  ObjectorParent* op = Spawn();
  Objector* o = op->objector();
  auto* renderer = o->modelObj->GetComponentInChildren<engine::MeshRenderer>();
  auto original = renderer->sharedMaterials();
  // The steps from here to the recall each spoil something different: scale, colour, velocity and
  // hit points. The checks after the respawn take them up one by one.
  o->ChangeSize(2);
  t.Seconds(0.1f);                                  // recalled mid-resize
  renderer->material()->SetColor({0.3f, 1, 0.3f, 1});  // tinted
  o->OwnBody()->SetVelocity({5, 5, 0});
  o->ApplyDamage(12);
  pool->ReCall(op);
  t.Frames(1);

  // The only container is free, so this spawn reuses it and the pointer o still refers to the
  // object being checked.
  Spawn({3, 2, 0});
  EXPECT_EQ(o->trans->localScale(), Vec3(1));
  EXPECT_EQ(o->stat.hp, 30);
  EXPECT_EQ(o->currentHp, 30);
  EXPECT_EQ(renderer->sharedMaterials(), original);
  EXPECT_EQ(o->OwnBody()->velocity(), Vec3(0));
  EXPECT_NEAR(o->Position().x, 3, 1e-4f);
  // Gives a resize that was still running time to show itself.
  t.Seconds(0.5f);
  EXPECT_EQ(o->trans->localScale(), Vec3(1)) << "the interrupted resize does not resume";
}

TEST_F(Pools, DeleteIsFinalIdempotentAndRunsItsCallbacksOnce) {
  ObjectorParent* a = Spawn();
  int deleted = 0, recalled = 0;
  a->actionOnDelete = {[&] { ++deleted; }};
  // Delete has to look the container up by the index it was filed under, 0. Going by the object's
  // present id, 5, would miss it and leave it counted.
  a->objector()->SetId(5);  // the container is still filed under the index it was handed out as
  pool->Delete(a);
  pool->Delete(a);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(pool->ContainerCount(), 0u);
  // The Ref turns empty when the object is destroyed during the frame, whereas the plain pointer
  // could no longer be tested.
  engine::Ref<ObjectorParent> gone = a;
  t.Frames(1);
  EXPECT_FALSE(gone);
  ObjectorParent* b = Spawn();
  EXPECT_NE(b, nullptr);

  // ReCall runs this same list. Two callbacks and two recalls give 2 and not 4, so recalling a
  // free container runs nothing.
  b->actionOnDelete = {[&] { ++recalled; }, [&] { ++recalled; }};
  pool->ReCall(b);
  pool->ReCall(b);
  EXPECT_EQ(recalled, 2);
  // Null has to be accepted by both calls.
  pool->Delete(nullptr);
  pool->ReCall(nullptr);
}

TEST_F(Pools, ReloadingTheMapOrGoingHomeLeavesNothingBehind) {
  for (int i = 0; i < 3; ++i) Spawn({static_cast<float>(i), 2, 0});
  // Kept so that the test can see the old container die with its scene.
  engine::Ref<ObjectorParent> old = pool->Spawned().front();
  LoadMap("Map 0");  // clearing the map is a reload
  EXPECT_FALSE(old);
  EXPECT_EQ(pool->ContainerCount(), 0u);
  // An entry left here would let a later Get hand out a destroyed container.
  EXPECT_TRUE(pool->pools.empty()) << "no stale entry";
  ObjectorParent* fresh = Spawn();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
  EXPECT_EQ(pool->ContainerCount(), 1u);

  LoadMap("Map 1");  // another scene, as going home is
  EXPECT_EQ(pool->ContainerCount(), 0u);
  // Looks through every object of the runtime, since an empty pool alone would not reveal a
  // container that it forgot but that lives on.
  for (auto& o : t.rt().Objects()) {
    if (o->IsAlive()) {
      EXPECT_EQ(o->GetComponent<ObjectorParent>(), nullptr) << o->name;
    }
  }
}

TEST_F(Pools, MissingTemplatesAndKindsNotBuiltSpawnNothingAndSaySoOnce) {
  engine::LogCapture log;
  // A kind without templates is expected and logged as information, while an index outside an
  // existing group is an error. Asking twice for the latter still logs one error, so repeated taps
  // do not flood the log.
  EXPECT_EQ(pool->Get(0, TypeObject::human, "red"), nullptr);
  EXPECT_EQ(pool->Get(0, TypeObject::human, "red"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("not built yet", engine::LogLevel::Info));
  EXPECT_EQ(pool->Get(9, TypeObject::builder, "objects"), nullptr);
  EXPECT_EQ(pool->Get(9, TypeObject::builder, "objects"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(pool->ContainerCount(), 0u);
}

TEST_F(Pools, ASecondPoolRemovesItselfAndLeavesTheFirstInCharge) {
  ObjectorPooling* first = pool;
  engine::Ref<engine::SceneObject> other = engine::SceneObject::Create("Pool 2");
  other->AddComponent<ObjectorPooling>();
  t.Frames(1);
  // The whole object goes, not just the component, unlike a second save manager.
  EXPECT_FALSE(other);
  EXPECT_EQ(ObjectorPooling::instance.Get(), first);
}

TEST_F(Pools, ProjectilesAreMadeAheadGrowOnDemandAndRefillPerPlayScene) {
  auto& s = *this;
  engine::Prefab bullet("Test/Bullet", [](engine::Transform* parent) {
    auto* o = engine::SceneObject::Create("Bullet", parent);
    o->AddComponent<Projectile>();
    return o;
  });
  ProjectilePooling* projectiles = nullptr;
  s.t.rt().scenes().Register("Pools", [&](engine::Scene&) {
    // Templates are set before the pool wakes at the end of the build.
    auto* p = engine::SceneObject::Create("ProjectilePooling");
    projectiles = p->AddComponent<ProjectilePooling>();
    projectiles->temps = {bullet};
  });
  // The pool lives on from a scene of its own, as the loading scene's services do.
  ASSERT_TRUE(s.t.rt().scenes().LoadImmediate("Pools"));
  s.LoadMap("Map 0");
  ASSERT_EQ(ProjectilePooling::instance.Get(), projectiles);
  // Three projectiles are ready as soon as the play scene has loaded, before anyone asks.
  ASSERT_EQ(projectiles->pools[0].size(), 3u);
  std::vector<Projectile*> shots;
  for (int i = 0; i < 4; ++i) {
    shots.push_back(projectiles->Get(0));
    // An inactive projectile counts as free, so each is switched on before the next Get. The
    // fourth call then finds three busy ones and makes another.
    shots.back()->gameObject()->SetActive(true);
  }
  EXPECT_EQ(projectiles->pools[0].size(), 4u);
  shots[3]->gameObject()->SetActive(false);
  EXPECT_EQ(projectiles->Get(0), shots[3]);
  EXPECT_EQ(projectiles->Get(7), nullptr);

  s.LoadMap("Map 1");
  // The list had grown to 4; the new scene starts again from the three made ahead, and the loop
  // below checks that none is a dead reference.
  EXPECT_EQ(projectiles->pools[0].size(), 3u) << "the old scene's projectiles went with it";
  for (auto& r : projectiles->pools[0]) EXPECT_TRUE(r);

  auto* toolObject = engine::SceneObject::Create("ToolPooling");
  auto* tools = toolObject->AddComponent<ToolPooling>();
  tools->tempObjs[0] = engine::Prefab("Test/Rope", [](engine::Transform* parent) {
    auto* o = engine::SceneObject::Create("Rope", parent);
    o->AddComponent<Tooler>();
    return o;
  });
  // The first tool is still unused when the second is asked for, yet the two differ: tools are not
  // reused.
  Tooler* a = tools->Get(0);
  Tooler* b = tools->Get(0);
  EXPECT_TRUE(a && b && a != b);
  engine::LogCapture quiet;
  EXPECT_EQ(tools->Get(3), nullptr);
}
