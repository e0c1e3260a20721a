#pragma once
// The physics facade: queries against the running world, layer names and the layer collision
// matrix, collision exceptions between colliders, world settings. Every call works on the
// current runtime's PhysicsWorld.
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Options every query shares. Without a mask a query sees every layer but "Ignore Raycast".
struct QueryFilter {
  int layerMask = Layers::kDefaultRaycastLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  // Colliders of this body are skipped (a ray cast from the caster's own surface).
  const RigidBody* excludeBody = nullptr;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = Layers::kDefaultRaycastLayers;

  // --- Settings ------------------------------------------------------------------------------
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void SetSolverIterations(int iterations);

  // --- Layers --------------------------------------------------------------------------------
  static void SetLayerName(int layer, std::string name);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Reads {"layers": [{"index": 7, "name": "..."}], "ignoreCollisions": [["A", "B"], ...],
  // "queriesHitTriggers": true}. On a bad file or field: logs the file and field, returns false
  // and keeps the settings it had.
  static bool LoadLayerSettings(const std::string& path);
  static bool LoadLayerSettingsFromString(std::string_view json, const std::string& sourceName);

  // Contacts between two colliders (also two children of compound bodies). Stale contacts of
  // the pair are dropped at once.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // --- Queries -------------------------------------------------------------------------------
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, const QueryFilter& filter = {});
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      const QueryFilter& filter = {});
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            const QueryFilter& filter = {});

  // Sweeps. A collider the shape already overlaps at the start is reported at distance 0 with
  // a point on the contact, not the sweep's origin.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, const QueryFilter& filter = {});
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius,
                                               const Vec3& direction,
                                               float maxDistance = kInfinity,
                                               const QueryFilter& filter = {});
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                      RaycastHit& hit, const Quat& orientation = Quat(1, 0, 0, 0),
                      float maxDistance = kInfinity, const QueryFilter& filter = {});
  static std::vector<RaycastHit> BoxCastAll(const Vec3& center, const Vec3& halfExtents,
                                            const Vec3& direction,
                                            const Quat& orientation = Quat(1, 0, 0, 0),
                                            float maxDistance = kInfinity,
                                            const QueryFilter& filter = {});

  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              const QueryFilter& filter = {});
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = Quat(1, 0, 0, 0),
                                           const QueryFilter& filter = {});
  static bool CheckSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

  // The point of `collider` nearest to `point` (the point itself when inside).
  static Vec3 ClosestPoint(const Vec3& point, const Collider* collider);
};

}  // namespace engine
