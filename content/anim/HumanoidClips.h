#pragma once
// The humanoid's motions and the controller that plays them. State and trigger names are the
// ones characters ask for: "Idle", "Walk", "atk", "atk1".."atk5" (punches, a kick, specials),
// "Swing", "Stab", "Shoot" (weapon attacks), "laser", "Sit", "Dance", "Die". Strikes call
// "OnEvent" at their hit moment.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace content {

class HumanoidClips {
 public:
  // Every clip, built fresh.
  static std::vector<std::shared_ptr<engine::AnimationClip>> BuildAll();
  static std::shared_ptr<engine::AnimationClip> Build(const std::string& name);  // null if unknown
  // The shared controller (built once; it holds no per-character state).
  static std::shared_ptr<const engine::AnimatorController> Controller();
  static const std::vector<std::string>& Names();
  // Clip time of the hit moment of a strike (the "OnEvent" key), or a negative value.
  static float HitTime(const engine::AnimationClip& clip);
};

}  // namespace content
