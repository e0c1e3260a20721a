/*
 * While exactly two fingers are down, the change in their distance since the last frame is added
 * to the virtual camera's orthographic size, within limits.
 */
#include "sandbox/PinchZoom.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

void PinchZoom::Update() {
  if (engine::Input::touchCount() != 2 || !virtualCamera) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !cam->orthographic) return;
  engine::Touch a = engine::Input::GetTouch(0);
  engine::Touch b = engine::Input::GetTouch(1);
  // Last frame's positions are rebuilt from the deltas. Going from 100 to 120 apart at speed 0.1
  // adds -2, so a size of 8 becomes 6.
  float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  float current = glm::length(a.position - b.position);
  float& size = virtualCamera->lens.orthographicSize;
  size = std::clamp(size + (previous - current) * zoomSpeed, minZoom, maxZoom);
}
