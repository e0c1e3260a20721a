#pragma once
// A capsule with the inertia of a solid capsule. Bullet's own takes the box around it, which
// makes a limb swing noticeably slower than it should.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace engine::physics_detail {

class SolidCapsuleShape : public btCapsuleShape {
 public:
  // `height` is the cylinder's length between the two sphere centres; `axis` 0 x, 1 y, 2 z.
  SolidCapsuleShape(btScalar radius, btScalar height, int axis) {
    m_collisionMargin = radius;
    m_upAxis = axis;
    btVector3 d(radius, radius, radius);
    d[axis] = btScalar(0.5) * height;
    m_implicitShapeDimensions = d;
  }

  void calculateLocalInertia(btScalar mass, btVector3& inertia) const override {
    btScalar r = getRadius(), h = 2 * getHalfHeight();
    btScalar cylinder = SIMD_PI * r * r * h, sphere = btScalar(4.0 / 3.0) * SIMD_PI * r * r * r;
    btScalar total = cylinder + sphere;
    btScalar mc = total > 0 ? mass * cylinder / total : 0, ms = mass - mc;
    // The two hemispheres sit at the cylinder's ends, each centred 3r/8 beyond it.
    btScalar axial = mc * r * r / 2 + ms * btScalar(0.4) * r * r;
    btScalar across = mc * (h * h / 12 + r * r / 4) + ms * (btScalar(0.4) * r * r + h * h / 4 + btScalar(0.375) * h * r);
    inertia.setValue(across, across, across);
    inertia[m_upAxis] = axial;
  }
};

}  // namespace engine::physics_detail
