#pragma once
// A sphere; scaled by the largest axis of its object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }

  ColliderShape Describe() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    s.center = center_;
    return s;
  }

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace engine
