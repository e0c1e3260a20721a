/*
 * Keeps a box's centre and size in local space and hands out copies of both through Describe; each
 * setter stores its value first, then reports it through ShapeChanged.
 */
#pragma once
// A box centred on `center`.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& c) { center_ = c; ShapeChanged(); }
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& s) { size_ = s; ShapeChanged(); }

  ColliderShape Describe() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    s.center = center_;
    return s;
  }

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

}  // namespace engine
