#include "sandbox/objects/AnimatorEventListener.h"

#include "engine/anim/AnimationEventHandlers.h"
#include "engine/core/SceneObject.h"

void AnimatorEventListener::Awake() {
  engine::AnimationEventHandlers::On(*gameObject()).Add("OnEvent", [this](const engine::AnimationEvent&) { OnEvent(); },
                                                        this);
}

void AnimatorEventListener::OnEvent() {
  // Cleared before it runs: the callback may hand over the next one.
  auto f = std::move(actionEvent);
  actionEvent = nullptr;
  if (f) f();
}
