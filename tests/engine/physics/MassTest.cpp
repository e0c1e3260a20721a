// Where a body's mass sits: at its colliders' combined centre, with their principal inertia,
// checked against hand-worked models (pendulum periods, composite bodies).
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"

namespace physics_test {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kG = 9.81f;

// A solid capsule of mass m along its axis: cylinder of length h between the sphere centres and
// radius r, the two hemispheres making one sphere. Returns the moment about a transverse axis
// through its centre.
float CapsuleTransverseInertia(float m, float r, float h) {
  float vc = kPi * r * r * h, vs = 4.0f / 3.0f * kPi * r * r * r;
  float mc = m * vc / (vc + vs), ms = m * vs / (vc + vs);
  return mc * (h * h / 12 + r * r / 4) + ms * (2 * r * r / 5 + h * h / 4 + 3 * h * r / 8);
}

// A compound pendulum: period of small swings about a pivot `d` from the centre of mass.
float PendulumPeriod(float m, float inertiaAtCentre, float d) {
  return 2 * kPi * std::sqrt((inertiaAtCentre + m * d * d) / (m * kG * d));
}

// A hinge to the world at the body's origin, turning about world z only.
void HingeAtOrigin(RigidBody* rb) {
  auto* j = rb->gameObject()->AddComponent<ConfigurableJoint>();
  j->SetAxis(rb->transform().InverseTransformDirection(Vec3(0, 0, 1)));
  j->SetSecondaryAxis(rb->transform().InverseTransformDirection(Vec3(0, 1, 0)));
  for (int a = 0; a < 3; ++a) j->SetMotion(a, JointMotion::Locked);
  j->SetAngularXMotion(JointMotion::Free);
  j->SetAngularYMotion(JointMotion::Locked);
  j->SetAngularZMotion(JointMotion::Locked);
}

// The body's turn about z, in radians.
float AngleZ(const RigidBody* rb) {
  Vec3 x = rb->rotation() * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

// Swings for `seconds` and measures the mean period from the upward crossings of the rest angle.
// Returns 0 when it does not swing through rest at least twice.
float MeasurePeriod(testing_support::TestRuntime& tr, RigidBody* rb, float restAngle, float seconds) {
  float t = 0, last = AngleZ(rb) - restAngle;
  float first = -1, latest = -1;
  int crossings = 0;
  for (int step = 0; step < int(seconds / 0.02f); ++step) {
    tr.Frames(1, 0.02f);
    t += 0.02f;
    float now = AngleZ(rb) - restAngle;
    if (last < 0 && now >= 0) {
      float at = t - 0.02f * now / (now - last);
      if (first < 0) first = at;
      latest = at;
      ++crossings;
    }
    last = now;
  }
  return crossings >= 2 ? (latest - first) / float(crossings - 1) : 0;
}

}  // namespace

// A 3 kg limb: its capsule collider reaches 0.3 m out from the joint at its origin. Let go level,
// it must fall and swing, with the period of the compound pendulum it is.
TEST_F(PhysicsTest, LimbHingedAtItsOriginSwingsWithItsPendulumPeriod) {
  const float r = 0.05f, height = 0.6f, m = 3;
  SceneObject* limb = SceneObject::Create("Limb");
  limb->transform().SetPosition(Vec3(0, 5, 0));
  auto* cap = limb->AddComponent<CapsuleCollider>();
  cap->SetDirection(0);
  cap->SetRadius(r);
  cap->SetHeight(height);
  cap->SetCenter(Vec3(0.3f, 0, 0));
  auto* rb = limb->AddComponent<RigidBody>();
  rb->SetMass(m);
  rb->SetAngularDrag(0);
  HingeAtOrigin(rb);

  // Level at first: after 2 s the tip hangs well below the joint.
  Steps(100);
  Vec3 tip = rb->transform().TransformPoint(Vec3(0.6f, 0, 0));
  EXPECT_LT(tip.y, 5 - 0.3f) << "tip at " << tip.y;

  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - rb->transform().TransformPoint(Vec3(0.3f, 0, 0))), 0, 1e-3f);
  EXPECT_NEAR(rb->centerOfMass().x, 0.3f, 1e-4f);

  // Small swings about hanging straight down.
  const float rest = -kPi / 2, start = rest + 5 * kPi / 180;
  rb->SetRotation(glm::angleAxis(start, Vec3(0, 0, 1)));
  rb->SetAngularVelocity(Vec3(0));
  rb->SetVelocity(Vec3(0));
  float expected = PendulumPeriod(m, CapsuleTransverseInertia(m, r, height - 2 * r), 0.3f);
  float period = MeasurePeriod(tr, rb, rest, 8);
  EXPECT_NEAR(period, expected, 0.02f * expected) << "analytic " << expected;
}

