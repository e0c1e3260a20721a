#pragma once
// A camera placement that a CameraBrain puts the real camera on: it follows a transform at an
// offset with damping, carries the lens to use, and a noise stage that shakes the view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

struct LensSettings {
  float fieldOfView = 60.0f;  // vertical, degrees (perspective cameras)
  float orthographicSize = 5.0f;  // half the view height (orthographic cameras)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};

// Smooth pseudo-random shake. The gains are what game code turns: the amplitude gain scales
// the whole shake (0: none), the frequency gain speeds it up.
struct CameraNoise {
  float amplitudeGain = 0;
  float frequencyGain = 1;
  Vec3 positionAmplitude{0.25f, 0.25f, 0};  // metres at gain 1
  Vec3 rotationAmplitude{0.5f, 0.5f, 1.5f};  // degrees at gain 1
  float frequency = 2.0f;                   // Hz at gain 1
};

class VirtualCamera : public Component {
 public:
  Ref<Transform> follow;
  Vec3 followOffset{0, 0, -10};
  // Seconds to take up 99% of a jump of the followed point, per world axis; 0 snaps.
  Vec3 damping{0.5f, 0.5f, 0.5f};
  int priority = 10;
  LensSettings lens;
  CameraNoise noise;

  CameraNoise* GetNoise() { return &noise; }

  // Moves this object towards its follow point and works out the shaken pose for the brain.
  void UpdateState(float deltaTime);
  // Snaps onto the follow point at the next update (after a teleport of the target).
  void Warp() { snap_ = true; }
  const Vec3& statePosition() const { return statePosition_; }
  const Quat& stateRotation() const { return stateRotation_; }
  // The noise offsets at the current noise time (position in metres, rotation in degrees).
  Vec3 NoisePosition() const;
  Vec3 NoiseRotation() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static float Wave(float t, float phase);
  double noiseTime_ = 0;
  float phases_[6] = {};
  bool snap_ = true;
  Vec3 statePosition_{0};
  Quat stateRotation_{1, 0, 0, 0};
};

}  // namespace engine
