#pragma once
// Where a transform is drawn, when a system moves it in steps coarser than frames: bodies are
// drawn between their last two physics steps. The render system asks its source for every
// transform it draws; everything else reads the transform itself.
#include "engine/core/Math.h"

namespace engine {

class Transform;

class RenderPoseSource {
 public:
  virtual ~RenderPoseSource() = default;
  // The world matrix `t` is drawn with (its localToWorldMatrix when drawn where it is).
  virtual Mat4 DrawnMatrix(const Transform& t) const = 0;
};

}  // namespace engine
