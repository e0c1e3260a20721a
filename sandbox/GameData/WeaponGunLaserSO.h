#pragma once
// A plain gun's entry that grows a laser ray from its barrel while it attacks, hurting what the
// ray meets every frame with the gun's full attack.
#include "sandbox/GameData/WeaponStreamData.h"

class WeaponGunLaserSO : public WeaponStreamData {
 public:
  float laserSpeed = 5;  // growth per second while the ray meets nothing

  engine::Routine Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) override;
};
