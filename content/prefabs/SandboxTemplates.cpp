/*
 * Registers the builder objects and grid blocks of the sandbox as prefabs and assembles them on
 * demand. Each entry is a Spec giving collider shape, physical values and an art function;
 * Register keeps it with a Shared that the first spawn fills. BuildObject then creates the
 * container, body and model, and links the Builder or BuilderBlock component to them. The art
 * functions at the end draw each look around the origin, and their dimensions have to agree with
 * the collider sizes given at registration.
 */
#include "content/prefabs/SandboxTemplates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/PropMesh.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "frame/SoundHandler.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/Builder.h"
#include "sandbox/objects/BuilderBlock.h"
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

constexpr int kBlockModelLayer = 10;  // block meshes: the play controller's rays must see them

// Picks the collider in AddCollider; Convex takes its form from the art's own vertices instead of
// from a size or radius.
enum class Shape { Box, Sphere, Convex };

// One builder object or block as content describes it.
struct Spec {
  std::string name;
  Shape shape = Shape::Box;
  Vec3 size{1};       // box collider
  float radius = 0.5f;  // sphere collider
  float mass = 10;
  float friction = 0.6f;
  float bounciness = 0;
  std::function<PropMesh()> art;
};

// What every instance of one template shares, made on first use.
struct Shared {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  // Stays null unless the shape is Convex.
  std::shared_ptr<engine::PhysicsMesh> hull;
};

void EnsureShared(const Spec& s, Shared& shared) {
  if (shared.mesh) return;
  PropMesh art = s.art();
  shared.mesh = art.Build(s.name);
  shared.material = engine::Material::Create("Lit");
  shared.material->SetColor(Color(1));
  if (s.shape == Shape::Convex) {
    shared.hull = std::make_shared<engine::PhysicsMesh>();
    // The collision hull uses the same points as the drawn mesh, so changing the art of a convex
    // object also changes how it collides.
    shared.hull->vertices = art.vertices();
  }
}

// Each shape must set `c`, because friction and bounciness are applied through it right after the
// switch; a new Shape needs its own case.
engine::Collider* AddCollider(SceneObject* o, const Spec& s, const Shared& shared) {
  engine::Collider* c = nullptr;
  switch (s.shape) {
    case Shape::Box: {
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->SetSize(s.size);
      c = box;
      break;
    }
    case Shape::Sphere: {
      auto* sphere = o->AddComponent<engine::SphereCollider>();
      sphere->SetRadius(s.radius);
      c = sphere;
      break;
    }
    case Shape::Convex: {
      auto* hull = o->AddComponent<engine::MeshCollider>();
      hull->SetMesh(shared.hull);
      // The physics mesh holds vertices but is given no triangles, so the collider has to wrap
      // them in a hull.
      hull->SetConvex(true);
      c = hull;
      break;
    }
  }
  c->SetFriction(s.friction);
  c->SetBounciness(s.bounciness);
  return c;
}

// What the control bar offers on a selected object: blocks sit in the builder's grid and are not
// turned.
std::vector<std::shared_ptr<ActionControlSO>> ControlActions(bool block) {
  auto& assets = engine::AssetRegistry::Current();
  std::vector<std::shared_ptr<ActionControlSO>> out;
  std::vector<const char*> keys = {"Actions/LockDrag", "Actions/Delete"};
  // Slips in between the two others, giving LockDrag, Rotate, Delete; an action that fails to load
  // is left out below and the rest keep their order.
  if (!block) keys.insert(keys.begin() + 1, "Actions/Rotate");
  for (const char* key : keys)
    if (auto a = assets.Load<ActionControlSO>(key)) out.push_back(std::move(a));
  return out;
}

