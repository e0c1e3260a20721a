/*
 * Plays a randomly chosen punch and, when the animation calls back, strikes around the enabled
 * hands. DoAction stores the attacker in `so` before it starts the animation, because CheckAttack
 * takes no argument and finds the attacker there. The routine's wait depends on `coolDownTime`
 * alone, so the attack also ends when the callback does not come.
 */
#include "sandbox/CombatSystem/HumanAttackAnimSO.h"

#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"
#include "sandbox/CombatSystem/MeleeHandSphere.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> HumanAttackAnimSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanAttackAnimSO>();
  a->radius = radius;
  a->atks = atks;
  a->hitLayer = hitLayer;
  a->isLeftHand = isLeftHand;
  a->isRightHand = isRightHand;
  a->Clone(*this);
  return a;
}

std::string HumanAttackAnimSO::TriggerName() const {
  if (atks.empty()) return "atk";
  // The upper bound is exclusive: for atks {2, 5} the index is 0 or 1, giving "atk2" or "atk5".
  return "atk" + std::to_string(atks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(atks.size())))]);
}

engine::Routine HumanAttackAnimSO::DoAction(DynamicObject* o) {
  so = o;
  o->OnStop(false);
  std::string trigger = TriggerName();
  if (CharacterAnimator* anim = o->Animator()) anim->Attack(trigger, EventCallback(&HumanAttackAnimSO::CheckAttack));
  co_await engine::WaitSeconds(coolDownTime);
  EndAttack(o);
}

void HumanAttackAnimSO::CheckAttack() {
  DynamicObject* s = so.Get();
  if (!s) return;
  // With both flags set each hand is a separate strike, so a part inside both spheres is hit
  // twice.
  if (isLeftHand) MeleeHandSphere::Strike(s, s->leftHandTrans.Get(), radius, hitLayer, FirstHit());
  if (isRightHand) MeleeHandSphere::Strike(s, s->handTrans.Get(), radius, hitLayer, FirstHit());
}

void HumanAttackAnimSO::Read(HumanAttackAnimSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.radius = r.Get<float>("radius", a.radius);
  a.atks = r.Get<std::vector<int>>("atks", {});
  a.hitLayer = r.Get<int>("hitLayer");
  a.isLeftHand = r.Get<bool>("isLeftHand", a.isLeftHand);
  a.isRightHand = r.Get<bool>("isRightHand", a.isRightHand);
}
