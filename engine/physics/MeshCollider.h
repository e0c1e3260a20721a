#pragma once
// A collider made of triangles: a convex hull of the vertices (bodies), or the triangles
// themselves (static ground; under a body it follows the body without adding to its shape).
// Ray hits on the triangle form report the triangle and barycentric coordinates.
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const PhysicsMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
  }
  bool convex() const { return convex_; }
  void SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
  }

  ColliderShape Describe() const override {
    ColliderShape s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    s.mesh = mesh_;
    return s;
  }

 private:
  std::shared_ptr<const PhysicsMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
