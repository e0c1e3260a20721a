#pragma once
// A joint with each of its six axes locked, limited or free, in the joint frame made of `axis`
// (x), `secondaryAxis` (y) and their cross product (z). Limited linear axes share one radial
// limit: the anchors stay within `linearLimit` of each other in every limited direction.
// Angular drives pull the body toward `targetRotation`, the rotation of this body relative to
// the connected one in the joint frame, identity being the pose at which the joint was made.
#include "engine/physics/Joint.h"

namespace engine {

enum class JointMotion { Locked, Limited, Free };
enum class JointProjectionMode { None, PositionAndRotation };

struct SoftJointLimit {
  float limit = 0;  // metres for the linear limit, degrees for angular ones
  float bounciness = 0;
  float contactDistance = 0;
};

struct SoftJointLimitSpring {
  float spring = 0;  // 0: a hard limit
  float damper = 0;
};

// A spring-damper toward the target rotation, solved implicitly; the torque it may use is capped
// by maximumForce (newton-metres).
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = kInfinity;
};

class ConfigurableJoint : public Joint {
 public:
  JointMotion xMotion() const { return motion_[0]; }
  JointMotion yMotion() const { return motion_[1]; }
  JointMotion zMotion() const { return motion_[2]; }
  JointMotion angularXMotion() const { return motion_[3]; }
  JointMotion angularYMotion() const { return motion_[4]; }
  JointMotion angularZMotion() const { return motion_[5]; }
  void SetXMotion(JointMotion m) { SetMotion(0, m); }
  void SetYMotion(JointMotion m) { SetMotion(1, m); }
  void SetZMotion(JointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(JointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(JointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(JointMotion m) { SetMotion(5, m); }
  // Axis 0..2 linear x y z, 3..5 angular x y z.
  JointMotion motion(int axis) const { return motion_[axis]; }
  void SetMotion(int axis, JointMotion m);

  const SoftJointLimit& linearLimit() const { return linearLimit_; }
  void SetLinearLimit(const SoftJointLimit& l);
  const SoftJointLimitSpring& linearLimitSpring() const { return linearLimitSpring_; }
  void SetLinearLimitSpring(const SoftJointLimitSpring& s);

  // Degrees. X twists between low and high; Y and Z swing within plus or minus their limit
  // (Y at most 90).
  const SoftJointLimit& lowAngularXLimit() const { return lowAngularX_; }
  const SoftJointLimit& highAngularXLimit() const { return highAngularX_; }
  const SoftJointLimit& angularYLimit() const { return angularY_; }
  const SoftJointLimit& angularZLimit() const { return angularZ_; }
  void SetLowAngularXLimit(const SoftJointLimit& l);
  void SetHighAngularXLimit(const SoftJointLimit& l);
  void SetAngularYLimit(const SoftJointLimit& l);
  void SetAngularZLimit(const SoftJointLimit& l);

  const JointDrive& angularXDrive() const { return angularXDrive_; }
  const JointDrive& angularYZDrive() const { return angularYZDrive_; }
  void SetAngularXDrive(const JointDrive& d);
  void SetAngularYZDrive(const JointDrive& d);
  const Quat& targetRotation() const { return targetRotation_; }
  void SetTargetRotation(const Quat& q);

  JointProjectionMode projectionMode() const { return projectionMode_; }
  void SetProjectionMode(JointProjectionMode m) { projectionMode_ = m; }
  float projectionDistance() const { return projectionDistance_; }
  void SetProjectionDistance(float d) { projectionDistance_ = d; }
  float projectionAngle() const { return projectionAngle_; }  // degrees
  void SetProjectionAngle(float a) { projectionAngle_ = a; }

 private:
  JointMotion motion_[6] = {JointMotion::Free, JointMotion::Free, JointMotion::Free,
                            JointMotion::Free, JointMotion::Free, JointMotion::Free};
  SoftJointLimit linearLimit_{};
  SoftJointLimitSpring linearLimitSpring_{};
  SoftJointLimit lowAngularX_{};
  SoftJointLimit highAngularX_{};
  SoftJointLimit angularY_{};
  SoftJointLimit angularZ_{};
  JointDrive angularXDrive_{};
  JointDrive angularYZDrive_{};
  Quat targetRotation_{1, 0, 0, 0};
  JointProjectionMode projectionMode_ = JointProjectionMode::None;
  float projectionDistance_ = 0.1f;
  float projectionAngle_ = 180.0f;
};

}  // namespace engine
