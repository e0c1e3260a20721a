#pragma once
// The play-scene camera rig: pans an anchor that the virtual camera follows, follows a
// selected character, zooms with two fingers inside the bounds of the current mode, and
// switches between the perspective view and the orthographic builder view.
#include <functional>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "sandbox/CameraSetting.h"

class ActionControlSO;
class CameraShake;

class CameraController : public engine::Component {
 public:
  static inline engine::Ref<CameraController> instance;

  engine::Ref<engine::Transform> mainCamTrans;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::Ref<engine::Transform> defaultTrans;
  engine::LayerMask dragLayer;
  engine::LayerMask boundingLayer;
  float dragThreshHold = 30;
  engine::Vec3 lastClickPosition{0};
  float smoothLerp = 0.16f;
  float sensivity = 10;
  float minZoom = 40;
  float maxZoom = 100;
  ActionControlSO* followCamAsc = nullptr;  // the lock-camera control action (a data asset)
  engine::Ref<CameraShake> cameraShake;
  CameraSetting normal;
  CameraSetting builderMode;
  float defaultZ = 1;
  CameraSetting currentSetting;
  bool isFollowing = false;
  engine::Ref<engine::Transform> followTrans;
  float scaleRange = 60;
  float initialTouchDistance = 1;
  float initialScale = 0;
  bool isZooming = false;

  bool IsFollowing() const { return isFollowing; }
  engine::Transform* FollowTrans() const { return followTrans.Get(); }

  // Pans by the finger's movement in viewport units.
  void MoveCam(const engine::Vec2& viewportDelta);
  void MoveCam(const engine::Vec3& direction, std::function<void()> callback);
  engine::Vec3 ClampPosition(const engine::Vec3& position) const;
  void Follow(engine::Transform* target);
  void UnFollow();
  engine::Vec3 GetPos() const;
  void BuilderMode();
  void NormalMode();
  bool IsBuilderMode() const { return builderMode_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Zoom();
  bool builderMode_ = false;
};
