/*
 * Registers one prefab builder per projectile and assembles an instance when a builder runs.
 * RegisterProjectileTemplates describes each projectile as a Spec, and Register captures it in a
 * closure beside an empty Shared. The first spawn fills Shared with the mesh and material, and
 * later spawns reuse them. Build then puts together the body, the optional collider, the model and
 * the behaviour component.
 */
#include "content/prefabs/ProjectileTemplates.h"

#include <functional>
#include <memory>
#include <string>

#include "content/art/PropMesh.h"
#include "content/scenes/PlayLayers.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/items/GunBullet.h"
#include "sandbox/items/ProjectileBullet.h"
#include "sandbox/items/ProjectileDataSO.h"
#include "sandbox/items/ProjectileFreezeBullet.h"

namespace content {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using engine::Math::ColorFromHex;

// A streak along the flight (local z): a hot core inside a paler sheath.
PropMesh Streak(float length, float width, Color core, Color sheath) {
  PropMesh m;
  // The sheath is wider but shorter than the core, so the core shows at both ends: for length 0.45
  // it is 0.495 long and sticks out 0.0225 at each end.
  m.Add(*MeshBuilder::Box({width * 1.8f, width * 1.8f, length}), Vec3(0), sheath);
  m.Add(*MeshBuilder::Box({width, width, length * 1.1f}), Vec3(0), core);
  return m;
}

PropMesh Orb(float radius, Color core, Color sheath) {
  PropMesh m;
  m.Add(*MeshBuilder::Sphere(radius, 10, 7), Vec3(0), sheath);
  m.Add(*MeshBuilder::Sphere(radius * 0.6f, 8, 6), Vec3(0, 0, radius * 0.15f), core);
  return m;
}

struct Spec {
  std::string name;
  std::function<PropMesh()> art;
  // Adds the behaviour component to the object and returns it as the base type, so Build can fill
  // the common fields without knowing the class.
  std::function<Projectile*(SceneObject*)> kind;
  float contactRadius = 0;  // above 0: a collider that strikes by contact
  // Must match the projectile's place in the pool's list, counted from 0.
  int id = 0;
};

// What every instance of one template shares, made on first use. Unlit and white-tinted, the
// vertex colours glow at full brightness whatever the light.
struct Shared {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
};

void EnsureShared(const Spec& s, Shared& shared) {
  // The mesh doubles as the "already made" mark, so it and the material are made together, once
  // per template.
  if (shared.mesh) return;
  shared.mesh = s.art().Build(s.name);
  shared.material = engine::Material::Create("Unlit");
  shared.material->name = "ProjectileGlow";
  shared.material->SetColor(Color(1));
}

// Needs EnsureShared to have run on `shared`; otherwise the renderer gets a null mesh and
// material.
SceneObject* Build(Transform* parent, const Spec& s, const Shared& shared) {
  auto* o = SceneObject::Create(s.name, parent);
  o->SetLayer(layers::kProjectile);
  auto* rb = o->AddComponent<engine::RigidBody>();
  rb->SetMass(0.05f);
  rb->SetUseGravity(false);
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  // Keeps the flight in its z plane and stops the physics from turning the streak away from its
  // heading.
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation);
  // With a radius of 0 no collider is added here; of the templates below only FreezeBullet gets
  // one, of radius 0.14.
  if (s.contactRadius > 0) o->AddComponent<engine::SphereCollider>()->SetRadius(s.contactRadius);
  auto* model = SceneObject::Create("Model", &o->transform());
  model->SetLayer(layers::kProjectile);
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shared.mesh;
  renderer->SetSharedMaterial(shared.material);
  Projectile* p = s.kind(o);
  p->id = s.id;
  // Looked up at spawn rather than at registration, so the data may be registered later than the
  // template. The name is part of the key: renaming a template also changes which data it finds.
  p->projectileData = engine::AssetRegistry::Current().Load<ProjectileDataSO>("Projectiles/" + s.name);
  return o;
}

// Turns a component type into a value a Spec can hold; T must derive from Projectile.
template <class T> std::function<Projectile*(SceneObject*)> Kind() {
  return [](SceneObject* o) -> Projectile* { return o->AddComponent<T>(); };
}

void Register(Spec spec) {
  // Both closures' states live behind shared pointers, so copies of the builder still share one
  // mesh and material. `spec` is moved from here; use `s` afterwards.
  auto s = std::make_shared<Spec>(std::move(spec));
  auto shared = std::make_shared<Shared>();
  engine::AssetRegistry::Current().RegisterPrefab(
      "Sandbox/Projectile/" + s->name,
      [s, shared](Transform* parent) -> SceneObject* {
        EnsureShared(*s, *shared);
        return Build(parent, *s, *shared);
      },
      {"Sandbox"});
}

}  // namespace

void RegisterProjectileTemplates() {
  // The art closures run at the first spawn, after this function has returned, so they must copy
  // this colour and not refer to it.
  const Color white = ColorFromHex(0xFFFDF2);
  Register({"Bullet", [=] { return Streak(0.45f, 0.05f, white, ColorFromHex(0xFFD34D)); },
            Kind<ProjectileBullet>(), 0, 0});
  Register({"GunBullet", [=] { return Streak(0.7f, 0.08f, white, ColorFromHex(0xFF9F2E)); },
            Kind<GunBullet>(), 0, 1});
  Register({"FreezeBullet", [=] { return Orb(0.19f, white, ColorFromHex(0x3FC8FF)); },
            Kind<ProjectileFreezeBullet>(), 0.14f, 2});
  Register({"Plasma", [=] { return Orb(0.2f, ColorFromHex(0xF3E1FF), ColorFromHex(0xB26BFF)); },
            Kind<ProjectileBullet>(), 0, 3});
  Register({"EnergyBall", [=] { return Orb(0.22f, ColorFromHex(0xFFF4C2), ColorFromHex(0xFF9F43)); },
            Kind<ProjectileBullet>(), 0, 4});
  Register({"LaserBolt", [=] { return Streak(0.8f, 0.05f, ColorFromHex(0xFFE0E0), ColorFromHex(0xFF3B3B)); },
            Kind<ProjectileBullet>(), 0, 5});
}

}  // namespace content
