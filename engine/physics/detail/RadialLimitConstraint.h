#pragma once
// Internal: keeps two anchors within a distance of each other, measured only along the chosen
// axes of the first body's joint frame. Bullet's own per-axis limits bound a box; this bounds a
// sphere (or a disc, or a segment), optionally soft.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class RadialLimitConstraint : public btTypedConstraint {
 public:
  // Frames in each body's space; `axes` bit i set: the joint frame's axis i is limited.
  RadialLimitConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA, const btTransform& frameInB,
                        int axes, float limit, float spring, float damper);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  bool Measure(btVector3& normal, btScalar& excess, btVector3& rA, btVector3& rB) const;
  btTransform frameA_, frameB_;
  int axes_;
  float limit_, spring_, damper_;
};

}  // namespace engine::physics_detail
