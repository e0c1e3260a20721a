/*
 * Passes a body's collision enter and stay callbacks to its puppet with the muscle's index, or
 * drops them without a puppet.
 */
#include "engine/ragdoll/MuscleCollisionBroadcaster.h"

#include "engine/ragdoll/Puppet.h"

namespace engine {

void MuscleCollisionBroadcaster::OnCollisionEnter(const Collision& collision) {
  if (Puppet* p = puppet.Get()) p->OnMuscleCollision(muscleIndex, collision, false);
}

void MuscleCollisionBroadcaster::OnCollisionStay(const Collision& collision) {
  if (Puppet* p = puppet.Get()) p->OnMuscleCollision(muscleIndex, collision, true);
}

}  // namespace engine
