/*
 * Adds up to three solver rows between two bodies, each pulling their relative rotation about one
 * axis of the first body's joint frame toward a target. getInfo1 counts the axes that are on and
 * getInfo2 fills one row for each of them, so both have to use the same test on unchanged axes.
 */
#include "engine/physics/detail/AngularDriveConstraint.h"

namespace engine::physics_detail {

AngularDriveConstraint::AngularDriveConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                               const btTransform& frameInB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameInA), frameB_(frameInB) {}

void AngularDriveConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = 0;
  info->nub = 0;
  for (const Axis& a : axes_)
    if (a.on()) ++info->m_numConstraintRows;
}

void AngularDriveConstraint::getInfo2(btConstraintInfo2* info) {
  btQuaternion qa = m_rbA.getOrientation() * frameA_.getRotation();
  btQuaternion qb = m_rbB.getOrientation() * frameB_.getRotation();
  // How far B's frame is turned past the target, as a rotation vector in the world.
  btQuaternion relative = qa.inverse() * qb;
  btQuaternion error = relative * target_.inverse();
  // A quaternion and its negative are the same rotation; the one with w of zero or more turns by
  // at most 180 degrees, so the drive takes the short way round.
  if (error.getW() < 0) error = -error;
  btVector3 v(error.getX(), error.getY(), error.getZ());
  btScalar s = v.length();
  btVector3 theta(0, 0, 0);
  if (s > SIMD_EPSILON) theta = v * (2 * btAtan2(s, error.getW()) / s);
  btMatrix3x3 basis(qa);
  btVector3 thetaWorld = basis * theta;
  btScalar h = 1 / info->fps;
  const btMatrix3x3& invA = m_rbA.getInvInertiaTensorWorld();
  const btMatrix3x3& invB = m_rbB.getInvInertiaTensorWorld();
  int row = 0;
  for (int i = 0; i < 3; ++i) {
    const Axis& d = axes_[i];
    if (!d.on()) continue;
    btVector3 axis = basis.getColumn(i);
    btScalar* ja = info->m_J1angularAxis + row * info->rowskip;
    btScalar* jb = info->m_J2angularAxis + row * info->rowskip;
    for (int k = 0; k < 3; ++k) {
      ja[k] = -axis[k];
      jb[k] = axis[k];
    }
    btScalar inverseMass = axis.dot(invA * axis) + axis.dot(invB * axis);
    btScalar softness = d.damper + h * d.spring;  // c + h k
    if (inverseMass < SIMD_EPSILON || softness < SIMD_EPSILON) {
      info->m_constraintError[row * info->rowskip] = 0;
      info->cfm[row * info->rowskip] = 0;
      info->m_lowerLimit[row * info->rowskip] = 0;
      info->m_upperLimit[row * info->rowskip] = 0;
      // getInfo1 has already counted this row, so it is used up even though its zero limits let it
      // carry no impulse.
      ++row;
      continue;
    }
    // Soft constraint: bias beta/h on the error, mixing gamma on the impulse. Bullet's
    // constraint force mixing is relative to the row's effective mass, hence gamma * mass.
    btScalar beta = h * d.spring / softness;
    // With h 0.02, spring 100 and damper 2, softness is 4, beta is 0.5 and gamma is 12.5.
    btScalar gamma = 1 / (h * softness);
    info->m_constraintError[row * info->rowskip] = -info->fps * beta * thetaWorld.dot(axis);
    info->cfm[row * info->rowskip] = gamma / inverseMass;
    btScalar limit = d.maxTorque * h;
    info->m_lowerLimit[row * info->rowskip] = -limit;
    info->m_upperLimit[row * info->rowskip] = limit;
    ++row;
  }
}

}  // namespace engine::physics_detail
