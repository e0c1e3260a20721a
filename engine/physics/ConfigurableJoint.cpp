/*
 * Stores the joint's settings and passes each change on at once: motions and limits go through
 * Rebuild, drives and the target rotation through Retune.
 */
#include "engine/physics/ConfigurableJoint.h"

namespace engine {

void ConfigurableJoint::SetMotion(int axis, JointMotion m) {
  // An index outside 0..5 is dropped without a rebuild, which keeps the write inside motion_.
  if (axis < 0 || axis > 5) return;
  motion_[axis] = m;
  Rebuild();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
  linearLimit_ = l;
  Rebuild();
}
void ConfigurableJoint::SetLinearLimitSpring(const SoftJointLimitSpring& s) {
  linearLimitSpring_ = s;
  Rebuild();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
  lowAngularX_ = l;
  Rebuild();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
  highAngularX_ = l;
  Rebuild();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
  angularY_ = l;
  Rebuild();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
  angularZ_ = l;
  Rebuild();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
  angularXDrive_ = d;
  Retune();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
  angularYZDrive_ = d;
  Retune();
}
void ConfigurableJoint::SetTargetRotation(const Quat& q) {
  // Keeps the stored rotation at unit length: w = 2 with x, y and z at 0 becomes the identity.
  targetRotation_ = glm::normalize(q);
  Retune();
}

}  // namespace engine
