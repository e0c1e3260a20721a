/*
 * Turns the boss towards its target, aims its right hand through the IK target, and starts or
 * stops its shooting through holderSO. Attack raises the hand's IK weight and arranges for it to
 * drop when the action ends, while UpdatePose keeps the aim current between shots. autoShooting
 * remembers whether the next Action call starts or cancels the shooting, so CancelAction has to
 * clear it.
 */
#include "sandbox/objects/CameramanBossObjector.h"

#include <cmath>

#include "engine/ik/FullBodyIK.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/ObjectorParent.h"

using engine::Vec3;

void CameramanBossObjector::Active() {
  // Placed and shown only: the boss does not take part in the balance events.
  if (ObjectorParent* container = op.Get()) SetPosition(container->transform().position());
  if (modelObj) modelObj->transform().SetLocalEulerAngles(RightRotate());
  gameObject()->SetActive(true);
}

void CameramanBossObjector::ActionToTarget() {
  Objector* target = Target();
  if (!target) return;
  float dx = target->Position().x - Position().x;
  // Its guns reach from where it stands: no weapon range comes off the distance.
  FaceAndAct(dx, std::fabs(dx));
}

void CameramanBossObjector::AimAtTarget() {
  Objector* target = Target();
  if (!target || !targetParent || !trans) return;
  // Aims half a unit below the target's origin, measured from `trans`. A target at (3, 0.5, 0)
  // seen from (0, 0, 0) gives (3, 0, 0), which is scaled to (1, 0, 0). Near-zero lengths are
  // caught first because the division would fail.
  Vec3 to = target->transform().position() - Vec3(0, 0.5f, 0) - trans->position();
  float length = glm::length(to);
  targetParent->SetRotation(length < 0.00001f ? engine::Quat(1, 0, 0, 0) : engine::Math::LookRotation(to / length));
}

void CameramanBossObjector::UpdatePose() {
  Objector* target = Target();
  if (!target) return;
  Rotate(target->Position() - Position());
  AimAtTarget();
}

void CameramanBossObjector::Attack() {
  if (CharacterAnimator* a = Animator()) a->Attack("atk1", nullptr);
  // The IK target is moved to the elbow here and turned later by AimAtTarget. Without a target the
  // hand keeps its current weight.
  if (targetParent && elbowRight) targetParent->SetPosition(elbowRight->position());
  if (!Target()) return;
  auto* ik = modelObj ? modelObj->GetComponent<engine::FullBodyIK>() : nullptr;
  if (ik) {
    ik->rightHandEffector.positionWeight = 1;
    if (holderSO) {
      engine::Ref<engine::FullBodyIK> solver(ik);
      // The callback already stored is kept and run first, so wrapping it loses nothing. The
      // solver is held as a Ref and tested, since the model may be gone by the time the action
      // ends.
      auto before = std::move(holderSO->actionEnd);
      holderSO->actionEnd = [before, solver] {
        if (before) before();
        if (solver) solver->rightHandEffector.positionWeight = 0;
      };
    }
  }
  AimAtTarget();
}

void CameramanBossObjector::AutoAttack(bool active) {
  isAutoAttack = active;
  if (active) {
    // Switching on only halts walking; switching off also cancels the running action.
    MoveStraight(false);
    return;
  }
  if (holderSO) holderSO->Cancel(this);
  OnStop(true);
}

void CameramanBossObjector::Action() {
  Objector::Action();
  // Works as a toggle: the first call starts shooting without a range check, the second cancels
  // it.
  autoShooting = !autoShooting;
  if (autoShooting) {
    if (holderSO) holderSO->ActionNoRange(this);
    return;
  }
  if (holderSO) holderSO->Cancel(this);
  OnStop(true);
}

void CameramanBossObjector::CancelAction() {
  Objector::CancelAction();
  if (holderSO) holderSO->Cancel(this);
  // Without this reset the next Action would count as the stopping press and fire nothing.
  autoShooting = false;
}
