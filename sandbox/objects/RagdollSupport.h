#pragma once
// Switches an animated character between its animation and a limp ragdoll.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/objects/BodyPartInf.h"

class CharacterAnimator;

class RagdollSupport : public engine::Component {
 public:
  // The ragdoll's parts; the first is the skeleton's topmost.
  std::vector<engine::Ref<BodyPartInf>> bps;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<CharacterAnimator> characterAnimator;
  engine::Ref<engine::Collider> col;

  // The template-time step: the own body, animator and collider.
  void EditorSetUp();
  void RagDollActive(bool active);
};
