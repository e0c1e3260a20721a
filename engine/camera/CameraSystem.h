#pragma once
// Drives the camera brains after LateUpdate and IK, then tells listeners (parallax layers,
// for instance) that the cameras have moved for this frame.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraSystem : public System {
 public:
  // After IK (order 0) in the same hook.
  int Order() const override { return 100; }

  void Add(CameraBrain* brain);
  void Remove(CameraBrain* brain);
  void Add(VirtualCamera* camera);
  void Remove(VirtualCamera* camera);
  // The live virtual camera of highest priority (the latest enabled among equals).
  VirtualCamera* LiveCamera() const;

  void OnAfterLateUpdate() override;

  // Raised once per brain update, after it moved its camera.
  Event<CameraBrain*> cameraUpdated;

 private:
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<Ref<VirtualCamera>> cameras_;
  Ref<VirtualCamera> lastLive_;
};

}  // namespace engine
