/*
 * Builds small rigs of one body tied to the world or two bodies tied to each other, advances the
 * simulation and measures how far the pose strays from what the joint allows. Tests of limits,
 * projection and drive targets set gravity to zero, while the torque cap test leaves it in place
 * because the arm's weight is the load it measures against. Where several settings are compared,
 * each gets a fresh pair of bodies. The last test covers lifetime: how a joint ends when a body or
 * the joint itself is destroyed.
 */
#include "PhysicsFixture.h"

#include "engine/physics/BallJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PointJoint.h"

namespace physics_test {

// The pushes run one after another on the same ball, so each starts from wherever the last one
// left it, inside the limit. Sixty steps are 1.2 s, and even the slowest push, about 5.8 m/s,
// would carry a free ball far beyond 1 m in that time.
TEST_F(PhysicsTest, RadialLinearLimitHoldsInEveryDirection) {
  Physics::SetGravity(Vec3(0));
  RigidBody* rb = Ball("Tethered", Vec3(0, 5, 0), 0.2f);
  auto* j = rb->gameObject()->AddComponent<ConfigurableJoint>();  // to the world
  for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, JointMotion::Limited);
  j->SetLinearLimit({1.0f});
  for (Vec3 push : {Vec3(6, 0, 0), Vec3(0, -6, 0), Vec3(4, 4, 4), Vec3(-3, 0, 5)}) {
    rb->SetVelocity(push);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      farthest = std::max(farthest, glm::length(rb->position() - Vec3(0, 5, 0)));
    }
    SCOPED_TRACE(push.x);
    EXPECT_GT(farthest, 0.9f);   // it reaches the limit...
    EXPECT_LT(farthest, 1.06f);  // ...of a sphere, not of a box (whose corner is at 1.73)
  }
}

// At 5 rad/s the 30 degree limit, about 0.52 rad, is met after roughly a tenth of a second, so the
// body spends the rest of the 60 steps at or between its stops. The x angle is checked by size
// alone, because either limit may be where it ends.
TEST_F(PhysicsTest, LockedAxesAndAngularLimits) {
  Physics::SetGravity(Vec3(0));
  RigidBody* rb = Box("Hinge", Vec3(0, 5, 0));
  auto* j = rb->gameObject()->AddComponent<ConfigurableJoint>();
  for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, JointMotion::Locked);
  j->SetAngularXMotion(JointMotion::Limited);
  j->SetLowAngularXLimit({-30});
  j->SetHighAngularXLimit({30});
  j->SetAngularYMotion(JointMotion::Locked);
  j->SetAngularZMotion(JointMotion::Locked);
  rb->SetAngularVelocity(Vec3(5, 3, 3));
  rb->SetVelocity(Vec3(2, 2, 2));
  Steps(60);
  EXPECT_NEAR(glm::length(rb->position() - Vec3(0, 5, 0)), 0, 0.02f);
  Vec3 e = glm::eulerAngles(rb->rotation()) * Math::kRad2Deg;
  EXPECT_LT(std::fabs(e.x), 32.0f);
  EXPECT_GT(std::fabs(e.x), 20.0f);
  EXPECT_LT(std::fabs(e.y), 2.0f);
  EXPECT_LT(std::fabs(e.z), 2.0f);
}

// The hanging box is moved 1.5 m sideways in one go, then given a single step to recover. Without
// projection more than 0.5 m of that must remain; with it the error must be down to the 0.1 m
// projection distance at once.
TEST_F(PhysicsTest, ProjectionPullsAStretchedJointBack) {
  Physics::SetGravity(Vec3(0));
  for (JointProjectionMode mode : {JointProjectionMode::None, JointProjectionMode::PositionAndRotation}) {
    RigidBody* anchor = Box("Anchor", Vec3(0, 5, 0));
    anchor->SetKinematic(true);
    RigidBody* hanging = Box("Hanging", Vec3(0, 4, 0));
    auto* j = hanging->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(anchor);
    // Running to six takes in the three turning axes as well as the three linear ones.
    for (int axis = 0; axis < 6; ++axis) j->SetMotion(axis, JointMotion::Locked);
    j->SetProjectionMode(mode);
    j->SetProjectionDistance(0.1f);
    // This step is taken in the rest pose, so the move that follows stretches a joint already in
    // place.
    Steps(1);
    hanging->SetPosition(Vec3(1.5f, 4, 0));
    Steps(1);
    float error = glm::length(hanging->position() - Vec3(0, 4, 0));
    if (mode == JointProjectionMode::None) {
      EXPECT_GT(error, 0.5f);
    } else {
      EXPECT_LT(error, 0.101f);
    }
    // Both modes build at the same spots, so the first pair has to be gone before the next one is
    // made.
    Destroy(anchor->gameObject());
    Destroy(hanging->gameObject());
    Steps(1);
  }
}

