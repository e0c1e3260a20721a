/*
 * Keeps a duplicate-free list of animators, which join when enabled and leave when disabled, and
 * evaluates the active ones on each update with one delta time for all.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) {
  for (auto& a : animators_)
    if (a.Get() == animator) return;
  animators_.emplace_back(animator);
}

// Also sweeps out references whose animator is gone, along with the one asked for.
void AnimationSystem::Remove(Animator* animator) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [&](const Ref<Animator>& a) { return !a || a.Get() == animator; }),
                   animators_.end());
}

void AnimationSystem::OnAfterUpdate() {
  float dt = Time::deltaTime();
  // Handlers of events may enable or disable animators: walk a snapshot.
  auto snapshot = animators_;
  for (auto& a : snapshot)
    if (Animator* an = a.Get(); an && an->isActiveAndEnabled()) an->Evaluate(dt);
}

}  // namespace engine
