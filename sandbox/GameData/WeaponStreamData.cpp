/*
 * Gives stream guns one attack that lasts over many frames in place of single shots. Launch starts
 * a routine only when the attacker is not attacking yet, Stream keeps an effect mounted while the
 * attack goes on, and Register makes the three stream entries known to the asset registry.
 */
#include "sandbox/GameData/WeaponStreamData.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Waits.h"
#include "sandbox/GameData/FlameThrowGunData.h"
#include "sandbox/GameData/WeaponGunLaserSO.h"
#include "sandbox/GameData/WeaponGunStormData.h"
#include "sandbox/items/MountedEffect.h"
#include "sandbox/objects/Objector.h"

void WeaponStreamData::Launch(Objector* attacker, engine::Transform* shootPoint) {
  // Stream holds this flag up while it runs, so repeated triggers do not stack a second effect. A
  // null attacker passes on to the base method, which ignores it.
  if (attacker && attacker->IsAttacking()) return;
  WeaponData::Launch(attacker, shootPoint);
}

engine::Routine WeaponStreamData::Stream(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint,
                                         EffectName effect, bool flame) {
  co_await engine::EndOfFrame();
  // The routine runs on the attacker's object, so the attacker is there for as long as it runs.
  Objector* self = attacker.Get();
  // The flag must go up before the loop, which would otherwise end at once.
  self->SetIsAttacking(true);
  if (!flame) engine::Log::Debug("Storm: ");
  // The effect belongs to the routine and is destroyed with it, however the routine ends.
  MountedEffect fx(effect, shootPoint.Get());
  while (self->IsAttacking() && !self->isDead) {
    if (flame) engine::Log::Debug("Throw: ", self->gameObject()->name);
    co_await engine::NextFrame();
  }
  if (flame) {
    self->SetIsAttacking(false);
    engine::Log::Debug("Hide");
  }
}

void WeaponStreamData::Register(engine::AssetRegistry& registry) {
  registry.RegisterEntryType<ItemData, FlameThrowGunData>(
      "FlameThrowGunData", [](FlameThrowGunData& d, const engine::DataReader& r) { ReadWeaponFields(d, r); });
  registry.RegisterEntryType<ItemData, WeaponGunStormData>(
      "WeaponGunStormData", [](WeaponGunStormData& d, const engine::DataReader& r) { ReadWeaponFields(d, r); });
  registry.RegisterEntryType<ItemData, WeaponGunLaserSO>(
      "WeaponGunLaserSO", [](WeaponGunLaserSO& d, const engine::DataReader& r) {
        ReadWeaponFields(d, r);
        d.laserSpeed = r.Get<float>("laserSpeed", d.laserSpeed);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // speeds.
        if (!(d.laserSpeed > 0)) r.Error("laserSpeed", "must be above 0 (the ray grows by it)");
      });
}
