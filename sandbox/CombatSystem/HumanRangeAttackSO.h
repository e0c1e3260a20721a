#pragma once
// The two-hand throw: one of the human's throwing moves with a charge glow in the hands, and at
// its hit moment a projectile from each hand (one only for move 3), flying straight along the
// facing; with a weapon, the weapon's own attack.
#include <vector>

#include "frame/EffectName.h"
#include "sandbox/CombatSystem/ActionSO.h"

class HumanObjector;

class HumanRangeAttackSO : public ActionSO {
 public:
  int32_t projectileID = 0;
  float projectSpeed = 25;
  std::vector<int32_t> atkID;
  std::vector<float> timeAttack;  // one per entry of atkID
  EffectName chargeEffectName = EffectName::PlasmaMuzzle;
  engine::Ref<HumanObjector> ho;
  int32_t currentID = 0;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void Shoot();

  static void Read(HumanRangeAttackSO& a, const engine::DataReader& r);

 private:
  // The one-handed move: only the left hand throws and glows.
  static constexpr int32_t kOneHandMove = 3;
  void ShowCharge(engine::Transform* hand) const;
};
