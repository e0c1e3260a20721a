/*
 * Gives a bone its owner's colliders, or null without an owner, and caches its rigid body.
 */
#include "sandbox/objects/BodyPartInf.h"

#include "sandbox/objects/Objector.h"

std::vector<engine::Ref<engine::Collider>>* BodyPartInf::GetListCols() {
  return objector ? &objector->colliders : nullptr;
}

void BodyPartInf::EditorSetUp() { rb = GetComponent<engine::RigidBody>(); }
