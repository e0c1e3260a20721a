/*
 * Passes a scene object's mass, pose, velocity and force calls on to a Bullet body reached through
 * handle_. OnEnable and OnDisable ask the world to add or remove the body. While handle_ is null,
 * setters for settings just store their field, pose calls use the transform, and velocities,
 * forces and sleep calls do nothing. Vectors and rotations from callers pass a finite check before
 * they reach Bullet. Pose setters funnel into Teleport, which moves body and transform together,
 * while moves of a kinematic body are left in the handle for the step.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {
WorldImpl& W() { return Runtime::Current().GetSystem<PhysicsWorld>().impl(); }

// A NaN or infinity handed to Bullet spreads to everything the body touches: refuse it here.
bool Finite(const Vec3& v, const RigidBody* self, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Error("RigidBody '", self->gameObject()->name, "': ", what, " is not finite; ignored");
  return false;
}
bool Finite(const Quat& q, const RigidBody* self, const char* what) {
  // The length test also turns away the zero quaternion, which is finite but would become NaN when
  // SetRotation or MoveRotation normalizes it.
  if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && glm::length(q) > 1e-6f)
    return true;
  Log::Error("RigidBody '", self->gameObject()->name, "': ", what, " is not a rotation; ignored");
  return false;
}
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Awake() {}
void RigidBody::OnEnable() { W().AddBody(this); }
void RigidBody::OnDisable() { W().RemoveBody(this); }
void RigidBody::OnDestroy() {}
// A new parent can change which body the colliders below count towards, so the whole subtree is
// marked.
void RigidBody::OnTransformParentChanged() {
  if (!handle_) return;
  W().writeOrderDirty = true;
  W().MarkSubtreeColliders(transform());
}
void RigidBody::OnLayerChanged() {}

void RigidBody::SetMass(float mass) {
  // Zero, negative, NaN and infinite masses all end as 1e-7. Bullet takes a mass of 0 to mean a
  // static body, so it is kept out.
  mass_ = std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f;
  if (handle_) W().ApplyMassProps(handle_);
}
void RigidBody::SetDrag(float drag) {
  drag_ = drag < 0 ? 0 : drag;
  if (handle_) W().ApplyBodySettings(handle_);
}
void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = drag < 0 ? 0 : drag;
  if (handle_) W().ApplyBodySettings(handle_);
}
void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (handle_) W().ApplyGravity(handle_);
}
void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same value again must not reach the code below, which would stop a moving body.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (!handle_) return;
  btRigidBody* rb = handle_->rb.get();
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  // The kinematic body's velocity is measured from where it was last step: start from here.
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  handle_->writtenVersion = transform().version();
  W().ApplyMassProps(handle_);
  W().ApplyBodySettings(handle_);
  // The true forces the wake-up: without it Bullet ignores activate() on a kinematic body.
  rb->activate(true);
}
void RigidBody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  // Bullet takes a body's collision group and mask when it is added to the world, so the change
  // goes through Readd.
  if (handle_ && handle_->rb) W().Readd(handle_->rb.get());
}
void RigidBody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (handle_) W().ApplyBodySettings(handle_);
}

Vec3 RigidBody::position() const {
  return handle_ ? ToGlm(handle_->Pose().getOrigin()) : transform().position();
}
Quat RigidBody::rotation() const {
  return handle_ ? ToGlm(handle_->Pose().getRotation()) : transform().rotation();
}

Vec3 RigidBody::centerOfMass() const {
  if (!handle_) return Vec3(0);
  W().Flush();
  // The principal frame is in the transform's unscaled frame; local space carries the scale.
  Vec3 s = transform().lossyScale();
  Vec3 p = ToGlm(handle_->principal.getOrigin());
  // With a scale of 2, an offset of 1.0 becomes 0.5 in local space, which scales back to 1.0 in
  // the world. An axis flattened to zero scale gives 0 instead of a division by zero.
  for (int i = 0; i < 3; ++i) p[i] = std::fabs(s[i]) > 1e-12f ? p[i] / s[i] : 0.0f;
  return p;
}
Vec3 RigidBody::worldCenterOfMass() const {
  if (!handle_) return transform().position();
  W().Flush();
  return ToGlm(handle_->rb->getCenterOfMassPosition());
}
Vec3 RigidBody::inertiaTensor() const {
  if (!handle_) return Vec3(0);
  W().Flush();
  // Inertia grows linearly with mass, so the stored value is for a mass of 1: 0.4 at mass 5 gives
  // 2.0.
  return ToGlm(handle_->unitInertia) * mass_;
}
Quat RigidBody::inertiaTensorRotation() const {
  if (!handle_) return Quat(1, 0, 0, 0);
  W().Flush();
  return glm::normalize(ToGlm(handle_->principal.getRotation()));
}

namespace {
// Moves the body at once, without the jump counting as motion: the interpolation pose is set to
// the new one, so no velocity is measured across the gap.
void Teleport(RigidBody* self, BodyHandle* h, const btTransform& pose) {
  btRigidBody* rb = h->rb.get();
  h->SetPose(pose);
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  self->transform().SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
  // Read after the transform is written, so the recorded version includes this write.
  h->writtenVersion = self->transform().version();
  // A body outside the broadphase has no box to update. For the others, queries made before the
  // next step would still look in the old place.
  if (rb->getBroadphaseHandle()) h->world->world.updateSingleAabb(rb);
  rb->activate(true);
}
}  // namespace

void RigidBody::SetPosition(const Vec3& p) {
  if (!Finite(p, this, "position")) return;
  if (!handle_) {
    transform().SetPosition(p);
    return;
  }
  btTransform t = handle_->Pose();
  t.setOrigin(ToBt(p));
  Teleport(this, handle_, t);
}
void RigidBody::SetRotation(const Quat& q) {
  if (!Finite(q, this, "rotation")) return;
  if (!handle_) {
    transform().SetRotation(q);
    return;
  }
  btTransform t = handle_->Pose();
  // The check accepts any length above 1e-6, so the rotation is brought to length 1 here.
  t.setRotation(ToBt(glm::normalize(q)));
  Teleport(this, handle_, t);
}

Vec3 RigidBody::velocity() const { return handle_ ? ToGlm(handle_->rb->getLinearVelocity()) : Vec3(0); }
void RigidBody::SetVelocity(const Vec3& v) {
  if (!Finite(v, this, "velocity")) return;
  if (!handle_ || kinematic_) return;
  btRigidBody* rb = handle_->rb.get();
  // Bullet's velocity setter does not apply the linear factor itself. With a factor of (1, 0, 1),
  // a velocity of (3, 4, 5) becomes (3, 0, 5).
  rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
  rb->activate(true);
}
void RigidBody::SetVelocityAxis(int axis, float value) {
  if (axis < 0 || axis > 2) return;
  Vec3 v = velocity();
  v[axis] = value;
  SetVelocity(v);
}
Vec3 RigidBody::angularVelocity() const {
  return handle_ ? ToGlm(handle_->rb->getAngularVelocity()) : Vec3(0);
}
void RigidBody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(w, this, "angular velocity")) return;
  if (!handle_ || kinematic_) return;
  btRigidBody* rb = handle_->rb.get();
  rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
  rb->activate(true);
}
void RigidBody::SetAngularVelocityAxis(int axis, float value) {
  if (axis < 0 || axis > 2) return;
  Vec3 w = angularVelocity();
  w[axis] = value;
  SetAngularVelocity(w);
}
Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!handle_) return Vec3(0);
  btRigidBody* rb = handle_->rb.get();
  // Linear velocity plus spin cross offset from the centre of mass: moving at (1, 0, 0) and
  // spinning at (0, 0, 2), a point at offset (0, 1, 0) moves at (-1, 0, 0).
  return ToGlm(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (!Finite(force, this, "force")) return;
  if (!handle_ || kinematic_) return;
  btRigidBody* rb = handle_->rb.get();
  btVector3 f = ToBt(force);
  // Forces add up in Bullet and act over the next step, while impulses change the velocity at
  // once. Multiplying by mass_ cancels Bullet's division by mass: a VelocityChange of 3 at mass 2
  // is an impulse of 6, which adds 3.
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(f); break;
    case ForceMode::Acceleration: rb->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(f * mass_); break;
  }
  rb->activate(true);
}
void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}
void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!Finite(force, this, "force") || !Finite(worldPoint, this, "force position")) return;
  if (!handle_ || kinematic_) return;
  btRigidBody* rb = handle_->rb.get();
  btVector3 f = ToBt(force);
  // Bullet wants the offset from the centre of mass, in world axes. A force off that centre turns
  // the body as well as pushing it.
  btVector3 rel = ToBt(worldPoint) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb->applyForce(f, rel); break;
    case ForceMode::Acceleration: rb->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: rb->applyImpulse(f * mass_, rel); break;
  }
  rb->activate(true);
}
void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!Finite(torque, this, "torque")) return;
  if (!handle_ || kinematic_) return;
  btRigidBody* rb = handle_->rb.get();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rb->applyTorque(t); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
    // Mass-independent: the angular velocity changes by t (per second for acceleration).
    case ForceMode::Acceleration:
      // Changes the velocity right away by one step's worth, so a lasting acceleration needs a
      // call per fixed step. With a step of 0.02, a value of 10 adds 0.2 radians per second.
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor() * kFixedStep);
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
      break;
  }
  rb->activate(true);
}

void RigidBody::MovePosition(const Vec3& p) {
  if (!Finite(p, this, "position")) return;
  if (!handle_ || !kinematic_) {
    SetPosition(p);
    return;
  }
  // Only the target is stored, so position() still gives the old place, and a second call before
  // the step replaces the first. Rotation has its own flag, so either can be moved alone.
  handle_->hasMovePosition = true;
  handle_->movePosition = p;
}
void RigidBody::MoveRotation(const Quat& q) {
  if (!Finite(q, this, "rotation")) return;
  if (!handle_ || !kinematic_) {
    SetRotation(q);
    return;
  }
  handle_->hasMoveRotation = true;
  handle_->moveRotation = glm::normalize(q);
}

void RigidBody::Sleep() {
  if (!handle_) return;
  btRigidBody* rb = handle_->rb.get();
  // Velocities are cleared first, so the body does not resume its old motion when woken.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->setActivationState(ISLAND_SLEEPING);
}
void RigidBody::WakeUp() {
  if (handle_) handle_->rb->activate(true);
}
// A body without a handle counts as awake.
bool RigidBody::IsSleeping() const { return handle_ && !handle_->rb->isActive(); }

}  // namespace engine
