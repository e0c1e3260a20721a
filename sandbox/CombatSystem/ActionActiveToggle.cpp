/*
 * Hands the press to the object's own attack and reads the on state back from it; a dead or
 * missing object ends the press before the callback.
 */
#include "sandbox/CombatSystem/ActionActiveToggle.h"

#include "sandbox/objects/Objector.h"

void ActionActiveToggle::Action(engine::SceneObject* go, std::function<void()> callback) {
  Objector* o = Find<Objector>(go);
  if (!o || o->isDead) return;
  o->Attack();
  if (callback) callback();
}

bool ActionActiveToggle::IsToggle(engine::SceneObject* go) {
  Objector* o = Find<Objector>(go);
  return o && o->IsAttacking();
}
