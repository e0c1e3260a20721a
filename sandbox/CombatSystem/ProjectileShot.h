#pragma once
// A pooled projectile placed at the start of a shot with its shooter and the routine's first
// hit record; null when there is no pool or no template for the id (the pool logs that).
#include "engine/core/Math.h"

class ActionSO;
class Objector;
class Projectile;

class ProjectileShot {
 public:
  static Projectile* Take(const ActionSO& routine, int id, const engine::Vec3& start, Objector* shooter);
  // `v` normalised, or the zero vector when it is (nearly) zero.
  static engine::Vec3 Direction(const engine::Vec3& v);
};
