/*
 * Flips the active flag that the weapon component itself holds, so the button's on state is read
 * from the weapon.
 */
#include "sandbox/CombatSystem/ActionActiveWeapon.h"

#include "sandbox/items/Weapon.h"

void ActionActiveWeapon::Action(engine::SceneObject* go, std::function<void()> callback) {
  Weapon* w = Find<Weapon>(go);
  if (!w) return;
  w->ActiveToggle();
  if (callback) callback();
}

bool ActionActiveWeapon::IsToggle(engine::SceneObject* go) {
  Weapon* w = Find<Weapon>(go);
  return w && w->IsActived();
}

void ActionActiveWeapon::Deactive(engine::SceneObject* go) {
  // IsToggle is true only when the weapon exists, so the second lookup needs no null check.
  if (IsToggle(go)) Find<Weapon>(go)->SetIsActived(false);
}
