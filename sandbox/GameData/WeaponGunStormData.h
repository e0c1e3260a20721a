#pragma once
// A plain gun's entry that shows a wind stream from its barrel while it attacks; it pushes nothing.
#include "sandbox/GameData/WeaponStreamData.h"

class WeaponGunStormData : public WeaponStreamData {
 public:
  engine::Routine Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) override;
};
