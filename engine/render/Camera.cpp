/*
 * Converts points between world, viewport (0..1) and screen pixels, and builds the view and
 * projection matrices. Screen and world meet in viewport space: pixelRect maps pixels to it, and
 * ViewportToLocal with the camera's pose maps it to the world. Enabling a camera registers it with
 * the RenderSystem, whose list main and allCameras read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// Position and rotation only: a camera's scale must not bend its rays.
Mat4 CameraPose(const Transform& t) {
  return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
}
}  // namespace

Camera* Camera::main() {
  auto* rs = Runtime::Current().FindSystem<RenderSystem>();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* rs = Runtime::Current().FindSystem<RenderSystem>();
  return rs ? rs->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { Runtime::Current().GetSystem<RenderSystem>().Add(this); }
void Camera::OnDisable() { Runtime::Current().GetSystem<RenderSystem>().Remove(this); }

// A rect of (0.5, 0, 0.5, 1) on a 960x540 target gives (480, 0, 480, 540). Width and height stay
// at least one pixel because aspect and ScreenToViewportPoint divide by them.
Vec4 Camera::pixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  Vec4 r(rect.x * w, rect.y * h, rect.z * w, rect.w * h);
  r.z = std::max(r.z, 1.0f);
  r.w = std::max(r.w, 1.0f);
  return r;
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  return r.z / r.w;
}

Mat4 Camera::projectionMatrix() const {
  // A near plane of zero collapses perspective depth and equal planes divide by zero, so near is
  // held above zero and far is pushed past it.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(Math::Clamp(fieldOfView, 0.01f, 179.0f) * Math::kDeg2Rad, aspect(), n, f);
}

Mat4 Camera::worldToCameraMatrix() const {
  // The projection looks down -z; the camera looks along its +z, so flip z in view space.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(CameraPose(transform()));
}

// With a 90 degree field of view and aspect 1, t is 1, so viewport (1, 0.5) at distance 10 gives
// (10, 0, 10). Orthographic views do not spread x and y with distance.
Vec3 Camera::ViewportToLocal(const Vec3& v) const {
  Vec2 ndc = Vec2(v) * 2.0f - 1.0f;
  if (orthographic) return Vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, v.z);
  float t = std::tan(Math::Clamp(fieldOfView, 0.01f, 179.0f) * Math::kDeg2Rad * 0.5f);
  return Vec3(ndc.x * t * aspect() * v.z, ndc.y * t * v.z, v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  return Vec3(CameraPose(transform()) * Vec4(ViewportToLocal(v), 1.0f));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 l = Vec3(glm::inverse(CameraPose(transform())) * Vec4(world, 1.0f));
  Vec2 ndc;
  if (orthographic) {
    ndc = Vec2(l.x / (orthographicSize * aspect()), l.y / orthographicSize);
  } else {
    float t = std::tan(Math::Clamp(fieldOfView, 0.01f, 179.0f) * Math::kDeg2Rad * 0.5f);
    // Keeps a point in the camera's own plane from dividing by zero. The z returned below is the
    // unchanged distance, negative behind the camera.
    float z = std::abs(l.z) < 1e-7f ? 1e-7f : l.z;
    ndc = Vec2(l.x / (z * t * aspect()), l.y / (z * t));
  }
  return Vec3(ndc * 0.5f + 0.5f, l.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  Vec4 r = pixelRect();
  return Vec3((s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  Vec4 r = pixelRect();
  return Vec3(r.x + v.x * r.z, r.y + v.y * r.w, v.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
  Vec3 a = ViewportToWorldPoint(Vec3(v.x, v.y, nearClipPlane));
  // A second point one unit deeper gives the direction for both projections; in perspective, b - a
  // is longer than 1 away from the centre of view.
  Vec3 b = ViewportToWorldPoint(Vec3(v.x, v.y, nearClipPlane + 1.0f));
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
