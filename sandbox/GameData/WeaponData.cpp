#include "sandbox/GameData/WeaponData.h"

#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/objects/Objector.h"

void WeaponData::Launch(Objector* attacker, engine::Transform* shootPoint) {
  if (!attacker || !attacker->IsAlive() || attacker->IsBeingDestroyed()) return;
  // Owned by the attacker: an attacker switched off before the end of the frame fires nothing.
  attacker->StartRoutine(Shoot(attacker, shootPoint));
}

engine::Routine WeaponData::Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint) {
  co_await engine::EndOfFrame();
  ProjectilePooling* pool = ProjectilePooling::instance.Get();
  if (!attacker || !shootPoint || !pool) co_return;
  Projectile* p = pool->Get(projectileId);
  if (!p) co_return;  // the pool has logged the missing template
  // The barrel's pose is read now, after the wait, so a turn made this frame is followed.
  const engine::Vec3 dir = shootPoint->right();
  const engine::Vec3 at = shootPoint->position();
  p->SetUp(at, attacker.Get(), hit);
  p->Rotate(dir);
  p->Launch(dir * stat.projectileSpeed);
  if (engine::RigidBody* body = attacker->OwnBody()) body->AddForceAtPosition(dir * -forcePushForce, at);
}
