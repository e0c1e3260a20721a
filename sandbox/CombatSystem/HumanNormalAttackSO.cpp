/*
 * Leaves the choice of move to the character's own Attack, and keeps the attacking flag up until
 * the wait is over.
 */
#include "sandbox/CombatSystem/HumanNormalAttackSO.h"

#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> HumanNormalAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanNormalAttackSO>();
  a->Clone(*this);
  return a;
}

engine::Routine HumanNormalAttackSO::DoAction(DynamicObject* o) {
  o->OnStop(false);
  o->Attack();
  o->SetIsAttacking(true);
  co_await engine::WaitSeconds(WeaponAttackTime(o, coolDownTime));
  // Lowered before EndAttack, so the end steps run with the flag already down.
  o->SetIsAttacking(false);
  EndAttack(o);
}

void HumanNormalAttackSO::Read(HumanNormalAttackSO& a, const engine::DataReader& r) { ReadBase(a, r, false); }
