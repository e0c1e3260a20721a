#pragma once
// Value types shared by the physics components, contacts and queries.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  Force,           // newtons, spread over the next fixed step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
  Acceleration,    // metres per second squared over the next fixed step, whatever the mass
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Axes a body may not move or turn along.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// An axis-aligned box in world space.
struct Aabb {
  Vec3 center{0};
  Vec3 extents{0};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

// Triangles for mesh colliders, in the collider object's local space.
struct PhysicsMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  // On mesh colliders: the triangle hit and the point's weights on its three corners.
  int triangleIndex = -1;
  Vec3 barycentricCoordinate{0};
  Transform* transform() const;
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};  // points from the other collider toward this one
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine
