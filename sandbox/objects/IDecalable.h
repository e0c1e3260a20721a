#pragma once
// Something that shows blood where it is hit.
#include "engine/core/Math.h"

class IDecalable {
 public:
  virtual ~IDecalable() = default;
  virtual void Decal(const engine::Vec3& hitPosition, float size) = 0;
  virtual void Decal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float size) = 0;
};
