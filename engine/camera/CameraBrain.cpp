/*
 * Registers with the CameraSystem while enabled, and copies a virtual camera's pose and lens onto
 * its own object when Apply is called. Apply only reads the pose, so the virtual camera's
 * UpdateState has to run first in the frame.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraBrain::OnEnable() { Runtime::Current().GetSystem<CameraSystem>().Add(this); }

void CameraBrain::OnDisable() {
  if (auto* s = Runtime::Current().FindSystem<CameraSystem>()) s->Remove(this);
}

void CameraBrain::Apply(VirtualCamera& camera) {
  active_ = &camera;
  transform().SetPositionAndRotation(camera.statePosition(), camera.stateRotation());
  lens_ = camera.lens;
  // Whether the view is orthographic stays the camera's own setting.
  if (auto* cam = GetComponent<Camera>()) {
    cam->fieldOfView = lens_.fieldOfView;
    cam->orthographicSize = lens_.orthographicSize;
    cam->nearClipPlane = lens_.nearClipPlane;
    cam->farClipPlane = lens_.farClipPlane;
  }
}

}  // namespace engine
