// Making, tuning and projecting the Bullet constraints behind the joint components.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/detail/RadialLimitConstraint.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

namespace {

btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// The joint frame in world space: x along `axis`, y as near `secondaryAxis` as x allows.
btMatrix3x3 JointBasis(const Joint& j) {
  const Transform& t = j.transform();
  // An axis with no usable length falls back to world x, so the rest of the basis has a direction
  // to build on.
  Vec3 x = Math::SafeNormalize(t.TransformDirection(j.axis()), Vec3(1, 0, 0));
  Vec3 s = t.TransformDirection(j.secondaryAxis());
  Vec3 z = glm::cross(x, s);
  // A secondary axis parallel to x, or zero, gives no cross product to normalize. World y stands
  // in for it, unless x lies within about 26 degrees of world y (|x.y| of 0.9 or more), where
  // world x is the better choice.
  if (glm::length(z) < 1e-5f) {
    z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
  }
  z = glm::normalize(z);
  Vec3 y = glm::cross(z, x);
  // The constructor takes its values row by row, so x, y and z end up as columns, which is how
  // ProjectJoints reads them back. Default axes on an unrotated object give z = (1,0,0) x (0,1,0)
  // = (0,0,1) and y = (0,1,0), the identity.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

float Rad(float degrees) { return degrees * Math::kDeg2Rad; }

}  // namespace

void WorldImpl::DestroyConstraint(JointHandle* j) {
  // The Bullet world holds plain pointers to these constraints, so each is taken out of the world
  // before its owner is reset. Clearing `own` and `projected` also makes ProjectJoints pass over
  // the handle.
  if (j->drive) world.removeConstraint(j->drive.get());
  if (j->radial) world.removeConstraint(j->radial.get());
  if (j->constraint) world.removeConstraint(j->constraint.get());
  j->drive.reset();
  j->radial.reset();
  j->constraint.reset();
  j->own = j->connected = nullptr;
  j->projected = nullptr;
}

void WorldImpl::BuildJoint(JointHandle* j) {
  // The flag is cleared and the old constraint dropped before any test, so each early return below
  // leaves the joint without a constraint and no longer dirty.
  j->dirty = false;
  DestroyConstraint(j);
  Joint* joint = j->joint;
  if (!joint->isActiveAndEnabled()) return;
  if (joint->hasConnected_ && !joint->connected_) {
    // The body it held went away: the joint goes too rather than hold on to nothing.
    Runtime::Current().Destroy(joint);
    return;
  }
  RigidBody* ownBody = joint->ownBody();
  RigidBody* connBody = joint->connectedBody();
  BodyHandle* own = ownBody ? ownBody->handle_ : nullptr;
  BodyHandle* conn = connBody ? connBody->handle_ : nullptr;
  // There is nothing to build while the own body has no handle, while a connected body is set but
  // has no handle, or when both ends are the same body. A null `connBody` passes, and the joint is
  // then tied to the world.
  if (!own || (connBody && !conn) || own == conn) return;
  auto* point = dynamic_cast<PointJoint*>(joint);
  if (point && !conn) return;  // a finger holding nothing

  const Transform& ownT = joint->transform();
  btMatrix3x3 basis = JointBasis(*joint);
  btVector3 anchorW = ToBt(ownT.TransformPoint(joint->anchor()));
  btVector3 connAnchorW;
  // In automatic mode both anchors start at the same world point, so the joint begins with no
  // linear error. The derived value is stored back, which lets connectedAnchor() report it.
  if (joint->autoConfigureConnectedAnchor()) {
    connAnchorW = anchorW;
    joint->connectedAnchor_ =
        conn ? connBody->transform().InverseTransformPoint(ToGlm(anchorW)) : ToGlm(anchorW);
  } else {
    connAnchorW = conn ? ToBt(connBody->transform().TransformPoint(joint->connectedAnchor_))
                       : ToBt(joint->connectedAnchor_);
  }
  btTransform ownPose = PoseOf(ownBody->transform());
  btTransform connPose = conn ? PoseOf(connBody->transform()) : btTransform::getIdentity();
  // Both frames use the same basis, so the pose at build time is the joint's zero rotation. They
  // are kept relative to the transforms, not the mass centres. With the own body at (0,2,0), the
  // connected one at the origin, neither rotated and a zero anchor, the frame origins are (0,0,0)
  // and (0,2,0).
  j->bodyFrameInOwn = ownPose.inverse() * btTransform(basis, anchorW);
  j->bodyFrameInConnected = connPose.inverse() * btTransform(basis, connAnchorW);
  MakeConstraint(j, own, conn);
}

// The Bullet constraint from the joint's frames on the transforms, in the bodies' present
// centre-of-mass frames.
void WorldImpl::MakeConstraint(JointHandle* j, BodyHandle* own, BodyHandle* conn) {
  Joint* joint = j->joint;
  auto* point = dynamic_cast<PointJoint*>(joint);
  j->frameInOwn = own->principalInverse * j->bodyFrameInOwn;
  // Without a connected body the frame is already in world space, which is what Bullet's fixed
  // body, sitting at the identity, expects.
  j->frameInConnected = conn ? conn->principalInverse * j->bodyFrameInConnected : j->bodyFrameInConnected;
  btRigidBody& rbOwn = *own->rb;
  btRigidBody& rbConn = conn ? *conn->rb : btTypedConstraint::getFixedBody();

  if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) {
    // The connected body is passed as A and the own body as B, so motion is measured as the own
    // body moving relative to the connected one. The radial and drive constraints take the same
    // order and the same frames.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rbConn, rbOwn, j->frameInConnected, j->frameInOwn, RO_XYZ);
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    int radialAxes = 0;
    for (int i = 0; i < 3; ++i) {
      JointMotion m = cj->motion(i);
      // Bullet reads a lower limit above the upper as a free axis, and equal limits as a locked
      // one. Locked axes therefore keep 0..0 and the others get 1..-1.
      if (m != JointMotion::Locked) lo[i] = 1, hi[i] = -1;  // free here; a limit is radial
      // One bit per limited axis: x and z limited gives 1 | 4 = 5. The limited axes share one
      // constraint, so they are bounded by a common distance and not each on its own.
      if (m == JointMotion::Limited) radialAxes |= 1 << i;
    }
    c->setLinearLowerLimit(lo);
    c->setLinearUpperLimit(hi);
    // Rotational axes follow the three linear ones, hence 3 + axis. A Limited axis uses `low` and
    // `high` as passed, so they must arrive in order or Bullet would treat the axis as free.
    auto angular = [&](int axis, float low, float high, float bounce) {
      JointMotion m = cj->motion(3 + axis);
      if (m == JointMotion::Locked) low = high = 0;
      if (m == JointMotion::Free) low = 1, high = -1;
      c->setLimit(3 + axis, low, high);
      c->setBounce(3 + axis, std::clamp(bounce, 0.0f, 1.0f));
    };
    // Bullet's limit rows measure the twist about x the other way round from the drive's
    // target rotation; the joint's limits are in the target's sense.
    float lx = -Rad(cj->highAngularXLimit().limit), hx = -Rad(cj->lowAngularXLimit().limit);
    angular(0, std::min(lx, hx), std::max(lx, hx),
            std::max(cj->lowAngularXLimit().bounciness, cj->highAngularXLimit().bounciness));
    // Y is the middle angle of the XYZ order, which becomes singular at 90 degrees, so a limit of
    // 120 is held to 89.
    float ly = Rad(std::min(std::fabs(cj->angularYLimit().limit), 89.0f));
    angular(1, -ly, ly, cj->angularYLimit().bounciness);
    float lz = Rad(std::fabs(cj->angularZLimit().limit));
    angular(2, -lz, lz, cj->angularZLimit().bounciness);
    j->constraint = std::move(c);
    if (radialAxes) {
      const SoftJointLimitSpring& s = cj->linearLimitSpring();
      j->radial = std::make_unique<RadialLimitConstraint>(rbConn, rbOwn, j->frameInConnected, j->frameInOwn, radialAxes,
                                                         std::max(0.0f, cj->linearLimit().limit), s.spring, s.damper);
    }
  } else if (dynamic_cast<FixedJoint*>(joint)) {
    j->constraint = std::make_unique<btFixedConstraint>(rbConn, rbOwn, j->frameInConnected, j->frameInOwn);
  } else if (point) {
    // The held body (connected) follows the finger (own).
    j->constraint = std::make_unique<btPoint2PointConstraint>(rbOwn, rbConn, j->frameInOwn.getOrigin(),
                                                              j->frameInConnected.getOrigin());
  } else {
    j->constraint = std::make_unique<btPoint2PointConstraint>(rbConn, rbOwn, j->frameInConnected.getOrigin(),
                                                              j->frameInOwn.getOrigin());
  }
  // These must be set before RetuneJoint runs, since it makes the drive from `own` and
  // `connected`.
  j->own = own;
  j->connected = conn;
  if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) j->projected = cj;
  bool noCollision = !joint->enableCollision();
  // Turning off collision between the two bodies is asked for once, here. The radial and drive
  // constraints pass false and leave that choice to this one.
  world.addConstraint(j->constraint.get(), noCollision);
  if (j->radial) world.addConstraint(j->radial.get(), false);
  RetuneJoint(j);
  // Sleeping bodies are not solved, so both ends are woken for the new constraint to act.
  rbOwn.activate(true);
  if (conn) conn->rb->activate(true);
}

