#pragma once
// Immediate texture work through the current renderer: blits, copies, command buffers, reads.
#include <memory>

namespace engine {

class CommandBuffer;
class Material;
class RenderTexture;
class Texture2D;

class Graphics {
 public:
  // Draws the source over all of `dst` (null: the screen), through `material` when given.
  static void Blit(const std::shared_ptr<RenderTexture>& src, const std::shared_ptr<RenderTexture>& dst,
                   const std::shared_ptr<Material>& material = nullptr);
  static void Blit(const std::shared_ptr<Texture2D>& src, const std::shared_ptr<RenderTexture>& dst,
                   const std::shared_ptr<Material>& material = nullptr);
  // Copies every pixel; the two must have the same size.
  static void CopyTexture(const std::shared_ptr<RenderTexture>& src, const std::shared_ptr<RenderTexture>& dst);
  static void ExecuteCommandBuffer(const CommandBuffer& cb);
  // The texture's pixels (null: the screen's last frame) as a new Texture2D; null when the
  // renderer cannot read them (the null backend).
  static std::shared_ptr<Texture2D> ReadPixels(const std::shared_ptr<RenderTexture>& src);
};

}  // namespace engine
