#pragma once
// The Bullet side of the physics module. Included only by engine/physics sources.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/AngularDriveConstraint.h"
#include "engine/physics/detail/RestingWorld.h"

namespace engine {
class ConfigurableJoint;
class Joint;
}

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToGlm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kMaxQueryDistance = 10000.0f;

struct BodyHandle;
struct ColliderHandle;
struct WorldImpl;

// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
  BodyHandle* body = nullptr;        // the body it is, or the body it follows
  ColliderHandle* single = nullptr;  // its only collider; null on a compound or empty body
};

struct ColliderHandle {
  Collider* collider = nullptr;
  WorldImpl* world = nullptr;
  ColliderShape desc;
  std::unique_ptr<btCollisionShape> shape;  // user pointer: this handle
  // Triangle data Bullet reads in place.
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  Vec3 builtScale{0};
  // Where the shape's own origin sits in the collider's space (a hull is centred on itself so
  // that its mass sits at its origin, as Bullet assumes of a compound's children).
  Vec3 shapeOffset{0};
  bool shapeDirty = true;

  BodyHandle* body = nullptr;  // the body it belongs to
  std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or triangle mesh
  ObjectInfo info;
  int childIndex = -1;  // in the body's shape
  btTransform localPose = btTransform::getIdentity();  // in the Bullet body's frame
  bool placed = false;   // in the world (own object, or child of a body's shape)
  bool dirty = true;     // where it belongs must be worked out again
  unsigned long long seenVersion = ~0ull;

  bool standalone() const { return object != nullptr; }
  int layer() const;
  btTransform WorldPose() const;
};

struct JointHandle {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  std::unique_ptr<btTypedConstraint> radial;  // the radial linear limit
  std::unique_ptr<AngularDriveConstraint> drive;
  BodyHandle* own = nullptr;
  BodyHandle* connected = nullptr;
  ConfigurableJoint* projected = nullptr;  // set while the joint projects
  // The joint's frames in the Bullet bodies' frames (the world's without a connected body)...
  btTransform frameInConnected = btTransform::getIdentity();
  btTransform frameInOwn = btTransform::getIdentity();
  // ...and in their transforms' frames, which stay put when a body's centre of mass moves.
  btTransform bodyFrameInConnected = btTransform::getIdentity();
  btTransform bodyFrameInOwn = btTransform::getIdentity();
  bool dirty = true;
};

struct BodyHandle {
  RigidBody* body = nullptr;
  WorldImpl* world = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderHandle*> members;   // colliders that belong here
  std::vector<ColliderHandle*> children;  // of those, the ones in the shape, by child index
  ObjectInfo info;
  // The Bullet body sits at the colliders' combined centre of mass, turned to their principal
  // axes: its pose is the transform's pose times `principal`.
  btTransform principal = btTransform::getIdentity();
  btTransform principalInverse = btTransform::getIdentity();
  btVector3 unitInertia{0.025f, 0.025f, 0.025f};  // principal moments of one kilogram
  bool shapeDirty = true;
  bool inWorld = false;  // added once its shape is built
  unsigned long long writtenVersion = ~0ull;
  Vec3 preVelocity{0};
  Vec3 preAngular{0};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  bool teleport = false;  // the next pose set is a jump, not a move
  int depth = 0;
  // The pose it has stayed close to while resting (of the Bullet body).
  btVector3 restCentre{0, 0, 0};
  btQuaternion restRotation = btQuaternion::getIdentity();
  btVector3 extents{0, 0, 0};  // of the box round the shape about the centre of mass
  // The Bullet pose before and after the last step, and the transform's version after it: drawn
  // in between while nothing else has moved the transform since.
  btTransform stepFrom = btTransform::getIdentity();
  btTransform stepTo = btTransform::getIdentity();
  unsigned long long steppedVersion = ~0ull;

  // The transform's pose as Bullet has it, and setting it.
  btTransform Pose() const { return rb->getWorldTransform() * principalInverse; }
  void SetPose(const btTransform& pose) { rb->setWorldTransform(pose * principal); }
};

// One touching pair of the step: of bodies (a static collider on its own counting as one) for
// collisions, of colliders for triggers.
struct PairKey {
  uint64_t a = 0, b = 0;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};

