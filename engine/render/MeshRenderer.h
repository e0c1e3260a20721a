#pragma once
// Draws a mesh at its object's transform.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;

  Bounds bounds() const override;
  const Mesh* drawnMesh() const override { return mesh.get(); }
};

}  // namespace engine
