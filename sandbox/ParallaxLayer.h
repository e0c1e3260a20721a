#pragma once
// A background layer that trails the camera by a factor per axis: 0 stays put in the world,
// 1 moves with the camera (looks infinitely far). Moves in the camera-updated event.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class ParallaxLayer : public engine::Component {
 public:
  engine::Vec3 multi{0};
  engine::Vec3 startCameraPos{0};
  engine::Ref<engine::Transform> trans;
  engine::Vec3 newPos{0};
  engine::Vec3 origin{0};
  engine::Vec3 value{0};

  void Start() override;
  void OnDestroy() override;
  // One camera update: move 40% of the way to where the factor puts the layer.
  void OnCameraUpdated();

 private:
  bool subscribed_ = false;
};
