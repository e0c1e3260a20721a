#pragma once
// The scientist's slap: "atk", and at its hit moment a sphere around the left hand. Every part
// found counts, its own too, and the scientist's own object is named as the struck one.
#include "sandbox/CombatSystem/ActionSO.h"

class ScientistNormalAttackSO : public ActionSO {
 public:
  float radius = 0.5f;
  int hitLayer = 0;  // layer mask
  engine::Ref<DynamicObject> so;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void CheckAttack();

  static void Read(ScientistNormalAttackSO& a, const engine::DataReader& r);
};
