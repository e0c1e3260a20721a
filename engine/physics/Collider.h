#pragma once
// Base of the collider components. A collider under a body (on its object or a child object)
// is part of that body's shape; without a body it is static. Each keeps its own object, name,
// tag and layer in contacts and query hits.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct ColliderHandle;
struct WorldImpl;
}  // namespace physics_detail

// What a collider is made of, in its object's local space (before the object's scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const PhysicsMesh> mesh;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider belongs to, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // World-space box around the collider; empty when it is not in the world.
  Aabb bounds() const;
  Vec3 ClosestPoint(const Vec3& point) const;

  virtual ColliderShape Describe() const = 0;

  // Internal.
  physics_detail::ColliderHandle* handle() const { return handle_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;
  void OnTransformParentChanged() override;

 protected:
  // Subclasses call this when their size changes.
  void ShapeChanged();

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::ColliderHandle* handle_ = nullptr;
  bool trigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
};

}  // namespace engine
