/*
 * Flies a pooled projectile and tests on each update what it meets. Place resets it and starts its
 * lifetime, Active switches it on and Launch gives it speed; BatchUpdate then casts a ray along
 * its forward axis and leaves a hit to the projectile's data, or retires it when there is none.
 * Deactive returns it to the pool.
 */
#include "sandbox/items/Projectile.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "frame/EffectPooling.h"
#include "frame/UpdateController.h"
#include "sandbox/GameController.h"
#include "sandbox/IDragable.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/ProjectileDataSO.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/Objector.h"

void Projectile::Awake() {
  rb = GetComponent<engine::RigidBody>();
  trans = &transform();
}

void Projectile::OnEnable() {
  if (UpdateController* uc = UpdateController::Ensure())
    uc->RegisterUpdater(this, UpdateController::UpdateMode::Auto, UpdateController::UpdateMode::Always);
}

void Projectile::OnDisable() {
  if (UpdateController* uc = UpdateController::instance.Get()) uc->DeregisterUpdate(this);
}

void Projectile::SetUp(const engine::Vec3& startPosition, Objector* shooter, std::shared_ptr<const ComboHit> hitRecord) {
  Place(startPosition, shooter, std::move(hitRecord));
  Active();
}

void Projectile::Place(const engine::Vec3& startPosition, Objector* shooter, std::shared_ptr<const ComboHit> hitRecord) {
  hit = std::move(hitRecord);
  attacker = shooter;
  if (rb) {
    // A reused projectile may still carry the speed of its last flight.
    rb->SetVelocity(engine::Vec3(0));
    rb->SetPosition(startPosition);
  }
  transform().SetPosition(startPosition);
  // Both values must restart with the flight: an old launch time could end it at once, and an old
  // last position would stretch the first ray back to where the previous flight ended.
  launchedAt_ = engine::Time::time();
  lastPosition_ = startPosition;
}

// BatchUpdate casts along the forward axis, not along the velocity, so this direction should match
// the one given to Launch.
void Projectile::Rotate(const engine::Vec3& direction) {
  engine::Quat q = engine::Math::LookRotation(direction, engine::Vec3(0, 1, 0));
  transform().SetRotation(q);
  if (rb) rb->SetRotation(q);
}

void Projectile::Launch(const engine::Vec3& velocity) {
  if (projectileData)
    if (EffectPooling* effects = EffectPooling::instance.Get())
      effects->Get(projectileData->muzzleEffect)->Active(transform().position(), velocity);
  if (rb) rb->SetVelocity(velocity);
}

void Projectile::Active() {
  isDeactive = false;
  gameObject()->SetActive(true);
}

void Projectile::Deactive() {
  if (isDeactive) return;
  // Set before the recall and the switch-off, so a nested call returns at once and the pool gets
  // the projectile back once.
  isDeactive = true;
  if (ProjectilePooling* pool = ProjectilePooling::instance.Get()) pool->ReCall(this);
  gameObject()->SetActive(false);
}

bool Projectile::IsShooter(engine::Collider* collider) const {
  // A shooter that is gone owns nothing: what it hit counts as a stranger's.
  const Objector* shooter = attacker.Get();
  if (!shooter || !collider) return false;
  engine::SceneObject* o = collider->gameObject();
  // The shooter is recognised by either route: through the dragable interface or through a body
  // part that names its objector.
  if (IDragable* drag = o->GetComponent<IDragable>(); drag && drag->GetObjector() == shooter) return true;
  if (DragableObj* body = o->GetComponent<DragableObj>(); body && body->objector.Get() == shooter) return true;
  return false;
}

bool Projectile::OutOfFlight(const engine::Vec3& at) const {
  return engine::Time::time() - launchedAt_ > kMaxLifetime || !flightBound.Contains(at);
}

void Projectile::BatchUpdate() {
  if (isDeactive) return;
  const engine::Vec3 at = transform().position();
  if (OutOfFlight(at)) {
    Deactive();
    return;
  }
  // The ray looks ahead of where the projectile is; a fast one also looks back over the stretch
  // it flew since the last test, so a thin body it passed in one step is still met.
  engine::Vec3 origin = at;
  float length = kRayLength;
  const float moved = glm::distance(at, lastPosition_);
  // With a ray length of 1 and a step of 3, the ray starts at the last position and is 4 long: the
  // 3 flown plus the usual look ahead.
  if (moved > kRayLength) {
    origin = lastPosition_;
    length = moved + kRayLength;
  }
  lastPosition_ = at;

  GameController* gc = GameController::instance.Get();
  engine::QueryFilter filter;
  // Without a controller the mask is empty, so nothing is hit and the flight ends by time or
  // bounds.
  filter.layerMask = gc ? gc->projectileHitLayer : 0;
  filter.triggers = engine::QueryTriggerInteraction::Ignore;
  engine::RaycastHit met;
  if (!engine::Physics::Raycast(origin, transform().forward(), met, length, filter)) return;
  // Meeting the shooter does not end the flight; the next update tests again from further on.
  if (IsShooter(met.collider)) return;
  // The data decides what a hit does, including whether the projectile is retired.
  if (projectileData) projectileData->OnHit(this, met.collider, met.point);
  else Deactive();
}
