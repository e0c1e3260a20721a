#include "sandbox/CameraShake.h"

#include <algorithm>

#include "engine/core/Time.h"

void CameraShake::Start() {}

engine::CameraNoise* CameraShake::Noise() {
  // The noise lives in the virtual camera: read it through the reference, never a stale pointer.
  return vCam ? vCam->GetNoise() : nullptr;
}

void CameraShake::Shake(float ampl, float duration, float frequency) {
  shakeAmpl = ampl;
  shakeDuration = duration;
  totalDuration_ = duration;
  isShaking = true;
  if (engine::CameraNoise* n = Noise()) {
    n->frequencyGain = frequency;
    // The decay below runs from the given amplitude to 0 over the duration.
    n->amplitudeGain = ampl;
  }
}

void CameraShake::FixedUpdate() {
  if (!isShaking) return;
  engine::CameraNoise* n = Noise();
  if (shakeDuration > 0) {
    shakeDuration -= engine::Time::fixedDeltaTime();
    // A straight line from the amplitude at the start to 0 at the end of the duration.
    if (n) n->amplitudeGain = shakeAmpl * std::max(0.0f, shakeDuration) / totalDuration_;
  } else {
    isShaking = false;
    if (n) n->amplitudeGain = 0;
  }
}
