#pragma once
// Draws a mesh deformed by bones (transforms), skinned on the GPU: positions, normals and
// tangents follow the pose. Bone i moves the vertices weighted to it by its world matrix
// times the mesh's bind pose i.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {
class RenderPoseSource;
}  // namespace engine

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;  // the bounds follow it (else this object)
  void SetBones(const std::vector<Transform*>& list);

  // Bounds relative to the root bone; the mesh's own bounds until set.
  Bounds localBounds() const;
  void SetLocalBounds(const Bounds& b) {
    localBounds_ = b;
    hasLocalBounds_ = true;
  }

  Bounds bounds() const override;
  const Mesh* drawnMesh() const override { return sharedMesh.get(); }
  // Skinned when the mesh carries bone weights and bind poses for its bones.
  bool skinned() const;
  // The matrix per bone that the GPU blends (missing bones stay where the object is), with the
  // bones where `drawn` draws them when given.
  void AppendSkinMatrices(std::vector<Mat4>& out, const RenderPoseSource* drawn = nullptr) const;

 private:
  Bounds localBounds_;
  bool hasLocalBounds_ = false;
};

}  // namespace engine
