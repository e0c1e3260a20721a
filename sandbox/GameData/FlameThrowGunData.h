#pragma once
// A plain gun's entry that shows a flame stream from its barrel while it attacks; it burns nothing.
#include "sandbox/GameData/WeaponStreamData.h"

class FlameThrowGunData : public WeaponStreamData {
 public:
  engine::Routine Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) override;
};
