#pragma once
// A named unarmed move (a kick, say) whose limbs strike while it lasts; with a weapon in hand
// the weapon's swing instead.
#include <string>

#include "sandbox/CombatSystem/ActionSO.h"

class HumanNormalAttackNameSO : public ActionSO {
 public:
  std::string atkName = "atk1";

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;

  static void Read(HumanNormalAttackNameSO& a, const engine::DataReader& r);
};
