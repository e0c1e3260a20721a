#pragma once
// The outline for skinned meshes: the fill reads smoothed normals from the tangents, which
// follow the pose.
#include "frame/Outline.h"

namespace TovOutline {

class SkinnedMeshOutline : public Outline {
 public:
  // Also swaps every outlined skinned mesh for its baked copy, so the bake is done before the
  // first frame even while the outline waits disabled.
  void Awake() override;
  void OnValidate() override;
  void UpdateOutline() { UpdateMaterialProperties(); }
};

}  // namespace TovOutline
