/*
 * Checks the right arm of FullBodyIK against a three-joint chain built from plain scene objects.
 * Arm creates the chain and binds it by object name, the tests set a goal and weight on the
 * effector, and a frame of the runtime solves the pose. The joints are then read back in world
 * space, so goals, weights and bend direction must be set before Frames is called.
 */
#include <gtest/gtest.h>

#include "engine/ik/FullBodyIK.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// A right arm hanging from a shoulder at 1.4 m: upper arm 0.28 m, forearm 0.26 m.
struct Arm {
  testing_support::TestRuntime tr;
  SceneObject* model = SceneObject::Create("Model");
  SceneObject* shoulder = SceneObject::Create("Shoulder_R", &model->transform());
  SceneObject* elbow = SceneObject::Create("Elbow_R", &shoulder->transform());
  SceneObject* wrist = SceneObject::Create("Wrist_R", &elbow->transform());
  FullBodyIK* ik = model->AddComponent<FullBodyIK>();

  Arm() {
    // The straight arm hangs down, so the hand rests at y = 1.4 - 0.28 - 0.26 = 0.86.
    shoulder->transform().SetLocalPosition({0, 1.4f, 0});
    elbow->transform().SetLocalPosition({0, -0.28f, 0});
    wrist->transform().SetLocalPosition({0, -0.26f, 0});
    EXPECT_TRUE(ik->BindRightArm("Shoulder_R", "Elbow_R", "Wrist_R"));
  }
  Vec3 Hand() const { return wrist->transform().position(); }
};

}  // namespace

TEST(FullBodyIK, HandReachesReachableGoalsAndPointsAtTheOthers) {
  const Vec3 shoulder(0, 1.4f, 0);
  // The goals are about 0.07 to 0.5 m from the shoulder, inside the 0.02 to 0.54 m that the two
  // bones can span.
  for (Vec3 goal : {Vec3(0.3f, 1.3f, 0), Vec3(0.5f, 1.4f, 0), Vec3(0.1f, 1.0f, 0.2f), Vec3(-0.2f, 1.7f, 0),
                    Vec3(0.05f, 1.35f, 0), Vec3(0, 0.9f, 0)}) {
    Arm arm;
    arm.ik->rightHandEffector.position = goal;
    arm.ik->rightHandEffector.positionWeight = 1;
    arm.tr.Frames(1);
    EXPECT_LT(glm::length(arm.Hand() - goal), 0.02f) << goal.x << "," << goal.y << "," << goal.z;
    EXPECT_NEAR(glm::length(arm.elbow->transform().position() - shoulder), 0.28f, 1e-4f) << "bones keep their lengths";
  }
  Arm arm;
  Vec3 far(2, 1.4f, 0);
  arm.ik->rightHandEffector.position = far;
  arm.ik->rightHandEffector.positionWeight = 1;
  arm.tr.Frames(1);
  EXPECT_NEAR(arm.Hand().y, 1.4f, 0.01f);
  EXPECT_NEAR(arm.Hand().x, 0.54f, 0.01f) << "a goal out of reach gets a straight arm pointing at it";
}

TEST(FullBodyIK, WeightBlendsTargetFollowsAndElbowKeepsItsSide) {
  Arm arm;
  auto* target = SceneObject::Create("Target");
  target->transform().SetPosition({0.3f, 1.2f, 0});
  arm.ik->rightHandEffector.target = &target->transform();
  arm.ik->rightHandEffector.positionWeight = 0;
  arm.tr.Frames(1);
  EXPECT_NEAR(glm::length(arm.Hand() - Vec3(0, 0.86f, 0)), 0, 1e-4f) << "weight 0 leaves the pose";

  // Nothing re-animates this arm: each frame starts again from the pose it had.
  arm.ik->rightHandEffector.positionWeight = 0.5f;
  // The hand should stay at the midpoint (0.15, 1.03, 0). If frames built on each other, three
  // halvings would bring it 7/8 of the way to the target.
  arm.tr.Frames(3);
  Vec3 half = (Vec3(0, 0.86f, 0) + Vec3(0.3f, 1.2f, 0)) * 0.5f;
  EXPECT_LT(glm::length(arm.Hand() - half), 0.02f);

  arm.ik->rightHandEffector.positionWeight = 1;
  arm.ik->rightArm.bendGoal = &SceneObject::Create("Behind")->transform();
  arm.ik->rightArm.bendGoal->SetPosition({-1, 1.2f, 0});
  for (float y : {1.2f, 1.0f}) {
    target->transform().SetPosition({0.3f, y, 0});
    arm.tr.Frames(1);
    EXPECT_LT(glm::length(arm.Hand() - Vec3(0.3f, y, 0)), 0.02f);
    Vec3 s(0, 1.4f, 0), line = Vec3(0.3f, y, 0) - s;
    // The z of the cross product tells on which side of the shoulder-to-hand line a point lies.
    // For y = 1.2 the goal gives 0.3 * -0.2 - (-0.2 * -1) = -0.26, so the elbow must be negative
    // too.
    float elbowSide = glm::cross(line, arm.elbow->transform().position() - s).z;
    float goalSide = glm::cross(line, Vec3(-1, 1.2f, 0) - s).z;
    EXPECT_GT(elbowSide * goalSide, 0) << "the elbow bends towards its goal";
  }
}
