/*
 * Keeps a joint's settings in the component and leaves building the constraint to the world.
 * Setters store their value and, once there is a handle, mark it dirty, so several edits in a row
 * can share one rebuild.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {
WorldImpl& W() { return Runtime::Current().GetSystem<PhysicsWorld>().impl(); }
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() { W().AddJoint(this); }
void Joint::OnDisable() { W().RemoveJoint(this); }
void Joint::OnDestroy() {}

RigidBody* Joint::connectedBody() const { return connected_.Get(); }
void Joint::SetConnectedBody(RigidBody* body) {
  connected_ = body;
  hasConnected_ = body != nullptr;
  Rebuild();
}
void Joint::SetAnchor(const Vec3& a) {
  anchor_ = a;
  Rebuild();
}
Vec3 Joint::connectedAnchor() const { return connectedAnchor_; }
void Joint::SetConnectedAnchor(const Vec3& a) {
  connectedAnchor_ = a;
  // An explicit anchor ends automatic placement, because BuildJoint would otherwise overwrite it
  // with the derived one.
  autoConnectedAnchor_ = false;
  Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConnectedAnchor_ = automatic;
  Rebuild();
}
void Joint::SetAxis(const Vec3& a) {
  axis_ = a;
  Rebuild();
}
void Joint::SetSecondaryAxis(const Vec3& a) {
  secondaryAxis_ = a;
  Rebuild();
}
void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Rebuild();
}
bool Joint::IsConnected() const {
  // Pending edits are flushed first, as the constraint pointer may lag behind the settings.
  if (handle_) W().Flush();
  return handle_ && handle_->constraint;
}
RigidBody* Joint::ownBody() const { return GetComponent<RigidBody>(); }

void Joint::Rebuild() {
  if (!handle_) return;
  handle_->dirty = true;
  W().anyDirty = true;
}
void Joint::Retune() {
  if (!handle_) return;
  // MakeConstraint finishes with RetuneJoint, so a joint already due for a rebuild picks up its
  // new tuning there.
  if (handle_->constraint && !handle_->dirty)
    W().RetuneJoint(handle_);
  else
    Rebuild();
}

}  // namespace engine