void WorldImpl::RetuneJoint(JointHandle* j) {
  if (!j->constraint) return;
  Joint* joint = j->joint;
  if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) {
    auto axis = [](const JointDrive& d) {
      AngularDriveConstraint::Axis a;
      a.spring = std::max(0.0f, d.positionSpring);
      a.damper = std::max(0.0f, d.positionDamper);
      a.maxTorque = d.maximumForce > 0 ? d.maximumForce : 0;
      return a;
    };
    AngularDriveConstraint::Axis x = axis(cj->angularXDrive()), yz = axis(cj->angularYZDrive());
    // The drive is made the first time an axis needs one. After that it stays until the constraint
    // is destroyed, and switching the drives off only passes it slack axes.
    if (!j->drive && (x.on() || yz.on())) {
      btRigidBody& rbConn = j->connected ? *j->connected->rb : btTypedConstraint::getFixedBody();
      j->drive = std::make_unique<AngularDriveConstraint>(rbConn, *j->own->rb, j->frameInConnected, j->frameInOwn);
      world.addConstraint(j->drive.get(), false);
    }
    if (j->drive) {
      j->drive->SetAxis(0, x);
      // Y and z share one setting, the joint's YZ drive.
      j->drive->SetAxis(1, yz);
      j->drive->SetAxis(2, yz);
      j->drive->SetTarget(ToBt(cj->targetRotation()));
    }
    // A drive that pulls wakes its body; a slack one (a limp limb's) lets it sleep.
    if (x.on() || yz.on()) j->own->rb->activate();
  } else if (auto* pj = dynamic_cast<PointJoint*>(joint)) {
    auto* c = static_cast<btPoint2PointConstraint*>(j->constraint.get());
    c->m_setting.m_tau = std::clamp(pj->stiffness(), 0.01f, 1.0f);
    c->m_setting.m_damping = 1.0f;
    // Bullet limits impulse, not force, so the force is multiplied by the step time: 50 over a
    // step of 0.02 s would allow an impulse of 1.
    c->m_setting.m_impulseClamp = std::max(0.0f, pj->maxForce()) * kFixedStep;
  }
}