// A 0.6 x 0.3 x 0.2 box whose origin is one corner, hinged there about z: the centre of mass
// hangs under the corner and the box swings about it.
TEST_F(PhysicsTest, BoxHangingByACornerSwingsWithItsPendulumPeriod) {
  const float a = 0.6f, b = 0.3f, c = 0.2f, m = 2;
  SceneObject* box = SceneObject::Create("Box");
  box->transform().SetPosition(Vec3(0, 5, 0));
  auto* col = box->AddComponent<BoxCollider>();
  col->SetSize(Vec3(a, b, c));
  col->SetCenter(Vec3(a / 2, -b / 2, 0));
  // At rest the diagonal from the corner to the centre points down.
  const float rest = -kPi / 2 - std::atan2(-b / 2, a / 2);
  box->transform().SetRotation(glm::angleAxis(rest + 5 * kPi / 180, Vec3(0, 0, 1)));
  auto* rb = box->AddComponent<RigidBody>();
  rb->SetMass(m);
  rb->SetAngularDrag(0);
  HingeAtOrigin(rb);
  float d = 0.5f * std::sqrt(a * a + b * b);
  float expected = PendulumPeriod(m, m * (a * a + b * b) / 12, d);
  float period = MeasurePeriod(tr, rb, rest, 8);
  EXPECT_NEAR(period, expected, 0.02f * expected) << "analytic " << expected;
}

// Two boxes, one twice the other's volume, on one body turned and moved: the mass sits at their
// volume-weighted centre, the inertia is theirs about it along the body's principal axes.
TEST_F(PhysicsTest, CompositeBodyReportsItsCentreAndPrincipalInertia) {
  Physics::SetGravity(Vec3(0));
  SceneObject* o = SceneObject::Create("Dumbbell");
  o->transform().SetPositionAndRotation(Vec3(1, 2, 3), glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0))));
  auto* big = o->AddComponent<BoxCollider>();
  big->SetSize(Vec3(2, 1, 1));
  auto* smallOne = SceneObject::Create("Small", &o->transform());
  smallOne->transform().SetLocalPosition(Vec3(3, 0, 0));
  smallOne->AddComponent<BoxCollider>()->SetSize(Vec3(1, 1, 1));
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetMass(3);
  Steps(1);
  // Masses 2 and 1 at x = 0 and x = 3.
  EXPECT_NEAR(glm::length(rb->centerOfMass() - Vec3(1, 0, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - o->transform().TransformPoint(Vec3(1, 0, 0))), 0, 1e-4f);
  // About the centre: along x each box's own; across, plus m d^2 (2 at 1 m, 1 at 2 m).
  float along = 2 * (1 + 1) / 12.0f + 1 * (1 + 1) / 12.0f;
  float across = 2 * (4 + 1) / 12.0f + 2 * 1 + 1 * (1 + 1) / 12.0f + 1 * 4;
  Vec3 moments = rb->inertiaTensor();
  Vec3 axes[3];
  for (int i = 0; i < 3; ++i) axes[i] = rb->inertiaTensorRotation() * Vec3(i == 0, i == 1, i == 2);
  // Whichever principal axis lies along the bar has the small moment.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    bool alongBar = std::fabs(axes[i].x) > 0.99f;
    EXPECT_NEAR(moments[i], alongBar ? along : across, 1e-3f);
  }
  // Forces at the centre of mass do not turn it.
  rb->AddForceAtPosition(Vec3(0, 0, 5), rb->worldCenterOfMass(), ForceMode::Impulse);
  Steps(10);
  EXPECT_LT(glm::length(rb->angularVelocity()), 1e-4f);
  EXPECT_NEAR(glm::length(rb->velocity()), 5.0f / 3, 1e-4f);
}

// A single collider is the body's shape; moving the body keeps it where it was set, and the
// collider's bounds follow.
TEST_F(PhysicsTest, OffsetSingleColliderStaysOffsetAsTheBodyMoves) {
  Physics::SetGravity(Vec3(0));
  SceneObject* o = SceneObject::Create("Stick");
  auto* col = o->AddComponent<BoxCollider>();
  col->SetSize(Vec3(1, 0.2f, 0.2f));
  col->SetCenter(Vec3(2, 0, 0));
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetPosition(Vec3(0, 1, 0));
  rb->SetRotation(glm::angleAxis(kPi / 2, Vec3(0, 0, 1)));
  Steps(1);
  EXPECT_NEAR(glm::length(rb->position() - Vec3(0, 1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(o->transform().position() - Vec3(0, 1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(col->bounds().center - Vec3(0, 3, 0)), 0, 1e-3f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Vec3(-5, 3, 0), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.rigidbody, rb);
  // Spun about its centre of mass it turns in place there, its origin circling round it.
  rb->SetAngularVelocity(Vec3(0, 0, 1));
  Steps(50);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vec3(0, 3, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(rb->position() - Vec3(0, 3, 0)), 2, 1e-3f);
}

}  // namespace physics_test
