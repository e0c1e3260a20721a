/*
 * Turns a table of gun descriptions into registered templates that assemble a complete weapon on
 * each spawn. Specs supplies one GunSpec per gun, and RegisterGunTemplates wraps each in a factory
 * that calls Build. The first spawn of a gun models its mesh through Art and loads its control
 * actions; later spawns reuse both from the same Shared. Build then makes the object tree, with
 * AddGun choosing the component class and MountEffect hanging the effect at the barrel. Only the
 * Model node is scaled, so the collider and the shoot point multiply by kScale themselves.
 */
#include "content/prefabs/GunTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/PropMesh.h"
#include "content/prefabs/EffectTemplates.h"
#include "content/scenes/PlayLayers.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "frame/Effecter.h"
#include "frame/SoundHandler.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/items/GunFlameThrow.h"
#include "sandbox/items/GunLaser.h"
#include "sandbox/items/GunStorm.h"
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

// Selects the component class in AddGun. A gun that differs only in looks or muzzle flash stays
// Plain, as the freeze gun does.
enum class Kind { Plain, Flame, Storm, Laser };
enum class Extra { None, Drum, Scope, Tank, Funnel, Coil, Pump, Magazine };

// One gun as content describes it. The grip's top is the origin (where the hand holds it); the
// barrel points along +x.
struct GunSpec {
  std::string title;
  Kind kind = Kind::Plain;
  // Lengths are before kScale. The body runs from -kBack to body - kBack, so the default 0.34
  // spans x = -0.08 to 0.26.
  float body = 0.34f;    // length of the body from just behind the grip
  float height = 0.12f;  // of the body
  float barrel = 0.14f;  // beyond the body
  float radius = 0.03f;  // of the barrel
  // Zero means no stock: Art skips both of its parts and the collider ends at the back of the
  // body.
  float stock = 0;       // behind the body
  unsigned bodyColour = 0x2B2F3A, barrelColour = 0x4A5060, gripColour = 0x4A3524, stockColour = 0x7A4B26;
  Extra extra = Extra::None;
  unsigned extraColour = 0x9AA3B3;
  float mass = 1.5f;
  // Effect shown at the muzzle on a shot (projectile guns), or the stream it blows.
  EffectName muzzle = EffectName::GunMuzzle;
  bool hasMuzzle = true;
  Vec3 rect{0.9f, 0.45f, 0.5f};  // stream guns: half extents of the hit box
};

constexpr float kBack = 0.08f;  // the body starts this far behind the grip
// Guns are drawn larger than life, like the characters' hands and heads: at true size a pistol
// is a few pixels on a phone.
constexpr float kScale = 1.4f;
constexpr float kThick = 0.08f;

// The x of the barrel's end before scaling; the default sizes give 0.34 - 0.08 + 0.14 = 0.40. The
// drawn muzzle, the collider's front and the shoot point all use it, so they move together when a
// length changes.
float MuzzleX(const GunSpec& s) { return s.body - kBack + s.barrel; }
// A quarter of the body's height above its centre line. The 0.035 repeats bodyY in Art, so the two
// must change together; a height of 0.12 gives 0.065.
float BarrelY(const GunSpec& s) { return 0.035f + s.height * 0.25f; }

Quat AlongX() { return engine::Math::Euler(0, 0, 90); }

