#pragma once
// Pushes given in the "force" mode, held until the next physics step and applied there once:
// a push lasts exactly one step whether the frame before it ran no step or several.
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

class StepForce {
 public:
  void Add(const engine::Vec3& force) {
    force_ += force;
    pending_ = true;
  }
  // From the owner's FixedUpdate, which runs right before each physics step.
  void ApplyTo(engine::RigidBody* body);

 private:
  engine::Vec3 force_{0};
  bool pending_ = false;
};
