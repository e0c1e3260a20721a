#pragma once
// One muscle of a puppet: a ragdoll body, the joint that ties it to its parent muscle's body
// (none on the root muscle), and the bone of the animated skeleton it follows.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RigidBody;
class ConfigurableJoint;
class Transform;

struct MuscleProps {
  float pinWeight = 1;     // scales the puppet's pin weight for this muscle
  float muscleWeight = 1;  // scales the puppet's muscle strength for this muscle
  // Whether this body being pushed off its target can knock the puppet over (hands whipping
  // through a strike lag far behind their pose without anyone losing balance).
  bool keepsBalance = true;
};

struct Muscle {
  Ref<RigidBody> body;
  Ref<ConfigurableJoint> joint;
  Ref<Transform> target;
  int parent = -1;  // index of the parent muscle
  MuscleProps props;
  bool connected = true;

  // Taken when the puppet is (re)built: the body's pose in its bone's space, and the body's
  // rotation relative to its parent muscle's body when the joint was made.
  Vec3 offsetPosition{0};
  Quat offsetRotation{1, 0, 0, 0};
  Quat bindRelative{1, 0, 0, 0};
  Quat jointFrame{1, 0, 0, 0};  // the joint's axes in the body's space

  // The target pose the muscles chase this step, and how fast it moves.
  Vec3 targetPosition{0};
  Quat targetRotation{1, 0, 0, 0};
  Vec3 targetVelocity{0};
  float mass = 1;
};

}  // namespace engine
