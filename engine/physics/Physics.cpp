/*
 * Answers ray, sweep, overlap and closest-point queries against the Bullet world, and edits the
 * layer and pair rules that decide what collides. A query syncs transforms, lets Bullet gather
 * candidates through a collector, and turns the accepted ones into hits sorted by distance, or
 * into a list of colliders for overlaps. Filtering has two stages: ObjectMayPass rejects whole
 * objects early, then Accepts judges the single collider that was touched. Rule changes are
 * written to the shared WorldImpl, followed by a refresh where existing contacts may be affected.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

PhysicsWorld& Sys() { return Runtime::Current().GetSystem<PhysicsWorld>(); }
WorldImpl& W() { return Sys().impl(); }

const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

// Bullet needs a finite end point, so an infinite distance becomes kMaxQueryDistance. A negative
// one becomes 0, which Ray and Sweep take as nothing to cast.
float Reach(float maxDistance) { return std::clamp(maxDistance, 0.0f, kMaxQueryDistance); }

RaycastHit MakeHit(ColliderHandle* c, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = Math::SafeNormalize(normal);
  h.distance = distance;
  h.collider = c->collider;
  h.rigidbody = c->body ? c->body->body : nullptr;
  return h;
}

// The sort is stable, so colliders that Sweep found touching at the start stay ahead of any swept
// hit that is also at distance 0.
void SortNearest(std::vector<RaycastHit>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Child index inside a compound, or the triangle of a mesh, from Bullet's shape info.
void ShapeInfo(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child, int& triangle) {
  child = -1;
  triangle = -1;
  // Bullet passes no info for a plain shape, and both indices then stay -1.
  if (!info) return;
  // One Bullet field serves both meanings, and only the object's own shape tells which of them
  // applies.
  if (o->getCollisionShape()->isCompound())
    child = info->m_triangleIndex;
  else
    triangle = info->m_triangleIndex;
}

// Gathers either the nearest hit or all of them. Filtering happens per object in needsCollision
// and again per collider in addSingleResult, since the children of one body can differ in layer
// and trigger state.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const WorldImpl& w, const QueryFilter& f, bool all) : world(w), filter(f), all(all) {}
  const WorldImpl& world;
  const QueryFilter& filter;
  bool all;
  struct Raw {
    ColliderHandle* c;
    float fraction;
    btVector3 normal;
    int triangle;
  };
  std::vector<Raw> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    int child, triangle;
    ShapeInfo(o, r.m_localShapeInfo, child, triangle);
    ColliderHandle* c = world.Resolve(o, child);
    // Returning the unchanged fraction lets the ray run on past a rejected collider, so things
    // behind it are still found.
    if (!world.Accepts(c, filter)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Raw raw{c, r.m_hitFraction, n, triangle};
    m_collisionObject = o;
    // The closest fraction is left at its starting value here, so a near hit doesn't cut off those
    // further along.
    if (all) {
      hits.push_back(raw);
      return m_closestHitFraction;
    }
    // Bullet reports only hits nearer than the closest fraction so far, so each new one replaces
    // the last and the nearest remains.
    hits.assign(1, raw);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

void Barycentric(const ColliderHandle* c, RaycastHit& hit, int triangle) {
  // Leaves the hit as it is when no mesh triangle was struck. Triangle 4 needs indices 12 to 14,
  // so the list must hold at least 15.
  if (triangle < 0 || !c->object || size_t(triangle) * 3 + 2 >= c->meshIndices.size()) return;
  const btTransform& pose = c->object->getWorldTransform();
  Vec3 v[3];
  for (int k = 0; k < 3; ++k) {
    // Vertices are stored as three floats each, so an index is scaled by 3 to find its x.
    size_t vi = size_t(c->meshIndices[size_t(triangle) * 3 + size_t(k)]) * 3;
    btVector3 local(c->meshVertices[vi], c->meshVertices[vi + 1], c->meshVertices[vi + 2]);
    v[k] = ToGlm(pose * local);
  }
  // Solves p = b1 * e0 + b2 * e1 from dot products, with p measured from the first vertex.
  Vec3 e0 = v[1] - v[0], e1 = v[2] - v[0], p = hit.point - v[0];
  float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
  float d20 = glm::dot(p, e0), d21 = glm::dot(p, e1);
  // This is the squared length of the edges' cross product. It nears zero for a sliver, where the
  // division would be meaningless, so the hit then keeps no triangle.
  float denom = d00 * d11 - d01 * d01;
  if (std::fabs(denom) < 1e-12f) return;
  float b1 = (d11 * d20 - d01 * d21) / denom;
  float b2 = (d00 * d21 - d01 * d20) / denom;
  hit.triangleIndex = triangle;
  // Weights follow vertex order and add up to 1. With e0 = (1,0,0), e1 = (0,1,0) and p =
  // (0.5,0.5,0), denom is 1 and the result is (0, 0.5, 0.5), the middle of the edge opposite the
  // first vertex.
  hit.barycentricCoordinate = Vec3(1 - b1 - b2, b1, b2);
}

std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& f, bool all) {
  WorldImpl& w = W();
  // Synced before the cast, so that objects moved since the last step are tested where they are
  // now.
  w.SyncTransforms();
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  float reach = Reach(maxDistance);
  if (len < 1e-8f || reach <= 0) return out;
  // Normalizing makes distances world units whatever the length of `direction`. With (0,0,5) and a
  // reach of 10, a fraction of 0.25 is a hit 2.5 away.
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector cb(w, f, all);
  w.world.rayTest(from, to, cb);
  for (auto& r : cb.hits) {
    RaycastHit h = MakeHit(r.c, origin + dir * (reach * r.fraction), ToGlm(r.normal), reach * r.fraction);
    Barycentric(r.c, h, r.triangle);
    out.push_back(h);
  }
  SortNearest(out);
  return out;
}

// --- Overlaps and sweeps ---------------------------------------------------------------------

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const WorldImpl& w, const QueryFilter& f, const btCollisionObject* self)
      : world(w), filter(f), self(self) {}
  const WorldImpl& world;
  const QueryFilter& filter;
  const btCollisionObject* self;
  std::vector<ColliderHandle*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet may pass the probe as either of the two objects, so the other side has to be picked
    // out together with its own index.
    bool selfFirst = w0->getCollisionObject() == self;
    ColliderHandle* c = world.ResolveShape(selfFirst ? w1 : w0, selfFirst ? i1 : i0);
    // A pair can produce several contact points, and a collider is listed just once.
    if (world.Accepts(c, filter) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};

std::vector<ColliderHandle*> Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& f) {
  WorldImpl& w = W();
  w.SyncTransforms();
  // The probe is never added to the world. It lives only for this call, so no other query or
  // simulation step meets it.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector cb(w, f, &probe);
  w.world.contactTest(&probe, cb);
  return cb.found;
}

// Gathers one hit per collider along a sweep, leaving out those in `skip`, which Sweep has already
// reported as touching at the start.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const WorldImpl& w, const QueryFilter& f, const std::vector<ColliderHandle*>& skip)
      : world(w), filter(f), skip(skip) {}
  const WorldImpl& world;
  const QueryFilter& filter;
  const std::vector<ColliderHandle*>& skip;
  struct Raw {
    ColliderHandle* c;
    float fraction;
    btVector3 point, normal;
  };
  std::vector<Raw> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world.ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    int child, triangle;
    ShapeInfo(o, r.m_localShapeInfo, child, triangle);
    ColliderHandle* c = world.Resolve(o, child);
    if (!world.Accepts(c, filter) || std::find(skip.begin(), skip.end(), c) != skip.end()) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A mesh or a body with several parts can report the same collider more than once. Only its
    // earliest contact is kept.
    for (Raw& h : hits)
      if (h.c == c) {
        if (r.m_hitFraction < h.fraction) h = Raw{c, r.m_hitFraction, r.m_hitPointLocal, n};
        return m_closestHitFraction;
      }
    hits.push_back(Raw{c, r.m_hitFraction, r.m_hitPointLocal, n});
    // The fraction is never lowered, so the sweep covers its full length and also reports
    // colliders behind the first.
    return m_closestHitFraction;
  }
};

std::vector<RaycastHit> Sweep(btConvexShape& shape, const Vec3& origin, const Quat& orientation, const Vec3& direction,
                              float maxDistance, const QueryFilter& f) {
  std::vector<RaycastHit> out;
  btTransform start = ToBt(origin, orientation);
  // Already touching at the start: distance 0, at the collider's point nearest the origin.
  std::vector<ColliderHandle*> initial = Overlap(shape, start, f);
  for (ColliderHandle* c : initial) {
    // ClosestPoint returns the origin itself when it lies inside a convex collider. That leaves no
    // direction for a normal, so the normal then faces back along the sweep.
    Vec3 p = Physics::ClosestPoint(origin, c->collider);
    Vec3 n = origin - p;
    if (glm::length(n) < 1e-6f) n = -direction;
    out.push_back(MakeHit(c, p, n, 0));
  }
  float len = glm::length(direction);
  float reach = Reach(maxDistance);
  // A zero direction or reach still returns the initial overlaps, whereas Ray returns nothing in
  // that case.
  if (len > 1e-8f && reach > 0) {
    Vec3 dir = direction / len;
    btTransform end = ToBt(origin + dir * reach, orientation);
    SweepCollector cb(W(), f, initial);
    W().world.convexSweepTest(&shape, start, end, cb, 0);
    // The distance is how far the shape travels before contact, not the gap from the origin to the
    // hit point. A sphere of radius 1 sent at a wall 5 away reports about 4.
    for (auto& r : cb.hits) out.push_back(MakeHit(r.c, ToGlm(r.point), ToGlm(r.normal), reach * r.fraction));
  }
  SortNearest(out);
  return out;
}

// Finds which part of the triangle `p` projects onto, testing corners and edges first and the face
// last. Each test relies on the earlier ones having failed, so their order matters.
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab. For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 =
  // -2 and vc = -8, so the factor is 2 / 4 and the result is (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Over the face, va, vb and vc are the corner weights before scaling. With the same triangle and
  // p = (0.5,0.5,3) they are 8, 4 and 4, which gives (0.5,0.5,0).
  float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool HitTriggers(const WorldImpl& w, const QueryFilter& f) {
  // A query can settle for itself whether triggers count, and only UseGlobal defers to the world's
  // setting.
  if (f.triggers == QueryTriggerInteraction::UseGlobal) return w.queriesHitTriggers;
  return f.triggers == QueryTriggerInteraction::Collide;
}

}  // namespace

bool WorldImpl::Accepts(const ColliderHandle* c, const QueryFilter& f) const {
  if (!c || !c->placed) return false;
  // The shift is done unsigned so that layer 31 works too. A mask of ~4 has bit 2 clear and so
  // turns away colliders on layer 2.
  if (!(static_cast<unsigned>(f.layerMask) & (1u << c->layer()))) return false;
  if (c->collider->isTrigger() && !HitTriggers(*this, f)) return false;
  if (c->body) {
    // The null test matters: without it, a filter that excludes nothing would be compared with
    // each body.
    if (f.excludeBody && c->body->body == f.excludeBody) return false;
    if (!c->body->body->detectCollisions()) return false;
  }
  return true;
}

bool WorldImpl::ObjectMayPass(const btCollisionObject* o, const QueryFilter& f) const {
  const ObjectInfo* info = InfoOf(o);
  if (!info) return false;
  if (info->single) return Accepts(info->single, f);
  if (info->body) {
    if (f.excludeBody && info->body->body == f.excludeBody) return false;
    // A body's children may differ in layer and trigger state, so the object is let through and
    // Accepts decides on the child that is hit.
    return !info->body->children.empty();
  }
  return false;
}

// --- Settings --------------------------------------------------------------------------------


Vec3 Physics::gravity() { return Sys().gravity(); }
void Physics::SetGravity(const Vec3& g) { Sys().SetGravity(g); }
bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { W().queriesHitTriggers = hit; }
void Physics::SetSolverIterations(int iterations) { Sys().SetSolverIterations(iterations); }

// --- Layers ----------------------------------------------------------------------------------

void Physics::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Error("Physics::SetLayerName: layer ", layer, " is outside 0..31");
    return;
  }
  W().layerNames[size_t(layer)] = std::move(name);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics::IgnoreLayerCollision: layers ", a, " and ", b, " must be within 0..31");
    return;
  }
  WorldImpl& w = W();
  // The table is symmetric, so both rows are written: ignoring 3 and 5 clears bit 5 in row 3 and
  // bit 3 in row 5.
  auto set = [&](int x, int y) {
    if (ignore)
      w.layerCollides[size_t(x)] &= ~(1u << y);
    else
      w.layerCollides[size_t(x)] |= 1u << y;
  };
  uint32_t before = w.layerCollides[size_t(a)];
  set(a, b);
  set(b, a);
  // Row b changes exactly when row a does, so comparing one row is enough to avoid refreshing
  // everything for nothing.
  if (before != w.layerCollides[size_t(a)]) w.RefreshAll();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // A layer out of range counts as not ignored, and nothing is logged.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(W().layerCollides[size_t(a)] & (1u << b));
}

bool Physics::LoadLayerSettings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path, ": cannot open the layer settings");
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  return LoadLayerSettingsFromString(s.str(), path);
}

bool Physics::LoadLayerSettingsFromString(std::string_view text, const std::string& source) {
  using nlohmann::json;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(source, ": not a JSON object");
    return false;
  }
  WorldImpl& w = W();
  // Changes are gathered in local copies and stored only after the whole document has passed, so
  // an error leaves the world as it was. Names start from the current ones, while the collision
  // table starts with everything colliding, so pairs missing from the document collide again.
  auto names = w.layerNames;
  std::array<uint32_t, 32> collides;
  collides.fill(~0u);
  bool hitTriggers = w.queriesHitTriggers;
  if (doc.contains("layers")) {
    const json& layers = doc["layers"];
    if (!layers.is_array()) {
      Log::Error(source, ": field 'layers' must be an array");
      return false;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
      const json& e = layers[i];
      std::string where = source + ": layers[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer()) {
        Log::Error(where, ".index is missing or not an integer");
        return false;
      }
      int index = e["index"].get<int>();
      if (index < 0 || index > 31) {
        Log::Error(where, ".index ", index, " is outside 0..31");
        return false;
      }
      if (!e.contains("name") || !e["name"].is_string()) {
        Log::Error(where, ".name is missing or not a string");
        return false;
      }
      names[size_t(index)] = e["name"].get<std::string>();
    }
  }
  // Read after the layers, so that pairs can use names defined in the same document.
  if (doc.contains("ignoreCollisions")) {
    const json& pairs = doc["ignoreCollisions"];
    if (!pairs.is_array()) {
      Log::Error(source, ": field 'ignoreCollisions' must be an array");
      return false;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
      const json& e = pairs[i];
      std::string where = source + ": ignoreCollisions[" + std::to_string(i) + "]";
      if (!e.is_array() || e.size() != 2) {
        Log::Error(where, " must be a pair of layer names or indices");
        return false;
      }
      int l[2];
      for (int k = 0; k < 2; ++k) {
        const json& v = e[size_t(k)];
        l[k] = -1;
        if (v.is_number_integer()) {
          l[k] = v.get<int>();
        } else if (v.is_string()) {
          std::string n = v.get<std::string>();
          for (int x = 0; x < 32; ++x)
            if (!n.empty() && names[size_t(x)] == n) l[k] = x;
        }
        // One test covers an unknown name, a value of another type and an index out of range,
        // since the first two leave -1.
        if (l[k] < 0 || l[k] > 31) {
          Log::Error(where, "[", k, "] names no layer: ", v.dump());
          return false;
        }
      }
      collides[size_t(l[0])] &= ~(1u << l[1]);
      collides[size_t(l[1])] &= ~(1u << l[0]);
    }
  }
  if (doc.contains("queriesHitTriggers")) {
    if (!doc["queriesHitTriggers"].is_boolean()) {
      Log::Error(source, ": field 'queriesHitTriggers' must be true or false");
      return false;
    }
    hitTriggers = doc["queriesHitTriggers"].get<bool>();
  }
  w.layerNames = names;
  w.layerCollides = collides;
  w.queriesHitTriggers = hitTriggers;
  // Colliders already in the world were set up under the old table, so they are refreshed after
  // the new one is stored.
  w.RefreshAll();
  return true;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  WorldImpl& w = W();
  uint64_t x = a->InstanceId(), y = b->InstanceId();
  // The ids are put in order, so both argument orders give one key: 9 and 4 become {4, 9}.
  // GetIgnoreCollision builds its key the same way.
  PairKey key{std::min(x, y), std::max(x, y)};
  // insert and erase both tell whether the set changed, so a repeated call does no refresh. The
  // pair is recorded even when neither collider has a handle yet.
  bool changed = ignore ? w.ignoredPairs.insert(key).second : w.ignoredPairs.erase(key) > 0;
  if (!changed) return;
  if (a->handle()) w.RefreshCollider(a->handle());
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  if (!a || !b) return false;
  uint64_t x = a->InstanceId(), y = b->InstanceId();
  return W().ignoredPairs.count(PairKey{std::min(x, y), std::max(x, y)}) > 0;
}

// --- Queries ---------------------------------------------------------------------------------

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      const QueryFilter& filter) {
  auto hits = Ray(origin, direction, maxDistance, filter, false);
  if (hits.empty()) return false;
  // `hit` is written only on success, so the caller's value survives a miss.
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter) {
  return !Ray(origin, direction, maxDistance, filter, false).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            const QueryFilter& filter) {
  return Ray(origin, direction, maxDistance, filter, true);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, const QueryFilter& filter) {
  // A zero or negative radius becomes a tiny sphere, so the shape keeps some volume.
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Sweep(sphere, origin, Quat(1, 0, 0, 0), direction, maxDistance, filter);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         const QueryFilter& filter) {
  // Does the full sweep and takes the first of the sorted hits, so a collider already touching at
  // the start wins with distance 0.
  auto hits = SphereCastAll(origin, radius, direction, maxDistance, filter);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                            const Quat& orientation, float maxDistance, const QueryFilter& filter) {
  // Negative extents are read by size, and a flat box gets a half thickness of 1e-4.
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  // The rotation is normalized because a quaternion of another length doesn't describe a pure
  // rotation.
  return Sweep(box, center, glm::normalize(orientation), direction, maxDistance, filter);
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, const QueryFilter& filter) {
  auto hits = BoxCastAll(center, halfExtents, direction, orientation, maxDistance, filter);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  std::vector<Collider*> out;
  // Overlap lists each collider once, in the order Bullet reported it and not by distance.
  for (ColliderHandle* c : Overlap(sphere, ToBt(center, Quat(1, 0, 0, 0)), filter)) out.push_back(c->collider);
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           const QueryFilter& filter) {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  std::vector<Collider*> out;
  for (ColliderHandle* c : Overlap(box, ToBt(center, glm::normalize(orientation)), filter)) out.push_back(c->collider);
  return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  return !OverlapSphere(center, radius, filter).empty();
}

Vec3 Physics::ClosestPoint(const Vec3& point, const Collider* collider) {
  // The point itself is returned whenever there is no answer, which looks the same to a caller as
  // a point inside the collider.
  if (!collider || !collider->handle()) return point;
  W().SyncTransforms();
  ColliderHandle* c = collider->handle();
  if (!c->placed || !c->shape) return point;
  btTransform pose = c->WorldPose();
  // Triangles form a surface without an inside, so the result lies on the nearest one even for a
  // point that the mesh surrounds. All triangles are tried, so the cost grows with the mesh.
  if (c->desc.kind == ColliderShape::Kind::TriangleMesh) {
    Vec3 best = point;
    float bestD = kInfinity;
    for (size_t t = 0; t + 2 < c->meshIndices.size(); t += 3) {
      Vec3 v[3];
      for (size_t k = 0; k < 3; ++k) {
        size_t vi = size_t(c->meshIndices[t + k]) * 3;
        v[k] = ToGlm(pose * btVector3(c->meshVertices[vi], c->meshVertices[vi + 1], c->meshVertices[vi + 2]));
      }
      Vec3 q = ClosestOnTriangle(point, v[0], v[1], v[2]);
      float d = glm::length(q - point);
      // Strictly less, so the first of equally near triangles is kept.
      if (d < bestD) bestD = d, best = q;
    }
    return best;
  }
  auto* convex = dynamic_cast<btConvexShape*>(c->shape.get());
  if (!convex) return point;
  // The point is given to the solver as a sphere of radius 0, because it measures distance between
  // two convex shapes.
  btSphereShape dot(0);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&dot, convex, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(point));
  in.m_transformB = pose;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // A distance of zero or less means the point touches or is inside the shape, and it is then its
  // own closest point. Sweep relies on this to notice that it has no direction for a normal.
  if (!out.m_hasResult || out.m_distance <= 0) return point;
  // The collector's point lies on the second shape, the collider, because the probe was passed
  // first.
  return ToGlm(out.m_pointInWorld);
}

}  // namespace engine
