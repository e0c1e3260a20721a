#pragma once
// Replays a short pop (scale up from a little smaller, fade in) every time the element is
// switched on, so a label that reappears draws the eye.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasGroup;

class EnablePop : public Component {
 public:
  float duration = 0.2f;
  float startScale = 0.6f;
  bool fade = true;

  bool isPlaying() const { return playing_; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(float t);
  Vec3 restScale_{1};
  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace engine
