#pragma once
// Paints blood onto a character's skin where it is hit, and clears it when it is recalled.
// The renderer shows a private render texture of its skin; each hit draws the mesh once more
// into it with the blood material through a small orthographic projector at the hit point.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

class BloodDecal : public engine::Component {
 public:
  engine::Ref<engine::Renderer> renderer;
  std::shared_ptr<engine::RenderTexture> mainTexture;
  std::shared_ptr<engine::RenderTexture> tempTexture;
  engine::CommandBuffer commandBuffer;
  std::shared_ptr<engine::Material> material;
  // The skin as the template gave it, taken once and put back by Clear.
  std::shared_ptr<engine::Material> temp;

  void AddBloodDecal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float size);
  void Clear();
  // Painting is ignored after Clear until re-armed; enabling the component arms it.
  void Arm();
  bool IsArmed() const { return material != nullptr; }

  // The projector of a hit: looking along -`normal` at `hitPosition`, ±`size` wide.
  static engine::Mat4 ProjectorView(const engine::Vec3& hitPosition, const engine::Vec3& normal);
  static engine::Mat4 ProjectorProjection(float size);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ReleaseTextures();
};
