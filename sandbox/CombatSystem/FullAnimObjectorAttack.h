#pragma once
// The animation-only characters' attack: "atk", and the character's own hit at its hit moment.
#include "sandbox/CombatSystem/ActionSO.h"

class FullAnimObjectorAttack : public ActionSO {
 public:
  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;

  static void Read(FullAnimObjectorAttack& a, const engine::DataReader& r);
};
