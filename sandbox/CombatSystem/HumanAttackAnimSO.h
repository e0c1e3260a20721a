#pragma once
// A punch: one of the listed attack animations, and at its hit moment a sphere around the
// striking hand(s) hits every body part inside.
#include <string>
#include <vector>

#include "sandbox/CombatSystem/ActionSO.h"

class HumanAttackAnimSO : public ActionSO {
 public:
  float radius = 0.5f;
  std::vector<int32_t> atks;  // attack animation numbers; empty plays plain "atk"
  int hitLayer = 0;           // layer mask
  bool isLeftHand = true;
  bool isRightHand = false;
  engine::Ref<DynamicObject> so;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  // The hit moment.
  void CheckAttack();
  // "atk" followed by one of `atks`, drawn uniformly; "atk" when there is none.
  std::string TriggerName() const;

  static void Read(HumanAttackAnimSO& a, const engine::DataReader& r);
};
