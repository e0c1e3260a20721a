// Getting up after a fall: the clip is chosen by the way the chest faces, and the body folds
// its legs under itself before it rises instead of swinging up stiff about its feet.
#include <gtest/gtest.h>

#include "content/art/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::HumanoidBone;

namespace {

struct Fallen {
  testing_support::TestRuntime tr;
  content::HumanoidRig rig;

  Fallen() {
    auto* ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 20});
    ground->transform().SetPosition({0, -0.5f, 0});
    rig = content::HumanoidRagdoll::Build(nullptr, {0, 0, 0});
    tr.Frames(1);
    rig.puppet->MoveToTarget();
    tr.Seconds(0.5f);
  }
  RigidBody* Body(HumanoidBone b) const { return rig.bodies[static_cast<size_t>(b)]; }
  // How far a knee is bent from the standing pose, degrees (the larger of the two).
  float KneeBend(const Quat& standL, const Quat& standR) const {
    auto bend = [&](HumanoidBone hip, HumanoidBone knee, const Quat& stand) {
      Quat rel = glm::inverse(Body(hip)->rotation()) * Body(knee)->rotation();
      return Math::Angle(rel, stand);
    };
    return std::max(bend(HumanoidBone::HipL, HumanoidBone::KneeL, standL),
                    bend(HumanoidBone::HipR, HumanoidBone::KneeR, standR));
  }
  Quat Relative(HumanoidBone hip, HumanoidBone knee) const {
    return glm::inverse(Body(hip)->rotation()) * Body(knee)->rotation();
  }
};

}  // namespace

TEST(GetUp, FoldsTheLegsBeforeRisingFromTheBackAndFromTheFront) {
  struct Case {
    const char* name;
    float push;  // chest pushed along the facing (+x): forward lands face down
    bool faceUp;
    const char* clip;
  };
  for (Case c : {Case{"face up", -3.5f, true, "GetUpBack"}, Case{"face down", 3.5f, false, "GetUpFront"}}) {
    SCOPED_TRACE(c.name);
    Fallen s;
    const float standingPelvis = s.Body(HumanoidBone::Root)->position().y;
    const Quat standL = s.Relative(HumanoidBone::HipL, HumanoidBone::KneeL);
    const Quat standR = s.Relative(HumanoidBone::HipR, HumanoidBone::KneeR);
    s.rig.balance->Unpin();
    for (HumanoidBone b : {HumanoidBone::Spine, HumanoidBone::Head})
      s.Body(b)->AddForce({c.push, 0, 0}, ForceMode::VelocityChange);

    // Down and lying still until the get-up starts; the chest faces as the case says.
    int frames = 0;
    while (s.rig.balance->state() != BalanceState::GetUp && frames++ < 60 * 10) s.tr.Frames(1);
    ASSERT_EQ(s.rig.balance->state(), BalanceState::GetUp);
    Vec3 chestFacing = s.Body(HumanoidBone::Spine)->rotation() * s.rig.balance->chestForward;
    EXPECT_EQ(chestFacing.y > 0, c.faceUp) << "chest facing y " << chestFacing.y;
    EXPECT_EQ(s.rig.animator->GetCurrentStateName(0), c.clip);
    EXPECT_LT(s.Body(HumanoidBone::Root)->position().y, 0.3f * standingPelvis) << "lying";

    // The knee bends past 45 degrees before the pelvis is half way up.
    float mostBent = 0;
    bool halfUp = false;
    for (int f = 0; f < 60 * 6 && s.rig.balance->state() == BalanceState::GetUp; ++f) {
      s.tr.Frames(1);
      if (s.Body(HumanoidBone::Root)->position().y > 0.5f * standingPelvis) {
        halfUp = true;
        break;
      }
      mostBent = std::max(mostBent, s.KneeBend(standL, standR));
    }
    EXPECT_TRUE(halfUp);
    EXPECT_GT(mostBent, 45.0f) << "knee bend before the pelvis rose past half its height";

    for (int f = 0; f < 60 * 6 && s.rig.balance->state() != BalanceState::Balanced; ++f) s.tr.Frames(1);
    ASSERT_EQ(s.rig.balance->state(), BalanceState::Balanced);
    s.tr.Seconds(2.0f);
    EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
    EXPECT_GT(s.Body(HumanoidBone::Head)->position().y, 1.4f) << "standing again";
  }
}
// The bend limits must open the way the clips bend: a knee that could only bend backwards
// stays straight whatever its muscle asks.
TEST(GetUp, MusclesBendHipsAndKneesTheWayTheClipDoes) {
  Fallen s;
  // Held up by its pins while it sits down hard.
  s.rig.balance->knockOutDistance = 100;
  s.rig.balance->collisionThreshold = 1000;
  s.rig.animator->Play("Sit");
  s.tr.Seconds(0.6f);
  auto& ms = s.rig.puppet->muscles();
  for (auto [parent, child] : {std::pair{HumanoidBone::Root, HumanoidBone::HipL}, {HumanoidBone::HipL, HumanoidBone::KneeL},
                               {HumanoidBone::Root, HumanoidBone::HipR}, {HumanoidBone::HipR, HumanoidBone::KneeR}}) {
    Quat target = glm::inverse(ms[static_cast<size_t>(parent)].targetRotation) * ms[static_cast<size_t>(child)].targetRotation;
    Quat body = s.Relative(parent, child);
    EXPECT_GT(Math::Angle(target, Quat(1, 0, 0, 0)), 90.0f) << static_cast<int>(child);
    EXPECT_LT(Math::Angle(target, body), 15.0f) << static_cast<int>(child);
  }
}

TEST(GetUp, StandsUpWhenTheGameTakesTheAnimatorOverMidWay) {
  Fallen s;
  s.rig.balance->Unpin();
  int frames = 0;
  while (s.rig.balance->state() != BalanceState::GetUp && frames++ < 60 * 10) s.tr.Frames(1);
  ASSERT_EQ(s.rig.balance->state(), BalanceState::GetUp);
  s.tr.Seconds(0.8f);
  s.rig.animator->Play("Idle");
  for (int f = 0; f < 60 * 4 && s.rig.balance->state() != BalanceState::Balanced; ++f) s.tr.Frames(1);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  s.tr.Seconds(1.5f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  EXPECT_GT(s.Body(HumanoidBone::Head)->position().y, 1.4f);
}
