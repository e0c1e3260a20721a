// Ragdolls that come to rest fall asleep, and wake again when something acts on them.
#include <gtest/gtest.h>

#include <functional>

#include "content/art/HumanoidRagdoll.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ragdoll/Puppet.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::HumanoidBone;

namespace {

// 50 steps a second, passed to the runtime explicitly so that the durations below turn into a
// known number of steps.
constexpr float kStep = 0.02f;

// The runtime comes before the constructor body that creates the ground, whose top lies at y = 0.
struct Floor {
  testing_support::TestRuntime tr;
  Floor() {
    auto* ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 20});
    ground->transform().SetPosition({0, -0.5f, 0});
  }
  // Adding 0.5 before the cast rounds to the nearest step. 0.3 / 0.02 may come out just under 15
  // in floating point, and plain truncation would then lose a step.
  void Seconds(float s) { tr.Frames(static_cast<int>(s / kStep + 0.5f), kStep); }
};

// Counts body by body, because parts of one ragdoll need not fall asleep together.
int Asleep(const content::HumanoidRig& rig) {
  int n = 0;
  for (RigidBody* b : rig.bodies) n += b->IsSleeping();
  return n;
}

// 80% of the 15 parts.
constexpr int kMostParts = 12;

}  // namespace

// Dropped standing, pushed over, or thrown down turned: it comes to rest within a few seconds.
TEST(RagdollRest, BareRagdollDroppedOnTheGroundFallsAsleep) {
  struct Case {
    const char* how;
    Vec3 feet;
    float turn;  // about z, radians
    Vec3 push;
  } cases[] = {
      {"standing, half a metre up", {0, 0.5f, 0}, 0, Vec3(0)},
      {"pushed over", {0, 0, 0}, 0, {2, 0, 0}},
      {"turned, from 1.5 m", {0, 1.5f, 0}, 1.2f, Vec3(0)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    Floor f;
    auto rig = content::HumanoidRagdoll::Build(nullptr, c.feet, {}, false);
    // Turned about the root's own origin before the first step, so it starts falling at the angle;
    // 1.2 radians is about 69 degrees, well on its way to lying flat.
    rig.root->transform().SetRotation(glm::angleAxis(c.turn, Vec3(0, 0, 1)));
    // Only the first body gets the speed, and the joints have to pass it on to the rest.
    rig.bodies[0]->SetVelocity(c.push);
    f.Seconds(8);
    EXPECT_GE(Asleep(rig), kMostParts) << "after 8 s";
    f.Seconds(7);
    // Asked a second time, because a ragdoll that twitches awake again after the first check has
    // not come to rest.
    EXPECT_GE(Asleep(rig), kMostParts) << "after 15 s";
    // Rules out a ragdoll that fell asleep still upright.
    EXPECT_LT(rig.bodies[0]->position().y, 0.4f) << "it lies on the ground";
  }
}

TEST(RagdollRest, CorpsesFallAsleep) {
  Floor f;
  std::vector<content::HumanoidRig> rigs;
  for (int i = 0; i < 3; ++i) {
    // Side by side, one of them on top of another.
    Vec3 at = i < 2 ? Vec3(1.2f * i, 0, 0) : Vec3(0.3f, 0.8f, 0);
    rigs.push_back(content::HumanoidRagdoll::Build(nullptr, at));
  }
  f.tr.Frames(1, kStep);
  for (auto& r : rigs) {
    // The bodies are put on their pose while the puppet is alive; once it is dead, this call no
    // longer stands it up.
    r.puppet->MoveToTarget();
    r.puppet->SetState(PuppetState::Dead);
  }
  f.Seconds(15);
  // Each corpse is counted by itself, so one restless body in the pile cannot hide behind the
  // others.
  for (size_t i = 0; i < rigs.size(); ++i) EXPECT_GE(Asleep(rigs[i]), kMostParts) << "corpse " << i;
}

// Three ways to disturb a sleeper, each tried on a freshly settled ragdoll. The act runs once and
// the waking must follow from it.
TEST(RagdollRest, AHitAJointChangeOrADragWakesASleepingRagdoll) {
  struct Case {
    const char* what;
    std::function<void(content::HumanoidRig&)> act;
  } cases[] = {
      {"hit", [](content::HumanoidRig& rig) {
         auto* ball = SceneObject::Create("Ball");
         // From 1.5 above at 8 per second the ball lands in under 0.2 s, inside the 0.3 s that the
         // test waits.
         ball->transform().SetPosition(rig.bodies[0]->worldCenterOfMass() + Vec3(0, 1.5f, 0));
         ball->AddComponent<SphereCollider>()->SetRadius(0.15f);
         auto* rb = ball->AddComponent<RigidBody>();
         rb->SetMass(4);
         rb->SetVelocity(Vec3(0, -8, 0));
       }},
      {"joint change", [](content::HumanoidRig& rig) {
         auto* knee = rig.joints[static_cast<size_t>(HumanoidBone::KneeL)];
         // The limit is read, changed in one field and written back, so its other settings stay as
         // they were. Nothing touches the body itself, so the setter has to do the waking.
         SoftJointLimit l = knee->lowAngularXLimit();
         l.limit = -90;
         knee->SetLowAngularXLimit(l);
       }},
      {"drag", [](content::HumanoidRig& rig) {
         RigidBody* hand = rig.bodies[static_cast<size_t>(HumanoidBone::WristL)];
         auto* finger = SceneObject::Create("Finger");
         // Placed on the hand before the joint is made, so the two ends start together. The finger
         // is kinematic and is not moved afterwards: making the joint must be enough to wake the
         // body.
         finger->transform().SetPosition(hand->position());
         auto* rb = finger->AddComponent<RigidBody>();
         rb->SetKinematic(true);
         finger->AddComponent<PointJoint>()->SetConnectedBody(hand);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Floor f;
    auto rig = content::HumanoidRagdoll::Build(nullptr, {0, 0.5f, 0}, {}, false);
    f.Seconds(15);
    // Fatal, because a body that never slept would pass the waking check for the wrong reason.
    ASSERT_GE(Asleep(rig), kMostParts);
    c.act(rig);
    f.Seconds(0.3f);
    // At most 2 of the 15 parts may still sleep, although each act touches just one of them. The
    // wait is 15 steps, too short to settle again.
    EXPECT_LT(Asleep(rig), 3) << "the whole body wakes";
  }
}