// Container > object (the body, the sound) > model. Sandbox bodies stay in the z = 0 plane.
template <class Kind>
SceneObject* BuildObject(Transform* parent, const Spec& s, Shared& shared, TypeObject type, bool blockModel) {
  // Must come before the renderer and the collider, which read the shared mesh, material and hull.
  EnsureShared(s, shared);
  auto* root = SceneObject::Create(s.name, parent);
  auto* container = root->AddComponent<ObjectorParent>();
  auto* body = SceneObject::Create("Object", &root->transform());
  auto* model = SceneObject::Create("Model", &body->transform());
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->mesh = shared.mesh;
  renderer->SetSharedMaterial(shared.material);
  // Only the model moves to this layer; the body that carries the collider is left as created.
  if (blockModel) model->SetLayer(kBlockModelLayer);
  engine::Collider* collider = AddCollider(body, s, shared);
  auto* rb = body->AddComponent<engine::RigidBody>();
  rb->SetMass(s.mass);
  rb->SetAngularDrag(0.3f);
  // What remains free is movement in x and y and turning about z.
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                     engine::RigidbodyConstraints::FreezeRotationY);
  auto* source = body->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  auto* sound = body->AddComponent<SoundHandler>();
  sound->source = source;
  auto* object = body->AddComponent<Kind>();
  // Container and object point at each other: `op` leads up to the container, and `container->o`
  // below leads back down. Both links have to be set for each new kind.
  object->op = container;
  object->type = type;
  object->trans = &body->transform();
  object->modelObj = model;
  object->colliders = {collider};
  container->o = object;
  auto* actions = body->AddComponent<ActionEntity>();
  // `blockModel` also serves as the block flag here, so a block loses the Rotate action along with
  // getting its layer.
  actions->actions = ControlActions(blockModel);
  return root;
}

// `block` chooses the component class, the model's layer and the actions, while `type` is only
// stored on the object; callers must pass a matching pair.
void Register(const std::string& key, Spec spec, TypeObject type, bool block) {
  auto shared = std::make_shared<Shared>();
  auto s = std::make_shared<Spec>(std::move(spec));
  engine::AssetRegistry::Current().RegisterPrefab(
      key,
      [s, shared, type, block](Transform* parent) -> SceneObject* {
        return block ? BuildObject<BuilderBlock>(parent, *s, *shared, type, true)
                     : BuildObject<Builder>(parent, *s, *shared, type, false);
      },
      {"Sandbox"});
}

// --- Art ---

// A box with a frame of darker bars along its twelve edges.
PropMesh FramedBox(const Vec3& size, float bar, const Color& face, const Color& frame) {
  PropMesh m;
  // Smaller than the frame by a quarter bar on each side, so the bars stand proud. For size 1 and
  // bar 0.14 the face lies at 0.465 and the frame at 0.5.
  m.Add(*MeshBuilder::Box(size - Vec3(bar * 0.5f)), Vec3(0), face);
  // Bar centres sit half a bar inside the outer size, which keeps the frame flush with the box:
  // 0.43 + 0.07 = 0.5 for a bar of 0.14.
  Vec3 h = size * 0.5f - Vec3(bar * 0.5f);
  // Three directions times four sign pairs give the twelve edges. The bar runs the full size along
  // `axis`, and the modulo finds the other two axes: for y (1) they are z (2) and x (0).
  for (int axis = 0; axis < 3; ++axis)
    for (int a = -1; a <= 1; a += 2)
      for (int b = -1; b <= 1; b += 2) {
        Vec3 len(bar);
        len[axis] = size[axis];
        Vec3 at(0);
        at[(axis + 1) % 3] = static_cast<float>(a) * h[(axis + 1) % 3];
        at[(axis + 2) % 3] = static_cast<float>(b) * h[(axis + 2) % 3];
        m.Add(*MeshBuilder::Box(len), at, frame);
      }
  return m;
}

PropMesh Crate(const Color& face, const Color& frame) {
  PropMesh m = FramedBox(Vec3(1), 0.14f, face, frame);
  // A diagonal brace on the front and the back.
  Quat brace = engine::Math::Euler(0, 0, 45);
  // The brace spans z from 0.44 to 0.5, level with the frame and in front of the recessed face.
  // Turned by 45 degrees, its corners reach about 0.45, so its ends are buried in the frame bars.
  for (float z : {-0.47f, 0.47f}) m.Add(*MeshBuilder::Box({1.15f, 0.12f, 0.06f}), {0, 0, z}, frame, brace);
  return m;
}

