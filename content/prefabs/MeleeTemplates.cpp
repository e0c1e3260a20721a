#include "content/prefabs/MeleeTemplates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/PropMesh.h"
#include "content/scenes/PlayLayers.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameUtility.h"
#include "frame/SoundHandler.h"
#include "sandbox/CombatSystem/ActionControlSO.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/items/HalbrinKatana.h"
#include "sandbox/items/Knife.h"
#include "sandbox/items/MeleeSaber.h"
#include "sandbox/items/MeleeWeapon.h"
#include "sandbox/objects/ObjectorParent.h"

namespace content {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quat;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using engine::Math::ColorFromHex;

// What holds the weapon's behaviour.
enum class Kind { Blade, Saber, Katana, Knife };

// One weapon as content describes it. Lengths run along +x from the grip's front end (where
// the guard sits) to the tip; the hand closes round the grip behind it.
struct Spec {
  std::string name;
  Kind kind = Kind::Blade;
  float mass = 2;
  Vec3 gripSize{0.24f, 0.05f, 0.05f};
  Vec3 gripAt{-0.12f, 0, 0};
  Vec3 edgeSize{0.8f, 0.07f, 0.03f};  // the striking collider
  Vec3 edgeAt{0.44f, 0, 0};
  float tip = 0.86f;
  std::function<PropMesh()> art;
  unsigned glow = 0;  // the saber's blade colour
};

struct Shared {
  std::shared_ptr<engine::Mesh> mesh, glowMesh;
  std::shared_ptr<engine::Material> material, glowMaterial;
  std::vector<std::shared_ptr<ActionControlSO>> actions;
};

void EnsureShared(const Spec& s, Shared& shared) {
  if (shared.mesh) return;
  shared.mesh = s.art().Build(s.name);
  shared.material = engine::Material::Create("Lit");
  shared.material->SetColor(Color(1));
  if (s.kind == Kind::Saber) {
    PropMesh glow;
    Color c = ColorFromHex(s.glow);
    glow.Add(*MeshBuilder::Capsule(0.028f, s.edgeSize.x, 8, 3), s.edgeAt, c, engine::Math::Euler(0, 0, 90));
    glow.Add(*MeshBuilder::Capsule(0.016f, s.edgeSize.x - 0.02f, 8, 3), s.edgeAt, ColorFromHex(0xF4FBFF),
             engine::Math::Euler(0, 0, 90));
    shared.glowMesh = glow.Build(s.name + " Glow");
    shared.glowMaterial = engine::Material::Create("Unlit");
    shared.glowMaterial->SetColor(Color(1));
  }
  auto& assets = engine::AssetRegistry::Current();
  std::vector<const char*> keys = {"Actions/LockDrag", "Actions/Rotate", "Actions/Delete"};
  if (s.kind == Kind::Saber) keys.insert(keys.begin(), "Actions/ActiveWeapon");
  for (const char* key : keys)
    if (assets.Contains(key))
      if (auto a = assets.Load<ActionControlSO>(key)) shared.actions.push_back(std::move(a));
}

// A box on `o` itself, `at` its centre in `o`'s space.
engine::BoxCollider* Box(SceneObject* o, const Vec3& size, const Vec3& at, bool trigger) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetCenter(at);
  box->SetSize(size);
  box->SetTrigger(trigger);
  box->SetFriction(0.5f);
  return box;
}

// A box on a child object named `name` (a collider's name is its object's).
engine::BoxCollider* ChildBox(SceneObject* parent, const std::string& name, const Vec3& size, const Vec3& at, bool trigger) {
  auto* o = SceneObject::Create(name, &parent->transform());
  o->transform().SetLocalPosition(at);
  return Box(o, size, Vec3(0), trigger);
}

Transform* Point(SceneObject* parent, const char* name, const Vec3& at) {
  auto* o = SceneObject::Create(name, &parent->transform());
  o->transform().SetLocalPosition(at);
  return &o->transform();
}