// Each target is approached from the pose the previous one left, with 3 s to get there. The parent
// is kinematic and unrotated, which is why the child's world rotation can be compared with the
// target directly.
TEST_F(PhysicsTest, AngularDriveTurnsTowardTheTargetRotation) {
  Physics::SetGravity(Vec3(0));
  RigidBody* parent = Box("Parent", Vec3(0, 5, 0));
  parent->SetKinematic(true);
  RigidBody* child = Box("Child", Vec3(0, 4, 0), Vec3(0.3f, 1, 0.3f), 3);
  auto* j = child->gameObject()->AddComponent<ConfigurableJoint>();
  j->SetConnectedBody(parent);
  j->SetAnchor(Vec3(0, 0.5f, 0));
  for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, JointMotion::Locked);
  JointDrive drive{300, 30};
  j->SetAngularXDrive(drive);
  j->SetAngularYZDrive(drive);
  for (Vec3 euler : {Vec3(40, 0, 0), Vec3(0, 0, -35), Vec3(20, 30, 0)}) {
    SCOPED_TRACE(euler.x + euler.z);
    Quat target = Math::Euler(euler);
    j->SetTargetRotation(target);
    Steps(150);
    EXPECT_LT(Math::Angle(child->rotation(), target), 4.0f);
  }
}

// Low and high twist limits are in the sense of the drive's target: a target inside them is
// reached, one past either is stopped at that limit.
TEST_F(PhysicsTest, TwistLimitsStopADriveInTheTargetsSense) {
  Physics::SetGravity(Vec3(0));
  // Angles in degrees against limits of -10 and 60: 45 lies inside and is reached, 80 stops at 60,
  // and -45 stops at -10. Swapped signs would fail the last two.
  struct Case {
    float target, reached;
  } cases[] = {{45, 45}, {80, 60}, {-45, -10}};
  for (const Case& c : cases) {
    // Each case has its own runtime, so time is advanced through it below and not with Steps,
    // which drives the fixture's.
    testing_support::TestRuntime local;
    RigidBody* parent = Box("Parent", Vec3(0, 5, 0));
    parent->SetKinematic(true);
    RigidBody* child = Box("Child", Vec3(0, 4, 0), Vec3(0.3f, 1, 0.3f), 3);
    auto* j = child->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(parent);
    j->SetAnchor(Vec3(0, 0.5f, 0));
    for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, JointMotion::Locked);
    j->SetAngularXMotion(JointMotion::Limited);
    j->SetLowAngularXLimit({-10});
    j->SetHighAngularXLimit({60});
    j->SetAngularXDrive({300, 30});
    j->SetAngularYZDrive({300, 30});
    j->SetTargetRotation(Math::Euler(c.target, 0, 0));
    local.Frames(150, 0.02f);
    SCOPED_TRACE(c.target);
    EXPECT_LT(Math::Angle(child->rotation(), Math::Euler(c.reached, 0, 0)), 4.0f);
  }
}

// Gravity's torque on the arm is 3 * 9.81 * 0.5 * sin(angle), about 14.7 N m when level. A 5 N m
// cap balances it where sin(angle) is 0.34, near 20 degrees, hence the window of 10 to 30.
TEST_F(PhysicsTest, AngularDriveTorqueIsCapped) {
  // Lifting a 3 kg, 1 m arm level takes about 15 N m; capped at 5 N m it only gets part way.
  for (float cap : {5.0f, kInfinity}) {
    testing_support::TestRuntime local;
    RigidBody* shoulder = Box("Shoulder", Vec3(0, 5, 0), Vec3(0.2f));
    shoulder->SetKinematic(true);
    RigidBody* arm = Box("Arm", Vec3(0, 4.4f, 0), Vec3(0.2f, 1, 0.2f), 3);
    auto* j = arm->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(shoulder);
    j->SetAnchor(Vec3(0, 0.5f, 0));
    for (int axis = 0; axis < 3; ++axis) j->SetMotion(axis, JointMotion::Locked);
    j->SetAngularXDrive({2000, 100, cap});
    j->SetAngularYZDrive({2000, 100, cap});
    j->SetTargetRotation(Math::Euler(0, 0, 90));
    local.Frames(150, 0.02f);
    float lifted = Math::Angle(arm->rotation(), Quat(1, 0, 0, 0));
    SCOPED_TRACE(cap);
    if (cap < 10) {
      EXPECT_LT(lifted, 30.0f);
      EXPECT_GT(lifted, 10.0f);
    } else {
      EXPECT_GT(lifted, 85.0f);
    }
  }
}

