#pragma once
// A connecting tool. What setting up, aiming and connecting do comes with the tools; the tool
// factory only makes them, and the play controller drives them through these operations.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class IDragable;

class Tooler : public engine::Component {
 public:
  // The first body and the point where the tool starts.
  virtual void SetUp(IDragable*, const engine::Vec3&) {}
  virtual void Aim(const engine::Vec3&) {}
  // The second body, or none.
  virtual void Connect(IDragable*) {}
};
