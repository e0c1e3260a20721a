#pragma once
// Solves every enabled FullBodyIK after LateUpdate, so hands reach what the frame's logic
// aimed them at; cameras come after it.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class FullBodyIK;

class IKSystem : public System {
 public:
  void Add(FullBodyIK* ik);
  void Remove(FullBodyIK* ik);
  void OnAfterLateUpdate() override;

 private:
  std::vector<Ref<FullBodyIK>> solvers_;
};

}  // namespace engine
