#pragma once
// A view of the scene: perspective (vertical field of view) or orthographic (half height),
// clip planes, clear colour, draw order among cameras, a target texture or the screen.
// The camera looks along its transform's forward (+z) with +x to the right of the picture;
// screen points are pixels from the bottom left, z the distance in front of the camera.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // degrees, vertical
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  float depth = 0;  // cameras draw from low to high
  Vec4 rect{0, 0, 1, 1};  // viewport in 0..1 of the target
  unsigned cullingMask = ~0u;
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  // The pixel rectangle this camera draws into (x, y, width, height).
  Vec4 pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().z); }
  int pixelHeight() const { return static_cast<int>(pixelRect().w); }
  float aspect() const;

  Mat4 projectionMatrix() const;
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // From the near plane through the point (perspective: from the eye's direction).
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space point (x right, y up, z forward) at a viewport point and distance.
  Vec3 ViewportToLocal(const Vec3& viewport) const;
};

}  // namespace engine
