#pragma once
// Paints blood onto a character's skin where it is hit, and clears it when it is recalled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BloodDecal : public engine::Component {
 public:
  void AddBloodDecal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float size);
  void Clear();
  // Painting is ignored after Clear until re-armed.
  void Arm();
};
