#pragma once
// The outline for ordinary meshes: the fill reads smoothed normals from UV channel 3.
#include "frame/Outline.h"

namespace TovOutline {

class MeshOutline : public Outline {
 public:
  // Also swaps every outlined mesh for its baked copy, so the bake is done before the
  // first frame even while the outline waits disabled.
  void Awake() override;
};

}  // namespace TovOutline
