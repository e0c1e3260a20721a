// The play camera: pan gain and bounds per mode, the two-finger zoom (with fingers on one spot),
// following a target that goes away, the shake's decay and the builder view's pinch zoom.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "sandbox/CameraController.h"
#include "sandbox/CameraShake.h"
#include "sandbox/PinchZoom.h"
#include "support/TestRuntime.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Checks the camera controller, shake and pinch zoom on a small rig in which the virtual camera
// follows a movable anchor. Pans, zooms and follows show up in the anchor's position, while lens
// size and shake are read from the virtual camera. The two zooming components share that lens, so
// the tests also tell which of them sets it in each mode. Finger input is queued and takes effect
// only once a frame has run.
struct Rig : testing::Test {
  testing_support::TestRuntime t;
  CameraController* cc = nullptr;
  engine::VirtualCamera* vcam = nullptr;
  engine::Camera* cam = nullptr;
  engine::Transform* anchor = nullptr;
  CameraShake* shake = nullptr;
  PinchZoom* pinch = nullptr;

  void SetUp() override {
    // The lambda runs when the scene is loaded, and it fills the fixture's pointers through the
    // captured this. They stay null until LoadImmediate has succeeded, hence the ASSERT there.
    t.rt().scenes().Register("Rig", [this](engine::Scene&) {
      auto* camObj = SceneObject::Create("Main Camera");
      camObj->tag = "MainCamera";
      cam = camObj->AddComponent<engine::Camera>();
      anchor = &SceneObject::Create("Anchor")->transform();
      anchor->SetPosition({0, 3, 10});  // k = |10 - 40| / 60 = 0.5
      auto* v = SceneObject::Create("VCam");
      vcam = v->AddComponent<engine::VirtualCamera>();
      vcam->follow = anchor;
      shake = v->AddComponent<CameraShake>();
      shake->vCam = vcam;
      pinch = v->AddComponent<PinchZoom>();
      pinch->virtualCamera = vcam;
      cc = SceneObject::Create("CameraController")->AddComponent<CameraController>();
      cc->mainCamTrans = &camObj->transform();
      cc->virtualCamera = vcam;
      cc->defaultTrans = anchor;
      cc->cameraShake = shake;
      // In the order min x, max x, min y, max y: the pan test below stops at x 20 and y 0 in
      // builder mode.
      cc->builderMode = {-20, 20, 0, 12};
    });
    ASSERT_TRUE(t.rt().scenes().LoadImmediate("Rig"));
    t.Frames(1);
  }

  engine::Input& input() { return t.rt().GetSystem<engine::Input>(); }
  // Two fingers `d` pixels apart, held for a frame.
  void Fingers(float d, bool down = false) {
    if (down) {
      input().QueueFingerDown(0, {500, 500});
      input().QueueFingerDown(1, {500 + d, 500});
    } else {
      // Finger 0 stays at x 500 and only finger 1 moves along x, so the distance between them is
      // exactly d.
      input().QueueFingerMove(1, {500 + d, 500});
    }
    t.Frames(1);
  }
  void Lift() {
    input().QueueFingerUp(0, {500, 500});
    input().QueueFingerUp(1, {500, 500});
    t.Frames(2);
  }
};

