#pragma once
// The scientist's holder: the same candidates, but its pick always rolls the chance when there
// is more than one candidate.
#include "sandbox/CombatSystem/ActionHolderSO.h"

class ActionHolderScientistSO : public ActionHolderSO {
 public:
  std::shared_ptr<ActionHolderSO> InitNew(DynamicObject* o) override;

 protected:
  bool DrawsChance(const ActionSO& first, size_t count) const override;
};
