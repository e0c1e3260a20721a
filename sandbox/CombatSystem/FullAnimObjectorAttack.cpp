/*
 * Plays the "atk" animation, lets the character deal its own hit when the animation calls back,
 * and ends the attack after `coolDownTime` seconds.
 */
#include "sandbox/CombatSystem/FullAnimObjectorAttack.h"

#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> FullAnimObjectorAttack::InitNew(DynamicObject*) {
  auto a = std::make_shared<FullAnimObjectorAttack>();
  a->Clone(*this);
  return a;
}

engine::Routine FullAnimObjectorAttack::DoAction(DynamicObject* o) {
  o->OnStop(false);
  o->SetIsAttacking(true);
  if (CharacterAnimator* anim = o->Animator())
    anim->Attack("atk", [character = engine::Ref<DynamicObject>(o)] {
      // The callback holds a reference, not the raw pointer: a character gone by then is simply
      // skipped.
      if (DynamicObject* c = character.Get()) c->CheckAttack();
    });
  co_await engine::WaitSeconds(coolDownTime);
  EndAttack(o);
}

void FullAnimObjectorAttack::Read(FullAnimObjectorAttack& a, const engine::DataReader& r) { ReadBase(a, r, false); }
