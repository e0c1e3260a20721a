/*
 * Runs a laser attack as a per-frame routine: it raises the attacker's attacking flag, then
 * advances the ray and redraws it until the flag drops or the attacker dies.
 */
#include "sandbox/GameData/WeaponGunLaserSO.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/Waits.h"
#include "frame/EffecterLaser.h"
#include "sandbox/items/LaserBeam.h"
#include "sandbox/items/MountedEffect.h"
#include "sandbox/objects/Objector.h"

engine::Routine WeaponGunLaserSO::Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) {
  co_await engine::EndOfFrame();
  // The routine runs on the attacker's object, so the attacker is there for as long as it runs.
  Objector* self = attacker.Get();
  self->SetIsAttacking(true);
  // The length lives outside the loop so that the ray carries on from frame to frame. At speed 5
  // and a 0.02 second frame, Step is given a growth of 0.1.
  float length = 1;
  MountedEffect beam(EffectName::LaserEffect, shootPoint.Get());
  const ComboHit fullHit = ComboHit::Plain();
  while (self->IsAttacking() && !self->isDead) {
    // The barrel can vanish during the attack; the ray then starts from the attacker itself.
    const engine::Transform& from = shootPoint ? *shootPoint.Get() : self->transform();
    engine::Vec3 end = LaserBeam::Step(self, self->gameObject(), from, length, laserSpeed * engine::Time::deltaTime(),
                                       engine::Physics::DefaultRaycastLayers, &fullHit);
    if (auto* laser = beam.As<EffecterLaser>()) {
      laser->transform().SetPositionAndRotation(from.position(), from.rotation());
      laser->Set(end);
    }
    co_await engine::NextFrame();
  }
}
