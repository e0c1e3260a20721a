#pragma once
// What a projectile does when it strikes, and the effects it shows at the muzzle and the impact.
#include <memory>

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "frame/EffectName.h"
#include "sandbox/CombatSystem/ComboHit.h"

namespace engine {
class AssetRegistry;
class Collider;
}  // namespace engine
class Projectile;

class ProjectileDataSO : public engine::DataAsset {
 public:
  float speed = 1;   // not read
  float xForce = 2;  // not read
  std::shared_ptr<const ComboHit> hit;  // not read
  EffectName muzzleEffect = EffectName::GunMuzzle;
  EffectName hitEffect = EffectName::GunMuzzle;

  virtual ~ProjectileDataSO() = default;
  // The shooter's full attack value on what was struck, the impact effect, and the projectile back.
  virtual void OnHit(Projectile* projectile, engine::Collider* collider, const engine::Vec3& hitPoint) const;

  // "ProjectileDataSO", "ProjectileExplodeDataSO", "ProjectileFreezeDataSO".
  static void Register(engine::AssetRegistry& registry);
};
