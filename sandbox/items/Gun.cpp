#include "sandbox/items/Gun.h"

#include "engine/core/Time.h"

void Gun::Deactive() {
  Weapon::Deactive();
  isAutoShooting = false;
  isAttacking = false;
}

// The gun itself is the attacker, so its projectiles carry the gun's attack value and spare no one.
void Gun::Attack() {
  Weapon::Attack();
  if (engine::ParticleSystem* ps = muzzlePS.Get()) ps->Play();
  if (weaponData) weaponData->Launch(this, shootPoint.Get());
}

void Gun::Update() {
  if (!isAutoShooting || !weaponData) return;
  float now = engine::Time::time();
  if (now - timer <= weaponData->attackInterval) return;
  timer = now;
  Attack();
}

void Gun::AutoShootToggle() {
  isAutoShooting = !isAutoShooting;
  if (!isAutoShooting) SetIsAttacking(false);
}
