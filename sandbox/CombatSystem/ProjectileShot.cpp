/*
 * Prepares pooled projectiles and directions for ranged attacks; launching is left to the caller.
 */
#include "sandbox/CombatSystem/ProjectileShot.h"

#include "sandbox/CombatSystem/ActionSO.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/Projectile.h"

Projectile* ProjectileShot::Take(const ActionSO& routine, int id, const engine::Vec3& start, Objector* shooter) {
  ProjectilePooling* pool = ProjectilePooling::instance.Get();
  Projectile* p = pool ? pool->Get(id) : nullptr;
  if (p) p->SetUp(start, shooter, routine.hits.empty() ? nullptr : routine.hits.front());
  return p;
}

engine::Vec3 ProjectileShot::Direction(const engine::Vec3& v) {
  float length = glm::length(v);
  // The threshold keeps a near-zero length out of the division: (3, 4, 0) gives (0.6, 0.8, 0), a
  // zero vector stays zero.
  return length <= 0.00001f ? engine::Vec3(0) : v / length;
}
