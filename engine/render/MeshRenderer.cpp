/*
 * Gives world-space bounds for culling, shrinking to a point at the object's position without a
 * mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  if (!mesh) return Bounds(transform().position(), Vec3(0));
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
