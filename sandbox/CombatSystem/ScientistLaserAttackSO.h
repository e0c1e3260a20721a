#pragma once
// The scientist's laser: "atklaser", and at its hit moment a laser bolt from its laser point
// aimed a little above the target's feet, flying in the play plane.
#include <string>

#include "sandbox/CombatSystem/ActionSO.h"

class ScientistObjector;

class ScientistLaserAttackSO : public ActionSO {
 public:
  // The laser bolt's place in the projectile pool.
  static constexpr int kLaserBoltID = 5;

  std::string attackAnim;  // not read
  float timeAttack = 0.4f;
  float timeAnim = 1;  // not read
  float laserSpeed = 5;
  engine::Ref<ScientistObjector> so;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void Laser();

  static void Read(ScientistLaserAttackSO& a, const engine::DataReader& r);
};
