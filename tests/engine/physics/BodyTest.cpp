/*
 * Tests how rigid bodies react to gravity, forces, joints, constraints, sleep, bad numbers and
 * transform moves. A typical test builds bodies with Box or Ball, changes them through RigidBody
 * or their transform, advances the world with Steps and reads position or velocity back. Expected
 * values assume a step of 0.02 s, so 50 steps make one second. Gravity acts unless a test turns it
 * off.
 */
#include "PhysicsFixture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/FixedJoint.h"

namespace physics_test {

TEST_F(PhysicsTest, FreeFallFollowsTheAnalyticTrajectory) {
  RigidBody* rb = Box("Faller", Vec3(0, 100, 0));
  for (int second = 1; second <= 3; ++second) {
    Steps(50);
    float t = float(second);
    // Bullet integrates velocity first (semi-implicit Euler): position leads the analytic curve
    // by g dt t / 2 and velocity is exact.
    EXPECT_NEAR(rb->velocity().y, -9.81f * t, 1e-3f);
    // The lead is half of g dt t: after one second the body has dropped about 5.003 instead of
    // 4.905, a gap of 0.098. The tolerance therefore grows with t rather than staying fixed.
    EXPECT_NEAR(rb->position().y, 100 - 0.5f * 9.81f * t * t, 0.5f * 9.81f * 0.02f * t + 1e-3f);
    EXPECT_FLOAT_EQ(rb->transform().position().y, rb->position().y);
  }
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  RigidBody* rb = Box("Faller", Vec3(0, 10, 0));
  Time::SetTimeScale(0);
  Steps(20);
  EXPECT_EQ(world().stepCount(), 0);
  EXPECT_FLOAT_EQ(rb->position().y, 10);
  Time::SetTimeScale(1);
}

TEST_F(PhysicsTest, ForceModesOnTwoMasses) {
  Physics::SetGravity(Vec3(0));
  // Force is scaled by the step and divided by mass, so 10 on mass 4 gives 0.05; Acceleration
  // leaves out the mass (0.2), Impulse leaves out the step (2.5) and VelocityChange leaves out
  // both.
  struct Case {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one step, from an argument of 10
  } cases[] = {
      {ForceMode::Force, 1, 10 * 0.02f},        {ForceMode::Force, 4, 10 * 0.02f / 4},
      {ForceMode::Acceleration, 1, 10 * 0.02f}, {ForceMode::Acceleration, 4, 10 * 0.02f},
      {ForceMode::Impulse, 1, 10},              {ForceMode::Impulse, 4, 10.0f / 4},
      {ForceMode::VelocityChange, 1, 10},       {ForceMode::VelocityChange, 4, 10},
  };
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Appended rather than "x" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    std::string name = std::string("B").append(std::to_string(i));
    bodies.push_back(Box(name, Vec3(float(i) * 10, 0, 0), Vec3(1), cases[i].mass));
    bodies.back()->SetAngularDrag(0);
  }
  for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce(Vec3(10, 0, 0), cases[i].mode);
  Steps(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedSpeed, 1e-4f);
  }
  // A force lasts one step only.
  Steps(1);
  EXPECT_NEAR(bodies[0]->velocity().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, ForceAtAPointAlsoTurnsTheBody) {
  Physics::SetGravity(Vec3(0));
  RigidBody* rb = Box("B", Vec3(0));
  // The arm (1, 0, 0) crossed with the impulse (0, 0, 1) gives (0, -1, 0), hence the negative y
  // spin.
  rb->AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -0.5f);  // pushed +z at +x: turns about -y
}

