/*
 * Flips the gun's own automatic fire flag once the competing actions are off.
 */
#include "sandbox/CombatSystem/ActionAutoShooting.h"

#include "sandbox/items/Gun.h"

void ActionAutoShooting::Action(engine::SceneObject* go, std::function<void()> callback) {
  Gun* gun = Find<Gun>(go);
  if (!gun) return;
  DeactiveOthers();
  gun->AutoShootToggle();
  if (callback) callback();
}

bool ActionAutoShooting::IsToggle(engine::SceneObject* go) {
  Gun* gun = Find<Gun>(go);
  return gun && gun->isAutoShooting;
}

void ActionAutoShooting::Deactive(engine::SceneObject* go) {
  if (!IsToggle(go)) return;
  Gun* gun = Find<Gun>(go);
  // Both flags go down together: without the second the gun would still be marked as attacking
  // after its automatic fire ended.
  gun->isAutoShooting = false;
  gun->SetIsAttacking(false);
}
