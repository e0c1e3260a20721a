/*
 * Keeps a Bullet world matched to the scene's bodies, colliders and joints. Most changes only mark
 * handles dirty; Flush then places colliders, rebuilds the body shapes they belong to and builds
 * joints, in that order, because each stage relies on the one before. A step flushes, copies moved
 * transforms into Bullet, simulates, writes poses back to the transforms and then handles
 * contacts. Transform version numbers tell the world's own writes from outside moves. Between
 * steps, rendering blends the last step's two poses without touching the transforms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/detail/SolidCapsuleShape.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"

namespace engine {

using namespace physics_detail;

// --- The system ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
// OnRender hands this object to the renderer as its pose source, so that link is cut before the
// object is gone.
PhysicsWorld::~PhysicsWorld() {
  if (Runtime* rt = Runtime::TryCurrent())
    if (auto* r = rt->FindSystem<RenderSystem>()) r->SetRenderPoseSource(nullptr);
}

// Builds one correction matrix for each dynamic body the last step moved; DrawnMatrix applies
// them. The transforms are not written, so other code keeps reading the simulated pose.
void PhysicsWorld::OnRender() {
  drawn_.clear();
  Runtime& rt = Runtime::Current();
  if (auto* r = rt.FindSystem<RenderSystem>()) r->SetRenderPoseSource(this);
  const TimeState& time = rt.time();
  if (time.fixedDeltaTime <= 0) return;
  // With a 0.02 s step and 0.005 s accumulated, alpha is 0.25: the body is drawn a quarter of the
  // way from stepFrom to stepTo.
  float alpha = std::clamp(float(time.fixedAccumulator / time.fixedDeltaTime), 0.0f, 1.0f);
  auto matrix = [](const btTransform& p) {
    return glm::translate(Mat4(1), ToGlm(p.getOrigin())) * glm::mat4_cast(ToGlm(p.getRotation()));
  };
  for (auto& h : impl_->bodies) {
    BodyHandle* b = h.get();
    const Transform& t = b->body->transform();
    // A version newer than the one noted after the step means the transform was moved since, so it
    // is drawn where it now stands instead of being blended back.
    if (t.version() != b->steppedVersion || b->body->isKinematic()) continue;
    btTransform from = b->stepFrom, to = b->stepTo;
    if (from.getOrigin() == to.getOrigin() && from.getRotation() == to.getRotation()) continue;
    // One step behind, so the pose shown is always one the simulation passed through.
    btTransform at(from.getRotation().slerp(to.getRotation(), alpha), from.getOrigin().lerp(to.getOrigin(), alpha));
    // The correction undoes the final pose and applies the blended one. With no turning, to at x =
    // 2 and at at x = 1.5 give a shift of -0.5. Both are poses of the Bullet body, but the
    // world-space difference holds for everything fixed to it.
    drawn_.emplace_back(&t, matrix(at) * glm::inverse(matrix(to)));
  }
  // Ordered by address because DrawnMatrix finds its entries by binary search.
  std::sort(drawn_.begin(), drawn_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

// Walks up from the transform and applies the first correction found, so objects under a body move
// with it, and a body nested under another is corrected by its own entry alone.
Mat4 PhysicsWorld::DrawnMatrix(const Transform& t) const {
  if (!drawn_.empty())
    for (const Transform* p = &t; p; p = p->parent()) {
      auto it = std::lower_bound(drawn_.begin(), drawn_.end(), p, [](const auto& e, const Transform* k) { return e.first < k; });
      if (it != drawn_.end() && it->first == p) return it->second * t.localToWorldMatrix();
    }
  return t.localToWorldMatrix();
}

void PhysicsWorld::OnFixedStep() { impl_->Step(); }
void PhysicsWorld::Step() { impl_->Step(); }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  // Bodies opt out of Bullet's world gravity in AddBody, so each one needs the new value itself.
  for (auto& b : impl_->bodies) impl_->ApplyGravity(b.get());
}
void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}
long long PhysicsWorld::stepCount() const { return impl_->steps; }
uint64_t PhysicsWorld::StateHash() const { return impl_->StateHash(); }

namespace physics_detail {

namespace {

// Child pairs inside compound bodies: the layer matrix and collider exceptions apply per child.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  // BuildShape stores the collider handle in each shape's user pointer; a shape without one is not
  // filtered.
  auto* a = static_cast<const ColliderHandle*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderHandle*>(s1->getUserPointer());
  if (!a || !b) return true;
  return a->world->PairAllowed(a, b);
}

const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return static_cast<const ObjectInfo*>(o->getUserPointer());
}

// Drag as a fraction of velocity lost per second, the way Bullet damps: v *= (1 - d)^dt, chosen
// so one step matches v / (1 + drag * dt).
float DampingFromDrag(float drag) {
  if (drag <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * kFixedStep);
  // If the step is 0.02 s, drag 5 gives perStep = 1 / 1.1 = 0.909 and a damping of 1 - 0.909^50,
  // about 0.9915. Bullet then keeps (1 - 0.9915)^0.02 = 0.909 of the velocity each step.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / kFixedStep), 0.0f, 1.0f);
}

// Counts ancestors; WriteAfterStep sorts by it to write parents before their children.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The tolerance keeps rounding in the computed scale from forcing a shape rebuild.
bool SameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f))); }

bool SamePose(const btTransform& a, const btTransform& b) {
  // Compares squared length, so the limit is a distance of 1e-5.
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  return std::fabs(qa.dot(qb)) > 1.0f - 1e-6f;
}

btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// Pose of a collider's shape: its object's pose moved by its centre (which scales with the
// object) and by where the shape was centred when built.
btTransform ColliderPose(const ColliderHandle* c) {
  const Transform& t = c->collider->transform();
  Quat r = t.rotation();
  // BuildShape computes shapeOffset from vertices already scaled, so only the centre is multiplied
  // by the scale here.
  Vec3 p = t.position() + r * (c->desc.center * t.lossyScale() + c->shapeOffset);
  return ToBt(p, r);
}

// Volume of a built shape, which shares out a body's mass among its colliders.
btScalar Volume(const btCollisionShape* s) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
      return btScalar(4.0 / 3.0) * SIMD_PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      btScalar r = c->getRadius();
      // A cylinder of length 2 * half height plus a whole sphere from the two caps. Radius 0.5 and
      // half height 0.5 give 0.785 + 0.524 = 1.309.
      return SIMD_PI * r * r * (2 * c->getHalfHeight() + btScalar(4.0 / 3.0) * r);
    }
    // Other shapes, convex hulls among them, count as their bounding box, which is an estimate and
    // not their true volume.
    default: {
      btVector3 lo, hi;
      s->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 d = hi - lo;
      return d.x() * d.y() * d.z();
    }
  }
}

}  // namespace

int ColliderHandle::layer() const { return collider->gameObject()->layer(); }

// A collider with its own Bullet object reads the pose there; one built into a body combines the
// body's pose with its place in it. Otherwise the pose comes from the scene transform.
btTransform ColliderHandle::WorldPose() const {
  if (object) return object->getWorldTransform();
  if (body && body->rb && childIndex >= 0) return body->rb->getWorldTransform() * localPose;
  return ColliderPose(this);
}

// Bullet asks this when the bounds of two objects start to overlap. A pair refused here is not
// stored, so later changes to the rules take effect only once the object is added again.
bool WorldFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const ObjectInfo* i0 = InfoOf(o0);
  const ObjectInfo* i1 = InfoOf(o1);
  if (!i0 || !i1) return true;
  if (!i0->body && !i1->body) return false;  // static against static
  // Two null bodies were turned away just above, so equal pointers here mean one and the same
  // body.
  if (i0->body == i1->body) return false;    // a body's own triggers and meshes
  if ((i0->body && !i0->body->body->detectCollisions()) || (i1->body && !i1->body->body->detectCollisions()))
    return false;
  if (i0->single && i1->single) return world_->PairAllowed(i0->single, i1->single);
  // Compound children are filtered pair by pair during the step. Bodies none of whose collider
  // pairs may touch (neighbouring parts of one ragdoll) need no pair at all: Bullet would run the
  // compound test on them every step only to drop each child pair. Any change to layers or
  // exceptions re-adds the object, which asks this again.
  auto members = [](const ObjectInfo* i, ColliderHandle* const*& first) -> size_t {
    // A compound body has no single collider, so its children are listed instead.
    if (i->single) {
      first = &i->single;
      return 1;
    }
    if (!i->body) return 0;
    first = i->body->children.data();
    return i->body->children.size();
  };
  ColliderHandle* const* c0 = nullptr;
  ColliderHandle* const* c1 = nullptr;
  size_t n0 = members(i0, c0), n1 = members(i1, c1);
  // A body without a collider of its own (a mover whose box is a trigger) touches nothing; its
  // empty pairs would still let a kinematic one wake whatever lies around it every step.
  if (n0 == 0 || n1 == 0) return false;
  // Limits the search to 64 checks: two bodies of 8 colliders are compared in full, while 9
  // against 8 makes 72 and is accepted, leaving the choice to ChildPairAllowed.
  if (n0 * n1 > 64) return true;
  for (size_t a = 0; a < n0; ++a)
    for (size_t b = 0; b < n1; ++b)
      if (world_->PairAllowed(c0[a], c1[b])) return true;
  return false;
}

WorldImpl::WorldImpl() {
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // These two callbacks are Bullet globals shared by every world in the process. ChildPairAllowed
  // reaches the right world through the collider handle, so it needs no state of its own.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  // All bits set: every layer starts out colliding with every other.
  layerCollides.fill(~0u);
  layerNames[Layers::kDefault] = "Default";
  layerNames[Layers::kStabbing] = "Stabbing";
  layerNames[Layers::kDetachedPart] = "DetachedPart";
}

// Constraints go first because they refer to the rigid bodies. The components' handle pointers are
// cleared as well, so a component that outlives the world does not point at a freed handle.
WorldImpl::~WorldImpl() {
  for (auto& j : joints) DestroyConstraint(j.get());
  for (auto& c : colliders) {
    if (c->object && c->placed) world.removeCollisionObject(c->object.get());
    c->collider->handle_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->rb.get());
    b->body->handle_ = nullptr;
  }
  for (auto& j : joints) j->joint->handle_ = nullptr;
}

bool WorldImpl::PairAllowed(const ColliderHandle* a, const ColliderHandle* b) const {
  int la = a->layer(), lb = b->layer();
  // Layer 7 against layer 3 tests bit 3 of layerCollides[7]. Only one row is read, so both rows
  // must agree or the answer would depend on argument order. Layers have to lie in 0 to 31 for the
  // shift.
  if (!(layerCollides[la] & (1u << lb))) return false;
  if (!ignoredPairs.empty()) {
    // The smaller id goes first, so a pair gives the same key whichever way round it is asked.
    uint64_t x = a->collider->InstanceId(), y = b->collider->InstanceId();
    if (ignoredPairs.count(PairKey{std::min(x, y), std::max(x, y)})) return false;
  }
  return true;
}

// --- Membership ------------------------------------------------------------------------------

void WorldImpl::AddBody(RigidBody* body) {
  if (body->handle_) return;
  auto h = std::make_unique<BodyHandle>();
  BodyHandle* b = h.get();
  b->body = body;
  b->world = this;
  // No motion state is passed: poses are copied by hand in SyncTransforms and WriteAfterStep. The
  // empty shape stands in until RebuildBodyShape sets the real one.
  btRigidBody::btRigidBodyConstructionInfo ci(body->mass(), nullptr, &b->empty, btVector3(1, 1, 1));
  b->rb = std::make_unique<btRigidBody>(ci);
  btTransform pose = PoseOf(body->transform());
  b->rb->setWorldTransform(pose);
  // Starting with both poses equal keeps a kinematic body from showing a false velocity in its
  // first step.
  b->rb->setInterpolationWorldTransform(pose);
  // Bullet would otherwise overwrite the body's gravity with the world's each time it is added,
  // and Readd and RebuildBodyShape add bodies repeatedly.
  b->rb->setFlags(b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->rb->setSleepingThresholds(RestingWorld::kSleepLinearSpeed, RestingWorld::kSleepAngularSpeed);
  b->info.body = b;
  b->rb->setUserPointer(&b->info);
  body->handle_ = b;
  ApplyMassProps(b);
  ApplyBodySettings(b);
  b->writtenVersion = body->transform().version();
  bodies.push_back(std::move(h));
  writeOrderDirty = true;
  anyDirty = true;
  // Colliders at or below this object may have been static or part of a body higher up; placing
  // them again finds their new nearest body.
  MarkSubtreeColliders(body->transform());
  MarkJointsOf(b);
}

void WorldImpl::RemoveBody(RigidBody* body) {
  BodyHandle* b = body->handle_;
  if (!b) return;
  // A constraint refers to both rigid bodies, so it must go before either does. Marking the joint
  // dirty makes the next Flush try to build it again.
  for (auto& j : joints)
    if (j->own == b || j->connected == b) {
      DestroyConstraint(j.get());
      j->dirty = true;
      anyDirty = true;
    }
  // The members outlive the body. They are detached here and placed again at the next Flush, under
  // a body further up or as static colliders.
  for (ColliderHandle* c : b->members) {
    if (c->object && c->placed) world.removeCollisionObject(c->object.get());
    c->placed = false;
    c->body = nullptr;
    c->childIndex = -1;
    c->info.body = nullptr;
    MarkColliderDirty(c);
  }
  if (b->inWorld) {
    // Must come before the removal, since WakeAround uses the body's broadphase entry.
    WakeAround(b->rb.get());
    world.removeRigidBody(b->rb.get());
  }
  body->handle_ = nullptr;
  // writeOrder holds plain pointers to handles, so it is emptied before this one is freed.
  writeOrder.clear();
  writeOrderDirty = true;
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; }));
}

void WorldImpl::AddCollider(Collider* collider) {
  if (collider->handle_) return;
  auto h = std::make_unique<ColliderHandle>();
  h->collider = collider;
  h->world = this;
  h->info.single = h.get();
  collider->handle_ = h.get();
  colliders.push_back(std::move(h));
  anyDirty = true;
}

void WorldImpl::RemoveCollider(Collider* collider) {
  ColliderHandle* c = collider->handle_;
  if (!c) return;
  // The Bullet object and the body's shape refer to the shape this handle owns, so they have to
  // let go of it before the handle is erased.
  Unplace(c);
  collider->handle_ = nullptr;
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [c](auto& p) { return p.get() == c; }));
}

// Only registers the joint; constraints are built in Flush, once the bodies have their shapes and
// centres of mass.
void WorldImpl::AddJoint(Joint* joint) {
  if (joint->handle_) return;
  auto h = std::make_unique<JointHandle>();
  h->joint = joint;
  joint->handle_ = h.get();
  joints.push_back(std::move(h));
  anyDirty = true;
}

void WorldImpl::RemoveJoint(Joint* joint) {
  JointHandle* j = joint->handle_;
  if (!j) return;
  DestroyConstraint(j);
  joint->handle_ = nullptr;
  joints.erase(std::find_if(joints.begin(), joints.end(), [j](auto& p) { return p.get() == j; }));
}

void WorldImpl::MarkColliderDirty(ColliderHandle* c) {
  // Both flags are needed: Flush returns at once when anyDirty is false, whatever the colliders
  // say.
  c->dirty = true;
  anyDirty = true;
}

// A joint waiting for its bodies tries again; joints already made do not need this body.
void WorldImpl::MarkJointsOf(BodyHandle*) {
  for (auto& j : joints)
    if (!j->constraint) {
      j->dirty = true;
      anyDirty = true;
    }
}

void WorldImpl::MarkSubtreeColliders(Transform& root) {
  for (Collider* c : root.gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->handle_) MarkColliderDirty(c->handle_);
}

void WorldImpl::ApplyMassProps(BodyHandle* b) {
  RigidBody* body = b->body;
  btRigidBody* rb = b->rb.get();
  int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Bullet treats zero mass as immovable by forces. With deactivation disabled, a kinematic body
  // stays awake to push what it meets.
  if (body->isKinematic()) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
  } else {
    // unitInertia is worked out for a mass of 1, so multiplying by the mass gives the real inertia
    // without rebuilding the shape.
    rb->setMassProps(body->mass(), b->unitInertia * body->mass());
    rb->setCollisionFlags(flags);
    // Bullet's setActivationState ignores requests to leave DISABLE_DEACTIVATION, so a body that
    // stops being kinematic has to be forced out of it.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
  }
  rb->updateInertiaTensor();
  // Bullet keeps gravity as a force scaled by mass, so it is applied anew after the mass changes.
  ApplyGravity(b);
}

void WorldImpl::ApplyGravity(BodyHandle* b) {
  b->rb->setGravity(b->body->useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::ApplyBodySettings(BodyHandle* b) {
  RigidBody* body = b->body;
  btRigidBody* rb = b->rb.get();
  rb->setDamping(DampingFromDrag(body->drag()), DampingFromDrag(body->angularDrag()));
  RigidbodyConstraints c = body->constraints();
  // Bullet multiplies motion along each world axis by these factors: 0 holds the axis, 1 leaves it
  // free.
  auto free = [&](RigidbodyConstraints f) { return HasFlag(c, f) ? 0.0f : 1.0f; };
  rb->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                free(RigidbodyConstraints::FreezePositionZ)));
  rb->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                 free(RigidbodyConstraints::FreezeRotationZ)));
}

// Bodies asleep on something that goes away (or stops colliding) would hang in the air.
void WorldImpl::WakeAround(btCollisionObject* o) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      // The upcast gives null for plain collision objects, so static colliders and triggers are
      // passed over.
      if (auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(p->m_clientObject)))
        if (!rb->isStaticOrKinematicObject()) rb->activate();
      return true;
    }
  } waker;
  // Tests against the bounds stored in the broadphase, so the object must still be in the world
  // when this is called.
  if (btBroadphaseProxy* h = o->getBroadphaseHandle()) broadphase.aabbTest(h->m_aabbMin, h->m_aabbMax, waker);
}

// Removing and adding an object drops its pairs with their contacts; adding finds the pairs
// again through the filter, so a changed layer or exception applies at once.
void WorldImpl::Readd(btCollisionObject* o) {
  if (!o->getBroadphaseHandle()) return;  // not in the world yet
  WakeAround(o);
  if (auto* rb = btRigidBody::upcast(o)) {
    world.removeRigidBody(rb);
    // Group 1 with mask -1 admits everything, leaving the choice of pairs to WorldFilter.
    world.addRigidBody(rb, 1, -1);
  } else {
    world.removeCollisionObject(o);
    world.addCollisionObject(o, 1, -1);
  }
}

void WorldImpl::RefreshCollider(ColliderHandle* c) {
  // Pending changes go first, so the collider is already in its final place. For a collider built
  // into a body, the whole body is added again.
  Flush();
  if (!c->placed) return;
  if (c->object)
    Readd(c->object.get());
  else if (c->body)
    Readd(c->body->rb.get());
}

void WorldImpl::RefreshAll() {
  Flush();
  for (auto& b : bodies) Readd(b->rb.get());
  for (auto& c : colliders)
    if (c->object && c->placed) Readd(c->object.get());
}

// --- Placement -------------------------------------------------------------------------------

BodyHandle* WorldImpl::FindHome(Collider* c) const {
  // The search starts at the collider's own object, so the nearest registered body wins over those
  // further up.
  for (Transform* t = &c->transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<RigidBody>(); rb && rb->handle_) return rb->handle_;
  return nullptr;
}

void WorldImpl::BuildShape(ColliderHandle* c, const Vec3& s) {
  c->desc = c->collider->Describe();
  const ColliderShape& d = c->desc;
  c->shape.reset();
  c->meshArray.reset();
  c->shapeOffset = Vec3(0);
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      // A size of 1 at scale 2 gives a half extent of 1. The lower limit keeps a flat or
      // zero-sized box from having no thickness.
      Vec3 he = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(he));
      // The margin sits inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min(he.x, std::min(he.y, he.z))));
      c->shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis sets the radius: 0.5 at scale (1, 2, 1)
      // becomes 1.
      c->shape = std::make_unique<btSphereShape>(std::max(1e-4f, d.radius * std::max(s.x, std::max(s.y, s.z))));
      break;
    case ColliderShape::Kind::Capsule: {
      int ax = d.direction;
      float side = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
      float r = std::max(1e-4f, d.radius * side);
      // The height includes both caps: height 2 and radius 0.5 leave a cylinder of 1. When the
      // caps already fill the height, this is 0 and the shape is a sphere.
      float h = std::max(0.0f, d.height * s[ax] - 2 * r);
      c->shape = std::make_unique<SolidCapsuleShape>(r, h, ax);
      break;
    }
    case ColliderShape::Kind::ConvexMesh: {
      auto hull = std::make_unique<btConvexHullShape>();
      if (d.mesh && !d.mesh->vertices.empty()) {
        Vec3 lo(kInfinity), hi(-kInfinity);
        for (const Vec3& v : d.mesh->vertices) lo = glm::min(lo, v * s), hi = glm::max(hi, v * s);
        // The points are shifted so their bounding box is centred on the origin, and ColliderPose
        // adds the offset back. Vertices from x = 2 to x = 4 give an offset of 3 and points from
        // -1 to 1.
        c->shapeOffset = (lo + hi) * 0.5f;
        // Passing false puts off the bounds update until recalcLocalAabb, which runs once after
        // the last point.
        for (const Vec3& v : d.mesh->vertices) hull->addPoint(ToBt(v * s - c->shapeOffset), false);
      }
      if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
      hull->recalcLocalAabb();
      hull->setMargin(0.01f);
      c->shape = std::move(hull);
      break;
    }
    case ColliderShape::Kind::TriangleMesh: {
      // Bullet reads vertices and indices in place instead of copying them, so these arrays live
      // in the handle and must not change while the shape exists.
      c->meshVertices.clear();
      c->meshIndices.clear();
      if (d.mesh) {
        for (const Vec3& v : d.mesh->vertices) {
          Vec3 p = v * s;
          c->meshVertices.insert(c->meshVertices.end(), {p.x, p.y, p.z});
        }
        size_t nv = d.mesh->vertices.size();
        // The bound drops one or two indices left over at the end that do not make a whole
        // triangle.
        for (size_t i = 0; i + 2 < d.mesh->indices.size(); i += 3) {
          uint32_t a = d.mesh->indices[i], b = d.mesh->indices[i + 1], e = d.mesh->indices[i + 2];
          if (a >= nv || b >= nv || e >= nv) {
            Log::Error("MeshCollider '", c->collider->gameObject()->name, "': triangle ", i / 3,
                       " has an index past the ", nv, " vertices; skipped");
            continue;
          }
          c->meshIndices.insert(c->meshIndices.end(), {int(a), int(b), int(e)});
        }
      }
      if (c->meshIndices.empty()) {
        // Bullet cannot build a tree over nothing: an empty mesh collides with nothing.
        c->shape = std::make_unique<btEmptyShape>();
        break;
      }
      c->meshArray = std::make_unique<btTriangleIndexVertexArray>(
          int(c->meshIndices.size() / 3), c->meshIndices.data(), int(3 * sizeof(int)),
          int(c->meshVertices.size() / 3), c->meshVertices.data(), int(3 * sizeof(float)));
      c->shape = std::make_unique<btBvhTriangleMeshShape>(c->meshArray.get(), true);
      break;
    }
  }
  c->shape->setUserPointer(c);
  // Place and SyncTransforms compare against this scale to decide whether the shape must be built
  // again.
  c->builtScale = s;
  c->shapeDirty = false;
}

// Takes the collider out of the world and out of its body but keeps its shape, so Place can use it
// again. Calling it on an unplaced collider does no harm.
void WorldImpl::Unplace(ColliderHandle* c) {
  if (c->object && c->placed) {
    WakeAround(c->object.get());
    world.removeCollisionObject(c->object.get());
  }
  if (c->body) {
    auto& m = c->body->members;
    m.erase(std::remove(m.begin(), m.end(), c), m.end());
    if (!c->object) {
      c->body->shapeDirty = true;
      anyDirty = true;
      // Out of contacts and queries now, not at the next flush.
      auto& ch = c->body->children;
      // If children does not list the collider, the body's current shape never took it in, and the
      // rebuild can wait for Flush.
      if (std::find(ch.begin(), ch.end(), c) != ch.end()) RebuildBodyShape(c->body);
    }
  }
  c->object.reset();
  c->body = nullptr;
  c->info.body = nullptr;
  c->childIndex = -1;
  c->placed = false;
}

void WorldImpl::Place(ColliderHandle* c) {
  Unplace(c);
  // Cleared before the early return, so a disabled collider is not tried again at every flush.
  c->dirty = false;
  Collider* col = c->collider;
  if (!col->isActiveAndEnabled()) return;
  BodyHandle* home = FindHome(col);
  Vec3 scale = AbsScale(col->transform());
  if (c->shapeDirty || !c->shape || !SameScale(scale, c->builtScale)) BuildShape(c, scale);
  // Without a body, or as a trigger or triangle mesh, a collider gets its own Bullet object. The
  // kind is read only after BuildShape, which fills desc.
  bool own = !home || col->isTrigger() || c->desc.kind == ColliderShape::Kind::TriangleMesh;
  c->body = home;
  c->seenVersion = col->transform().version();
  if (home) home->members.push_back(c);
  if (own) {
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->shape.get());
    c->object->setWorldTransform(ColliderPose(c));
    c->object->setFriction(col->friction());
    c->object->setRestitution(col->bounciness());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (col->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object->setCollisionFlags(flags);
    // A static collider counts as asleep, so Bullet skips its pairs with sleeping bodies (the
    // ground under a heap at rest); a trigger stays awake to keep seeing what sleeps inside it.
    if (!col->isTrigger()) c->object->setActivationState(ISLAND_SLEEPING);
    // Naming the body lets WorldFilter refuse pairs between it and its own triggers and meshes.
    c->info.body = home;
    c->info.single = c;
    c->object->setUserPointer(&c->info);
    world.addCollisionObject(c->object.get(), 1, -1);
  } else {
    // Only flagged here: Flush rebuilds after all colliders are placed, so a body gaining five
    // colliders at once is rebuilt once.
    home->shapeDirty = true;
  }
  c->placed = true;
}

// Gives the body a new shape from its current colliders and moves the Bullet body's origin to the
// new centre of mass, while the scene transform stays put. The principal transform links the two
// frames.
void WorldImpl::RebuildBodyShape(BodyHandle* b) {
  b->shapeDirty = false;
  btRigidBody* rb = b->rb.get();
  b->children.clear();
  for (ColliderHandle* c : b->members)
    if (!c->object) b->children.push_back(c);
  if (b->inWorld) {
    WakeAround(rb);
    world.removeRigidBody(rb);
  }
  // The rigid body still points at the old compound until setCollisionShape below, so it is held
  // here instead of being freed.
  std::unique_ptr<btCompoundShape> old = std::move(b->compound);
  const btTransform oldPrincipal = b->principal;
  const btVector3 oldCentre = rb->getCenterOfMassPosition();
  btTransform bodyPose = PoseOf(b->body->transform());
  btTransform inv = bodyPose.inverse();
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0.025f, 0.025f, 0.025f);  // no collider: a 0.5 m ball
  ColliderHandle* direct = nullptr;
  if (b->children.size() == 1) {
    // The one collider is the body's shape: the body sits where that shape is.
    direct = b->children[0];
    // The frame of the collider as seen from the scene transform; it is also the identity child
    // pose, since body and shape coincide.
    principal = inv * ColliderPose(direct);
    direct->localPose = btTransform::getIdentity();
    direct->childIndex = 0;
    direct->shape->calculateLocalInertia(1, inertia);
    rb->setCollisionShape(direct->shape.get());
  } else if (b->children.empty()) {
    rb->setCollisionShape(&b->empty);
  } else {
    // Mass shared out by volume (one density), the children moved into the principal frame.
    b->compound = std::make_unique<btCompoundShape>(b->children.size() > 4);
    std::vector<btScalar> masses(b->children.size());
    btScalar total = 0;
    for (size_t i = 0; i < b->children.size(); ++i) {
      ColliderHandle* c = b->children[i];
      c->childIndex = int(i);
      b->compound->addChildShape(inv * ColliderPose(c), c->shape.get());
      // The floor keeps flat shapes from having no mass, which could leave a total of zero to
      // divide by.
      masses[i] = std::max(Volume(c->shape.get()), btScalar(1e-9));
      total += masses[i];
    }
    // Volumes 3 and 1 become shares 0.75 and 0.25. With a sum of 1, the inertia below is per unit
    // of mass, as ApplyMassProps expects.
    for (btScalar& m : masses) m /= total;
    b->compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    btTransform toPrincipal = principal.inverse();
    for (size_t i = 0; i < b->children.size(); ++i) {
      ColliderHandle* c = b->children[i];
      // Children were added relative to the scene transform; this expresses them relative to the
      // centre of mass.
      c->localPose = toPrincipal * b->compound->getChildTransform(int(i));
      b->compound->updateChildTransform(int(i), c->localPose, false);
    }
    b->compound->recalculateLocalAabb();
    rb->setCollisionShape(b->compound.get());
  }
  // Null for a compound or an empty body, which tells WorldFilter to look through the children.
  b->info.single = direct;
  b->principal = principal;
  b->principalInverse = principal.inverse();
  b->unitInertia = inertia;
  btVector3 lo, hi;
  rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  // Keeps the farthest reach from the centre on each axis: bounds from -1 to 3 give 3.
  b->extents = lo.absolute();
  b->extents.setMax(hi.absolute());
  // The transform stays; the Bullet body moves to the new centre of mass, keeping the motion
  // of the material it carries.
  btTransform interpolated = rb->getInterpolationWorldTransform() * oldPrincipal.inverse() * principal;
  b->SetPose(bodyPose);
  rb->setInterpolationWorldTransform(interpolated);
  if (!b->body->isKinematic()) {
    // A spinning body's velocity depends on the point measured. Spin (0, 0, 2) and a shift of (1,
    // 0, 0) add (0, 2, 0), so the material keeps moving as before.
    btVector3 shift = rb->getCenterOfMassPosition() - oldCentre;
    rb->setLinearVelocity(rb->getLinearVelocity() + rb->getAngularVelocity().cross(shift));
  }
  if (!b->children.empty()) {
    // A Bullet body has one friction and one bounciness, so the first child's values stand for all
    // of them.
    rb->setFriction(b->children[0]->collider->friction());
    rb->setRestitution(b->children[0]->collider->bounciness());
  }
  // Comes before the add because Bullet looks at the mass and flags when a body enters its world.
  ApplyMassProps(b);
  world.addRigidBody(rb, 1, -1);
  b->inWorld = true;
  // Joints hold on to the transforms: their frames in the Bullet body follow its new centre.
  if (!SamePose(oldPrincipal, principal))
    for (auto& j : joints)
      if (j->constraint && (j->own == b || j->connected == b)) {
        // Both bodies are read before DestroyConstraint, so the new constraint joins the same pair
        // whatever the teardown leaves in the handle.
        BodyHandle* own = j->own;
        BodyHandle* conn = j->connected;
        DestroyConstraint(j.get());
        MakeConstraint(j.get(), own, conn);
      }
}

void WorldImpl::Flush() {
  if (!anyDirty) return;
  // Cleared before the work, so that anything marked dirty on the way sets it again for the next
  // flush.
  anyDirty = false;
  // Placing can mark more colliders (a body appearing claims its subtree): walk by index.
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->dirty) Place(colliders[i].get());
  for (auto& b : bodies)
    if (b->shapeDirty) RebuildBodyShape(b.get());
  for (size_t i = 0; i < joints.size(); ++i)
    if (joints[i]->dirty) BuildJoint(joints[i].get());
}

// --- Stepping --------------------------------------------------------------------------------

void WorldImpl::Step() {
  Flush();
  SyncBeforeStep();
  // The time passed equals the substep length, so each call runs one whole step with nothing left
  // over.
  world.stepSimulation(kFixedStep, 1, kFixedStep);
  ++steps;
  // Runs before the write-back, so any pose it changes reaches the transforms in this same step.
  ProjectJoints();
  WriteAfterStep();
  CollectContacts();
  DispatchContacts();
}

void WorldImpl::SyncTransforms() {
  Flush();
  for (auto& h : bodies) {
    BodyHandle* b = h.get();
    Transform& t = b->body->transform();
    // writtenVersion is what the world itself last wrote or took in; a different number means the
    // transform moved since.
    if (t.version() == b->writtenVersion) continue;
    btRigidBody* rb = b->rb.get();
    b->SetPose(PoseOf(t));
    // A kinematic body moves there during the step (its velocity is measured from where it was);
    // a dynamic one jumps, and wakes to find where it landed.
    if (!b->body->isKinematic()) {
      // With both poses equal, the jump is not taken for motion.
      rb->setInterpolationWorldTransform(rb->getWorldTransform());
      rb->activate(true);
    }
    if (rb->getBroadphaseHandle()) world.updateSingleAabb(rb);
    b->writtenVersion = t.version();
  }
  for (auto& h : colliders) {
    ColliderHandle* c = h.get();
    if (!c->placed) continue;
    const Transform& t = c->collider->transform();
    if (t.version() == c->seenVersion) continue;
    c->seenVersion = t.version();
    Vec3 scale = AbsScale(t);
    if (!SameScale(scale, c->builtScale)) {
      // A new scale needs a new shape; the Flush at the end of this function places the collider
      // again.
      c->shapeDirty = true;
      MarkColliderDirty(c);
      continue;
    }
    if (c->object) {
      c->object->setWorldTransform(ColliderPose(c));
      world.updateSingleAabb(c->object.get());
    } else if (c->body && c->body->compound) {
      // A collider moved within its body keeps the body's mass where it was until the shape is
      // built again (a collider added, removed or resized).
      btTransform local = c->body->rb->getWorldTransform().inverse() * ColliderPose(c);
      // Moving the whole body also changes the collider's version, but its pose within the body
      // stays the same, and then nothing needs doing.
      if (!SamePose(local, c->localPose)) {
        c->localPose = local;
        c->body->compound->updateChildTransform(c->childIndex, local, true);
      }
    } else if (c->body && !SamePose(c->body->rb->getWorldTransform().inverse() * ColliderPose(c),
                                    btTransform::getIdentity())) {
      c->body->shapeDirty = true;  // the one collider moved within its body: the mass goes with it
      anyDirty = true;
    }
  }
  Flush();
}

void WorldImpl::SyncBeforeStep() {
  SyncTransforms();
  for (auto& h : bodies) {
    BodyHandle* b = h.get();
    btRigidBody* rb = b->rb.get();
    if (b->hasMovePosition || b->hasMoveRotation) {
      btTransform pose = b->Pose();
      // Only the requested half is replaced: a position move keeps the current rotation, and the
      // reverse.
      if (b->hasMovePosition) pose.setOrigin(ToBt(b->movePosition));
      if (b->hasMoveRotation) pose.setRotation(ToBt(b->moveRotation));
      b->SetPose(pose);
      b->hasMovePosition = b->hasMoveRotation = false;
      // WriteAfterStep otherwise passes over kinematic bodies, so this flag is what brings the new
      // pose to the transform.
      b->teleport = true;  // written back after the step
    }
    // Taken after any requested move, so drawing does not blend across the jump.
    b->stepFrom = rb->getWorldTransform();
    if (b->body->isKinematic()) {
      btVector3 lin, ang;
      // A kinematic body's velocity follows from the distance covered: 0.1 m in a step of 0.02 s
      // gives 5 m/s.
      btTransformUtil::calculateVelocity(rb->getInterpolationWorldTransform(), rb->getWorldTransform(), kFixedStep,
                                         lin, ang);
      b->preVelocity = ToGlm(lin);
      b->preAngular = ToGlm(ang);
    } else {
      b->preVelocity = ToGlm(rb->getLinearVelocity());
      b->preAngular = ToGlm(rb->getAngularVelocity());
    }
  }
}

void WorldImpl::WriteAfterStep() {
  if (writeOrderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) {
      b->depth = Depth(b->body->transform());
      writeOrder.push_back(b.get());
    }
    // Moving a parent carries its children along, so each child is written after its parent and
    // ends at its own pose.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodyHandle* a, const BodyHandle* b) { return a->depth < b->depth; });
    writeOrderDirty = false;
  }
  bool any = false;
  for (BodyHandle* b : writeOrder) {
    btRigidBody* rb = b->rb.get();
    // Sleeping bodies have not moved, so their transforms are left alone unless a move was
    // requested.
    bool write = b->teleport || (!b->body->isKinematic() && rb->isActive());
    b->teleport = false;
    if (!write) continue;
    btTransform pose = b->Pose();
    b->body->transform().SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    any = true;
  }
  // The colliders moved with their bodies, not within them.
  for (BodyHandle* b : writeOrder) {
    if (any) {
      // Versions are read in a second pass, once all poses are written, so they take in every
      // write above.
      b->writtenVersion = b->body->transform().version();
      // Only colliders built into the body are brought up to date. Triggers and meshes with their
      // own object keep the old version, so the next SyncTransforms moves them to where the body
      // went.
      for (ColliderHandle* c : b->children) c->seenVersion = c->collider->transform().version();
    }
    b->stepTo = b->rb->getWorldTransform();
    b->steppedVersion = b->body->transform().version();
  }
}

// Mixes each body's position, rotation and velocities into one number, in the order of the bodies
// list. It works on exact bits, so the smallest difference changes the input, and even 0 and -0
// count as different.
uint64_t WorldImpl::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Bytes are taken by shifting, lowest first, so the result does not depend on the machine's
    // byte order.
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (auto& b : bodies) {
    const btRigidBody* rb = b->rb.get();
    const btTransform& t = rb->getWorldTransform();
    btQuaternion q = t.getRotation();
    for (int i = 0; i < 3; ++i) mix(t.getOrigin()[i]);
    mix(q.x()), mix(q.y()), mix(q.z()), mix(q.w());
    for (int i = 0; i < 3; ++i) mix(rb->getLinearVelocity()[i]);
    for (int i = 0; i < 3; ++i) mix(rb->getAngularVelocity()[i]);
  }
  return h;
}

}  // namespace physics_detail
}  // namespace engine
