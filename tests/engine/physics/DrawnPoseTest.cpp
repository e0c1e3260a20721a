// Bodies are drawn between their last two physics steps; the simulation keeps its own pose.
#include "PhysicsFixture.h"
#include "engine/render/RenderSystem.h"

namespace physics_test {

namespace {
Vec3 DrawnPosition(const Transform& t) {
  return Vec3(Runtime::Current().GetSystem<RenderSystem>().DrawnMatrix(t)[3]);
}
}  // namespace

// A box thrown sideways at 60 frames a second over 50 Hz steps: the simulated pose stands still
// one frame in six, the drawn one moves every frame, evenly, one step behind the simulation.
TEST_F(PhysicsTest, MovingBodyIsDrawnBetweenItsLastTwoSteps) {
  tr.rt().GetSystem<RenderSystem>();
  Physics::SetGravity(Vec3(0));
  RigidBody* rb = Box("Box", Vec3(0, 1, 0));
  SceneObject* badge = SceneObject::Create("Badge", &rb->transform());
  badge->transform().SetLocalPosition(Vec3(0, 1, 0));
  tr.Frames(2, 1.0f / 60);
  rb->SetVelocity(Vec3(3, 0, 0));
  tr.Frames(1, 1.0f / 60);
  float lastSim = rb->transform().position().x, lastDrawn = DrawnPosition(rb->transform()).x;
  int simRepeats = 0;
  for (int frame = 0; frame < 30; ++frame) {
    tr.Frames(1, 1.0f / 60);
    float sim = rb->transform().position().x, drawn = DrawnPosition(rb->transform()).x;
    simRepeats += sim == lastSim;
    EXPECT_NEAR(drawn - lastDrawn, 3.0f / 60, 1e-3f) << "frame " << frame;
    EXPECT_LE(drawn, sim + 1e-5f);
    EXPECT_GE(drawn, sim - 3 * 0.02f - 1e-5f);
    // A child object is drawn with its body.
    EXPECT_NEAR(glm::length(DrawnPosition(badge->transform()) - (DrawnPosition(rb->transform()) + Vec3(0, 1, 0))), 0,
                1e-4f);
    lastSim = sim, lastDrawn = drawn;
  }
  EXPECT_EQ(simRepeats, 5);
  // Queries and the transform read the simulated pose.
  EXPECT_FLOAT_EQ(rb->position().x, rb->transform().position().x);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(rb->position().x, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, rb);

  // Moved by hand, it is drawn where it was put, not slid there.
  rb->transform().SetPosition(Vec3(-20, 1, 0));
  tr.rt().GetSystem<PhysicsWorld>().OnRender();
  EXPECT_NEAR(glm::length(DrawnPosition(rb->transform()) - Vec3(-20, 1, 0)), 0, 1e-5f);
  // Asleep, it is drawn where it lies.
  rb->SetVelocity(Vec3(0));
  rb->Sleep();
  tr.Frames(3, 1.0f / 60);
  EXPECT_NEAR(glm::length(DrawnPosition(rb->transform()) - rb->transform().position()), 0, 1e-5f);
}

}  // namespace physics_test