// A trigger round the whole weapon on its body's own object: the finger's ray finds the weapon
// anywhere along it, and a stuck body leaving it lets the blade go.
engine::BoxCollider* Zone(SceneObject* body, const Spec& s) {
  float back = s.gripAt.x - s.gripSize.x * 0.5f;
  float height = std::max(s.gripSize.y, s.edgeSize.y) + 0.1f;
  return Box(body, {s.tip - back, height, 0.2f}, {(s.tip + back) * 0.5f, s.edgeAt.y * 0.5f, 0}, true);
}

// The blade's part of the set-up: its edge, tip and release box.
void SetUpBlade(MeleeWeapon* blade, SceneObject* edgeParent, SceneObject* body, const Spec& s) {
  engine::BoxCollider* edge = ChildBox(edgeParent, GameUtility::SHARP, s.edgeSize, s.edgeAt, false);
  blade->collisionColliders = {edge};
  blade->tip = Point(body, "Tip", {s.tip, 0, 0});
  // Round the middle of the blade, deep enough to reach a body the blade is buried in.
  blade->t = Point(body, "ReleaseBox", s.edgeAt);
  blade->stabberSize = {s.edgeSize.x * 0.5f, 0.3f, 0.3f};
}

// Container > "Object" (the body with its grip, the sound, the weapon, the control actions) >
// "Model" and the edge. Free weapons stay in the z = 0 plane.
SceneObject* Build(Transform* parent, const Spec& s, Shared& shared) {
  EnsureShared(s, shared);
  auto* root = SceneObject::Create(s.name, parent);
  auto* container = root->AddComponent<ObjectorParent>();
  auto* body = SceneObject::Create("Object", &root->transform());
  auto* model = SceneObject::Create("Model", &body->transform());
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shared.mesh;
  renderer->SetSharedMaterial(shared.material);
  engine::BoxCollider* grip = Box(body, s.gripSize, s.gripAt, false);
  auto* rb = body->AddComponent<engine::RigidBody>();
  rb->SetMass(s.mass);
  rb->SetAngularDrag(0.3f);
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                     engine::RigidbodyConstraints::FreezeRotationY);
  auto* source = body->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  body->AddComponent<SoundHandler>()->source = source;

  Weapon* weapon = nullptr;
  std::vector<engine::Ref<engine::Collider>> colliders = {grip};
  switch (s.kind) {
    case Kind::Blade: {
      auto* blade = body->AddComponent<MeleeWeapon>();
      SetUpBlade(blade, body, body, s);
      Zone(body, s);
      weapon = blade;
      break;
    }
    case Kind::Saber: {
      auto* saber = body->AddComponent<MeleeSaber>();
      // The glowing blade: its look, its cutting trigger (which a stuck body leaves) and its edge
      // go on and off together. Off, the finger holds the saber by its hilt.
      auto* glow = SceneObject::Create("Blade", &body->transform());
      auto* glowRenderer = glow->AddComponent<engine::MeshRenderer>();
      glowRenderer->mesh = shared.glowMesh;
      glowRenderer->SetSharedMaterial(shared.glowMaterial);
      Box(glow, s.edgeSize + Vec3(0.02f, 0.05f, 0.1f), s.edgeAt, true);
      SetUpBlade(saber, glow, body, s);
      saber->triggerObjs = {glow};
      glow->SetActive(false);
      weapon = saber;
      break;
    }
    case Kind::Katana: {
      auto* katana = body->AddComponent<HalbrinKatana>();
      colliders.push_back(Box(body, s.edgeSize, s.edgeAt, false));
      katana->col = Zone(body, s);
      weapon = katana;
      break;
    }
    case Kind::Knife: {
      weapon = body->AddComponent<Knife>();
      colliders.push_back(Box(body, s.edgeSize, s.edgeAt, false));
      Zone(body, s);
      break;
    }
  }
  weapon->op = container;
  weapon->type = TypeObject::melee;
  weapon->trans = &body->transform();
  weapon->modelObj = model;
  weapon->colliders = colliders;
  // Held, the grip (and a blade that does not cut by contact) stops colliding; an edge keeps
  // striking from the hand.
  weapon->cols = colliders;
  container->o = weapon;
  body->AddComponent<ActionEntity>()->actions = shared.actions;
  layers::SetLayerInChildren(body, layers::kWeapon);
  return root;
}

