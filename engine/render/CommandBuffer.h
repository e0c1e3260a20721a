#pragma once
// Drawing outside the camera loop, recorded and then executed at once: pick a target, set the
// view and projection, clear, draw one renderer (or a mesh) with a chosen material. Decal
// painting into render textures goes through here.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Material;
class Mesh;
class RenderBackend;
class RenderSystem;
class RenderTexture;
class Renderer;

class CommandBuffer {
 public:
  std::string name;

  void SetRenderTarget(std::shared_ptr<RenderTexture> target);  // null: the screen
  void ClearRenderTarget(bool depth, bool color, const Color& c);
  void SetViewProjectionMatrices(const Mat4& view, const Mat4& projection);
  // The renderer's mesh (skinned ones in their current pose) with this material.
  void DrawRenderer(Renderer* renderer, std::shared_ptr<Material> material, int submesh = 0);
  void DrawMesh(std::shared_ptr<Mesh> mesh, const Mat4& matrix, std::shared_ptr<Material> material,
                int submesh = 0);
  void Clear() { commands_.clear(); }
  size_t size() const { return commands_.size(); }

  // Internal: runs the commands through a backend (Graphics::ExecuteCommandBuffer calls it).
  void ExecuteOn(RenderBackend& backend, RenderSystem& system) const;

 private:
  enum class Op { Target, ClearTarget, Matrices, Renderer, Mesh };
  struct Command {
    Op op = Op::Target;
    std::shared_ptr<RenderTexture> target;
    bool depth = false, color = false;
    Color clearColor{0};
    Mat4 view{1}, projection{1};
    Ref<Renderer> renderer;
    std::shared_ptr<Mesh> mesh;
    Mat4 matrix{1};
    std::shared_ptr<Material> material;
    int submesh = 0;
  };
  std::vector<Command> commands_;
};

}  // namespace engine
