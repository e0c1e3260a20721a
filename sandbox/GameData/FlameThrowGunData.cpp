/*
 * Fires as a stream with the FlameThrow effect, moving both references into Stream.
 */
#include "sandbox/GameData/FlameThrowGunData.h"

engine::Routine FlameThrowGunData::Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) {
  return Stream(std::move(attacker), std::move(shootPoint), EffectName::FlameThrow, true);
}
