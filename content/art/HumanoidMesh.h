#pragma once
// The humanoid's one skinned mesh: low-poly pieces per bone in clothing and skin colours (vertex
// colours, so tint, outline, dissolve and blood all work on one renderer and one material),
// a belt line and simple eyes, and a UV layout where every piece has its own cell of the
// texture, so paint lands on one place only.
#include <array>
#include <memory>

#include "content/art/Humanoid.h"

namespace engine {
class Material;
class Mesh;
class SkinnedMeshRenderer;
}  // namespace engine

namespace content {

class HumanoidMesh {
 public:
  // Vertices in the model's reference frame (before its scale); bone i of the bind poses is
  // the humanoid bone of index i.
  static std::shared_ptr<engine::Mesh> Build(const HumanoidParams& params = {});
  // A lit material with a white texture to paint on.
  static std::shared_ptr<engine::Material> BuildMaterial();
  // Adds the renderer to `owner`, skinned to `bones` (the skeleton's or the ragdoll's).
  static engine::SkinnedMeshRenderer* Attach(engine::SceneObject& owner,
                                             const std::array<engine::Transform*, kHumanoidBoneCount>& bones,
                                             const HumanoidParams& params = {});
};

}  // namespace content
