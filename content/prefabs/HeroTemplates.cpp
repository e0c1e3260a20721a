/*
 * Adds two characters to the common human template, each with its own component class and extra
 * parts. Each registration passes RegisterHuman a look, a make function that adds the class and a
 * dress function that runs once the human is wired up. Dressing hangs aiming points, effects and
 * meshes on the rig and stores pointers to them in the component. Parts go on the ragdoll, the
 * animated skeleton or the character depending on what they have to follow.
 */
#include "content/prefabs/HeroTemplates.h"

#include <memory>

#include "content/art/PropMesh.h"
#include "content/prefabs/HumanTemplates.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/ik/FullBodyIK.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "sandbox/objects/BrakkaObjector.h"
#include "sandbox/objects/CameramanBossObjector.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using engine::Math::ColorFromHex;

// Looks the bone up in the model's animated skeleton, while Part below gives the physics body for
// the same bone. The lookup runs on each call and the result is not checked, so the rig must have
// the bone.
Transform& Bone(const HumanoidRig& rig, HumanoidBone b) {
  return *Humanoid::FindBones(rig.model->transform())[static_cast<size_t>(b)];
}

engine::RigidBody& Part(const HumanoidRig& rig, HumanoidBone b) { return *rig.bodies[static_cast<size_t>(b)]; }

// A boxy film camera where the head is: body, lens barrel, two reels, a red tally light.
std::shared_ptr<engine::Mesh> CameraHead() {
  Color body = ColorFromHex(0x3A3F4B), trim = ColorFromHex(0x1E2128), glass = ColorFromHex(0x7FB7E6);
  PropMesh m;
  m.Add(*engine::MeshBuilder::Box({0.30f, 0.26f, 0.24f}), {0.02f, 0.02f, 0}, body);
  engine::Quat along = engine::Math::Euler(0, 0, 90);
  // The lens points along +x. It starts at x = 0.15, inside the body that ends at 0.17, and the
  // glass closes its far end at 0.29.
  m.Add(*engine::MeshBuilder::Cylinder(0.08f, 0.14f, 10), {0.22f, 0.02f, 0}, trim, along);
  m.Add(*engine::MeshBuilder::Cylinder(0.065f, 0.02f, 10), {0.295f, 0.02f, 0}, glass, along);
  engine::Quat side = engine::Math::Euler(90, 0, 0);
  // The reels' axes lie along z. Their lowest point, 0.22 - 0.09 = 0.13, is below the body's top
  // at 0.15, so they sit slightly sunk into it.
  for (float x : {-0.07f, 0.09f}) m.Add(*engine::MeshBuilder::Cylinder(0.09f, 0.05f, 12), {x, 0.22f, 0}, trim, side);
  m.Add(*engine::MeshBuilder::Box({0.04f, 0.04f, 0.04f}), {0.12f, 0.16f, 0.1f}, ColorFromHex(0xE5484D));
  return m.Build("CameraHead");
}

// Made with the first boss, shared by every later one.
struct BossArt {
  std::shared_ptr<engine::Mesh> head;
  std::shared_ptr<engine::Material> material;
  void Ensure() {
    // The head mesh stands for both fields, so they have to be filled together.
    if (head) return;
    head = CameraHead();
    material = engine::Material::Create("Lit");
  }
};

// A pooled effect's template copied as a part of the character, tinted.
engine::ParticleSystem* EffectCopy(const char* key, Transform& parent, const Vec3& at, const Color& tint) {
  engine::Prefab prefab = engine::AssetRegistry::Current().GetPrefab(key);
  // Without a registered template the part is an empty object that gets a plain particle system
  // below, so the hero still has something to play.
  SceneObject* o = prefab ? engine::Instantiate(prefab, &parent) : SceneObject::Create(key, &parent);
  o->transform().SetLocalPosition(at);
  auto* ps = o->GetComponent<engine::ParticleSystem>();
  if (!ps) ps = o->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->startColor = tint;
  return ps;
}