PropMesh Art(const GunSpec& s) {
  PropMesh m;
  const Color body = ColorFromHex(s.bodyColour), barrel = ColorFromHex(s.barrelColour),
              grip = ColorFromHex(s.gripColour), stock = ColorFromHex(s.stockColour),
              extra = ColorFromHex(s.extraColour), dark = ColorFromHex(0x1E2129);
  const float bodyY = 0.035f;
  m.Add(*MeshBuilder::Box({s.body, s.height, kThick}), {s.body * 0.5f - kBack, bodyY, 0}, body);
  // A darker top rail and the trigger guard read as a gun at icon size.
  m.Add(*MeshBuilder::Box({s.body * 0.9f, 0.025f, kThick * 0.7f}), {s.body * 0.5f - kBack, bodyY + s.height * 0.5f, 0},
        dark);
  m.Add(*MeshBuilder::Box({0.07f, 0.2f, kThick * 0.85f}), {-0.01f, -0.09f, 0}, grip, engine::Math::Euler(0, 0, 12));
  m.Add(*MeshBuilder::Box({0.08f, 0.018f, kThick * 0.5f}), {0.07f, -0.06f, 0}, dark);
  float barrelStart = s.body - kBack;
  // The extra 0.04 of length is sunk into the body to leave no gap at the joint: the cylinder runs
  // from barrelStart - 0.04 to exactly MuzzleX.
  m.Add(*MeshBuilder::Cylinder(s.radius, s.barrel + 0.04f, 8), {barrelStart + s.barrel * 0.5f - 0.02f, BarrelY(s), 0},
        barrel, AlongX());
  m.Add(*MeshBuilder::Cylinder(s.radius * 1.25f, 0.025f, 8), {MuzzleX(s) - 0.0125f, BarrelY(s), 0}, dark, AlongX());
  if (s.stock > 0) {
    m.Add(*MeshBuilder::Box({s.stock, s.height * 0.8f, kThick * 0.9f}), {-kBack - s.stock * 0.5f, bodyY - 0.02f, 0},
          stock, engine::Math::Euler(0, 0, -6));
    m.Add(*MeshBuilder::Box({0.03f, s.height * 1.15f, kThick}), {-kBack - s.stock, bodyY - 0.04f, 0}, dark,
          engine::Math::Euler(0, 0, -6));
  }
  switch (s.extra) {
    case Extra::None: break;
    case Extra::Drum:
      // The radius of 0.06 is more than half of kThick (0.04), so the drum bulges out of both
      // sides of the body.
      m.Add(*MeshBuilder::Cylinder(0.06f, 0.09f, 8), {0.09f, bodyY + 0.01f, 0}, extra, AlongX());
      break;
    case Extra::Scope:
      m.Add(*MeshBuilder::Cylinder(0.035f, 0.3f, 8), {s.body * 0.4f - kBack, bodyY + s.height * 0.5f + 0.06f, 0}, dark,
            AlongX());
      // The tube's underside is 0.025 above the body's top (0.06 less its radius of 0.035). This
      // block spans 0 to 0.05 above the top, so it joins the two.
      m.Add(*MeshBuilder::Box({0.04f, 0.05f, 0.03f}), {s.body * 0.4f - kBack, bodyY + s.height * 0.5f + 0.025f, 0},
            dark);
      break;
    case Extra::Tank:
      m.Add(*MeshBuilder::Cylinder(0.07f, s.body * 0.8f, 10), {s.body * 0.45f - kBack, bodyY - s.height * 0.5f - 0.06f, 0},
            extra, AlongX());
      break;
    case Extra::Funnel:
      m.Add(*MeshBuilder::Cylinder(s.radius * 1.9f, 0.08f, 10), {MuzzleX(s) - 0.04f, BarrelY(s), 0}, extra, AlongX());
      break;
    case Extra::Coil:
      // The rings sit at a quarter, half and three quarters of the barrel, so they stay evenly
      // spaced for any barrel length.
      for (int i = 0; i < 3; ++i)
        m.Add(*MeshBuilder::Cylinder(s.radius * 1.5f, 0.02f, 8),
              {barrelStart + s.barrel * (0.25f + 0.25f * static_cast<float>(i)), BarrelY(s), 0}, extra, AlongX());
      break;
    case Extra::Pump:
      m.Add(*MeshBuilder::Cylinder(s.radius * 1.3f, s.barrel * 0.35f, 8),
            {barrelStart + s.barrel * 0.35f, BarrelY(s) - s.radius * 1.8f, 0}, extra, AlongX());
      break;
    case Extra::Magazine:
      m.Add(*MeshBuilder::Box({0.06f, 0.16f, kThick * 0.7f}), {s.body * 0.55f - kBack, bodyY - s.height * 0.5f - 0.07f, 0},
            dark, engine::Math::Euler(0, 0, -8));
      break;
  }
  return m;
}

