/*
 * Builds a small scene with an anchor, a virtual camera that follows it and a main camera with a
 * brain, then runs frames and checks where the main camera ends up. In a frame the virtual camera
 * works out its pose from the follow target, damping and noise, and the brain puts the pose and
 * lens of the live virtual camera of highest priority on the main camera. Tests therefore change
 * settings or move the anchor first, run frames, and only then read the result.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the runtime has to stay first: the
// scene objects below are created in it.
struct Rig {
  testing_support::TestRuntime tr;
  SceneObject* anchor = SceneObject::Create("Anchor");
  VirtualCamera* vcam = SceneObject::Create("VirtualCamera")->AddComponent<VirtualCamera>();
  SceneObject* camera = SceneObject::Create("Main Camera");
  Camera* cam = camera->AddComponent<Camera>();
  CameraBrain* brain = camera->AddComponent<CameraBrain>();
  Rig() { vcam->follow = &anchor->transform(); }
  Vec3 CameraPosition() const { return brain->transform().position(); }
};

// The game's shake: lowers the amplitude gain every physics step over the duration.
class Shaker : public Component {
 public:
  CameraNoise* noise = nullptr;
  float duration = 0, amplitude = 0;
  bool shaking = false;
  // noise must be set before this call. A new shake overwrites whatever is left of the previous
  // one.
  void Shake(float ampl, float seconds, float frequency) {
    amplitude = ampl, duration = seconds, noise->frequencyGain = frequency, noise->amplitudeGain = ampl;
    shaking = true;
  }
  void FixedUpdate() override {
    if (!shaking) return;
    if (duration > 0) {
      // duration is the time left, not the full length, so the drop grows from step to step: with
      // amplitude 1, 0.5 s and steps of 0.02 s the first takes 0.04 and the second 0.02 / 0.48,
      // about 0.042.
      noise->amplitudeGain -= Time::fixedDeltaTime() * amplitude / duration;
      duration -= Time::deltaTime();
    } else {
      shaking = false;
      // Sets the gain to exactly 0, whatever the subtractions left, so the view returns to its
      // calm pose.
      noise->amplitudeGain = 0;
    }
  }
};

}  // namespace

TEST(VirtualCamera, FollowsWithDampingTheSameAtAnyFrameRate) {
  Vec3 at[2];
  int i = 0;
  for (float fps : {30.0f, 120.0f}) {
    // A new rig for each rate, so both runs start from the same state.
    Rig rig;
    rig.vcam->damping = Vec3(1.0f, 0.0f, 1.0f);
    // The first frame places the camera without damping, at the follow offset (0, 0, -10) from the
    // anchor.
    rig.tr.Frames(1, 1 / fps);
    EXPECT_NEAR(glm::length(rig.CameraPosition() - Vec3(0, 0, -10)), 0, 1e-5f) << "starts on its target";
    rig.anchor->transform().SetPosition({10, 4, 0});
    rig.tr.Seconds(0.5f, 1 / fps);
    Vec3 half = rig.CameraPosition();
    // If the gap shrinks by a constant factor, 1% left after 1 s means 10% after 0.5 s: 1 unit of
    // the 10, above this bound.
    EXPECT_GT(10 - half.x, 0.5f) << "still catching up after half the damping time";
    EXPECT_NEAR(half.y, 4, 1e-5f) << "no damping on y";
    rig.tr.Seconds(0.5f, 1 / fps);
    EXPECT_LT(10 - rig.CameraPosition().x, 0.1f + 1e-3f) << "99% of the way after the damping time";
    at[i++] = half;
  }
  EXPECT_NEAR(at[0].x, at[1].x, 0.01f);
}

TEST(VirtualCamera, BrainTakesTheLiveCameraOfHighestPriorityAfterLateUpdate) {
  Rig rig;
  // Something in LateUpdate moves the followed anchor: this frame's camera already sees it.
  struct Mover : Component {
    void LateUpdate() override { transform().SetPosition({3, 1, 0}); }
  };
  rig.anchor->AddComponent<Mover>();
  // Without damping the camera reaches the anchor's new x of 3 in the same frame.
  rig.vcam->damping = Vec3(0);
  rig.vcam->lens.orthographicSize = 16;
  int updates = 0;
  auto& updated = rig.tr.rt().GetSystem<CameraSystem>().cameraUpdated;
  auto id = updated.Add([&](CameraBrain* b) {
    ++updates;
    EXPECT_NEAR(b->transform().position().x, 3, 1e-5f);
  });
  rig.tr.Frames(2);
  EXPECT_EQ(updates, 2);
  // Removed before the other camera goes live: its x is 0 and would fail the check in the handler.
  updated.Remove(id);
  EXPECT_FLOAT_EQ(rig.cam->orthographicSize, 16);

  auto* other = SceneObject::Create("Close")->AddComponent<VirtualCamera>();
  other->priority = 20;
  other->lens.fieldOfView = 30;
  other->transform().SetPosition({0, 50, 0});
  rig.tr.Frames(1);
  EXPECT_EQ(rig.brain->activeVirtualCamera(), other);
  EXPECT_FLOAT_EQ(rig.cam->fieldOfView, 30);
  EXPECT_NEAR(rig.CameraPosition().y, 50, 1e-5f) << "a camera without a follow target stays where it is";
  // A disabled camera is passed over in spite of its higher priority.
  other->SetEnabled(false);
  rig.tr.Frames(1);
  EXPECT_EQ(rig.brain->activeVirtualCamera(), rig.vcam);
}

TEST(VirtualCamera, ShakeScalesWithGainsAndDecaysBackToTheCalmPose) {
  Rig rig;
  // With damping off, a distance from the calm pose can only come from the noise.
  rig.vcam->damping = Vec3(0);
  auto* shaker = rig.anchor->AddComponent<Shaker>();
  shaker->noise = rig.vcam->GetNoise();
  rig.tr.Frames(1);
  const Vec3 calm = rig.CameraPosition();

  shaker->Shake(1.0f, 0.5f, 3.0f);
  float biggest = 0;
  // Twenty frames are about 0.33 s, so the readings fall inside the 0.5 s shake.
  for (int f = 0; f < 20; ++f) {
    rig.tr.Frames(1);
    biggest = std::max(biggest, glm::length(rig.CameraPosition() - calm));
    EXPECT_LE(glm::length(rig.CameraPosition() - calm), glm::length(rig.vcam->noise.positionAmplitude) + 1e-4f);
  }
  EXPECT_GT(biggest, 0.02f) << "the view shakes";
  // Brings the total past 0.8 s, so the shaker has reached the branch that zeroes the gain.
  rig.tr.Seconds(0.5f);
  EXPECT_EQ(rig.vcam->noise.amplitudeGain, 0);
  EXPECT_NEAR(glm::length(rig.CameraPosition() - calm), 0, 1e-6f);
  EXPECT_NEAR(Math::Angle(rig.brain->transform().rotation(), rig.vcam->transform().rotation()), 0, 1e-3f);
}

TEST(VirtualCamera, FrequencyGainSpeedsTheNoiseUp) {
  // Same seed, same phases: at gain 2 the noise covers in 0.5 s what it covers in 1 s at 1.
  auto run = [](float gain, float seconds) {
    Rig r;
    r.vcam->noise.amplitudeGain = 1;
    r.vcam->noise.frequencyGain = gain;
    r.tr.Seconds(seconds);
    return r.vcam->NoisePosition();
  };
  Vec3 slow = run(1, 1.0f), fast = run(2, 0.5f);
  // Two zero vectors would pass the comparison below, so the noise must be shown to move first.
  EXPECT_GT(glm::length(slow), 0);
  EXPECT_NEAR(glm::length(slow - fast), 0, 1e-4f);
}
