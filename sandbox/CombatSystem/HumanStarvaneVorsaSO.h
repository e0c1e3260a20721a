#pragma once
// The beam hero's energy beam: the body goes stiff and charges, then the beam is on for a while
// (the hero deals its damage itself while it is on), then it goes off and the body is loose again.
#include "sandbox/CombatSystem/ActionSO.h"

class BrakkaObjector;

class HumanStarvaneVorsaSO : public ActionSO {
 public:
  float chargeTime = 0.5f;
  float vorsaTime = 1;
  engine::Ref<BrakkaObjector> hero;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void EndAttack(DynamicObject* o) override;
  // A cancelled beam must not stay on, nor the body stay stiff.
  void CancelAttack(DynamicObject* o) override;

  static void Read(HumanStarvaneVorsaSO& a, const engine::DataReader& r);

 private:
  void BeamOff();
};
