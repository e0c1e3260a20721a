#pragma once
// Runs the callback a character animator handed over, once, when the clip's event fires.
#include <functional>

#include "engine/core/Component.h"

class AnimatorEventListener : public engine::Component {
 public:
  std::function<void()> actionEvent;

  // Registers "OnEvent" with the animation events of its object.
  void Awake() override;

  // Called by name from animation events ("OnEvent").
  void OnEvent();
};
