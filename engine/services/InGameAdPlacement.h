#pragma once
// An in-game ad surface: a billboard of `size` world units facing the camera, showing the
// placement's creative. It is in view while it lies in front of the looper's camera within
// `viewDistance`; the in-game ad SDK pays it after enough time in view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/services/AdImage.h"

namespace engine {

class InGameAdPlacement : public Component {
 public:
  InGameAdPlacement();
  Vec2 size{2.0f, 1.0f};
  float viewDistance = 100.0f;
  // What the renderer draws on the billboard.
  const AdImage& creative() const { return creative_; }
  // Seconds in view since its last payment, and payments so far.
  double viewedSeconds = 0;
  int impressions = 0;
  // A tap on the placement (the game's pointer ray cast found it).
  void Click();

 private:
  AdImage creative_;
};

}  // namespace engine