std::vector<std::shared_ptr<ActionControlSO>> ControlActions() {
  auto& assets = engine::AssetRegistry::Current();
  std::vector<std::shared_ptr<ActionControlSO>> out;
  // An action that does not load is left out without a message, and the rest keep this order.
  for (const char* key : {"Actions/AutoShooting", "Actions/LockDrag", "Actions/Rotate", "Actions/Delete"})
    if (auto a = assets.Load<ActionControlSO>(key)) out.push_back(std::move(a));
  return out;
}

// An effect template copied onto the gun itself. The streams already blow along +x, as shoot
// points face; the muzzle flashes open along +z and are turned to the barrel.
Effecter* MountEffect(EffectName name, Transform* at) {
  engine::Prefab p = engine::AssetRegistry::Current().GetPrefab(EffectTemplateKey(name));
  // Null also comes back when the copy fails or its root has no Effecter; Build then leaves the
  // gun's muzzlePS unset.
  if (!p) return nullptr;
  SceneObject* o = engine::Instantiate(p, at);
  if (!o) return nullptr;
  // Any effect not named here gets the quarter turn about y that carries +z onto +x, so a new
  // effect that already blows along +x has to be added to this test.
  const bool stream = name == EffectName::FlameThrow || name == EffectName::StormThrow;
  o->transform().SetLocalPosition(Vec3(0));
  o->transform().SetLocalRotation(stream ? Quat(1, 0, 0, 0) : engine::Math::Euler(0, 90, 0));
  return o->GetComponent<Effecter>();
}

// Build uses the result without a check, so a new Kind needs its own case; the null at the end is
// reached only for a value outside the enum.
Gun* AddGun(SceneObject* body, const GunSpec& s) {
  switch (s.kind) {
    case Kind::Plain: return body->AddComponent<Gun>();
    case Kind::Flame: return body->AddComponent<GunFlameThrow>();
    case Kind::Storm: return body->AddComponent<GunStorm>();
    case Kind::Laser: return body->AddComponent<GunLaser>();
  }
  return nullptr;
}

// Kept by one gun's factory between spawns. Its copies all point at the same mesh, material and
// actions, so a change made to one of these objects shows on every copy of that gun.
struct Shared {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  std::vector<std::shared_ptr<ActionControlSO>> actions;
};