PropMesh Plank(float length) {
  PropMesh m;
  Color wood = ColorFromHex(0xD9A566), grain = ColorFromHex(0xB7834A);
  m.Add(*MeshBuilder::Box({length, 0.2f, 0.6f}), Vec3(0), wood);
  // Slightly taller than the wood, so the strips show 0.0025 above and below it instead of sharing
  // its surface and flickering.
  for (float z : {-0.15f, 0.15f}) m.Add(*MeshBuilder::Box({length * 0.96f, 0.205f, 0.03f}), {0, 0, z}, grain);
  // Bands near both ends, placed in proportion to the length: at x = -1.08 and 1.08 for a 2.4
  // plank.
  for (float x : {-0.45f, 0.45f}) m.Add(*MeshBuilder::Box({0.05f, 0.21f, 0.62f}), {x * length, 0, 0}, grain);
  return m;
}

PropMesh Barrel() {
  PropMesh m;
  Color body = ColorFromHex(0xC0392B), hoop = ColorFromHex(0x5B2C22), lid = ColorFromHex(0x8E2A20);
  m.Add(*MeshBuilder::Cylinder(0.45f, 1.1f, 10), Vec3(0), body);
  for (float y : {-0.3f, 0.3f}) m.Add(*MeshBuilder::Cylinder(0.47f, 0.07f, 10), {0, y, 0}, hoop);
  // Centred on the body's top face at 0.55, so half of its thickness, 0.01, rises above the rim.
  m.Add(*MeshBuilder::Cylinder(0.38f, 0.02f, 10), {0, 0.55f, 0}, lid);
  return m;
}

Color BeachStripe(const Vec3& c) {
  static const Color kStripes[] = {ColorFromHex(0xE5484D), ColorFromHex(0xF7F3E8), ColorFromHex(0xF5C542),
                                   ColorFromHex(0xF7F3E8), ColorFromHex(0x3E9BD6), ColorFromHex(0xF7F3E8)};
  // The caps around both poles are plain; the limit is absolute and fits the ball of radius 0.4
  // that uses this painter.
  if (std::abs(c.y) > 0.34f) return ColorFromHex(0xF7F3E8);
  float angle = std::atan2(c.z, c.x) + 3.14159265f;
  // The angle from 0 to a full turn maps to six sectors, and a point on +x gives half a turn, so
  // index 3. The modulo folds an exact full turn, which would give 6, back to 0.
  return kStripes[static_cast<int>(angle / (2 * 3.14159265f) * 6) % 6];
}

Color SteelFacet(const Vec3& c) {
  // A repeatable pseudo-random shade from 0.5 up to 1, taken from the position: (0.2, 0.1, 0)
  // gives 1.9, the fraction 0.9 and so a shade of 0.95.
  float shade = 0.5f + 0.5f * std::fmod(std::abs(c.x * 7 + c.y * 5 + c.z * 3), 1.0f);
  return glm::mix(ColorFromHex(0x5B6670), ColorFromHex(0x9AA5AF), shade);
}

// `paint` is a plain function pointer, so a lambda that captures something cannot be passed.
PropMesh Ball(float radius, Color (*paint)(const Vec3&)) {
  PropMesh m;
  m.AddPainted(*MeshBuilder::Sphere(radius, 12, 8), Vec3(0), paint);
  return m;
}

