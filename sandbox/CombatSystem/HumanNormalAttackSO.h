#pragma once
// The human's own attack: a swing of its weapon, or a random punch whose limbs strike while it
// lasts.
#include "sandbox/CombatSystem/ActionSO.h"

class HumanNormalAttackSO : public ActionSO {
 public:
  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;

  static void Read(HumanNormalAttackSO& a, const engine::DataReader& r);
};
