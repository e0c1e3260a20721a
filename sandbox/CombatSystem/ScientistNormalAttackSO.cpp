/*
 * Runs one left-hand strike as a coroutine: DoAction starts the animation and waits out the
 * cooldown, while the animation's callback does the hit through CheckAttack. The two meet in `so`,
 * which has to be set before the animation starts.
 */
#include "sandbox/CombatSystem/ScientistNormalAttackSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/CombatSystem/MeleeHandSphere.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> ScientistNormalAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<ScientistNormalAttackSO>();
  a->radius = radius;
  a->hitLayer = hitLayer;
  a->Clone(*this);
  return a;
}

engine::Routine ScientistNormalAttackSO::DoAction(DynamicObject* o) {
  so = o;
  o->OnStop(false);
  // Without an animator no callback is registered, yet the cooldown still runs and the attack
  // still ends.
  if (CharacterAnimator* anim = o->Animator()) anim->Attack("atk", EventCallback(&ScientistNormalAttackSO::CheckAttack));
  co_await engine::WaitSeconds(coolDownTime);
  EndAttack(o);
}

void ScientistNormalAttackSO::CheckAttack() {
  if (DynamicObject* s = so.Get())
    MeleeHandSphere::Strike(s, s->leftHandTrans.Get(), radius, hitLayer, FirstHit(), true);
}

void ScientistNormalAttackSO::Read(ScientistNormalAttackSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.radius = r.Get<float>("radius", a.radius);
  a.hitLayer = r.Get<int>("hitLayer");
}