TEST_F(PhysicsTest, KinematicSwitchKeepsPlaceAndJoints) {
  RigidBody* a = Box("A", Vec3(0, 5, 0));
  RigidBody* b = Box("B", Vec3(1.5f, 5, 0));
  auto* joint = b->gameObject()->AddComponent<FixedJoint>();
  joint->SetConnectedBody(a);
  Steps(10);
  a->SetKinematic(true);
  Vec3 held = a->position();
  Steps(25);
  EXPECT_NEAR(glm::length(a->position() - held), 0, 1e-5f);
  EXPECT_TRUE(joint->IsConnected());
  EXPECT_NEAR(b->position().y, held.y, 0.05f);  // hangs on the held body
  a->SetKinematic(false);
  Steps(25);
  EXPECT_TRUE(joint->IsConnected());
  // 25 steps of free fall cover about 1.2, well past the 0.5 asked for.
  EXPECT_LT(a->position().y, held.y - 0.5f);  // falls again, with b still beside it
  EXPECT_NEAR(glm::length(b->position() - a->position()), 1.5f, 0.05f);
}

TEST_F(PhysicsTest, FrozenZStaysFrozenUnderObliqueHits) {
  Ground();
  RigidBody* frozen = Box("Frozen", Vec3(0, 0.5f, 0));
  frozen->SetConstraints(RigidbodyConstraints::FreezePositionZ);
  RigidBody* hitter = Ball("Hitter", Vec3(-3, 0.6f, -3), 0.5f, 5);
  hitter->SetVelocity(Vec3(8, 0, 8));
  Steps(60);
  EXPECT_GT(frozen->position().x, 0.2f);  // it was hit
  // Compared exactly, since the diagonal hit pushes along z as well and even a tiny drift would
  // mean the freeze leaks.
  EXPECT_EQ(frozen->position().z, 0.0f);
  EXPECT_EQ(frozen->velocity().z, 0.0f);
}

TEST_F(PhysicsTest, SettingPoseOrVelocityWakesTheBody) {
  Ground();
  RigidBody* rb = Box("Sleeper", Vec3(0, 0.5f, 0));
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->SetPosition(Vec3(0, 3, 0));
  EXPECT_FALSE(rb->IsSleeping());
  Steps(5);
  EXPECT_LT(rb->position().y, 3);
  // Put to sleep again, so that the next wake can only come from the velocity call.
  rb->Sleep();
  rb->SetVelocityAxis(0, 2);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(rb->velocity().x, 2);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefused) {
  RigidBody* rb = Box("B", Vec3(0, 10, 0));
  LogCapture log;
  float nan = std::nanf("");
  rb->SetVelocity(Vec3(nan, 0, 0));
  rb->AddForce(Vec3(0, kInfinity, 0), ForceMode::Impulse);
  rb->SetPosition(Vec3(0, nan, 0));
  Steps(5);
  EXPECT_TRUE(std::isfinite(rb->position().y));
  EXPECT_TRUE(std::isfinite(rb->velocity().x));
  // One error for each of the three refused calls; the five steps must add none.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("'B'", LogLevel::Error));
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsADynamicBody) {
  RigidBody* rb = Box("B", Vec3(0, 10, 0));
  // With gravity on, the single step after the move would add a drop of about 0.004 and miss the
  // 1e-4 tolerance.
  rb->SetUseGravity(false);
  Steps(2);
  rb->transform().SetPosition(Vec3(4, 2, 0));
  Steps(1);
  EXPECT_NEAR(glm::length(rb->position() - Vec3(4, 2, 0)), 0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicChildFollowsItsAnimatedParent) {
  // A held weapon: a kinematic body under a moving bone pushes what it meets.
  SceneObject* hand = SceneObject::Create("Hand");
  RigidBody* weapon = Box("Weapon", Vec3(0, 1, 0), Vec3(0.2f, 1, 0.2f));
  weapon->transform().SetParent(&hand->transform());
  weapon->SetKinematic(true);
  RigidBody* target = Ball("Target", Vec3(1, 1, 0), 0.3f);
  target->SetUseGravity(false);
  // The hand moves 0.05 a step, or 2.5 per second. The weapon's front face, 0.1 ahead of its
  // centre, reaches the ball's near side at 0.7 when i is 12, and the last i of 19 leaves the
  // weapon at 0.95.
  for (int i = 0; i < 20; ++i) {
    hand->transform().SetPosition(Vec3(0.05f * float(i), 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(weapon->position().x, 0.95f, 1e-4f);
  EXPECT_GT(target->velocity().x, 0.5f);
}

}  // namespace physics_test
