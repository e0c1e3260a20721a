#pragma once
// Internal: turns the second body toward a target rotation relative to the first, as a
// spring-damper on each axis of the first body's joint frame, with each axis's torque capped.
// Solved implicitly (a soft constraint), so stiff springs on light limbs stay stable.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class AngularDriveConstraint : public btTypedConstraint {
 public:
  struct Axis {
    float spring = 0;
    float damper = 0;
    float maxTorque = SIMD_INFINITY;
    bool on() const { return spring > 0 || damper > 0; }
  };

  AngularDriveConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA, const btTransform& frameInB);

  // Target: rotation of B's joint frame in A's, identity being the frames lined up.
  void SetTarget(const btQuaternion& target) { target_ = target; }
  void SetAxis(int axis, const Axis& drive) { axes_[axis] = drive; }
  bool active() const { return axes_[0].on() || axes_[1].on() || axes_[2].on(); }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  btTransform frameA_, frameB_;
  btQuaternion target_ = btQuaternion::getIdentity();
  Axis axes_[3];
};

}  // namespace engine::physics_detail