struct ContactPair {
  PairKey key;
  Ref<Collider> a, b;
  Ref<RigidBody> bodyA, bodyB;
  bool trigger = false;
  bool collision = false;  // a dynamic body takes part: collision callbacks
  // Neither body is awake: the touch goes on, but tells nothing new (no stay callbacks), as
  // sleeping bodies stay quiet; a heap at rest would otherwise pay for every contact each step.
  bool resting = false;
  uint32_t order = 0;  // manifold order, to keep the merged points in a fixed order
  std::vector<ContactPoint> points;  // as seen from a
  Vec3 relativeVelocity{0};          // of b relative to a
  float impulse = 0;
  Vec3 impulseNormal{0};             // from b toward a
};

enum class ContactPhase { Enter, Stay, Exit };
struct ContactEvent {
  ContactPhase phase;
  const ContactPair* pair;
};

class WorldFilter : public btOverlapFilterCallback {
 public:
  explicit WorldFilter(WorldImpl* w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  WorldImpl* world_;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  RestingWorld world{&dispatcher, &broadphase, &solver, &config};
  WorldFilter filter{this};

  std::vector<std::unique_ptr<BodyHandle>> bodies;
  std::vector<std::unique_ptr<ColliderHandle>> colliders;
  std::vector<std::unique_ptr<JointHandle>> joints;
  std::vector<BodyHandle*> writeOrder;  // parents before children
  bool writeOrderDirty = true;
  bool anyDirty = false;

  Vec3 gravity{0, -9.81f, 0};
  long long steps = 0;

  // Layers.
  std::array<std::string, 32> layerNames;
  std::array<uint32_t, 32> layerCollides;
  bool queriesHitTriggers = true;
  std::unordered_set<PairKey, PairKeyHash> ignoredPairs;

  // Contacts of the last step, sorted by key.
  std::vector<ContactPair> previous;
  std::vector<ContactPair> current;
  std::vector<ContactEvent> events;
  Collision scratch;  // what handlers receive, refilled for each call
  std::vector<Collider*> scratchColliders;
  std::vector<SceneObject*> scratchObjects;

  // --- Membership (called by the components) --------------------------------------------------
  void AddBody(RigidBody* body);
  void RemoveBody(RigidBody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddJoint(Joint* joint);
  void RemoveJoint(Joint* joint);
  void MarkColliderDirty(ColliderHandle* c);
  void MarkJointsOf(BodyHandle* b);
  void MarkSubtreeColliders(Transform& root);
  void ApplyBodySettings(BodyHandle* b);
  void ApplyGravity(BodyHandle* b);
  void ApplyMassProps(BodyHandle* b);
  void Readd(btCollisionObject* o);
  void WakeAround(btCollisionObject* o);
  void RefreshCollider(ColliderHandle* c);
  void RefreshAll();
  void RetuneJoint(JointHandle* j);

  // --- Stepping -------------------------------------------------------------------------------
  void Flush();
  void Step();
  void SyncBeforeStep();
  // Poses set on transforms since the last step reach Bullet (queries see them at once).
  void SyncTransforms();
  void WriteAfterStep();
  void ProjectJoints();
  void CollectContacts();
  void DispatchContacts();

  // --- Helpers --------------------------------------------------------------------------------
  BodyHandle* FindHome(Collider* c) const;
  void Place(ColliderHandle* c);
  void Unplace(ColliderHandle* c);
  void BuildShape(ColliderHandle* c, const Vec3& scale);
  void RebuildBodyShape(BodyHandle* b);
  void BuildJoint(JointHandle* j);
  void MakeConstraint(JointHandle* j, BodyHandle* own, BodyHandle* conn);
  void DestroyConstraint(JointHandle* j);
  ColliderHandle* Resolve(const btCollisionObject* o, int childIndex) const;
  ColliderHandle* ResolveShape(const btCollisionObjectWrapper* w, int index) const;
  bool PairAllowed(const ColliderHandle* a, const ColliderHandle* b) const;
  bool Accepts(const ColliderHandle* c, const QueryFilter& f) const;
  bool ObjectMayPass(const btCollisionObject* o, const QueryFilter& f) const;
  uint64_t StateHash() const;
};

}  // namespace engine::physics_detail
