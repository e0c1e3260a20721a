#pragma once
// The boss's burst: it aims and fires a projectile from its laser point every `fireRate`
// seconds for as long as its target lives, or until the holder cancels it while auto shooting
// is on.
#include "sandbox/CombatSystem/ActionSO.h"

class CameramanBossObjector;

class CameraManNormalAttackSO : public ActionSO {
 public:
  int32_t projectileID = 0;
  float projectSpeed = 30;
  float timeAttack = 0;  // 0 or less: the burst fires nothing
  float fireRate = 0.1f;
  engine::Ref<CameramanBossObjector> cbo;

  std::shared_ptr<ActionSO> InitNew(DynamicObject* c) override;
  engine::Routine DoAction(DynamicObject* o) override;
  void EndAttack(DynamicObject* o) override;
  void Shoot();

  static void Read(CameraManNormalAttackSO& a, const engine::DataReader& r);

 private:
  // Another shot is due: auto shooting is on, or the target is still there and alive.
  bool KeepsFiring() const;
};
