#pragma once
// The boss: a human whose right arm aims at its target through the model's full-body IK while
// it shoots; the attack control action switches its shooting on and off.
#include "sandbox/objects/HumanObjector.h"

class CameramanBossObjector : public HumanObjector {
 public:
  engine::Ref<engine::Transform> laserPoint;    // the muzzle its shooting routine fires from
  engine::Ref<engine::Transform> targetParent;  // carries the right hand's IK target
  engine::Ref<engine::Transform> elbowRight;
  bool autoShooting = false;

  CameramanBossObjector() { defaultPinWeight = 0.8f; }

  engine::Vec3 LeftRotate() const override { return {0, -225, 0}; }
  engine::Vec3 RightRotate() const override { return {0, -45, 0}; }
  void Active() override;
  void ActionToTarget() override;
  void Attack() override;
  using HumanObjector::Attack;
  void AutoAttack(bool active) override;
  void Action() override;
  void CancelAction() override;
  // Faces the target and aims the IK target at it; the shooting routine calls it every shot.
  void UpdatePose();

 private:
  // The aim from `trans` to the target, a little below its origin (zero length: no turn).
  void AimAtTarget();
};
