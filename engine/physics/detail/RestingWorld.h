#pragma once
// The dynamics world with the engine's rule for falling asleep. A body rests once it has been
// slower than its sleeping speeds for `kTimeToRest`; a body in an island that touches nothing (a
// limb hanging from a hinge, a body in flight) must also have stayed near one pose all that
// time, so a slow swing is not frozen at its turning point. An island sleeps when all its
// bodies rest.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class RestingWorld : public btDiscreteDynamicsWorld {
 public:
  static constexpr btScalar kRestDistance = 0.01f;  // metres any point of a hanging body may move
  static constexpr btScalar kRestAngle = 0.035f;    // radians, 2 degrees
  static constexpr btScalar kTimeToRest = 1.0f;     // seconds
  static constexpr btScalar kSleepLinearSpeed = 0.5f;   // m/s
  static constexpr btScalar kSleepAngularSpeed = 1.0f;  // rad/s

  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void updateActivationState(btScalar timeStep) override;

 private:
  std::vector<int> supported_;  // island tags of islands with a contact, sorted
};

}  // namespace engine::physics_detail
