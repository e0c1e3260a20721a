/*
 * Supplies the data, prefabs and scenes that sandbox tests run on. Boot registers the scenes,
 * loads the one with the services and then a map, so it must run before a test touches pool, which
 * stays null until the Boot scene is built. LoadMap can then switch to another registered scene.
 */
#include "sandbox/SandboxFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "frame/SoundHandler.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/GameData/ObjectData.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/BuilderBlock.h"

namespace sandbox_test {

using engine::SceneObject;
using engine::Vec3;

namespace {

template <class T> std::shared_ptr<T> Entry(const std::string& title, TypeObject type, int hp, bool locked = false) {
  auto e = std::make_shared<T>();
  e->title = e->name = title;
  e->type = type;
  e->stat.hp = hp;
  e->stat.atk = 7;
  e->isLock = locked;
  return e;
}

template <class Kind> engine::Prefab Template(const std::string& key, TypeObject type) {
  // The type is captured by value because this function runs later, when the prefab is
  // instantiated and Template has already returned.
  return engine::Prefab(key, [type](engine::Transform* parent) {
    auto* root = SceneObject::Create("Container", parent);
    auto* op = root->AddComponent<ObjectorParent>();
    auto* body = SceneObject::Create("Object", &root->transform());
    auto* model = SceneObject::Create("Model", &body->transform());
    auto* r = model->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::MeshBuilder::Box(Vec3(1));
    r->SetSharedMaterial(engine::Material::Create("Lit"));
    auto* box = body->AddComponent<engine::BoxCollider>();
    body->AddComponent<engine::RigidBody>()->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    body->AddComponent<engine::AudioSource>()->playOnAwake = false;
    body->AddComponent<SoundHandler>();
    auto* o = body->AddComponent<Kind>();
    // The links run both ways: the container's component reaches the object through o, and the
    // object reaches its container through op.
    o->op = op;
    o->type = type;
    o->trans = &body->transform();
    o->modelObj = model;
    o->colliders = {box};
    op->o = o;
    return root;
  });
}

}  // namespace

std::shared_ptr<ConfigSO> MakeConfig() {
  auto c = std::make_shared<ConfigSO>();
  c->defaultMaps = {{0, true, false, "Map 0"}, {1, false, false, "Map 1"}, {2, false, true, "Map 2"}};
  c->itemDatas.push_back({TypeObject::human, {{"red", {Entry<ObjectData>("Fighter", TypeObject::human, 100)}}}});
  // Block sits in the builder category but carries the type blockBuilder. Tests look its entry up
  // under builder and take its pooled object under blockBuilder.
  c->itemDatas.push_back(
      {TypeObject::builder,
       {{"objects",
         {Entry<BuilderData>("Crate", TypeObject::builder, 30), Entry<BuilderData>("Plank", TypeObject::builder, 20, true)}},
        {"blocks", {Entry<BuilderData>("Block", TypeObject::blockBuilder, 40)}}}});
  return c;
}

engine::Prefab CrateTemplate() { return Template<Builder>("Test/Crate", TypeObject::builder); }
engine::Prefab BlockTemplate() { return Template<BuilderBlock>("Test/Block", TypeObject::blockBuilder); }

void Sandbox::Boot() {
  // Runs anew on a second load of Boot and then reassigns pool, so a copy of the pointer taken
  // earlier may no longer match it.
  t.rt().scenes().Register("Boot", [this](engine::Scene&) {
    SceneObject::Create("GameController")->AddComponent<GameController>()->config = config;
    SceneObject::Create("SaveManager")->AddComponent<SaveManager>()->config = config;
    pool = SceneObject::Create("ObjectorPooling")->AddComponent<ObjectorPooling>();
    // Templates pair with catalogue entries by index, 0 for Crate and 1 for Plank, so both lists
    // need the same order.
    pool->temps[TypeObject::builder]["objects"] = {CrateTemplate(), CrateTemplate()};
    pool->temps[TypeObject::blockBuilder]["blocks"] = {BlockTemplate()};
    // An empty prefab keeps place 0 of the group, in line with Fighter, until a test puts a real
    // template there.
    pool->temps[TypeObject::human]["red"] = {engine::Prefab()};
  });
  for (const char* key : {"Map 0", "Map 1"})
    t.rt().scenes().Register(key, [](engine::Scene&) {
      auto* floor = SceneObject::Create("Floor");
      // Centre -0.5 with height 1 puts the floor's surface at y 0.
      floor->transform().SetPosition({0, -0.5f, 0});
      floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 4});
    });
  ASSERT_TRUE(t.rt().scenes().LoadImmediate("Boot"));
  // The services must outlive this scene, because tests go on using pool after LoadMap has opened
  // the map.
  t.Frames(1);
  LoadMap();
}

void Sandbox::LoadMap(const std::string& key) {
  ASSERT_TRUE(t.rt().scenes().LoadImmediate(key));
  t.Frames(1);
}

}  // namespace sandbox_test
