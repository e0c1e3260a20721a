#pragma once
// A behaviour that steers a puppet: it is stepped with the puppet before each physics step and
// hears the collisions of the puppet's muscles.
#include "engine/core/Component.h"

namespace engine {

class Puppet;
class Collision;

struct MuscleCollision {
  int muscleIndex = -1;
  const Collision* collision = nullptr;
  bool isStay = false;
};

class PuppetBehaviour : public Component {
 public:
  Puppet* puppet() const;
  void SetPuppet(Puppet* puppet);

  // Before the puppet applies its pins and muscles this step.
  virtual void OnPuppetFixedStep(float /*dt*/) {}
  // After animation, IK and LateUpdate: the behaviour may override the target pose.
  virtual void OnPuppetAfterLateUpdate() {}
  virtual void OnMuscleCollision(const MuscleCollision& /*collision*/) {}
  // Restarts the time a knocked-down puppet has been lying still (keeps it down a while).
  virtual void ResetUnpinnedTimer() {}
  // The puppet came back to life (from dead or frozen): start over as on a fresh spawn.
  virtual void OnPuppetRevived() {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Puppet> puppet_;
};

}  // namespace engine
