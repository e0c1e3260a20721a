/*
 * Plays the animation trigger named in the data and strikes around the right hand when the
 * animation calls back. DoAction stores the attacker in `objector`, starts the animation and waits
 * for coolDownTime; CheckAttack works from that stored reference.
 */
#include "sandbox/CombatSystem/SpecialAttackAnimSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/CombatSystem/MeleeHandSphere.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> SpecialAttackAnimSO::InitNew(DynamicObject*) {
  // The new instance starts from defaults, so a field added to this class needs its own copy line
  // here.
  auto a = std::make_shared<SpecialAttackAnimSO>();
  a->radius = radius;
  a->triggerName = triggerName;
  a->hitLayer = hitLayer;
  a->Clone(*this);
  return a;
}

engine::Routine SpecialAttackAnimSO::DoAction(DynamicObject* o) {
  objector = o;
  o->OnStop(false);
  if (CharacterAnimator* anim = o->Animator()) anim->Attack(triggerName, EventCallback(&SpecialAttackAnimSO::CheckAttack));
  co_await engine::WaitSeconds(coolDownTime);
  EndAttack(o);
}

void SpecialAttackAnimSO::CheckAttack() {
  if (DynamicObject* s = objector.Get()) MeleeHandSphere::Strike(s, s->handTrans.Get(), radius, hitLayer, FirstHit());
}

void SpecialAttackAnimSO::Read(SpecialAttackAnimSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.radius = r.Get<float>("radius", a.radius);
  a.triggerName = r.Get<std::string>("triggerName");
  // An absent field passes this check; only one that is present and empty is reported here.
  if (r.Has("triggerName") && a.triggerName.empty()) r.Error("triggerName", "must name an animation trigger");
  a.hitLayer = r.Get<int>("hitLayer");
}
