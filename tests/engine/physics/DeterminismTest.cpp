/*
 * Checks that the simulation is repeatable: the same scene, built twice and stepped equally long,
 * must end with the same state hash. RunScene builds everything under a runtime of its own and
 * returns only the hash.
 */
#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"

namespace physics_test {

namespace {

// A pile of boxes and a jointed chain dropped on the ground, stepped n times.
uint64_t RunScene(int steps) {
  testing_support::TestRuntime tr;
  SceneObject* g = SceneObject::Create("Ground");
  g->transform().SetPosition(Vec3(0, -0.5f, 0));
  g->AddComponent<BoxCollider>()->SetSize(Vec3(30, 1, 30));
  for (int i = 0; i < 12; ++i) {
    SceneObject* o = SceneObject::Create("Box");
    // The shifts and turns depend on i alone, so both runs start alike; box 7 starts at (0.3, 8.7,
    // 0.2).
    o->transform().SetPosition(Vec3(0.3f * float(i % 3), 1 + 1.1f * float(i), 0.2f * float(i % 2)));
    o->transform().SetRotation(Math::Euler(float(i) * 7, float(i) * 11, 0));
    o->AddComponent<BoxCollider>();
    o->AddComponent<RigidBody>()->SetMass(1 + float(i % 4));
  }
  RigidBody* previous = nullptr;
  for (int i = 0; i < 5; ++i) {
    SceneObject* o = SceneObject::Create("Link");
    o->transform().SetPosition(Vec3(4 + 0.6f * float(i), 3, 0));
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);
    cap->SetRadius(0.15f);
    cap->SetHeight(0.6f);
    auto* rb = o->AddComponent<RigidBody>();
    if (previous) {
      auto* j = o->AddComponent<ConfigurableJoint>();
      j->SetConnectedBody(previous);
      // Links sit 0.6 apart, so -0.3 puts the anchor halfway between this link and the previous
      // one.
      j->SetAnchor(Vec3(-0.3f, 0, 0));
      for (int a = 0; a < 3; ++a) j->SetMotion(a, JointMotion::Locked);
      j->SetAngularYMotion(JointMotion::Limited);
      j->SetAngularYLimit({40});
    }
    previous = rb;
  }
  tr.Frames(steps, 0.02f);
  return tr.rt().GetSystem<PhysicsWorld>().StateHash();
}

}  // namespace

TEST(PhysicsDeterminism, SameSceneSameStateHash) {
  uint64_t first = RunScene(150);
  EXPECT_EQ(first, RunScene(150));
  // One step fewer must change the hash; otherwise a constant hash would pass the check above.
  EXPECT_NE(first, RunScene(149));
}

}  // namespace physics_test
