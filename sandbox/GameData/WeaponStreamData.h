#pragma once
// The entry of a plain gun that streams or beams instead of firing projectiles: a shot starts
// the stream only while none is running, and the stream lasts while the gun is attacking.
#include "sandbox/GameData/WeaponData.h"

namespace engine {
class AssetRegistry;
}

class WeaponStreamData : public WeaponData {
 public:
  void Launch(Objector* attacker, engine::Transform* shootPoint) override;

  // The catalogue types "FlameThrowGunData", "WeaponGunStormData" and "WeaponGunLaserSO"
  // ("laserSpeed", above 0), each read as a weapon first.
  static void Register(engine::AssetRegistry& registry);

 protected:
  // The stream's look on the shoot point while the attacker attacks and lives. The flame also
  // switches the attack off when it is over. Cancelled with the attacker's object, the effect
  // still goes back to the pool.
  static engine::Routine Stream(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint,
                                EffectName effect, bool flame);
};
