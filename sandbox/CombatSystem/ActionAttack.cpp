/*
 * Triggers the object's general action step instead of calling its attack directly, and skips both
 * that and the callback for a dead object.
 */
#include "sandbox/CombatSystem/ActionAttack.h"

#include "sandbox/objects/Objector.h"

void ActionAttack::Action(engine::SceneObject* go, std::function<void()> callback) {
  Objector* o = Find<Objector>(go);
  if (!o || o->isDead) return;
  o->Action();
  if (callback) callback();
}

bool ActionAttack::IsToggle(engine::SceneObject* go) {
  Objector* o = Find<Objector>(go);
  return o && o->IsAttacking();
}
