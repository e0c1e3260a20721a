#pragma once
// Shakes the play view through the virtual camera's noise stage; the gain decays to 0 over the
// shake.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CameraShake : public engine::Component {
 public:
  bool isShaking = false;
  engine::Ref<engine::VirtualCamera> vCam;
  float shakeDuration = 0;
  float shakeAmpl = 0;

  void Shake(float ampl, float duration, float frequency);

  void Start() override;
  // The decay runs in physics steps.
  void FixedUpdate() override;

 private:
  engine::CameraNoise* Noise();
  float totalDuration_ = 0;
};
