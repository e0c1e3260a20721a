#pragma once
// A named attack animation whose hit moment strikes with a sphere around the right hand.
#include <string>

#include "sandbox/CombatSystem/ActionSO.h"

class SpecialAttackAnimSO : public ActionSO {
 public:
  float radius = 0.5f;
  std::string triggerName;
  int hitLayer = 0;  // layer mask
  engine::Ref<DynamicObject> objector;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void CheckAttack();

  static void Read(SpecialAttackAnimSO& a, const engine::DataReader& r);
};
