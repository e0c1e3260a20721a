/*
 * Feeds the shared stream loop the storm effect, with the flame switch off.
 */
#include "sandbox/GameData/WeaponGunStormData.h"

engine::Routine WeaponGunStormData::Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) {
  return Stream(std::move(attacker), std::move(shootPoint), EffectName::StormThrow, false);
}
