/*
 * Finds the character's components, then uses them with the bones to swap control between
 * animation and physics.
 */
#include "sandbox/objects/RagdollSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "sandbox/objects/CharacterAnimator.h"

void RagdollSupport::EditorSetUp() {
  rb = GetComponent<engine::RigidBody>();
  characterAnimator = GetComponent<CharacterAnimator>();
  col = GetComponent<engine::Collider>();
}

void RagdollSupport::RagDollActive(bool active) {
  if (characterAnimator)
    if (engine::Animator* animator = characterAnimator->Animator()) animator->SetEnabled(!active);
  // The character stands up where its topmost bone lies.
  if (!active && !bps.empty() && bps.front() && bps.front()->rb)
    transform().SetPosition(bps.front()->rb->position());
  for (auto& part : bps)
    if (part && part->rb) part->rb->SetKinematic(!active);
  // The character's own body takes the opposite role to the bones: kinematic and without
  // collisions while they are simulated.
  if (rb) {
    rb->SetDetectCollisions(!active);
    rb->SetKinematic(active);
  }
}
