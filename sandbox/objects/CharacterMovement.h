#pragma once
// Sets the horizontal velocity of a character's rigid body; depth motion is always cancelled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

class CharacterMovement : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> rb;

  void Awake() override;
  // Velocity (x of `velocity`, current y, 0).
  void Move(const engine::Vec3& velocity);
  void OnStop();
};
