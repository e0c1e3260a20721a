#include "sandbox/CombatSystem/ActionDropWeapon.h"

#include "sandbox/objects/DynamicObject.h"

// No refresh afterwards: the button has no on state to show.
void ActionDropWeapon::Action(engine::SceneObject* go, std::function<void()> callback) {
  (void)callback;
  DynamicObject* c = Find<DynamicObject>(go);
  if (c && c->GetWeapon()) c->DropWeapon();
}
