#pragma once
// Sits on each muscle's body and hands its collisions to the puppet, naming the muscle.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Puppet;

class MuscleCollisionBroadcaster : public Component {
 public:
  Ref<Puppet> puppet;
  int muscleIndex = -1;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
};

}  // namespace engine
