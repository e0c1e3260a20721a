// The play scenes, one per map of the configuration: a side-view stage at z = 0 in the map's
// own palette, the camera rig, the touch controls and the play interface.
#include <cmath>
#include <string>
#include <vector>

#include "content/art/PropMesh.h"
#include "content/prefabs/EffectTemplates.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/scenes/BlobShadows.h"
#include "content/scenes/PlayLayers.h"
#include "content/scenes/SandboxServices.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "frame/EffectPooling.h"
#include "sandbox/CameraController.h"
#include "sandbox/CameraShake.h"
#include "sandbox/GameController.h"
#include "sandbox/ParallaxBackGround.h"
#include "sandbox/ParallaxLayer.h"
#include "sandbox/PinchZoom.h"
#include "sandbox/PlayController.h"
#include "sandbox/TouchController.h"
#include "sandbox/items/BuildBlockTouch.h"
#include "sandbox/items/Power.h"
#include "sandbox/objects/Ground.h"

namespace content {

namespace {

using namespace engine;
using Math::ColorFromHex;

constexpr float kGroundTop = -0.5f;  // a block on cell y = 0 stands on the ground
constexpr float kStageWidth = 320;
constexpr float kBackWallZ = 7;

enum class Skyline { Hills, Dunes, City };

// The scenery's own generator, so building a map leaves the game's shared sequence alone.
struct Scatter {
  explicit Scatter(uint64_t seed) : state(seed) {}
  float Range(float lo, float hi) { return lo + (hi - lo) * state.NextFloat(); }
  RandomState state;
};

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Mix(const Color& a, const Color& b, float t) { return {glm::mix(Vec3(a), Vec3(b), t), 1.0f}; }

struct Palette {
  Color skyTop, skyHorizon;
  Color groundTop, groundSide, lip;
  Color backEdge;               // the low hedge, dune rim or kerb at the back of the stage
  Color farLayer, midLayer;     // desaturated: objects must stand out against them
  Color cloud;
  Color sun;
  Color light;
  float lightIntensity;
  Skyline skyline;
  uint32_t seed;
};

Palette GrassDay() {
  return {ColorFromHex(0x5DA9E0), ColorFromHex(0xCDE8F2), ColorFromHex(0x7CC35A), ColorFromHex(0x8A6A48),
          ColorFromHex(0xA8DC80), ColorFromHex(0x5E9E44), ColorFromHex(0xA9C7B0), ColorFromHex(0x93BE86),
          ColorFromHex(0xF6F8FA), ColorFromHex(0xFFF1B8), ColorFromHex(0xFFF6E8), 0.85f, Skyline::Hills, 11};
}

Palette Desert() {
  return {ColorFromHex(0xE9A867), ColorFromHex(0xF9E3BC), ColorFromHex(0xE7C083), ColorFromHex(0xB98552),
          ColorFromHex(0xF3D7A4), ColorFromHex(0xCFA06A), ColorFromHex(0xD7B593), ColorFromHex(0xDDB07B),
          ColorFromHex(0xFBEBD6), ColorFromHex(0xFFF4D6), ColorFromHex(0xFFEBD0), 0.9f, Skyline::Dunes, 23};
}

Palette NightCity() {
  return {ColorFromHex(0x121833), ColorFromHex(0x3B3F70), ColorFromHex(0x5A6072), ColorFromHex(0x353948),
          ColorFromHex(0x8D93A6), ColorFromHex(0x434859), ColorFromHex(0x262C4A), ColorFromHex(0x353C60),
          ColorFromHex(0x4A5078), ColorFromHex(0xEDEBD8), ColorFromHex(0xC9D2FF), 0.75f, Skyline::City, 37};
}

std::shared_ptr<Material> VertexLit() {
  auto m = Material::Create("Lit");
  m->SetColor(Color(1));
  return m;
}

SceneObject* MeshObject(const std::string& name, Transform* parent, const PropMesh& mesh,
                        const std::shared_ptr<Material>& material) {
  auto* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh.Build(name);
  r->SetSharedMaterial(material);
  return o;
}

// A far quad on the camera, coloured from the top colour down to the horizon colour, so the sky
// fills every view whatever the pan and zoom.
void Sky(Transform* camera, const Palette& p) {
  auto mesh = MeshBuilder::Quad(Vec2(1));
  std::vector<Color> colours;
  for (const Vec3& v : mesh->vertices()) colours.push_back(v.y > 0 ? p.skyTop : p.skyHorizon);
  mesh->SetColors(std::move(colours));
  auto* o = SceneObject::Create("Sky", camera);
  o->transform().SetLocalPosition({0, 0, 900});
  o->transform().SetLocalScale({5000, 1400, 1});
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  auto m = Material::Create("Unlit");
  m->SetColor(Color(1));
  r->SetSharedMaterial(m);
}

// The ground strip: a collider box, a top slab, its side, and a lighter lip along the front edge.
void Ground(const Palette& p, const std::shared_ptr<Material>& material) {
  auto* ground = SceneObject::Create("Ground");
  ground->SetLayer(layers::kGround);
  ground->transform().SetPosition({0, kGroundTop - 3, 2});
  auto* box = ground->AddComponent<BoxCollider>();
  box->SetSize({kStageWidth, 6, 8});
  box->SetFriction(0.8f);
  // Blood that hits the floor leaves a splat.
  ground->AddComponent<::Ground>();

  PropMesh m;
  m.Add(*MeshBuilder::Box({kStageWidth, 5.6f, 8}), {0, -0.2f, 0}, p.groundSide);
  m.Add(*MeshBuilder::Box({kStageWidth, 0.4f, 8}), {0, 2.8f, 0}, p.groundTop);
  m.Add(*MeshBuilder::Box({kStageWidth, 0.16f, 0.4f}), {0, 3.02f, -3.9f}, p.lip);
  // A darker band under the lip gives the edge a rim.
  m.Add(*MeshBuilder::Box({kStageWidth, 0.14f, 0.05f}), {0, 2.52f, -4.01f}, Mix(p.lip, p.groundSide, 0.2f));
  MeshObject("GroundArt", &ground->transform(), m, material);
}

// The low edge along the back of the stage: hedges, a dune rim or a kerb with lamp posts.
SceneObject* BackEdge(const Palette& p, const std::shared_ptr<Material>& material, Scatter& rng) {
  PropMesh m;
  const float z = 5.2f;
  switch (p.skyline) {
    case Skyline::Hills:
      for (float x = -kStageWidth / 2; x < kStageWidth / 2; x += rng.Range(2.2f, 3.6f))
        m.Add(*MeshBuilder::Sphere(rng.Range(0.7f, 1.1f), 10, 6), {x, kGroundTop + 0.2f, z}, p.backEdge);
      break;
    case Skyline::Dunes:
      for (float x = -kStageWidth / 2; x < kStageWidth / 2; x += rng.Range(7, 12))
        m.Add(*MeshBuilder::Sphere(rng.Range(2.5f, 3.5f), 14, 8), {x, kGroundTop - 2.2f, z + 1}, p.backEdge);
      for (float x = -kStageWidth / 2 + 5; x < kStageWidth / 2; x += rng.Range(14, 24)) {
        // Cacti: a trunk and one arm.
        Color cactus = ColorFromHex(0x7E9B62);
        m.Add(*MeshBuilder::Cylinder(0.22f, 2.2f, 8), {x, kGroundTop + 1.1f, z - 1}, cactus);
        m.Add(*MeshBuilder::Cylinder(0.16f, 0.9f, 8), {x + 0.45f, kGroundTop + 1.4f, z - 1}, cactus);
        m.Add(*MeshBuilder::Box({0.5f, 0.2f, 0.2f}), {x + 0.22f, kGroundTop + 1.0f, z - 1}, cactus);
      }
      break;
    case Skyline::City:
      m.Add(*MeshBuilder::Box({kStageWidth, 0.35f, 0.8f}), {0, kGroundTop + 0.17f, z}, p.backEdge);
      for (float x = -kStageWidth / 2 + 4; x < kStageWidth / 2; x += 12) {
        m.Add(*MeshBuilder::Cylinder(0.09f, 4.2f, 6), {x, kGroundTop + 2.1f, z}, ColorFromHex(0x2A2E3C));
        m.Add(*MeshBuilder::Box({0.7f, 0.16f, 0.3f}), {x + 0.3f, kGroundTop + 4.2f, z}, ColorFromHex(0x2A2E3C));
        m.Add(*MeshBuilder::Sphere(0.2f, 8, 6), {x + 0.55f, kGroundTop + 4.05f, z}, ColorFromHex(0xFFE7A0));
      }
      break;
  }
  return MeshObject("BackEdge", nullptr, m, material);
}

// Rays that miss everything else stop here; nothing collides with it.
void BackWallAndBounds() {
  auto* wall = SceneObject::Create("BackWall");
  wall->SetLayer(layers::kBackWall);
  wall->transform().SetPosition({0, 30, kBackWallZ});
  wall->AddComponent<BoxCollider>()->SetSize({kStageWidth, 80, 0.5f});
  for (float side : {-1.0f, 1.0f}) {
    auto* bound = SceneObject::Create(side < 0 ? "BoundLeft" : "BoundRight");
    bound->SetLayer(layers::kBound);
    bound->transform().SetPosition({side * 64, 30, 2});
    bound->AddComponent<BoxCollider>()->SetSize({1, 80, 10});
  }
}

// The far band: hills, mesas or a skyline; the mid band: nearer hills, dunes or buildings;
// clouds (or stars and haze) above. Each band is one mesh on a parallax layer.
SceneObject* Band(const std::string& name, const Vec3& at, const Vec3& multi, const PropMesh& m,
                  const std::shared_ptr<Material>& material) {
  auto* o = MeshObject(name, nullptr, m, material);
  o->transform().SetPosition(at);
  o->AddComponent<ParallaxLayer>()->multi = multi;
  return o;
}

void Building(PropMesh& m, float x, float w, float h, const Color& wall, Scatter& rng, bool lit) {
  m.Add(*MeshBuilder::Box({w, h, 3}), {x, h / 2, 0}, wall);
  if (!lit) return;
  Color window = ColorFromHex(0xF2C46B);
  for (float y = 1.5f; y < h - 1; y += 1.6f)
    for (float wx = -w / 2 + 0.9f; wx < w / 2 - 0.6f; wx += 1.3f)
      if (rng.Range(0, 100) < 45.0f) m.Add(*MeshBuilder::Box({0.6f, 0.8f, 0.1f}), {x + wx, y, -1.55f}, window);
}

void Parallax(const Palette& p, const std::shared_ptr<Material>& material, Scatter& rng) {
  const float span = 420;
  PropMesh far, mid, sky;
  switch (p.skyline) {
    case Skyline::Hills:
      for (float x = -span / 2; x < span / 2; x += rng.Range(18, 30))
        far.Add(*MeshBuilder::Sphere(rng.Range(16, 24), 18, 10), {x, -12, 0}, p.farLayer);
      for (float x = -span / 2; x < span / 2; x += rng.Range(12, 20))
        mid.Add(*MeshBuilder::Sphere(rng.Range(9, 13), 16, 10), {x, -7, 0}, p.midLayer);
      break;
    case Skyline::Dunes:
      for (float x = -span / 2; x < span / 2; x += rng.Range(26, 40)) {
        // Flat-topped mesas.
        float w = rng.Range(10, 18), h = rng.Range(7, 12);
        far.Add(*MeshBuilder::Cylinder(w / 2, h, 9), {x, h / 2 - 1, 0}, p.farLayer);
        far.Add(*MeshBuilder::Cylinder(w / 2 + 0.6f, 0.8f, 9), {x, h - 1, 0}, Shade(p.farLayer, 0.92f));
      }
      for (float x = -span / 2; x < span / 2; x += rng.Range(14, 22))
        mid.Add(*MeshBuilder::Sphere(rng.Range(10, 14), 16, 10), {x, -9, 0}, p.midLayer);
      break;
    case Skyline::City:
      for (float x = -span / 2; x < span / 2;) {
        float w = rng.Range(5, 9);
        Building(far, x, w, rng.Range(12, 26), p.farLayer, rng, true);
        x += w + rng.Range(0.5f, 2.0f);
      }
      for (float x = -span / 2; x < span / 2;) {
        float w = rng.Range(4, 7);
        Building(mid, x, w, rng.Range(6, 13), p.midLayer, rng, true);
        x += w + rng.Range(2.0f, 5.0f);
      }
      break;
  }
  // Clouds, or at night a few dim ones under the moon.
  for (float x = -span / 2; x < span / 2; x += rng.Range(22, 40)) {
    float y = rng.Range(14, 22);
    for (int i = 0; i < 4; ++i)
      sky.Add(*MeshBuilder::Sphere(rng.Range(1.6f, 2.8f), 12, 8), {x + static_cast<float>(i) * 2.2f - 3, y + rng.Range(-0.6f, 0.6f), 0},
              p.cloud);
  }
  SceneObject* clouds = Band("ParallaxClouds", {0, 0, 90}, {0.7f, 0.5f, 0}, sky, material);
  // The sun or moon glows: unlit, so the light does not shade it.
  PropMesh sun;
  sun.Add(*MeshBuilder::Sphere(5, 20, 12), Vec3(0), p.sun);
  auto glow = Material::Create("Unlit");
  glow->SetColor(Color(1));
  MeshObject("Sun", &clouds->transform(), sun, glow)->transform().SetLocalPosition({-30, 30, 10});
  Band("ParallaxFar", {0, kGroundTop, 55}, {0.45f, 0.25f, 0}, far, material);
  Band("ParallaxMid", {0, kGroundTop, 28}, {0.2f, 0.1f, 0}, mid, material);
}

// The rig: the main camera with its brain, the virtual camera following the anchor, the
// controller that pans, zooms and follows, the shake and the builder view's pinch zoom.
void CameraRig(const Palette& p) {
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = p.skyHorizon;
  camObj->AddComponent<CameraBrain>();
  Sky(&camObj->transform(), p);

  auto* anchor = SceneObject::Create("CameraAnchor");
  const float startK = 0.2f;
  CameraController defaults;
  anchor->transform().SetPosition({0, 3.2f, defaults.minZoom - std::abs(defaults.maxZoom - defaults.minZoom) * startK});

  auto* vcamObj = SceneObject::Create("Virtual Camera");
  vcamObj->transform().SetRotation(Math::Euler(5, 0, 0));
  auto* vcam = vcamObj->AddComponent<VirtualCamera>();
  vcam->follow = &anchor->transform();
  vcam->followOffset = {0, 0, -40};
  vcam->damping = Vec3(0.12f);
  vcam->lens.fieldOfView = 55;
  vcam->lens.orthographicSize = 7;
  auto* shake = vcamObj->AddComponent<CameraShake>();
  shake->vCam = vcam;
  vcamObj->AddComponent<PinchZoom>()->virtualCamera = vcam;

  auto* controller = SceneObject::Create("CameraController")->AddComponent<CameraController>();
  controller->mainCamTrans = &camObj->transform();
  controller->virtualCamera = vcam;
  controller->defaultTrans = &anchor->transform();
  controller->dragLayer = layers::PointerMask();
  controller->cameraShake = shake;
  controller->normal = {-47, 47, 1, 9};
  controller->builderMode = {-40, 40, 1, 12};
  controller->initialScale = startK;
  controller->defaultZ = startK;
}

// The touch dispatcher with its three controls, the play controller with the point body that
// dragged bodies hang on.
void TouchControls() {
  auto* playObj = SceneObject::Create("PlayController");
  auto* play = playObj->AddComponent<PlayController>();
  int mask = layers::PointerMask();
  play->characterLayer = mask;
  play->playSitelayer = (1 << layers::kGround) | (1 << layers::kBackWall);
  play->objectLayer = (1 << layers::kDefault) | (1 << layers::kObject) | (1 << layers::kBlock) | (1 << layers::kBodypart);
  play->hoverLayer = mask;
  auto* point = SceneObject::Create("PointRb", &playObj->transform());
  point->SetLayer(layers::kPoint);
  auto* rb = point->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  play->pointRb = rb;
  play->pointJoint = point->AddComponent<PointJoint>();

  auto* power = SceneObject::Create("Power")->AddComponent<Power>();
  auto* builder = SceneObject::Create("BuildBlockTouch")->AddComponent<BuildBlockTouch>();
  auto* touch = SceneObject::Create("TouchController")->AddComponent<TouchController>();
  touch->controls = {play, power, builder};
}

void BuildPlayScene(const Palette& p) {
  layers::SetUpPlayLayers();
  // Opened directly (tests, --scene) the run's services are not there yet.
  if (!GameController::instance) BuildSandboxServices();

  Scatter rng(p.seed);
  auto material = VertexLit();
  CameraRig(p);
  auto* light = SceneObject::Create("Directional Light");
  light->transform().SetRotation(Math::Euler(50, 30, 0));
  auto* l = light->AddComponent<Light>();
  l->color = p.light;
  l->intensity = p.lightIntensity;

  Ground(p, material);
  SceneObject* edge = BackEdge(p, material, rng);
  BackWallAndBounds();
  Parallax(p, material, rng);
  // The stage itself stays where it was authored, whatever a drag or blast did to it.
  auto* pin = SceneObject::Create("ParallaxBackGround")->AddComponent<ParallaxBackGround>();
  pin->parallaxs[ParallaxName::Back] = {&edge->transform()};

  auto* shadows = SceneObject::Create("BlobShadows")->AddComponent<BlobShadows>();
  shadows->groundY = kGroundTop;
  auto* effects = SceneObject::Create("EffectPooling")->AddComponent<EffectPooling>();
  FillEffectTemplates(*effects);

  TouchControls();
  play::BuildGameInterface();
}

}  // namespace

void RegisterPlayScenes() {
  auto& scenes = Runtime::Current().scenes();
  scenes.Register("Map 0", [](Scene&) { BuildPlayScene(GrassDay()); });
  scenes.Register("Map 1", [](Scene&) { BuildPlayScene(Desert()); });
  scenes.Register("Map 2", [](Scene&) { BuildPlayScene(NightCity()); });
}

}  // namespace content