void Register(Spec spec) {
  auto s = std::make_shared<Spec>(std::move(spec));
  auto shared = std::make_shared<Shared>();
  std::string key = "Sandbox/Melee/" + s->name;
  engine::AssetRegistry::Current().RegisterPrefab(
      key, [s, shared](Transform* parent) { return Build(parent, *s, *shared); }, {"Sandbox"});
}

// --- Art -------------------------------------------------------------------------------------

const Quat kAlongX = engine::Math::Euler(0, 0, 90);  // a cylinder's axis from y to x

// A grip of `length` behind the origin with a pommel, wrapped in `wrap`.
void Grip(PropMesh& m, float length, float radius, const Color& wrap, const Color& pommel) {
  m.Add(*MeshBuilder::Cylinder(radius, length, 8), {-length * 0.5f, 0, 0}, wrap, kAlongX);
  for (float f : {0.25f, 0.5f, 0.75f})
    m.Add(*MeshBuilder::Cylinder(radius * 1.12f, 0.012f, 8), {-length * f, 0, 0}, pommel * Color(0.8f, 0.8f, 0.8f, 1), kAlongX);
  m.Add(*MeshBuilder::Sphere(radius * 1.5f, 8, 6), {-length - radius, 0, 0}, pommel);
}

// A flat blade from `from` to a point at `to`, `height` tall: a box with a wedge tip and a
// lighter bevel along the cutting edge (the lower side).
void FlatBlade(PropMesh& m, float from, float to, float height, float thick, const Color& steel, const Color& edge) {
  float tipLen = height * 1.3f;
  float body = to - from - tipLen;
  m.Add(*MeshBuilder::Box({body, height, thick}), {from + body * 0.5f, 0, 0}, steel);
  m.Add(*MeshBuilder::Box({body, height * 0.28f, thick * 0.6f}), {from + body * 0.5f, -height * 0.5f, 0}, edge);
  // The point: two turned boxes meeting at the tip.
  float half = height * 0.5f;
  float slant = std::sqrt(tipLen * tipLen + half * half);
  float angle = std::atan2(half, tipLen) * 57.2958f;
  m.Add(*MeshBuilder::Box({slant, half, thick}), {to - tipLen * 0.5f, half * 0.5f, 0}, steel,
        engine::Math::Euler(0, 0, -angle));
  m.Add(*MeshBuilder::Box({slant, half, thick * 0.6f}), {to - tipLen * 0.5f, -half * 0.5f, 0}, edge,
        engine::Math::Euler(0, 0, angle));
}

PropMesh Sword() {
  PropMesh m;
  Color steel = ColorFromHex(0xC9D1D9), edge = ColorFromHex(0xF2F5F8), gold = ColorFromHex(0xD4A72C);
  Grip(m, 0.22f, 0.022f, ColorFromHex(0x5B3A29), gold);
  m.Add(*MeshBuilder::Box({0.04f, 0.24f, 0.06f}), {0.01f, 0, 0}, gold);
  FlatBlade(m, 0.03f, 0.9f, 0.075f, 0.022f, steel, edge);
  // The fuller down the middle of the blade.
  m.Add(*MeshBuilder::Box({0.55f, 0.014f, 0.024f}), {0.34f, 0.008f, 0}, ColorFromHex(0x9AA5AF));
  return m;
}

