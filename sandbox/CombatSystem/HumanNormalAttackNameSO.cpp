/*
 * Starts the weapon's attack when one is held, otherwise the animation named by `atkName`, and
 * holds the attacking flag for as long as the move lasts.
 */
#include "sandbox/CombatSystem/HumanNormalAttackNameSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> HumanNormalAttackNameSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanNormalAttackNameSO>();
  a->atkName = atkName;
  a->Clone(*this);
  return a;
}

engine::Routine HumanNormalAttackNameSO::DoAction(DynamicObject* o) {
  o->OnStop(false);
  o->SetIsAttacking(true);
  if (o->GetWeapon()) {
    o->Attack();
    co_await engine::WaitSeconds(WeaponAttackTime(o, coolDownTime));
  } else {
    // No callback is passed, so this class deals no hit itself; the flag set above marks the
    // striking time.
    if (CharacterAnimator* anim = o->Animator()) anim->Attack(atkName, nullptr);
    co_await engine::WaitSeconds(coolDownTime);
  }
  o->SetIsAttacking(false);
  EndAttack(o);
}

void HumanNormalAttackNameSO::Read(HumanNormalAttackNameSO& a, const engine::DataReader& r) {
  ReadBase(a, r, false);
  a.atkName = r.Get<std::string>("atkName", a.atkName);
  // An omitted name keeps "atk1"; only an explicitly empty one is refused.
  if (a.atkName.empty()) r.Error("atkName", "must name an animation trigger");
}
