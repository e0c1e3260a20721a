/*
 * Runs the beam's life around one switch: SetIsAttacking(false) is the common way out for a drop,
 * a disable and the end of the attack time, and it returns the mounted effect. OnAttack mounts the
 * effect, and Update moves it and sets its end point each frame.
 */
#include "sandbox/items/GunLaser.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "sandbox/GameController.h"
#include "sandbox/items/LaserBeam.h"
#include "sandbox/objects/DynamicObject.h"

void GunLaser::SetIsAttacking(bool attacking) {
  // Acts only on the change from on to off, so repeated calls are harmless.
  if (isAttacking && !attacking) HideEffect();
  isAttacking = attacking;
}

void GunLaser::OnAttack() {
  SetIsAttacking(true);
  if (laserEffect) return;
  beam_ = MountedEffect(EffectName::LaserEffect, shootPoint.Get());
  laserEffect = beam_.As<EffecterLaser>();
  // An effect of another type cannot be drawn as a beam, so it is given back at once.
  if (!laserEffect) beam_.Release();
}

// A holder still fighting someone keeps the reach it found.
void GunLaser::HideEffect() {
  if (!laserEffect) return;
  if (DynamicObject* holder = owner.Get(); holder && !holder->Target()) distance = 1;
  beam_.Release();
  laserEffect = nullptr;
}

void GunLaser::OnDropped() {
  Weapon::OnDropped();
  SetIsAttacking(false);
}

void GunLaser::OnDisable() { SetIsAttacking(false); }

void GunLaser::Update() {
  if (!IsAttacking()) return;
  if (isDead) {
    HideEffect();
    return;
  }
  GameController* game = GameController::instance.Get();
  int mask = game ? game->projectileHitLayer : engine::Physics::DefaultRaycastLayers;
  const ComboHit* hit = weaponData ? weaponData->hit.get() : nullptr;
  // The growth passed in follows frame time: at speed 5 and a 0.02 s frame it is 0.1.
  engine::Vec3 end =
      LaserBeam::Step(this, gameObject(), Muzzle(), distance, laserSpeed * engine::Time::deltaTime(), mask, hit);
  if (EffecterLaser* beam = laserEffect.Get()) {
    const engine::Transform& from = Muzzle();
    beam->transform().SetPositionAndRotation(from.position(), from.rotation());
    beam->Set(end);
  }
  if (AttackTimeIsUp()) SetIsAttacking(false);
}