PropMesh Axe() {
  PropMesh m;
  Color wood = ColorFromHex(0xA06A3B), iron = ColorFromHex(0x8F9BA6), edge = ColorFromHex(0xE3E8EC);
  m.Add(*MeshBuilder::Cylinder(0.024f, 0.82f, 8), {0.2f, 0, 0}, wood, kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.028f, 0.1f, 8), {-0.16f, 0, 0}, ColorFromHex(0x3B2A1E), kAlongX);
  // The head at the far end, its bit below the haft.
  m.Add(*MeshBuilder::Box({0.12f, 0.1f, 0.05f}), {0.54f, 0, 0}, iron);
  m.Add(*MeshBuilder::Box({0.16f, 0.16f, 0.035f}), {0.54f, -0.12f, 0}, iron);
  m.Add(*MeshBuilder::Box({0.2f, 0.04f, 0.02f}), {0.54f, -0.21f, 0}, edge);
  return m;
}

PropMesh Saber() {
  PropMesh m;
  Color dark = ColorFromHex(0x3A3F45), metal = ColorFromHex(0xAEB8C2);
  m.Add(*MeshBuilder::Cylinder(0.026f, 0.26f, 10), {-0.1f, 0, 0}, metal, kAlongX);
  for (float x : {-0.18f, -0.13f, -0.08f}) m.Add(*MeshBuilder::Cylinder(0.029f, 0.025f, 10), {x, 0, 0}, dark, kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.032f, 0.04f, 10), {0.02f, 0, 0}, dark, kAlongX);
  m.Add(*MeshBuilder::Box({0.03f, 0.012f, 0.012f}), {-0.04f, 0.03f, 0}, ColorFromHex(0xE5484D));
  return m;
}

PropMesh Katana() {
  PropMesh m;
  Color steel = ColorFromHex(0xD8DEE4), edge = ColorFromHex(0xF7F9FB);
  Grip(m, 0.26f, 0.02f, ColorFromHex(0x2E3A59), ColorFromHex(0x22252A));
  m.Add(*MeshBuilder::Cylinder(0.06f, 0.016f, 10), {0.008f, 0, 0}, ColorFromHex(0x22252A), kAlongX);
  // A long, slim, single-edged blade with a little upward sweep.
  m.Add(*MeshBuilder::Box({0.5f, 0.045f, 0.016f}), {0.27f, 0, 0}, steel);
  m.Add(*MeshBuilder::Box({0.5f, 0.012f, 0.01f}), {0.27f, -0.022f, 0}, edge);
  m.Add(*MeshBuilder::Box({0.38f, 0.04f, 0.016f}), {0.71f, 0.018f, 0}, steel, engine::Math::Euler(0, 0, 5));
  m.Add(*MeshBuilder::Box({0.38f, 0.012f, 0.01f}), {0.71f, -0.003f, 0}, edge, engine::Math::Euler(0, 0, 5));
  m.Add(*MeshBuilder::Box({0.07f, 0.03f, 0.016f}), {0.92f, 0.04f, 0}, steel, engine::Math::Euler(0, 0, 25));
  return m;
}

PropMesh KnifeArt() {
  PropMesh m;
  m.Add(*MeshBuilder::Box({0.13f, 0.035f, 0.03f}), {-0.065f, 0, 0}, ColorFromHex(0x2B2B2B));
  for (float x : {-0.1f, -0.03f}) m.Add(*MeshBuilder::Box({0.012f, 0.037f, 0.032f}), {x, 0, 0}, ColorFromHex(0xB9C2CA));
  FlatBlade(m, 0.0f, 0.2f, 0.04f, 0.012f, ColorFromHex(0xB9C2CA), ColorFromHex(0xEEF2F5));
  return m;
}

PropMesh Mace() {
  PropMesh m;
  Color iron = ColorFromHex(0x5B6670), spike = ColorFromHex(0x9AA5AF);
  m.Add(*MeshBuilder::Cylinder(0.022f, 0.6f, 8), {0.1f, 0, 0}, ColorFromHex(0x6B4A2F), kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.027f, 0.14f, 8), {-0.15f, 0, 0}, ColorFromHex(0x3B2A1E), kAlongX);
  m.Add(*MeshBuilder::Sphere(0.085f, 10, 7), {0.46f, 0, 0}, iron);
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 60;
    Quat turn = engine::Math::Euler(0, 0, a);
    m.Add(*MeshBuilder::Box({0.05f, 0.05f, 0.05f}), Vec3(0.46f, 0, 0) + turn * Vec3(0.09f, 0, 0), spike,
          turn * engine::Math::Euler(0, 0, 45));
  }
  return m;
}