void DressBoss(const HumanoidRig& rig, HumanObjector& human, BossArt& art) {
  art.Ensure();
  // Valid only because this spec's make function adds a CameramanBossObjector; the two must be
  // changed together.
  auto& boss = static_cast<CameramanBossObjector&>(human);
  // The camera rides on the ragdoll's head, which the skin follows.
  auto* head = SceneObject::Create("CameraHead", &Part(rig, HumanoidBone::Head).transform());
  head->transform().SetLocalPosition({0, 0.1f, 0});
  auto* r = head->AddComponent<engine::MeshRenderer>();
  r->mesh = art.head;
  r->SetSharedMaterial(art.material);

  Transform& elbow = Bone(rig, HumanoidBone::ElbowR);
  boss.elbowRight = &elbow;
  // The hand's goal hangs ahead of a pivot that the boss turns at its target.
  // On the character, which does not turn with the facing: the aim holds while the boss turns.
  auto* pivot = SceneObject::Create("AimPivot", &rig.character->transform());
  boss.targetParent = &pivot->transform();
  auto* goal = SceneObject::Create("HandGoal", &pivot->transform());
  // Beyond the arm's reach, so the arm straightens and points along the aim.
  goal->transform().SetLocalPosition({0, 0, 3});
  auto* ik = rig.model->AddComponent<engine::FullBodyIK>();
  ik->BindRightArm(Humanoid::Name(HumanoidBone::ShoulderR), Humanoid::Name(HumanoidBone::ElbowR),
                   Humanoid::Name(HumanoidBone::WristR));
  ik->rightHandEffector.target = &goal->transform();
  // At zero weight the goal does not pull the hand, so the arm keeps its animated pose until the
  // weight is raised.
  ik->rightHandEffector.positionWeight = 0;

  // Out of the fist along the forearm: the muzzle's right axis points down the bone.
  auto* muzzle = SceneObject::Create("LaserPoint", &Bone(rig, HumanoidBone::WristR));
  muzzle->transform().SetLocalPosition({0, -0.16f, 0});
  // A turn of -90 degrees about z carries +x onto -y, the same direction as the offset above.
  muzzle->transform().SetLocalEulerAngles({0, 0, -90});
  boss.laserPoint = &muzzle->transform();
}

void DressBrakka(const HumanoidRig& rig, HumanObjector& human) {
  auto& hero = static_cast<BrakkaObjector&>(human);
  const Color core = ColorFromHex(0xFFB35C);
  Transform& model = rig.model->transform();
  // Between the pushed-out hands, looking where the model faces.
  auto* start = SceneObject::Create("VorsaStart", &model);
  start->transform().SetLocalPosition({0.55f, 1.3f, 0});
  // Turning 90 degrees about y carries this point's +z onto the model's +x, the side the offset
  // above lies on. The start effect is parented here and inherits the turn.
  start->transform().SetLocalEulerAngles({0, 90, 0});
  hero.startVorsaTrans = &start->transform();

  auto* beam = SceneObject::Create("VorsaBeam", &rig.character->transform());
  auto* line = beam->AddComponent<engine::LineRenderer>();
  // The two points are read as world positions, so the line does not shift with the character it
  // hangs on; whoever draws the beam has to update both ends.
  line->useWorldSpace = true;
  line->SetPositionCount(2);
  line->SetWidth(0.22f);
  line->startColor = Color(1, 0.95f, 0.8f, 1);
  line->endColor = Color(core.r, core.g, core.b, 0.85f);
  line->SetEnabled(false);
  hero.lr = line;

  hero.chargeEffect = EffectCopy("Effects/MorvathBeamCharge", model, {0.5f, 1.3f, 0}, core);
  hero.startEffect = EffectCopy("Effects/SteelwightShootMuzzle", start->transform(), Vec3(0), core);
  hero.hitEffect = EffectCopy("Effects/SteelwightShootHit", rig.character->transform(), Vec3(0), core);
}

// The height also sizes the character's collider in HumanTemplates: 2.1 / 1.8 is about 1.17, which
// makes the box 2.1 tall with its centre at 1.05. The mass is given to the mover body too.
HumanoidParams BossLook() {
  HumanoidParams p = HumanoidParams::Human();
  p.height = 2.1f;
  p.bodyWidth = 1.15f;
  p.limbThickness = 1.1f;
  p.mass = 95;
  p.shirt = ColorFromHex(0x2F3440);
  p.pants = ColorFromHex(0x1F232B);
  p.belt = ColorFromHex(0x111318);
  p.skin = ColorFromHex(0x9AA3B3);
  p.hair = ColorFromHex(0x2F3440);
  return p;
}

HumanoidParams BrakkaLook() {
  HumanoidParams p = HumanoidParams::Human();
  p.height = 1.95f;
  p.limbThickness = 1.1f;
  p.mass = 80;
  p.shirt = ColorFromHex(0xFF8A3D);
  p.pants = ColorFromHex(0x2B3A67);
  p.belt = ColorFromHex(0x1C2544);
  p.skin = ColorFromHex(0xF2C29B);
  p.hair = ColorFromHex(0x1A1410);
  return p;
}

}  // namespace

void RegisterHeroTemplates() {
  HumanSpec boss{"CameramanBoss", HumanKind::Human, TeamName::none, "Holders/CameramanBoss", BossLook()};
  boss.make = [](SceneObject& c) -> HumanObjector* { return c.AddComponent<CameramanBossObjector>(); };
  // The art is created once with this lambda and held by a shared pointer, so every spawned boss
  // reuses one head mesh and one material.
  boss.dress = [art = std::make_shared<BossArt>()](const HumanoidRig& rig, HumanObjector& human) {
    DressBoss(rig, human, *art);
  };
  RegisterHuman(std::move(boss));
  HumanSpec brakka{"Brakka", HumanKind::Human, TeamName::none, "Holders/Brakka", BrakkaLook()};
  brakka.make = [](SceneObject& c) -> HumanObjector* { return c.AddComponent<BrakkaObjector>(); };
  brakka.dress = DressBrakka;
  RegisterHuman(std::move(brakka));
}

}  // namespace content