// Container > "Object" (the gun: body, box collider, sound, control actions) > "Model" and
// "ShootPoint" (with the muzzle effect). Guns stay in the z = 0 plane like every sandbox body.
SceneObject* Build(Transform* parent, const GunSpec& s, Shared& shared) {
  // The mesh doubles as the sign that all three fields are filled. Because this waits for the
  // first spawn, the actions may be registered after the guns, but one still absent at that moment
  // stays absent for this template.
  if (!shared.mesh) {
    shared.mesh = Art(s).Build(s.title);
    shared.material = engine::Material::Create("Lit");
    // White leaves the colours that Art gave each part unchanged, so one material serves the whole
    // gun.
    shared.material->SetColor(Color(1));
    shared.actions = ControlActions();
  }
  auto* root = SceneObject::Create(s.title, parent);
  auto* container = root->AddComponent<ObjectorParent>();
  auto* body = SceneObject::Create("Object", &root->transform());
  auto* model = SceneObject::Create("Model", &body->transform());
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shared.mesh;
  renderer->SetSharedMaterial(shared.material);
  model->transform().SetLocalScale(Vec3(kScale));

  auto* box = body->AddComponent<engine::BoxCollider>();
  float back = kBack + s.stock, front = MuzzleX(s);
  // Covers the gun's length from the stock's end to the muzzle. For the pistol, back is 0.08 and
  // front 0.40, so the scaled length is 0.672 and the centre 0.224, which puts the ends at x =
  // -0.112 and 0.56.
  box->SetSize(kScale * Vec3(back + front, s.height + 0.1f, kThick * 1.6f));
  box->SetCenter(kScale * Vec3((front - back) * 0.5f, 0, 0));
  box->SetFriction(0.7f);
  auto* rb = body->AddComponent<engine::RigidBody>();
  rb->SetMass(s.mass);
  rb->SetAngularDrag(0.3f);
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                     engine::RigidbodyConstraints::FreezeRotationY);
  auto* source = body->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  body->AddComponent<SoundHandler>()->source = source;

  Gun* gun = AddGun(body, s);
  gun->op = container;
  gun->type = TypeObject::gun;
  gun->trans = &body->transform();
  gun->modelObj = model;
  gun->colliders = {box};
  gun->cols = {box};
  auto* shootPoint = SceneObject::Create("ShootPoint", &body->transform());
  // The 0.02 keeps the point just outside the gun's own box: for the pistol x is 1.4 * 0.42 =
  // 0.588, while the collider ends at 0.56.
  shootPoint->transform().SetLocalPosition(kScale * Vec3(MuzzleX(s) + 0.02f, BarrelY(s), 0));
  gun->shootPoint = &shootPoint->transform();
  if (s.hasMuzzle)
    if (Effecter* fx = MountEffect(s.muzzle, &shootPoint->transform())) {
      gun->muzzlePS = fx->par;
      // The flame thrower puts out its flame only when it knows its effect.
      if (auto* flame = dynamic_cast<GunFlameThrow*>(gun)) flame->el = fx;
    }
  // The offset is the box's half length plus a margin, so it follows rect: the default 0.9 gives
  // 0.95, and a box centred there begins 0.05 ahead of where the offset is measured from.
  if (auto* stream = dynamic_cast<GunStream*>(gun)) {
    stream->rect = s.rect;
    stream->offSetX = s.rect.x + 0.05f;  // clear of its own collider
  }
  container->o = gun;
  body->AddComponent<ActionEntity>()->actions = shared.actions;
  // Comes after the model, the shoot point and the mounted effect have been attached, so that they
  // are under the body when the layer is set.
  layers::SetLayerInChildren(body, layers::kWeapon);
  return root;
}

// "Flame Thrower" becomes "Sandbox/Gun/FlameThrower". Titles that differ only in spaces would give
// the same key.
std::string KeyOf(const std::string& title) {
  std::string key = "Sandbox/Gun/";
  for (char c : title)
    if (c != ' ') key += c;
  return key;
}

