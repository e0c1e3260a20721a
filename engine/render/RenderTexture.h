#pragma once
// A GPU colour target (with an optional depth-stencil buffer) that cameras and command buffers
// draw into and materials sample. Temporary ones come from a pool keyed by size and format.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, ARGBHalf };

class RenderTexture : public Object {
 public:
  RenderTexture(int width, int height, int depthBits = 24,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                               RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // A pooled texture of this size and format, yours until released.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // Back to the pool; releasing twice or releasing a non-pooled texture does nothing.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;
  const std::string& GetName() const override { return name; }

 private:
  int width_, height_, depthBits_;
  RenderTextureFormat format_;
};

}  // namespace engine
