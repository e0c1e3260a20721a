#pragma once
// The one simulated world of the runtime: steps Bullet once per fixed step, keeps bodies and
// their transforms in step, and hands out contact and trigger callbacks after the step.
// Reach it with Runtime::Current().GetSystem<PhysicsWorld>(). Dynamic bodies are drawn between
// their last two steps (as far on as the frame is past the last step), their child objects with
// them; transforms, queries and the state dump keep the simulated pose.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderPose.h"

namespace engine {

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public System, public RenderPoseSource {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Muscles (order 50) run before the step.
  int Order() const override { return 100; }
  void OnFixedStep() override;
  // Works out this frame's drawn poses and hands them to the render system.
  void OnRender() override;
  Mat4 DrawnMatrix(const Transform& t) const override;

  // One step of 0.02 s outside the runtime's loop (tools and benchmarks).
  void Step();

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  void SetSolverIterations(int iterations);
  long long stepCount() const;

  // A hash of every body's pose and velocities, bit for bit (determinism checks, replays).
  uint64_t StateHash() const;

  physics_detail::WorldImpl& impl() { return *impl_; }
  const physics_detail::WorldImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  // Drawn pose over simulated pose, per body transform drawn off its pose this frame, by address.
  std::vector<std::pair<const Transform*, Mat4>> drawn_;
};

}  // namespace engine
