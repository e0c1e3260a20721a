#pragma once
// A freezing shot with a body of its own: it strikes by contact as well as by the ray, stays in
// the play plane and never collides with its shooter.
#include <vector>

#include "engine/physics/Collider.h"
#include "sandbox/items/Projectile.h"

class ProjectileFreezeBullet : public Projectile {
 public:
  void SetUp(const engine::Vec3& startPosition, Objector* shooter, std::shared_ptr<const ComboHit> hitRecord) override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // The pairs set to ignore each other at set-up, given back when the bullet goes.
  std::vector<engine::Ref<engine::Collider>> ignored_;
};
