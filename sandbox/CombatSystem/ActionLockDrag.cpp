/*
 * Flips the drag lock that the object itself keeps. Deactive acts only when the lock is on, and
 * that test also proves the component exists, so the last lookup needs no check.
 */
#include "sandbox/CombatSystem/ActionLockDrag.h"

#include "sandbox/objects/Objector.h"

void ActionLockDrag::Action(engine::SceneObject* go, std::function<void()> callback) {
  Objector* o = go ? go->GetComponent<Objector>() : nullptr;
  if (!o) return;
  o->LockDragToggle();
  if (callback) callback();
}

bool ActionLockDrag::IsToggle(engine::SceneObject* go) {
  Objector* o = go ? go->GetComponent<Objector>() : nullptr;
  return o && o->IsLockDrag();
}

void ActionLockDrag::Deactive(engine::SceneObject* go) {
  if (IsToggle(go)) go->GetComponent<Objector>()->SetIsLockDrag(false);
}
