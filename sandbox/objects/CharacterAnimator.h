#pragma once
// Triggers and plays a character's animation states and hands a callback to the listener that
// runs it at the clip's hit moment.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CharacterAnimator : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;

  void Awake() override;
  // The animator, looked up among the object's children while the field is still empty.
  engine::Animator* Animator();
  // Plays `state` at once; the listener's pending callback becomes `callback` (also when empty).
  void SetAnim(const std::string& state, std::function<void()> callback);
  // Sets the trigger; the listener's pending callback becomes `callback` (also when empty).
  void Attack(const std::string& trigger, std::function<void()> callback);
  void Walk();
  void Idle(const std::string& state);
};