TEST_F(Rig, PanMovesAgainstTheFingerAndStaysInTheModesBounds) {
  cc->initialScale = 0.2f;
  // At scale 0.2 a finger move of 0.01 shifts the anchor by -0.1: ten times as far, in the
  // opposite direction.
  cc->MoveCam(Vec2(0.01f, 0));
  EXPECT_NEAR(anchor->position().x, -0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(anchor->position().z, 10) << "a pan leaves the zoom alone";

  // A pan far past the edge shows the bound itself. Negative input moves the anchor up and right,
  // so this reaches the normal mode's upper limits, 47 and 9.
  cc->MoveCam(Vec2(-100, -100));
  EXPECT_FLOAT_EQ(anchor->position().x, 47);
  EXPECT_FLOAT_EQ(anchor->position().y, 9);
  cc->BuilderMode();
  EXPECT_TRUE(cam->orthographic);
  cc->MoveCam(Vec2(-100, 100));
  EXPECT_FLOAT_EQ(anchor->position().x, 20);
  EXPECT_FLOAT_EQ(anchor->position().y, 0);
  cc->NormalMode();
  EXPECT_FALSE(cam->orthographic);

  // A zoom factor out of range must not blow the pan gain up (1.2 - 1.2 = 0).
  cc->initialScale = 1.2f;
  cc->MoveCam(Vec2(0.001f, 0));
  EXPECT_TRUE(std::isfinite(anchor->position().x));
}

TEST_F(Rig, PinchZoomsBetweenItsLimits) {
  struct Case {
    // Going from 200 to 220 pixels is a growth of 0.1, which takes k from 0.5 to 0.4. Then z = 40
    // - 60 * 0.4 = 16 and lens = 40 * 0.4 = 16. At the limits, k 0.1 gives z 34 and lens 4, and k
    // 1 gives z -20 and lens 40.
    float from, to, z, lens;
  } cases[] = {
      {200, 220, 16, 16},   // spreading: k 0.5 -> 0.4
      {200, 2000, 34, 4},   // k never below 0.1
      {200, 20, -20, 40},   // nor above 1
  };
  for (const Case& c : cases) {
    // Puts k back to 0.5, since the previous case left the anchor at its own zoom.
    anchor->SetPosition({0, 3, 10});
    Fingers(c.from, true);
    EXPECT_FLOAT_EQ(anchor->position().z, 10) << "the first frame of a pinch only measures";
    Fingers(c.to);
    EXPECT_NEAR(anchor->position().z, c.z, 1e-3f) << c.from << " -> " << c.to;
    EXPECT_NEAR(vcam->lens.orthographicSize, c.lens, 1e-3f) << c.from << " -> " << c.to;
    Lift();
    EXPECT_FALSE(cc->isZooming);
  }
}

TEST_F(Rig, FingersOnOneSpotNeverGiveANanZoom) {
  Fingers(0, true);
  Fingers(0);
  // Against a starting distance of 0 a plain ratio would be 0/0 or 150/0. The later steps check
  // that no such value survives into the rest of the pinch.
  Fingers(150);
  Fingers(0);
  Fingers(80);
  Vec3 p = anchor->position();
  EXPECT_TRUE(std::isfinite(p.z));
  EXPECT_TRUE(std::isfinite(vcam->lens.orthographicSize));
  EXPECT_TRUE(std::isfinite(cc->defaultZ));
  EXPECT_GE(cc->defaultZ, 0.1f);
  EXPECT_LE(cc->defaultZ, 1.0f);
}

TEST_F(Rig, BuilderViewSizeIsThePinchZoomsOnly) {
  cc->BuilderMode();
  vcam->lens.orthographicSize = 5;
  Fingers(200, true);
  Fingers(300);  // spreading: zoom in
  float size = vcam->lens.orthographicSize;
  EXPECT_LT(size, 5) << "the pinch zoom shrinks the lens";
  EXPECT_GE(size, 3);
  Fingers(2000);
  // The limits 3 and 10 belong to the builder view; the normal zoom would stop at 4 and 40, so
  // these two checks show that it leaves the lens alone here.
  EXPECT_FLOAT_EQ(vcam->lens.orthographicSize, 3);
  Fingers(10);
  EXPECT_FLOAT_EQ(vcam->lens.orthographicSize, 10);
  Lift();
}

TEST_F(Rig, FollowTracksTheTargetAndLetsGoWhenItIsGone) {
  for (bool destroy : {true, false}) {
    auto* target = SceneObject::Create("Target");
    target->transform().SetPosition({5, 4, 0});
    cc->Follow(&target->transform());
    t.Frames(1);
    EXPECT_FLOAT_EQ(anchor->position().x, 5);
    EXPECT_FLOAT_EQ(anchor->position().y, 4);
    EXPECT_FLOAT_EQ(anchor->position().z, 10) << "following keeps the zoom";
    // The pan may move the anchor for the moment, but the next frame places it on the target
    // again.
    cc->MoveCam(Vec2(0.3f, 0));
    t.Frames(1);
    EXPECT_FLOAT_EQ(anchor->position().x, 5) << "a pan while following is undone";

    if (destroy)
      engine::Destroy(target);
    else
      target->SetActive(false);  // recalled to its pool
    t.Frames(2);
    EXPECT_FALSE(cc->IsFollowing()) << (destroy ? "destroyed" : "inactive");
    EXPECT_EQ(cc->FollowTrans(), nullptr);
    EXPECT_EQ(vcam->follow.Get(), anchor);
    if (!destroy) engine::Destroy(target);
  }
}

TEST_F(Rig, ShakeGainFallsInAStraightLineToZero) {
  float step = engine::Time::fixedDeltaTime();
  // The arguments are amplitude 2, duration 1 and frequency 3. Halfway through, the gain is 2 * (1
  // - 0.5) = 1; after 1.2 seconds in total the shake is over.
  shake->Shake(2, 1, 3);
  EXPECT_FLOAT_EQ(vcam->noise.amplitudeGain, 2);
  EXPECT_FLOAT_EQ(vcam->noise.frequencyGain, 3);
  t.Seconds(0.5f, step);
  EXPECT_NEAR(vcam->noise.amplitudeGain, 1, 0.1f);
  t.Seconds(0.7f, step);
  EXPECT_FALSE(shake->isShaking);
  EXPECT_FLOAT_EQ(vcam->noise.amplitudeGain, 0);

  // A duration of zero must end within one frame and leave a gain of 0, not the result of dividing
  // by the duration.
  shake->Shake(1, 0, 1);
  t.Frames(1, step);
  EXPECT_FALSE(shake->isShaking);
  EXPECT_FLOAT_EQ(vcam->noise.amplitudeGain, 0);
}

}  // namespace
