// The humanoid on the real GL backend (offscreen): it stands, walks, punches, is knocked down
// by a thrown box and gets up, seen through a virtual camera. Set ZEPH_SHOT_DIR to keep the
// screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "content/art/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::HumanoidBone;

namespace {

// Mesa keeps driver allocations for the life of the library: keep it loaded for the process.
class KeepGlLoaded : public ::testing::Environment {
 public:
  // Both SDL calls take a reference that is never given back, since there is no TearDown: when a
  // later display closes, the library's count does not reach zero. A failed video init is passed
  // over silently, and the scene test then skips itself if no context can be made.
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
// The pointer exists so that registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

// Draws only: no collider is added, so a caller that wants the box to be solid adds a BoxCollider
// of the same size itself.
MeshRenderer* Solid(const std::string& name, const Vec3& size, const Color& colour) {
  auto* o = SceneObject::Create(name);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box(size);
  auto m = Material::Create("Lit");
  m->SetColor(colour);
  r->SetSharedMaterial(m);
  return r;
}

// Where the shirt shows on a screenshot: the mean of its bluish pixels, and how many there are.
struct Blob {
  Vec2 centre{0};
  int pixels = 0;
};
// A pixel counts when blue is above 0.3, leads red by more than 0.15 and leads green by more than
// 0.05: (0.2, 0.4, 0.7) passes. The camera background used below, 0xC9D6DF, has blue only about
// 0.09 above red, so it stays out of the mean.
Blob FindShirt(const Texture2D& shot) {
  Blob b;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      Color c = shot.GetPixel(x, y);
      if (c.b > 0.3f && c.b > c.r + 0.15f && c.b > c.g + 0.05f) b.centre += Vec2(x, y), ++b.pixels;
    }
  // With no matching pixel the centre stays at (0, 0) instead of being divided by zero; callers
  // tell that case by the count.
  if (b.pixels) b.centre /= static_cast<float>(b.pixels);
  return b;
}

}  // namespace

TEST(HumanoidScene, StandsWalksPunchesFallsAndGetsUpOnScreen) {
  testing_support::TestRuntime tr;
  DisplayOptions o;
  o.width = 480;
  o.height = 320;
  o.offscreen = true;
  std::string why;
  auto display = Display::Create(o, &why);
  // A machine without a GL context skips the test rather than failing it, and the reason goes into
  // the log.
  if (!display) GTEST_SKIP() << "no GL context: " << why;

  auto* ground = Solid("Ground", {200, 1, 6}, Math::ColorFromHex(0x7FA86A));
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->gameObject()->AddComponent<BoxCollider>()->SetSize({200, 1, 6});
  auto rig = content::HumanoidRagdoll::Build(nullptr, {0, 0, 0});
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Math::ColorFromHex(0xC9D6DF);
  camObj->AddComponent<CameraBrain>();
  auto* vcam = SceneObject::Create("Follow")->AddComponent<VirtualCamera>();
  // The camera follows the character's root, so walking does not carry the shirt out of the
  // picture and heights on different screenshots can be compared.
  vcam->follow = &rig.character->transform();
  vcam->followOffset = {0, 1.0f, -6.5f};
  vcam->lens.fieldOfView = 40;
  tr.Frames(1);
  rig.puppet->MoveToTarget();
  int lost = 0, regained = 0;
  rig.balance->onLoseBalance.Add([&] { ++lost; });
  rig.balance->onRegainBalance.Add([&] { ++regained; });

  const char* keep = std::getenv("ZEPH_SHOT_DIR");
  testing_support::TempDir dir;
  // A failed capture is reported once by name, and a picture that cannot be loaded yields an empty
  // Blob, so the later pixel checks fail instead of reading a null texture.
  auto shoot = [&](const char* name) {
    std::string path = ((keep ? std::filesystem::path(keep) : dir.path()) / (std::string(name) + ".png")).string();
    EXPECT_TRUE(Renderer::Screenshot(path)) << name;
    auto shot = Texture2D::Load(path);
    return shot ? FindShirt(*shot) : Blob{};
  };
  // Projects the physics body, not the model's bone, so comparing it with the shirt's pixels shows
  // whether skin and ragdoll agree. It is evaluated at each call, after the camera has moved.
  auto chestOnScreen = [&] {
    return Vec2(cam->WorldToScreenPoint(rig.bodies[static_cast<size_t>(HumanoidBone::Spine)]->position()));
  };

  tr.Seconds(1.0f);
  Blob standing = shoot("1-stand");
  // Fatal on failure, because this centre is the height that the fallen and risen pictures are
  // measured against.
  ASSERT_GT(standing.pixels, 200) << "the shirt shows";
  EXPECT_LT(glm::length(standing.centre - chestOnScreen()), 25.0f) << "drawn where the chest body is";

  rig.animator->Play("Walk");
  for (int f = 0; f < 90; ++f) {
    // Each frame adds 0.02, so 90 frames carry the root 1.8 along x while the muscles have to keep
    // up.
    rig.character->transform().Translate({1.2f / 60, 0, 0}, Space::World);
    tr.Frames(1);
  }
  Blob walking = shoot("2-walk");
  EXPECT_GT(walking.pixels, 200);

  rig.animator->SetTrigger("atk1");
  tr.Seconds(0.22f);
  shoot("3-punch");
  tr.Seconds(0.8f);
  EXPECT_EQ(lost, 0) << "walking and punching keep it on its feet";

  auto* box = Solid("Box", Vec3(0.4f), Math::ColorFromHex(0xE5484D));
  // Starts 2.5 behind the character at chest height. At 15 per second it covers that in about 0.17
  // s, so the picture taken after 0.25 s shows the body just after the blow.
  box->transform().SetPosition(rig.character->transform().position() + Vec3(-2.5f, 1.3f, 0));
  box->gameObject()->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
  auto* rb = box->gameObject()->AddComponent<RigidBody>();
  rb->SetMass(10);
  rb->SetVelocity({15, 0, 0});
  tr.Seconds(0.25f);
  shoot("4-hit");
  tr.Seconds(1.5f);
  Blob lying = shoot("5-down");
  EXPECT_EQ(rig.balance->state(), BalanceState::Unpinned);
  // Screen y grows upwards, so lower on screen means a smaller value; 30 pixels is nearly a tenth
  // of the 320 pixel picture.
  EXPECT_LT(lying.centre.y, standing.centre.y - 30) << "the shirt is lower on screen: it fell";

  // Waits at most 480 frames and leaves early once balanced. The state is checked only after one
  // more second, so a body that rises and topples again still fails.
  for (int f = 0; f < 60 * 8 && rig.balance->state() != BalanceState::Balanced; ++f) tr.Frames(1);
  tr.Seconds(1.0f);
  Blob up = shoot("6-up");
  EXPECT_EQ(rig.balance->state(), BalanceState::Balanced);
  EXPECT_NEAR(up.centre.y, standing.centre.y, 20.0f) << "standing again";
  // Exactly one of each: a second fall during the get-up would end in the same state but show up
  // in these counters.
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(regained, 1);
}
