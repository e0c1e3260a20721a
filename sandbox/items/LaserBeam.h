#pragma once
// One frame of a growing beam: what it meets within its length is hit, else it grows.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class ComboHit;
class Objector;

class LaserBeam {
 public:
  // Casts from `from` along its right axis, `distance` long, on `layerMask`. A dragable met is
  // hit by `attacker` (with `affected` as the struck object) and the beam ends there; meeting
  // nothing, `distance` grows by `growth`. Returns the beam's end.
  static engine::Vec3 Step(Objector* attacker, engine::SceneObject* affected, const engine::Transform& from,
                           float& distance, float growth, int layerMask, const ComboHit* hit);
};