// Moves a joint's own body straight back within tolerance where the solver has let it drift. The
// connected body is left where it is and no velocity is changed. Rotation is corrected before
// position, because turning the body also moves its anchor.
void WorldImpl::ProjectJoints() {
  for (auto& h : joints) {
    JointHandle* j = h.get();
    ConfigurableJoint* cj = j->projected;
    if (!cj || !j->own || cj->projectionMode() != JointProjectionMode::PositionAndRotation) continue;
    btRigidBody* own = j->own->rb.get();
    // A sleeping body is left asleep, and a kinematic one takes its pose from elsewhere and must
    // not be pulled by the joint.
    if (!own->isActive() || j->own->body->isKinematic()) continue;
    btTransform connPose = j->connected ? j->connected->rb->getWorldTransform() : btTransform::getIdentity();
    btTransform target = connPose * j->frameInConnected;  // where the own frame should be
    btTransform ownPose = own->getWorldTransform();
    btTransform actual = ownPose * j->frameInOwn;
    bool moved = false;
    bool angularLocked = cj->angularXMotion() == JointMotion::Locked && cj->angularYMotion() == JointMotion::Locked &&
                         cj->angularZMotion() == JointMotion::Locked;
    if (angularLocked) {
      // The world-space turn that takes the actual frame onto the target: dq * actual = target.
      btQuaternion dq = target.getRotation() * actual.getRotation().inverse();
      float angle = dq.getAngleShortestPath();
      float allowed = Rad(cj->projectionAngle());
      if (angle > allowed) {
        // Only the excess is undone. An error of 10 degrees with 4 allowed slerps by 0.6, turning
        // the body 6 degrees and leaving 4.
        btQuaternion fix = btQuaternion::getIdentity().slerp(dq, (angle - allowed) / angle);
        ownPose.setRotation((fix * ownPose.getRotation()).normalized());
        // The turn is about the body's origin, its mass centre, so the joint frame has moved and
        // the linear error must be taken from its new place.
        actual = ownPose * j->frameInOwn;
        moved = true;
      }
    }
    // Linear error measured in the connected joint frame, per axis kind.
    btVector3 d = actual.getOrigin() - target.getOrigin();
    btVector3 locked(0, 0, 0), limited(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      btVector3 axis = target.getBasis().getColumn(i);
      // Error along free axes goes into neither sum and so is never corrected.
      if (cj->motion(i) == JointMotion::Locked) locked += axis * axis.dot(d);
      if (cj->motion(i) == JointMotion::Limited) limited += axis * axis.dot(d);
    }
    btVector3 correction(0, 0, 0);
    float tolerance = cj->projectionDistance();
    // Shortens the error to the tolerance. With 0.5 off and 0.1 allowed, 0.8 of it is removed,
    // leaving 0.1.
    if (locked.length() > tolerance) correction -= locked * ((locked.length() - tolerance) / locked.length());
    // Limited axes are judged by their combined length, matching the radial constraint: a limit of
    // 1 with a tolerance of 0.1 allows 1.1 in any direction they span.
    float reach = std::max(0.0f, cj->linearLimit().limit) + tolerance;
    if (limited.length() > reach) correction -= limited * ((limited.length() - reach) / limited.length());
    if (!correction.isZero()) {
      ownPose.setOrigin(ownPose.getOrigin() + correction);
      moved = true;
    }
    if (moved) {
      own->setWorldTransform(ownPose);
      // Bullet works out motion state poses from the interpolation transform, so it has to move as
      // well or the old pose would still be shown.
      own->setInterpolationWorldTransform(ownPose);
    }
  }
}

}  // namespace engine::physics_detail
