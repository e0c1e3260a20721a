/*
 * Steers the view by moving one anchor, defaultTrans: panning and following change its x and y,
 * while pinching changes its z. Update first places the anchor on the followed object and then
 * runs Zoom, which works whether or not something is followed. The current mode supplies the pan
 * bounds through currentSetting, and the scale measured while pinching sets how far a finger pan
 * moves. Follow and UnFollow also keep the camera button in the play UI in step.
 */
#include "sandbox/CameraController.h"

#include <algorithm>
#include <cmath>

#include "UI/UIControlAction.h"
#include "UI/UIPlay.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/HumanObjector.h"

namespace {
// Below this finger spacing (pixels) a pinch has no usable ratio: two fingers on one spot.
constexpr float kMinTouchDistance = 1.0f;
// A ragdoll human's own transform stays at its feet, and where it stood when it was knocked
// away: the view frames its body, the ragdoll's root.
engine::Vec3 FramedPoint(engine::Transform& target) {
  // Each link may be missing: no human, no puppet, no muscles or no body. Any gap falls through to
  // the plain transform position.
  if (auto* human = target.gameObject()->GetComponent<HumanObjector>())
    if (engine::Puppet* puppet = human->Puppet(); puppet && puppet->muscleCount() > 0)
      if (engine::RigidBody* root = puppet->muscle(0).body.Get()) return root->position();
  return target.position();
}
}  // namespace

void CameraController::Awake() {
  instance = this;
  // Computed once here, so later changes to minZoom or maxZoom do not alter the zoom span. The
  // defaults 40 and 100 give 60.
  scaleRange = std::abs(maxZoom - minZoom);
  currentSetting = builderMode_ ? builderMode : normal;
  initialTouchDistance = 1;
  initialScale = std::clamp(initialScale, 0.0f, 1.0f);
}

// Only x and y are bounded; z passes through because it carries the zoom. Each minimum in the
// setting must not exceed its maximum, as std::clamp requires.
engine::Vec3 CameraController::ClampPosition(const engine::Vec3& p) const {
  return {std::clamp(p.x, currentSetting.minX, currentSetting.maxX),
          std::clamp(p.y, currentSetting.minY, currentSetting.maxY), p.z};
}

// The anchor moves against the finger so that the scene appears to move with it. The gain grows
// with the zoom scale: with a sensivity of 10 it is about 8.3 at scale 0 and 50 at scale 1.
void CameraController::MoveCam(const engine::Vec2& viewportDelta) {
  if (!defaultTrans) return;
  // initialScale stays in 0..1, so the divisor never comes near 0.
  float gain = sensivity / (1.2f - std::clamp(initialScale, 0.0f, 1.0f));
  engine::Vec3 p = defaultTrans->position() + engine::Vec3(-viewportDelta.x * gain, -viewportDelta.y * gain, 0);
  defaultTrans->SetPosition(ClampPosition(p));
}

void CameraController::MoveCam(const engine::Vec3& direction, std::function<void()> callback) {
  // While something is followed the step is refused and the callback is not run, so the callback
  // signals an accepted move, even if the bounds left the anchor where it was.
  if (isFollowing || !defaultTrans) return;
  defaultTrans->SetPosition(ClampPosition(defaultTrans->position() + direction * sensivity));
  if (callback) callback();
}

void CameraController::Follow(engine::Transform* target) {
  if (!target) return;
  engine::Log::Info("follow: ", target->GetName());
  followTrans = target;
  isFollowing = true;
  if (UIPlay* play = UIPlay::instance.Get()) play->ActiveCameraBtn(true);
}

void CameraController::UnFollow() {
  isFollowing = false;
  followTrans = nullptr;
  if (UIPlay* play = UIPlay::instance.Get()) play->ActiveCameraBtn(false);
  ActionEntity* entity = nullptr;
  if (virtualCamera) {
    // This is the virtual camera's own target, not followTrans. If it is already the anchor,
    // moving the anchor onto it changes nothing.
    engine::Transform* t = virtualCamera->follow.Get();
    if (t && defaultTrans) {
      entity = t->gameObject()->GetComponent<ActionEntity>();
      defaultTrans->SetPosition(t->position());
    }
    virtualCamera->follow = defaultTrans;
  }
  // The action bar is told even when no entity was found; it then gets null.
  if (UIControlAction* bar = UIControlAction::instance.Get()) bar->CheckAction(entity, followCamAsc);
}

engine::Vec3 CameraController::GetPos() const {
  return mainCamTrans ? mainCamTrans->position() : engine::Vec3(0);
}

void CameraController::BuilderMode() {
  builderMode_ = true;
  if (mainCamTrans)
    if (auto* cam = mainCamTrans->gameObject()->GetComponent<engine::Camera>()) cam->orthographic = true;
  // The setting is copied and the anchor is not moved here, so the new bounds first take hold at
  // the next pan.
  currentSetting = builderMode;
}

void CameraController::NormalMode() {
  builderMode_ = false;
  if (mainCamTrans)
    if (auto* cam = mainCamTrans->gameObject()->GetComponent<engine::Camera>()) cam->orthographic = false;
  currentSetting = normal;
}

void CameraController::Update() {
  if (isFollowing) {
    engine::Transform* target = followTrans.Get();
    // The followed object may be gone or recalled to its pool: nothing left to follow.
    if (!target || !target->gameObject()->activeInHierarchy()) {
      UnFollow();
    } else if (defaultTrans) {
      // Only x and y come from the target; keeping the anchor's z preserves the zoom. The mode's
      // bounds are not applied while following.
      engine::Vec3 p = defaultTrans->position();
      engine::Vec3 t = FramedPoint(*target);
      defaultTrans->SetPosition({t.x, t.y, p.z});
    }
  }
  Zoom();
}

void CameraController::Zoom() {
  if (engine::Input::touchCount() < 2 || !defaultTrans) {
    // Lifting a finger ends the pinch, so the next one starts from a fresh spacing instead of
    // jumping by the ratio to an old one.
    isZooming = false;
    return;
  }
  engine::Vec2 a = engine::Input::GetTouch(0).position;
  engine::Vec2 b = engine::Input::GetTouch(1).position;
  float d = glm::length(a - b);
  if (!std::isfinite(d)) return;
  // The first frame of a pinch only records the spacing, since a ratio needs two. The other tests
  // keep near-zero spacings and an empty zoom span out of the divisions.
  if (isZooming && initialTouchDistance >= kMinTouchDistance && d >= kMinTouchDistance && scaleRange > 0) {
    engine::Vec3 p = defaultTrans->position();
    initialScale = std::clamp(std::abs(p.z - minZoom) / scaleRange, 0.0f, 1.0f);
    // The ratio compares this frame with the previous one. At z 10 the scale is 30 / 60 = 0.5;
    // spreading the fingers by 10% gives 0.4, so z becomes 40 - 60 * 0.4 = 16. The lower limit of
    // 0.1 stops the anchor at z 34, short of minZoom.
    float k = initialScale - (d / initialTouchDistance - 1);
    defaultZ = std::clamp(k, 0.1f, 1.0f);
    defaultTrans->SetPosition({p.x, p.y, minZoom - scaleRange * defaultZ});
    // The orthographic builder view has its own pinch zoom with its own range.
    if (!builderMode_ && virtualCamera) virtualCamera->lens.orthographicSize = scaleRange * defaultZ / 1.5f;
  } else {
    isZooming = true;
  }
  // Stored every frame, so each step applies only the change since the last one.
  initialTouchDistance = d;
}

void CameraController::LateUpdate() {}