PropMesh BrickBlock() {
  PropMesh m;
  Color brick = ColorFromHex(0xB5523B), mortar = ColorFromHex(0xD9CBB8);
  // A little smaller than the block, so the bricks, which are 1 deep, stand out 0.01 at the front
  // and the back.
  m.Add(*MeshBuilder::Box(Vec3(0.98f)), Vec3(0), mortar);
  // Two courses of bricks per face, offset by half a brick.
  for (int row = 0; row < 4; ++row) {
    // Row centres 0.25 apart: -0.375, -0.125, 0.125 and 0.375.
    float y = -0.375f + 0.25f * static_cast<float>(row);
    float offset = row % 2 ? 0.25f : 0;
    for (float x = -0.5f + offset; x < 0.5f; x += 0.5f) {
      float lo = std::max(x, -0.5f), hi = std::min(x + 0.5f, 0.5f);
      // Each brick is 0.04 less than its slot in width and height, which leaves the mortar visible
      // as joints of 0.04.
      m.Add(*MeshBuilder::Box({hi - lo - 0.04f, 0.21f, 1.0f}), {(lo + hi) * 0.5f, y, 0}, brick);
    }
  }
  return m;
}

}  // namespace

void RegisterSandboxTemplates() {
  const TypeObject builder = TypeObject::builder, block = TypeObject::blockBuilder;
  // The inner closure copies both colour codes, as it runs at the first spawn, long after `crate`
  // has returned.
  auto crate = [](unsigned face, unsigned frame) { return [=] { return Crate(ColorFromHex(face), ColorFromHex(frame)); }; };
  Register("Sandbox/Builder/WoodCrate", {"Wood Crate", Shape::Box, Vec3(1), 0, 12, 0.7f, 0, crate(0xC8914B, 0x8A5A2B)}, builder, false);
  Register("Sandbox/Builder/MetalCrate", {"Metal Crate", Shape::Box, Vec3(1), 0, 40, 0.5f, 0, crate(0x8F9BA6, 0x4F5A63)}, builder, false);
  // The length stands twice, in the collider size and in the Plank call; change both together or
  // the plank collides at another length than it shows.
  Register("Sandbox/Builder/Plank", {"Plank", Shape::Box, {2.4f, 0.2f, 0.6f}, 0, 6, 0.7f, 0, [] { return Plank(2.4f); }}, builder, false);
  Register("Sandbox/Builder/LongPlank", {"Long Plank", Shape::Box, {4, 0.2f, 0.6f}, 0, 9, 0.7f, 0, [] { return Plank(4); }}, builder, false);
  // Size and radius are not read for a convex shape; they only fill their places in the Spec.
  Register("Sandbox/Builder/Barrel", {"Barrel", Shape::Convex, Vec3(1), 0, 20, 0.6f, 0.1f, Barrel}, builder, false);
  // The collider radius and the Ball radius have to stay equal, here 0.4.
  Register("Sandbox/Builder/BeachBall", {"Beach Ball", Shape::Sphere, Vec3(1), 0.4f, 1, 0.5f, 0.7f, [] { return Ball(0.4f, BeachStripe); }}, builder, false);
  Register("Sandbox/Builder/SteelBall", {"Steel Ball", Shape::Sphere, Vec3(1), 0.35f, 60, 0.4f, 0.05f, [] { return Ball(0.35f, SteelFacet); }}, builder, false);

  auto framed = [](unsigned face, unsigned frame) {
    return [=] { return FramedBox(Vec3(1), 0.08f, ColorFromHex(face), ColorFromHex(frame)); };
  };
  // Blocks have a unit collider and unit-sized art; the entries differ in mass, friction and look.
  Register("Sandbox/Block/WoodBlock", {"Wood Block", Shape::Box, Vec3(1), 0, 10, 0.7f, 0, framed(0xC8914B, 0x9C6A36)}, block, true);
  Register("Sandbox/Block/StoneBlock", {"Stone Block", Shape::Box, Vec3(1), 0, 30, 0.8f, 0, framed(0x9AA0A6, 0x6E757C)}, block, true);
  Register("Sandbox/Block/BrickBlock", {"Brick Block", Shape::Box, Vec3(1), 0, 20, 0.8f, 0, BrickBlock}, block, true);
  Register("Sandbox/Block/IceBlock", {"Ice Block", Shape::Box, Vec3(1), 0, 8, 0.05f, 0, framed(0xA8D8EA, 0xDDF1F8)}, block, true);
}

}  // namespace content
