/*
 * Drives the body by overwriting its velocity: Move keeps the current y, so a fall goes on while
 * walking, whereas OnStop zeroes y as well.
 */
#include "sandbox/objects/CharacterMovement.h"

#include "engine/core/SceneObject.h"

void CharacterMovement::Awake() {
  if (!rb) rb = GetComponent<engine::RigidBody>();
}

void CharacterMovement::Move(const engine::Vec3& velocity) {
  if (!rb) return;
  rb->SetVelocity({velocity.x, rb->velocity().y, 0});
}

void CharacterMovement::OnStop() {
  if (rb) rb->SetVelocity(engine::Vec3(0));
}
