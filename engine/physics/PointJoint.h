#pragma once
// Holds the connected body at this (usually kinematic) body's anchor: a finger dragging what it
// touched. Set the connected body to grab and clear it to let go; the grabbed point is taken
// where the anchor is at that moment unless the connected anchor is set by hand. The pull is
// capped by `maxForce` so a heavy limb follows without blowing up.
#include "engine/physics/Joint.h"

namespace engine {

class PointJoint : public Joint {
 public:
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float f) {
    maxForce_ = f;
    Retune();
  }
  // Fraction of the position error closed per step (0..1).
  float stiffness() const { return stiffness_; }
  void SetStiffness(float s) {
    stiffness_ = s;
    Retune();
  }

 private:
  float maxForce_ = 20000.0f;
  float stiffness_ = 0.3f;
};

}  // namespace engine
