/*
 * Gives the bullet a contact strike that leaves its shooter alone. SetUp switches off collisions
 * between the bullet and the shooter's colliders and remembers those colliders; OnDisable switches
 * the collisions back on, so a pooled bullet can hit that character when someone else fires it.
 */
#include "sandbox/items/ProjectileFreezeBullet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "sandbox/items/ProjectileDataSO.h"
#include "sandbox/objects/DragableObj.h"
#include "sandbox/objects/Objector.h"

void ProjectileFreezeBullet::SetUp(const engine::Vec3& startPosition, Objector* shooter,
                                   std::shared_ptr<const ComboHit> hitRecord) {
  // The start's depth is dropped: (3, 2, 0.7) becomes (3, 2, 0).
  Place(engine::Vec3(startPosition.x, startPosition.y, 0), shooter, std::move(hitRecord));
  engine::Collider* own = GetComponent<engine::Collider>();
  ignored_.clear();
  if (own && shooter)
    for (auto& c : shooter->colliders)
      if (c) {
        engine::Physics::IgnoreCollision(own, c.Get(), true);
        ignored_.emplace_back(c);
      }
  // Comes last, so the shooter's colliders are already ignored when the bullet goes live at the
  // muzzle.
  Active();
}

void ProjectileFreezeBullet::OnDisable() {
  Projectile::OnDisable();
  engine::Collider* own = GetComponent<engine::Collider>();
  if (own)
    for (auto& c : ignored_)
      if (c) engine::Physics::IgnoreCollision(own, c.Get(), false);
  ignored_.clear();
}

void ProjectileFreezeBullet::OnCollisionEnter(const engine::Collision& collision) {
  if (isDeactive || !collision.collider) return;
  if (IsShooter(collision.collider)) return;
  engine::Log::Debug("aaaa: ", collision.collider->gameObject()->GetName());
  if (projectileData) projectileData->OnHit(this, collision.collider, transform().position());
  else Deactive();
}
