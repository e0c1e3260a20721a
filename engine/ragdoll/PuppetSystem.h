#pragma once
// Steps every puppet before the physics step (pins, muscles, behaviours) and, after animation,
// IK and LateUpdate, reads the target pose the next steps will chase.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class Puppet;

class PuppetSystem : public System {
 public:
  // Before the physics world (100) in the fixed step; after IK (0), before cameras (100) late.
  int Order() const override { return 50; }
  void Add(Puppet* puppet);
  void Remove(Puppet* puppet);
  void OnFixedStep() override;
  void OnAfterLateUpdate() override;

 private:
  std::vector<Ref<Puppet>> puppets_;
};

}  // namespace engine
