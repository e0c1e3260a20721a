#pragma once
// A half-line from an origin along a unit direction (pointer picking, physics queries).
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Math::SafeNormalize(d, Vec3(0, 0, 1))) {}
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