std::vector<GunSpec> Specs() {
  std::vector<GunSpec> g;
  // Whatever a spec does not set keeps the GunSpec default, so a changed default alters several
  // guns at once; this one takes its sizes, colours and mass from there.
  GunSpec pistol{.title = "Pistol"};
  pistol.extra = Extra::Magazine;
  g.push_back(pistol);

  GunSpec revolver{.title = "Revolver", .body = 0.26f, .barrel = 0.26f, .radius = 0.028f};
  revolver.bodyColour = 0x6B717E;
  revolver.barrelColour = 0x9AA3B3;
  revolver.gripColour = 0x7A4B26;
  revolver.extra = Extra::Drum;
  g.push_back(revolver);

  GunSpec rifle{.title = "Rifle", .body = 0.5f, .height = 0.13f, .barrel = 0.36f, .radius = 0.026f, .stock = 0.3f};
  rifle.extra = Extra::Magazine;
  rifle.mass = 3.5f;
  g.push_back(rifle);

  GunSpec shotgun{.title = "Shotgun", .body = 0.4f, .height = 0.12f, .barrel = 0.5f, .radius = 0.04f, .stock = 0.32f};
  shotgun.bodyColour = 0x5A3A22;
  shotgun.barrelColour = 0x2B2F3A;
  shotgun.stockColour = 0x8A5A2B;
  shotgun.extra = Extra::Pump;
  shotgun.extraColour = 0x8A5A2B;
  shotgun.mass = 3.5f;
  g.push_back(shotgun);

  GunSpec sniper{.title = "Sniper", .body = 0.5f, .height = 0.12f, .barrel = 0.7f, .radius = 0.024f, .stock = 0.34f};
  sniper.bodyColour = 0x3E4A3A;
  sniper.barrelColour = 0x2B2F3A;
  sniper.stockColour = 0x3E4A3A;
  sniper.extra = Extra::Scope;
  sniper.mass = 4.5f;
  g.push_back(sniper);

  GunSpec laser{.title = "Laser Gun", .kind = Kind::Laser, .body = 0.36f, .height = 0.14f, .barrel = 0.22f,
                .radius = 0.035f};
  laser.bodyColour = 0xF04A7A;
  laser.barrelColour = 0xFFD1E0;
  laser.gripColour = 0x5A2236;
  laser.extra = Extra::Coil;
  laser.extraColour = 0xFF4D6D;
  laser.hasMuzzle = false;
  g.push_back(laser);

  GunSpec freeze{.title = "Freeze Gun", .body = 0.38f, .height = 0.14f, .barrel = 0.2f, .radius = 0.04f};
  freeze.bodyColour = 0x4FC3F7;
  freeze.barrelColour = 0xE1F5FE;
  freeze.gripColour = 0x2B5F7A;
  freeze.extra = Extra::Tank;
  freeze.extraColour = 0xB3E5FC;
  freeze.muzzle = EffectName::FreezeMuzzle;
  g.push_back(freeze);

  GunSpec wind{.title = "Wind Gun", .kind = Kind::Storm, .body = 0.4f, .height = 0.15f, .barrel = 0.22f,
               .radius = 0.05f};
  wind.bodyColour = 0x9CCC65;
  wind.barrelColour = 0xE8F5E9;
  wind.gripColour = 0x4E6B30;
  wind.extra = Extra::Funnel;
  wind.extraColour = 0xE8F5E9;
  wind.muzzle = EffectName::StormThrow;
  wind.mass = 2.5f;
  g.push_back(wind);

  GunSpec flame{.title = "Flame Thrower", .kind = Kind::Flame, .body = 0.5f, .height = 0.14f, .barrel = 0.3f,
                .radius = 0.035f, .stock = 0.12f};
  flame.bodyColour = 0xC0392B;
  flame.barrelColour = 0x4A5060;
  flame.stockColour = 0x8E2A20;
  flame.extra = Extra::Tank;
  flame.extraColour = 0xF5C542;
  // Must stay mounted: Build hands the flame thrower its effect only inside the hasMuzzle branch.
  flame.muzzle = EffectName::FlameThrow;
  flame.mass = 4;
  g.push_back(flame);

  // Plain guns whose entries stream or beam instead of firing.
  GunSpec torch{.title = "Torch Pistol"};
  // Kind stays Plain here, so Build sets no stream box, and with hasMuzzle off nothing is mounted
  // at the shoot point.
  torch.bodyColour = 0xE8772E;
  torch.barrelColour = 0xF5C542;
  torch.extra = Extra::Tank;
  torch.extraColour = 0xF5C542;
  torch.hasMuzzle = false;
  g.push_back(torch);

  GunSpec gust{.title = "Gust Pistol"};
  gust.bodyColour = 0x7FB8A4;
  gust.barrelColour = 0xE8F5E9;
  gust.extra = Extra::Funnel;
  gust.extraColour = 0xE8F5E9;
  gust.hasMuzzle = false;
  g.push_back(gust);

  GunSpec ray{.title = "Ray Pistol", .radius = 0.035f};
  ray.bodyColour = 0x8E5BD6;
  ray.barrelColour = 0xD9C6FF;
  ray.extra = Extra::Coil;
  ray.extraColour = 0xFF4D6D;
  ray.hasMuzzle = false;
  g.push_back(ray);
  return g;
}

}  // namespace

void RegisterGunTemplates() {
  for (GunSpec& spec : Specs()) {
    // The factory outlives this loop, so it owns the spec through a shared pointer. Each gun gets
    // its own Shared, and copies of the factory keep using that same one.
    auto s = std::make_shared<GunSpec>(std::move(spec));
    auto shared = std::make_shared<Shared>();
    engine::AssetRegistry::Current().RegisterPrefab(
        KeyOf(s->title), [s, shared](Transform* parent) { return Build(parent, *s, *shared); }, {"Sandbox"});
  }
}

}  // namespace content
