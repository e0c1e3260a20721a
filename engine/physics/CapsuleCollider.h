/*
 * Holds a capsule's dimensions and copies them out through Describe; each setter stores its value
 * before calling ShapeChanged, and the axis is the one input that is checked.
 */
#pragma once
// A capsule along `direction` (0 x, 1 y, 2 z); `height` includes the caps.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; ShapeChanged(); }
  int direction() const { return direction_; }
  // An axis outside 0..2 falls back to 1, so both -1 and 3 give a capsule along local y.
  void SetDirection(int d) { direction_ = (d < 0 || d > 2) ? 1 : d; ShapeChanged(); }

  ColliderShape Describe() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    s.center = center_;
    return s;
  }

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
