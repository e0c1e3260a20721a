/*
 * Moves the object towards its follow point and derives a second, shaken pose from it. The shake
 * goes only into the state pose and not into this transform, so it never feeds back into the
 * damping. Without a follow target the object stays where it is and just the noise applies.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void VirtualCamera::Awake() {
  // Each camera shakes its own way; drawn from the seeded generator, so runs repeat.
  for (float& p : phases_) p = Runtime::Current().random().NextFloat() * 2 * Math::kPi;
  // Gives the brain a sensible pose to read even before the first UpdateState.
  statePosition_ = transform().position();
  stateRotation_ = transform().rotation();
}

void VirtualCamera::OnEnable() {
  snap_ = true;
  Runtime::Current().GetSystem<CameraSystem>().Add(this);
}

void VirtualCamera::OnDisable() {
  if (auto* s = Runtime::Current().FindSystem<CameraSystem>()) s->Remove(this);
}

float VirtualCamera::Wave(float t, float phase) {
  // Three incommensurate sines read as irregular but stay smooth and within [-1, 1].
  return (std::sin(t * 2 * Math::kPi + phase) * 0.5f + std::sin(t * 2 * Math::kPi * 2.31f + phase * 1.7f) * 0.3f +
          std::sin(t * 2 * Math::kPi * 4.13f + phase * 2.9f) * 0.2f);
}

Vec3 VirtualCamera::NoisePosition() const {
  float t = static_cast<float>(noiseTime_);
  return noise.amplitudeGain * noise.positionAmplitude * Vec3(Wave(t, phases_[0]), Wave(t, phases_[1]), Wave(t, phases_[2]));
}

Vec3 VirtualCamera::NoiseRotation() const {
  float t = static_cast<float>(noiseTime_);
  return noise.amplitudeGain * noise.rotationAmplitude * Vec3(Wave(t, phases_[3]), Wave(t, phases_[4]), Wave(t, phases_[5]));
}

void VirtualCamera::UpdateState(float deltaTime) {
  Transform& self = transform();
  if (Transform* f = follow.Get()) {
    Vec3 goal = f->position() + followOffset;
    Vec3 p = self.position();
    if (snap_) {
      p = goal;
    } else {
      // Exponential approach; ln(100) makes `damping` the time to cover 99%.
      for (int i = 0; i < 3; ++i) {
        float d = damping[i];
        // The share of the gap left depends on elapsed time and not on frame count. With damping
        // 0.5, a 0.25 s step leaves exp(-2.3), about 10%, and two such steps leave 1%. Zero
        // damping is handled apart, as it would divide by zero.
        p[i] = d <= 0 ? goal[i] : goal[i] + (p[i] - goal[i]) * std::exp(-deltaTime * 4.60517f / d);
      }
    }
    self.SetPosition(p);
  }
  snap_ = false;
  // Adding up scaled time lets the frequency gain change mid-shake without a jump in the waves.
  noiseTime_ += static_cast<double>(deltaTime) * noise.frequency * noise.frequencyGain;
  // The offset is turned by the object's rotation, so the shake runs along the camera's own axes.
  statePosition_ = self.position() + self.rotation() * NoisePosition();
  stateRotation_ = self.rotation() * Math::Euler(NoiseRotation());
}

}  // namespace engine
