/*
 * Spends the summed pushes once; without a body they are dropped.
 */
#include "sandbox/objects/StepForce.h"

#include "engine/physics/RigidBody.h"

void StepForce::ApplyTo(engine::RigidBody* body) {
  if (!pending_) return;
  pending_ = false;
  if (body) body->AddForce(force_, engine::ForceMode::Force);
  force_ = engine::Vec3(0);
}
