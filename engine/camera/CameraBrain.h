#pragma once
// Sits on the real camera: after LateUpdate (and IK) it puts its object on the pose of the
// live virtual camera of highest priority and takes over that camera's lens (on the Camera
// of its object, when there is one).
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

namespace engine {

class CameraBrain : public Component {
 public:
  // The virtual camera that drove the last update (null when none is live).
  VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
  // The lens last applied.
  const LensSettings& lens() const { return lens_; }

  // Puts this camera on the virtual camera's (already updated) pose and lens.
  void Apply(VirtualCamera& camera);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<VirtualCamera> active_;
  LensSettings lens_;
};

}  // namespace engine
