#pragma once
// Zooms the orthographic builder view with two fingers: spreading them shrinks the lens.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PinchZoom : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> virtualCamera;
  float zoomSpeed = 0.1f;
  float minZoom = 3;
  float maxZoom = 10;

  void Update() override;
};
