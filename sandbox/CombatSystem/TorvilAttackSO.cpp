/*
 * Swings one of two hands, chosen once when the attack starts. DoAction compares the positions,
 * then starts the animation paired with that hand's callback, so a target that changes sides
 * during the swing does not change the hand. Both callbacks find the attacker through `so`.
 */
#include "sandbox/CombatSystem/TorvilAttackSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/CombatSystem/MeleeHandSphere.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"

namespace {
// Asked for at the hit moment, not copied from the data; without a game controller the mask is 0.
int BodyPartLayer() { return GameController::instance ? GameController::instance->bodyPartLayer : 0; }
}  // namespace

std::shared_ptr<ActionSO> TorvilAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<TorvilAttackSO>();
  a->radius = radius;
  a->Clone(*this);
  return a;
}

engine::Routine TorvilAttackSO::DoAction(DynamicObject* o) {
  so = o;
  o->OnStop(false);
  // Without a target it swings to the right.
  Objector* target = o->Target();
  // Equal x counts as right. A target at x = 3 and an attacker at x = 5 give false, so the left
  // hand swings.
  bool right = !target || target->Position().x >= o->Position().x;
  if (CharacterAnimator* anim = o->Animator()) {
    if (right) anim->Attack("atk", EventCallback(&TorvilAttackSO::CheckAttack));
    else anim->Attack("atk1", EventCallback(&TorvilAttackSO::CheckAttack1));
  }
  co_await engine::WaitSeconds(coolDownTime);
  EndAttack(o);
}

void TorvilAttackSO::CheckAttack() {
  if (DynamicObject* s = so.Get()) MeleeHandSphere::Strike(s, s->handTrans.Get(), radius, BodyPartLayer(), FirstHit());
}

void TorvilAttackSO::CheckAttack1() {
  if (DynamicObject* s = so.Get()) MeleeHandSphere::Strike(s, s->leftHandTrans.Get(), radius, BodyPartLayer(), FirstHit());
}

void TorvilAttackSO::Read(TorvilAttackSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.radius = r.Get<float>("radius", a.radius);
}
