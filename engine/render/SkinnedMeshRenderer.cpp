/*
 * Supplies the bounds of a skinned mesh and the matrices that deform it. The bounds move with one
 * transform only, the root bone or else this object, and do not follow the other bones.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/RenderPose.h"

#include "engine/core/Transform.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& list) {
  bones.clear();
  for (Transform* t : list) bones.emplace_back(t);
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_ || !sharedMesh) return localBounds_;
  return sharedMesh->bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
  const Transform* root = rootBone ? rootBone.Get() : &transform();
  return localBounds().Transformed(root->localToWorldMatrix());
}

bool SkinnedMeshRenderer::skinned() const {
  // Needs exactly one weight entry per vertex, since the two arrays are read side by side.
  return sharedMesh && !bones.empty() &&
         sharedMesh->boneWeights().size() == sharedMesh->vertices().size() &&
         !sharedMesh->bindposes().empty();
}

// Requires sharedMesh to be set. Appends without clearing, so several renderers can share one
// array.
void SkinnedMeshRenderer::AppendSkinMatrices(std::vector<Mat4>& out, const RenderPoseSource* drawn) const {
  const auto& bind = sharedMesh->bindposes();
  // Vertices may name any bone the bind poses cover; unknown ones follow this object.
  size_t n = std::max(bones.size(), bind.size());
  const Mat4 self = drawn ? drawn->DrawnMatrix(transform()) : transform().localToWorldMatrix();
  for (size_t i = 0; i < n; ++i) {
    const Transform* b = i < bones.size() ? bones[i].Get() : nullptr;
    Mat4 bp = i < bind.size() ? bind[i] : Mat4(1);
    // With 3 bones and 5 bind poses, entries 3 and 4 are self. No bind pose is applied there, as
    // those vertices are already in object space.
    out.push_back(b ? (drawn ? drawn->DrawnMatrix(*b) : b->localToWorldMatrix()) * bp : self);
  }
}

}  // namespace engine
