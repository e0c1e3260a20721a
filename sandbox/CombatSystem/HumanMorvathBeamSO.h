#pragma once
// The giant monster's beam: a charge glow at its mouth until the attack's hit moment, then a ray
// that grows from the mouth until it meets something, hitting what it touches every frame, for
// `timeAttack` seconds. The one routine its cooldown holds back.
#include "sandbox/CombatSystem/ActionSO.h"

class EffectAbstract;
class EffecterLaser;
class MorvathObjector;

class HumanMorvathBeamSO : public ActionSO {
 public:
  float timeAttack = 0;  // seconds
  float beamSpeed = 5;   // units per second
  bool isBeam = false;
  // Longest wait for the hit moment: a clip without one must not hold the monster forever.
  float beamWaitTimeout = 2;
  engine::Ref<MorvathObjector> mo;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  bool CanUse() const override;
  engine::Routine DoAction(DynamicObject* o) override;
  // Stops the body first, so the end steps run once and the cooldown starts.
  void CancelAttack(DynamicObject* o) override;
  void OnBeam() { isBeam = true; }

  static void Read(HumanMorvathBeamSO& a, const engine::DataReader& r);

 private:
  void HideEffects();
  engine::Ref<EffectAbstract> charge_;
  engine::Ref<EffecterLaser> beam_;
};
