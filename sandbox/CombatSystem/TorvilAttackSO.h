#pragma once
// The log character's swing: towards a target on its right with the right hand ("atk"),
// otherwise with the left ("atk1"); the hand sphere hits body parts.
#include "sandbox/CombatSystem/ActionSO.h"

class TorvilAttackSO : public ActionSO {
 public:
  float radius = 0.5f;
  engine::Ref<DynamicObject> so;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  // The hit moments: right hand, left hand.
  void CheckAttack();
  void CheckAttack1();

  static void Read(TorvilAttackSO& a, const engine::DataReader& r);
};
