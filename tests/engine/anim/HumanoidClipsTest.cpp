/*
 * Plays the humanoid clips on a real skeleton and judges them by where the bones end up and when
 * the hit event fires, not by their key values. Each test makes a fresh Character, starts a motion
 * by trigger or by Play, and steps the runtime. Heights are read along y and strides along x.
 */
#include <gtest/gtest.h>

#include "content/anim/HumanoidClips.h"
#include "content/art/Humanoid.h"
#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/Animator.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::Humanoid;
using content::HumanoidBone;

namespace {

struct Character {
  testing_support::TestRuntime tr;
  SceneObject* model = Humanoid::BuildSkeleton(nullptr);
  Animator* animator = model->AddComponent<Animator>();
  std::array<Transform*, content::kHumanoidBoneCount> bones = Humanoid::FindBones(model->transform());
  int hits = 0;
  Character() {
    animator->SetController(content::HumanoidClips::Controller());
    // The handler captures `this` to count hits, so a Character has to stay where it was built for
    // as long as its model can fire events.
    AnimationEventHandlers::On(*model).Add("OnEvent", [this](const AnimationEvent&) { ++hits; });
  }
  Vec3 At(HumanoidBone b) const { return bones[static_cast<size_t>(b)]->position(); }
};

}  // namespace

TEST(HumanoidClips, SkeletonHasTheBonesCharactersLookUp) {
  Character c;
  for (const char* name : {"Root_M", "Spine2_M", "Head_M", "Shoulder_L", "Shoulder_R", "Elbow_L", "Elbow_R",
                           "Wrist_L", "Wrist_R", "Hip_L", "Hip_R", "Knee_L", "Knee_R", "Ankle_L", "Ankle_R"})
    EXPECT_NE(c.animator->FindBone(name), nullptr) << name;
  EXPECT_NEAR(c.At(HumanoidBone::Root).y, 0.98f, 1e-4f);
}

TEST(HumanoidClips, StrikesHitOnceAtTheirMomentAndReturnToIdle) {
  for (const char* trigger : {"atk", "atk1", "atk2", "atk3", "atk4", "atk5", "Swing", "Stab", "Shoot"}) {
    Character c;
    c.tr.Seconds(0.5f);
    c.animator->SetTrigger(trigger);
    // The moment is read from the clip itself, so retiming a strike needs no change here. The
    // lookup relies on each trigger having a state of the same name on layer 0.
    float hitTime = content::HumanoidClips::HitTime(*c.animator->controller()->layers()[0].FindState(trigger)->clip);
    ASSERT_GT(hitTime, 0) << trigger;
    // The count is checked just before and just after the hit: for a hit at 0.30 s, at about 0.27
    // and 0.35 s. Both margins are longer than one 1/60 s frame.
    c.tr.Seconds(hitTime - 0.03f, 1.0f / 60);
    EXPECT_EQ(c.hits, 0) << trigger << " hits before its moment";
    c.tr.Seconds(0.08f, 1.0f / 60);
    EXPECT_EQ(c.hits, 1) << trigger;
    c.tr.Seconds(1.5f);
    EXPECT_EQ(c.hits, 1) << trigger;
    EXPECT_EQ(c.animator->GetCurrentClipName(0), "Idle") << trigger;
  }
}

TEST(HumanoidClips, StandingMotionsKeepFeetOnTheGroundAndTheHeadUp) {
  for (const char* state : {"Idle", "Walk", "atk1", "atk2", "atk3", "atk4", "atk5", "Swing", "Stab", "Shoot", "laser", "Dance"}) {
    Character c;
    c.animator->Play(state);
    float lowestFoot = 10, highestFoot = -10, lowestHead = 10;
    for (int f = 0; f < 60; ++f) {
      c.tr.Frames(1, 1.0f / 60);
      // Taking the lower ankle lets one foot lift freely in a step or kick; the value rises only
      // when both feet do.
      float foot = std::min(c.At(HumanoidBone::AnkleL).y, c.At(HumanoidBone::AnkleR).y);
      lowestFoot = std::min(lowestFoot, foot);
      highestFoot = std::max(highestFoot, foot);
      // Measured from the pelvis, so a crouch that lowers the whole body does not count as a
      // dropped head.
      lowestHead = std::min(lowestHead, c.At(HumanoidBone::Head).y - c.At(HumanoidBone::Root).y);
    }
    // The ankle sits 8 cm up in the bind pose: one foot stays near the ground throughout.
    EXPECT_GT(lowestFoot, 0.02f) << state << ": a foot goes into the ground";
    EXPECT_LT(highestFoot, 0.16f) << state << ": both feet leave the ground";
    EXPECT_GT(lowestHead, 0.35f) << state << ": the head drops to the pelvis";
  }
}

TEST(HumanoidClips, WalkSwingsArmsAgainstLegsAndFeetTakeTurns) {
  Character c;
  c.animator->Play("Walk");
  int leftAhead = 0, frames = 60;
  bool armAgainstLeg = true;
  for (int f = 0; f < frames; ++f) {
    c.tr.Frames(1, 1.0f / 60);
    float legL = c.At(HumanoidBone::KneeL).x - c.At(HumanoidBone::HipL).x;
    float armL = c.At(HumanoidBone::WristL).x - c.At(HumanoidBone::ShoulderL).x;
    // Adds 1 for each frame in which the left knee is further ahead of its hip than the right.
    // With 60 frames the total must lie strictly between 20 and 40, so neither leg leads for most
    // of the walk.
    leftAhead += legL > c.At(HumanoidBone::KneeR).x - c.At(HumanoidBone::HipR).x;
    // A positive product means arm and leg are on the same side: 0.2 and -0.15 pass, 0.2 and 0.15
    // fail. Frames with the leg within 0.1 of the middle are skipped, since the signs need not
    // change at the same instant.
    if (std::abs(legL) > 0.1f && legL * armL > 0) armAgainstLeg = false;
  }
  EXPECT_GT(leftAhead, frames / 3);
  EXPECT_LT(leftAhead, frames * 2 / 3);
  EXPECT_TRUE(armAgainstLeg);
}

TEST(HumanoidClips, DieEndsLyingAndSitLowersTheBody) {
  Character c;
  c.animator->Play("Die");
  c.tr.Seconds(2.0f);
  EXPECT_LT(c.At(HumanoidBone::Root).y, 0.3f);
  EXPECT_LT(std::abs(c.At(HumanoidBone::Head).y - c.At(HumanoidBone::Root).y), 0.25f) << "lying, not standing";
  EXPECT_EQ(c.animator->GetCurrentClipName(0), "Die") << "held";
  c.animator->Play("Sit");
  c.tr.Seconds(0.5f);
  EXPECT_LT(c.At(HumanoidBone::Root).y, 0.35f);
  // The pelvis is low but the head stays well above it, which tells sitting from the lying pose
  // checked before.
  EXPECT_GT(c.At(HumanoidBone::Head).y, 0.6f);
}
