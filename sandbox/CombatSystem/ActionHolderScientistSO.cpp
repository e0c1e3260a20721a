/*
 * Differs from the base holder only in its chance test, which ignores the first candidate's rate.
 */
#include "sandbox/CombatSystem/ActionHolderScientistSO.h"

std::shared_ptr<ActionHolderSO> ActionHolderScientistSO::InitNew(DynamicObject* o) {
  auto h = std::make_shared<ActionHolderScientistSO>();
  h->Clone(*this, o);
  return h;
}

bool ActionHolderScientistSO::DrawsChance(const ActionSO&, size_t count) const { return count >= 2; }
