#pragma once
// A weapon that fires from a shoot point on its barrel: pooled projectiles once per attack and,
// with auto shooting on, again every attack interval. Streams and beams are its kinds.
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "sandbox/items/Weapon.h"

class Gun : public Weapon {
 public:
  float timer = 0;  // game time of the last automatic shot or area pass
  engine::Ref<engine::Transform> shootPoint;  // its right axis is the firing direction
  engine::Ref<engine::ParticleSystem> muzzlePS;  // may be absent

  bool IsAttacking() const override { return isAttacking; }
  void SetIsAttacking(bool attacking) override { isAttacking = attacking; }
  void Deactive() override;
  void Attack() override;
  void Update() override;
  virtual void AutoShootToggle();
  // The shoot point, or the gun itself when its template has none.
  const engine::Transform& Muzzle() const { return shootPoint ? *shootPoint.Get() : transform(); }
};
