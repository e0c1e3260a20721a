// A development scene (--scene HumanoidDemo): a humanoid stands, walks, punches, is knocked
// down by a thrown box and gets up, over and over.
#include "content/art/HumanoidRagdoll.h"
#include "content/art/SolidBox.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tasks/Tasks.h"

namespace content {

namespace {

using namespace engine;

class HumanoidDemoDirector : public Component {
 public:
  // Filled in by the builder after AddComponent returns. Start and the routine use its pointers
  // unchecked, so it must be set before Start runs.
  HumanoidRig rig;

  void Start() override {
    rig.puppet->MoveToTarget();
    StartRoutine(Show());
  }

 private:
  Routine Show() {
    for (;;) {
      co_await WaitSeconds(1.0f);
      rig.animator->Play("Walk");
      // Moves by speed times frame time, so the walk covers about 1.2 * 1.5 = 1.8 units at any
      // frame rate. World space keeps it along +x whichever way the character faces.
      for (float t = 0; t < 1.5f; t += Time::deltaTime()) {
        rig.character->transform().Translate({1.2f * Time::deltaTime(), 0, 0}, Space::World);
        co_await NextFrame();
      }
      rig.animator->Play("Idle");
      rig.animator->SetTrigger("atk1");
      co_await WaitSeconds(1.0f);
      Throw();
      // Gives the box time to land before the balance is tested. It covers the 2.5 units at 15 a
      // second in about 0.17 s; tested at once, the state could still be Balanced and the wait for
      // getting up would be skipped.
      co_await WaitSeconds(1.0f);
      while (rig.balance->state() != BalanceState::Balanced) co_await NextFrame();
      co_await WaitSeconds(1.0f);
    }
  }

  void Throw() {
    auto* box = SolidBox("Thrown Box", Vec3(0.4f), Math::ColorFromHex(0xE5484D));
    // Starts behind the walk direction and 1.3 above the character's origin, so the +x velocity
    // carries it into the upper body from the back.
    box->transform().SetPosition(rig.character->transform().position() + Vec3(-2.5f, 1.3f, 0));
    box->gameObject()->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
    auto* rb = box->gameObject()->AddComponent<RigidBody>();
    rb->SetMass(10);
    rb->SetVelocity({15, 0, 0});
    // A cycle's fixed waits and walk add up to 5.5 s, so an old box may briefly overlap the next
    // one, but they don't pile up.
    Destroy(box->gameObject(), 6.0f);
  }
};

void BuildHumanoidDemo(Scene&) {
  auto* ground = SolidBox("Ground", {200, 1, 6}, Math::ColorFromHex(0x7FA86A));
  ground->transform().SetPosition({0, -0.5f, 0});
  // Matches the drawn box, so the surface stood on is the one seen: centre -0.5 plus half of 1
  // puts it at y = 0, where the humanoid is built.
  ground->gameObject()->AddComponent<BoxCollider>()->SetSize({200, 1, 6});
  auto* light = SceneObject::Create("Directional Light");
  light->transform().SetRotation(Math::Euler(50, 30, 0));
  light->AddComponent<Light>();

  auto* director = SceneObject::Create("Director")->AddComponent<HumanoidDemoDirector>();
  // Must come before the virtual camera is set up, which takes the address of this character's
  // transform to follow.
  director->rig = HumanoidRagdoll::Build(nullptr, {0, 0, 0});

  auto* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Math::ColorFromHex(0xC9D6DF);
  camObj->AddComponent<CameraBrain>();
  auto* vcam = SceneObject::Create("Follow")->AddComponent<VirtualCamera>();
  vcam->follow = &director->rig.character->transform();
  // Looks along z from 6.5 units away, so the walk and the throw, both along x, are seen from the
  // side.
  vcam->followOffset = {0, 1.0f, -6.5f};
  vcam->lens.fieldOfView = 40;
}

}  // namespace

void RegisterHumanoidDemo() { Runtime::Current().scenes().Register("HumanoidDemo", BuildHumanoidDemo); }

}  // namespace content
