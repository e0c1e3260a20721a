#pragma once
// The dynamics world with the engine's rule for falling asleep. A body rests once it has been
// slower than its sleeping speeds for `kTimeToRest`; a body in an island that touches nothing (a
// limb hanging from a hinge, a body in flight) must also have stayed near one pose all that
// time, so a slow swing is not frozen at its turning point. A supported body that is quicker than
// that but only trembles in place (light hands and feet caught between their joint limits and the
// ground) rests too once it has kept near one pose all that time. An island sleeps when all its
// bodies rest, or, in a heap of many, when most rest and the rest only creep.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class RestingWorld : public btDiscreteDynamicsWorld {
 public:
  static constexpr btScalar kRestDistance = 0.01f;  // metres any point of a hanging body may move
  static constexpr btScalar kRestAngle = 0.035f;    // radians, 2 degrees
  static constexpr btScalar kTrembleReach = 3;     // times the above, for a supported body
  static constexpr btScalar kTimeToRest = 1.0f;     // seconds
  static constexpr int kCrowdedIsland = 30;        // bodies; a smaller island sleeps body by body
  static constexpr btScalar kRestingShare = 0.9f;  // of a crowded island's bodies
  static constexpr btScalar kSleepLinearSpeed = 0.5f;   // m/s
  static constexpr btScalar kSleepAngularSpeed = 1.0f;  // rad/s

  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void updateActivationState(btScalar timeStep) override;

 private:
  struct Island {
    int bodies = 0;
    int resting = 0;
    bool allSlow = true;
  };
  std::vector<int> supported_;
  std::vector<Island> islands_;  // supported islands by tag, counted afresh each step  // island tags of islands with a contact, sorted
};

}  // namespace engine::physics_detail