PropMesh Hammer() {
  PropMesh m;
  m.Add(*MeshBuilder::Cylinder(0.022f, 0.62f, 8), {0.11f, 0, 0}, ColorFromHex(0xA06A3B), kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.027f, 0.14f, 8), {-0.15f, 0, 0}, ColorFromHex(0x2B2B2B), kAlongX);
  m.Add(*MeshBuilder::Box({0.11f, 0.26f, 0.11f}), {0.46f, 0.02f, 0}, ColorFromHex(0x6E757C));
  m.Add(*MeshBuilder::Box({0.115f, 0.04f, 0.115f}), {0.46f, 0.15f, 0}, ColorFromHex(0x9AA0A6));
  return m;
}

PropMesh Bat() {
  PropMesh m;
  Color wood = ColorFromHex(0xD9A566);
  m.Add(*MeshBuilder::Cylinder(0.022f, 0.2f, 10), {-0.08f, 0, 0}, ColorFromHex(0x2B2B2B), kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.034f, 0.03f, 10), {-0.19f, 0, 0}, wood, kAlongX);
  // Widening from the handle to the barrel.
  m.Add(*MeshBuilder::Cylinder(0.028f, 0.2f, 10), {0.12f, 0, 0}, wood, kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.038f, 0.2f, 10), {0.3f, 0, 0}, wood, kAlongX);
  m.Add(*MeshBuilder::Cylinder(0.046f, 0.28f, 10), {0.53f, 0, 0}, ColorFromHex(0xC8914B), kAlongX);
  m.Add(*MeshBuilder::Sphere(0.046f, 10, 6), {0.67f, 0, 0}, ColorFromHex(0xC8914B));
  return m;
}

}  // namespace

void RegisterMeleeTemplates() {
  Register({"Sword", Kind::Blade, 2.5f, {0.24f, 0.05f, 0.05f}, {-0.12f, 0, 0}, {0.86f, 0.075f, 0.03f}, {0.46f, 0, 0}, 0.9f, Sword});
  Register({"Axe", Kind::Blade, 3, {0.5f, 0.05f, 0.05f}, {0.0f, 0, 0}, {0.2f, 0.3f, 0.05f}, {0.54f, -0.08f, 0}, 0.62f, Axe});
  Register({"Saber", Kind::Saber, 1.5f, {0.28f, 0.06f, 0.06f}, {-0.1f, 0, 0}, {0.9f, 0.06f, 0.06f}, {0.5f, 0, 0}, 0.95f, Saber,
            0x5EC8FF});
  Register({"Katana", Kind::Katana, 1.8f, {0.28f, 0.045f, 0.045f}, {-0.13f, 0, 0}, {0.92f, 0.05f, 0.02f}, {0.48f, 0, 0}, 0.95f,
            Katana});
  Register({"Knife", Kind::Knife, 0.4f, {0.13f, 0.04f, 0.035f}, {-0.065f, 0, 0}, {0.2f, 0.04f, 0.015f}, {0.1f, 0, 0}, 0.2f,
            KnifeArt});
  Register({"Mace", Kind::Blade, 3.5f, {0.6f, 0.05f, 0.05f}, {0.1f, 0, 0}, {0.24f, 0.24f, 0.1f}, {0.46f, 0, 0}, 0.55f, Mace});
  Register({"Hammer", Kind::Blade, 4, {0.6f, 0.05f, 0.05f}, {0.1f, 0, 0}, {0.12f, 0.3f, 0.12f}, {0.46f, 0.02f, 0}, 0.52f,
            Hammer});
  Register({"BaseballBat", Kind::Blade, 1, {0.3f, 0.05f, 0.05f}, {-0.04f, 0, 0}, {0.46f, 0.09f, 0.09f}, {0.46f, 0, 0}, 0.7f,
            Bat});
}

}  // namespace content
