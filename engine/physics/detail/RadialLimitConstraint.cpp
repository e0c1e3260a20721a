#include "engine/physics/detail/RadialLimitConstraint.h"

#include <algorithm>

namespace engine::physics_detail {

RadialLimitConstraint::RadialLimitConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                             const btTransform& frameInB, int axes, float limit, float spring,
                                             float damper)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
      frameA_(frameInA),
      frameB_(frameInB),
      axes_(axes),
      limit_(limit),
      spring_(spring),
      damper_(damper) {}

bool RadialLimitConstraint::Measure(btVector3& normal, btScalar& excess, btVector3& rA, btVector3& rB) const {
  btTransform wa = m_rbA.getCenterOfMassTransform() * frameA_;
  btTransform wb = m_rbB.getCenterOfMassTransform() * frameB_;
  btVector3 d = wb.getOrigin() - wa.getOrigin();
  btVector3 limited(0, 0, 0);
  for (int i = 0; i < 3; ++i)
    if (axes_ & (1 << i)) {
      btVector3 axis = wa.getBasis().getColumn(i);
      limited += axis * axis.dot(d);
    }
  btScalar len = limited.length();
  excess = len - limit_;
  if (len < SIMD_EPSILON) return false;
  normal = limited / len;  // from A's anchor toward B's
  rA = wa.getOrigin() - m_rbA.getCenterOfMassPosition();
  rB = wb.getOrigin() - m_rbB.getCenterOfMassPosition();
  return true;
}

void RadialLimitConstraint::getInfo1(btConstraintInfo1* info) {
  btVector3 n, rA, rB;
  btScalar excess;
  info->m_numConstraintRows = Measure(n, excess, rA, rB) ? 1 : 0;
  info->nub = 0;
}

void RadialLimitConstraint::getInfo2(btConstraintInfo2* info) {
  btVector3 n, rA, rB;
  btScalar excess;
  if (!Measure(n, excess, rA, rB)) return;
  // Pulling the anchors together is a push on A along n and on B against it.
  for (int i = 0; i < 3; ++i) {
    info->m_J1linearAxis[i] = n[i];
    info->m_J2linearAxis[i] = -n[i];
  }
  btVector3 a = rA.cross(n), b = -rB.cross(n);
  for (int i = 0; i < 3; ++i) {
    info->m_J1angularAxis[i] = a[i];
    info->m_J2angularAxis[i] = b[i];
  }
  btScalar erp = info->erp;
  if (spring_ > 0) {
    // A spring-damper limit closes only part of the excess per step.
    btScalar h = 1 / info->fps;
    erp = std::clamp(h * spring_ / (h * spring_ + damper_ + SIMD_EPSILON), btScalar(0), btScalar(1));
  }
  // Inside the limit the row only forbids closing more than the gap left within one step, so
  // a fast body stops at the limit instead of overshooting it.
  info->m_constraintError[0] = excess > 0 ? info->fps * erp * excess : info->fps * excess;
  info->m_lowerLimit[0] = 0;
  info->m_upperLimit[0] = SIMD_INFINITY;
}

}  // namespace engine::physics_detail
