#pragma once
// The laser gun: while it attacks, a beam grows from its barrel until it meets something, and
// whatever it meets is hurt every frame.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/EffecterLaser.h"
#include "sandbox/items/GunStream.h"
#include "sandbox/items/MountedEffect.h"

class GunLaser : public GunStream {
 public:
  engine::Vec3 center{0};  // not read
  float distance = 1;      // the beam's current length
  float laserSpeed = 5;    // growth per second while it meets nothing
  engine::Ref<EffecterLaser> laserEffect;  // shown while firing, none when idle

  // Switching the attack off takes the beam down first.
  void SetIsAttacking(bool attacking) override;
  void HideEffect() override;
  void OnDropped() override;
  void Update() override;
  // A gun switched off or deleted mid-beam gives the beam back to the pool.
  void OnDisable() override;

 protected:
  void OnAttack() override;

 private:
  MountedEffect beam_;
};
