/*
 * Answers blades with the Objector and colliders of its own object, and leaves the upkeep of the
 * blade list to BodyContact.
 */
#include "sandbox/items/Stabbale.h"

#include "engine/core/SceneObject.h"
#include "sandbox/objects/BodyContact.h"
#include "sandbox/objects/Objector.h"

std::vector<engine::Ref<engine::Collider>>* Stabbale::GetListCols() {
  Objector* o = GetObjector();
  // Points at the objector's own list, not a copy; null without an Objector.
  return o ? &o->colliders : nullptr;
}

Objector* Stabbale::GetObjector() { return GetComponent<Objector>(); }

void Stabbale::OnStabberEnter(IStabber* stabber) { BodyContact::AddStabber(stabbers, stabber); }

void Stabbale::OnStabberExit(IStabber* stabber) { BodyContact::RemoveStabber(stabbers, stabber); }

void Stabbale::Start() {
  stabbers.clear();
  rb = GetComponent<engine::RigidBody>();
}

void Stabbale::OnDisable() { BodyContact::ReleaseStabbers(stabbers, this); }
