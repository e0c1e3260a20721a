/*
 * Runs a beam attack in two phases: a charge glow while the routine waits for the animation's
 * callback, then a ray cast anew each frame from the monster's `tip`. OnBeam only sets `isBeam`;
 * the routine polls it and starts the beam on its own next pass. Both effects come from the shared
 * pool, and HideEffects detaches and hides them on the timeout, normal end and cancel paths.
 */
#include "sandbox/CombatSystem/HumanMorvathBeamSO.h"

#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "frame/EffectPooling.h"
#include "frame/EffecterLaser.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/GameController.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/MorvathObjector.h"

std::shared_ptr<ActionSO> HumanMorvathBeamSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanMorvathBeamSO>();
  a->timeAttack = timeAttack;
  a->beamSpeed = beamSpeed;
  a->beamWaitTimeout = beamWaitTimeout;
  a->Clone(*this);
  return a;
}

// Strictly later: at the very moment stored in `timerCoolDown` the attack is still refused.
bool HumanMorvathBeamSO::CanUse() const { return engine::Time::time() > timerCoolDown && !isActivating; }

engine::Routine HumanMorvathBeamSO::DoAction(DynamicObject* o) {
  mo = dynamic_cast<MorvathObjector*>(o);
  engine::Transform* tip = mo ? mo->tip.Get() : nullptr;
  o->OnStop(false);
  // Must be cleared before the animation starts: a true left from an earlier use would skip the
  // wait for the callback.
  isBeam = false;
  if (CharacterAnimator* anim = o->Animator())
    anim->Attack("atk" + std::to_string(engine::Random::Range(1, 3)), EventCallback(&HumanMorvathBeamSO::OnBeam));
  float elapsed = 0;
  EffectPooling* effects = EffectPooling::instance.Get();
  if (effects && tip) {
    Effecter* glow = effects->Get(EffectName::MorvathBeamCharge);
    glow->Active(tip->position());
    glow->SetParent(tip);
    charge_ = glow;
  }
  float waited = 0;
  // With the default 2 seconds and frames of 0.5, the attack gives up after four frames without a
  // callback.
  while (!isBeam && waited < beamWaitTimeout) {
    co_await engine::NextFrame();
    waited += engine::Time::deltaTime();
  }
  if (!isBeam) {
    HideEffects();
    EndAttack(o);
    co_return;
  }
  if (EffectAbstract* glow = charge_.Get()) {
    glow->ClearParent();
    glow->Hide();
  }
  if (effects && tip)
    if (auto* laser = dynamic_cast<EffecterLaser*>(effects->Get(EffectName::MorvathBeam))) {
      laser->Active(tip->position());
      laser->SetParent(tip);
      beam_ = laser;
    }
  float length = 0;
  // The earlier end action is kept and run after the beam's own clean-up, so wrapping it loses
  // nothing.
  auto before = std::move(endAction);
  endAction = [this, before] {
    isBeam = false;
    HideEffects();
    if (before) before();
  };
  int mask = GameController::instance ? GameController::instance->projectileHitLayer : 0;
  // The end test precedes the first ray, so with `timeAttack` at 0 the attack ends without casting
  // or hitting.
  for (;;) {
    // A dead monster no longer beams, whatever its target does.
    if (o->isDead || elapsed >= timeAttack || !tip) {
      EndAttack(o);
      co_return;
    }
    engine::Vec3 from = tip->position();
    engine::Vec3 dir = tip->right();
    engine::Vec3 end;
    engine::RaycastHit hit;
    engine::QueryFilter filter;
    filter.layerMask = mask;
    // The length starts at 0, so the first pass casts nothing and only grows it: at speed 5, a
    // 0.02 second frame adds 0.1 units. While something blocks the ray the length is kept, and it
    // grows on from there once the way is clear.
    if (length > 0 && engine::Physics::Raycast(from, dir, hit, length, filter)) {
      // Anything without an IDragable still stops the beam but takes no hit.
      if (auto* dragable = hit.collider->gameObject()->GetComponent<IDragable>())
        if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(o)) {
          engine::RigidBody* body = dragable->GetRigidbody();
          handler->Attack(dragable->GetObjector(), body ? body->gameObject() : hit.collider->gameObject(), hit.point,
                          FirstHit(), AttackElement::none, 0);
        }
      end = hit.point;
    } else {
      length += beamSpeed * engine::Time::deltaTime();
      end = from + dir * length;
    }
    if (EffecterLaser* laser = beam_.Get()) laser->Set(end);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

// Clearing the references makes a second call do nothing, which matters because CancelAttack can
// get here twice, through the end action and directly.
void HumanMorvathBeamSO::HideEffects() {
  for (EffectAbstract* e : {charge_.Get(), static_cast<EffectAbstract*>(beam_.Get())})
    if (e) {
      e->ClearParent();
      e->Hide();
    }
  charge_ = nullptr;
  beam_ = nullptr;
}

void HumanMorvathBeamSO::CancelAttack(DynamicObject* o) {
  if (c.IsRunning() && o) o->StopRoutine(c);
  c = {};
  if (isActivating) EndAttack(o);
  // Cancelled while charging: the end step that hides the beam was not added yet.
  HideEffects();
  ActionSO::CancelAttack(o);
}

void HumanMorvathBeamSO::Read(HumanMorvathBeamSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.timeAttack = r.Get<float>("timeAttack", a.timeAttack);
  if (a.timeAttack < 0) r.Error("timeAttack", "must not be negative, got " + std::to_string(a.timeAttack));
  a.beamSpeed = r.Get<float>("beamSpeed", a.beamSpeed);
  if (a.beamSpeed < 0) r.Error("beamSpeed", "must not be negative, got " + std::to_string(a.beamSpeed));
  a.beamWaitTimeout = r.Get<float>("beamWaitTimeout", a.beamWaitTimeout);
  if (a.beamWaitTimeout <= 0)
    r.Error("beamWaitTimeout", "must be above 0 seconds, got " + std::to_string(a.beamWaitTimeout));
}