TEST_F(PhysicsTest, FixedJointCarriesItsBody) {
  Ground();
  RigidBody* a = Box("A", Vec3(0, 3, 0));
  RigidBody* b = Box("B", Vec3(0.8f, 3.8f, 0), Vec3(0.5f));
  b->gameObject()->AddComponent<FixedJoint>()->SetConnectedBody(a);
  // The pose is kept in A's own frame, so the pair may fall, land and tip over together without
  // counting as drift.
  Quat relative = glm::inverse(a->rotation()) * b->rotation();
  Vec3 offset = glm::inverse(a->rotation()) * (b->position() - a->position());
  Steps(100);
  EXPECT_LT(Math::Angle(glm::inverse(a->rotation()) * b->rotation(), relative), 2.0f);
  EXPECT_LT(glm::length(glm::inverse(a->rotation()) * (b->position() - a->position()) - offset), 0.03f);
}

TEST_F(PhysicsTest, BallJointKeepsAnchorsTogether) {
  // A rod hung by one end from a pivot in the world at (0, 5, 0).
  SceneObject* o = SceneObject::Create("Rod");
  o->transform().SetPosition(Vec3(1, 5, 0));
  auto* cap = o->AddComponent<CapsuleCollider>();
  cap->SetDirection(0);
  cap->SetRadius(0.1f);
  cap->SetHeight(2);
  RigidBody* rod = o->AddComponent<RigidBody>();
  o->AddComponent<BallJoint>()->SetAnchor(Vec3(-1, 0, 0));
  // Starts at the pivot's height; a rod hanging straight down has its centre 1 m lower, at y = 4.
  float lowest = 5;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    lowest = std::min(lowest, rod->position().y);
    ASSERT_LT(glm::length(rod->transform().TransformPoint(Vec3(-1, 0, 0)) - Vec3(0, 5, 0)), 0.03f);
  }
  EXPECT_LT(lowest, 4.1f);  // it swung down to the bottom
}

TEST_F(PhysicsTest, PointJointDragsAHeavyBodyAndLetsGo) {
  Ground();
  RigidBody* finger = Box("Finger", Vec3(0, 3, 0), Vec3(0.1f));
  finger->SetKinematic(true);
  // The finger sits at the limb's top face, y = 3, and overlaps it, so contacts between them would
  // fight the joint.
  finger->SetDetectCollisions(false);
  RigidBody* limb = Box("Limb", Vec3(0, 2.5f, 0), Vec3(0.3f, 1, 0.3f), 10);
  auto* grab = finger->gameObject()->AddComponent<PointJoint>();
  grab->SetConnectedBody(limb);
  for (int i = 0; i < 100; ++i) {
    // 0.03 m per 0.02 s step is a steady 1.5 m/s, ending at x = 3.
    finger->MovePosition(Vec3(0.03f * float(i + 1), 3, 0));
    Steps(1);
    ASSERT_LT(glm::length(limb->velocity()), 20.0f);  // never blows up
  }
  // The grabbed point (top of the limb) hangs under the finger.
  Vec3 top = limb->transform().TransformPoint(Vec3(0, 0.5f, 0));
  EXPECT_LT(glm::length(top - finger->position()), 0.2f);
  grab->SetConnectedBody(nullptr);
  EXPECT_FALSE(grab->IsConnected());
  Steps(100);
  // Let go, the limb drops from a centre near 2.5 m to the ground, where it rests below 1 m
  // whether it stands or lies.
  EXPECT_LT(limb->position().y, 1.0f);
}

TEST_F(PhysicsTest, JointsGoWhenTheirBodyGoes) {
  RigidBody* a = Box("A", Vec3(0, 5, 0));
  RigidBody* b = Box("B", Vec3(1.2f, 5, 0));
  // The joint lives on B but must go when A, the body it connects to, is destroyed. The Ref tests
  // false once its component is gone, so it can be checked after that.
  Ref<ConfigurableJoint> joint(b->gameObject()->AddComponent<ConfigurableJoint>());
  joint->SetConnectedBody(a);
  Steps(2);
  ASSERT_TRUE(joint->IsConnected());
  Destroy(a->gameObject());
  Steps(3);
  EXPECT_FALSE(joint);
  // Joints added and removed at run time.
  RigidBody* c = Box("C", Vec3(5, 5, 0));
  Ref<FixedJoint> j2(b->gameObject()->AddComponent<FixedJoint>());
  j2->SetConnectedBody(c);
  Steps(2);
  EXPECT_TRUE(j2->IsConnected());
  Destroy(j2);
  Steps(2);
  EXPECT_FALSE(j2);
  Steps(20);
  EXPECT_GT(glm::length(b->position() - c->position()), 0.5f);
}

}  // namespace physics_test
