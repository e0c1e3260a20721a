#pragma once
// The floor as a target of blood: hits leave a splat where they land.
#include "engine/core/Component.h"
#include "sandbox/objects/IDecalable.h"

class Ground : public engine::Component, public IDecalable {
 public:
  void Decal(const engine::Vec3& hitPosition, float size) override;
  void Decal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float size) override;
};
