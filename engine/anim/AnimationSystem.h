#pragma once
// Evaluates every enabled Animator once a frame, after Update and before LateUpdate, on the
// scaled clock.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
 public:
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void OnAfterUpdate() override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
