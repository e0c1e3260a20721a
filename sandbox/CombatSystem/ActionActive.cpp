/*
 * Chooses between claiming and attacking by asking the human for its weapon at the moment of the
 * press. The label and icon repeat that test on every call, so no armed flag is kept here that
 * could go stale.
 */
#include "sandbox/CombatSystem/ActionActive.h"

#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/HumanObjector.h"

void ActionActive::Action(engine::SceneObject* go, std::function<void()> callback) {
  HumanObjector* human = Find<HumanObjector>(go);
  if (!human) return;
  if (human->GetWeapon())
    human->Attack();
  else
    human->ClaimWeapon();
  if (callback) callback();
}

bool ActionActive::IsArmed(ActionEntity* ae) {
  HumanObjector* human = ae ? Find<HumanObjector>(ae->gameObject()) : nullptr;
  return human && human->GetWeapon();
}

std::string ActionActive::GetActionName(ActionEntity* ae) { return IsArmed(ae) ? attackName : actionName; }

std::shared_ptr<engine::Sprite> ActionActive::GetIcon(ActionEntity* ae) { return IsArmed(ae) ? shootSprite : claimSprite; }
