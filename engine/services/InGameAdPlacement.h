#pragma once
// An in-game ad surface: a billboard of `size` world units that turns to face the camera
// carrying the in-game ad looper, textured with the placement's creative. It is in view while
// it lies in front of that camera within `viewDistance`; the in-game ad SDK pays it after
// enough time in view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/services/AdImage.h"

namespace engine {

class MeshRenderer;

class InGameAdPlacement : public Component {
 public:
  InGameAdPlacement();
  Vec2 size{2.0f, 1.0f};  // read when the placement wakes
  float viewDistance = 100.0f;
  const AdImage& creative() const { return creative_; }
  // The quad that shows the creative (a child object made when the placement wakes).
  MeshRenderer* billboard() const { return billboard_.Get(); }
  // Seconds in view since its last payment, and payments so far.
  double viewedSeconds = 0;
  int impressions = 0;
  // A tap on the placement (the game's pointer ray cast found it).
  void Click();

  void Awake() override;
  void LateUpdate() override;

 private:
  AdImage creative_;
  Ref<MeshRenderer> billboard_;
};

}  // namespace engine
