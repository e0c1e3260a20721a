/*
 * Ties collider components to the physics world: enabling adds the collider, disabling removes it,
 * and edits in between mark its handle for the world to pick up. Without a handle, setters just
 * keep the value in the component, and the body and bounds queries return null or an empty box.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {
WorldImpl& W() { return Runtime::Current().GetSystem<PhysicsWorld>().impl(); }
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { W().AddCollider(this); }
void Collider::OnDisable() { W().RemoveCollider(this); }
void Collider::OnDestroy() {}
void Collider::OnLayerChanged() {
  if (handle_) W().RefreshCollider(handle_);
}
void Collider::OnTransformParentChanged() {
  if (handle_) W().MarkSubtreeColliders(transform());
}

void Collider::ShapeChanged() {
  if (!handle_) return;
  // Set for shape edits alone; trigger, friction and bounciness changes mark the collider dirty
  // without it.
  handle_->shapeDirty = true;
  W().MarkColliderDirty(handle_);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (handle_) W().MarkColliderDirty(handle_);
}
void Collider::SetFriction(float f) {
  friction_ = f;
  if (handle_) W().MarkColliderDirty(handle_);
}
void Collider::SetBounciness(float b) {
  bounciness_ = b;
  if (handle_) W().MarkColliderDirty(handle_);
}

RigidBody* Collider::attachedRigidbody() const {
  if (!handle_) return nullptr;
  W().SyncTransforms();
  // The handle's body is the world's own record, whose body member is the component.
  return handle_->body ? handle_->body->body : nullptr;
}

Aabb Collider::bounds() const {
  if (!handle_) return {};
  W().SyncTransforms();
  if (!handle_->placed || !handle_->shape) return {};
  btVector3 lo, hi;
  handle_->shape->getAabb(handle_->WorldPose(), lo, hi);
  Aabb b;
  // Corners become centre and half-size: lo.x = 1 and hi.x = 5 give centre 3 and extent 2.
  b.center = ToGlm((lo + hi) * 0.5f);
  b.extents = ToGlm((hi - lo) * 0.5f);
  return b;
}

Vec3 Collider::ClosestPoint(const Vec3& point) const { return Physics::ClosestPoint(point, this); }

}  // namespace engine
